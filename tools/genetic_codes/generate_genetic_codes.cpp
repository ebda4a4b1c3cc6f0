// SPDX-License-Identifier: BSD-3-Clause
// Writes the model's genetic code table source from NCBI's gc.prt.
//
//   generate_genetic_codes /usr/share/ncbi/data/gc.prt standin/model/genetic_code_table.cpp
#include "gc_prt.h"

#include <fstream>
#include <iostream>
#include <string>

namespace {

std::string quote(std::string const& text)
{
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: " << argv[0] << " GC_PRT OUTPUT_CPP\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << argv[1] << ": cannot open\n";
        return 2;
    }
    std::vector<gcprt::Code> codes;
    try {
        codes = gcprt::parse(in);
    } catch (std::exception const& error) {
        std::cerr << argv[1] << ": " << error.what() << "\n";
        return 2;
    }
    std::ofstream out(argv[2]);
    out << "// SPDX-License-Identifier: BSD-3-Clause\n"
        << "// Generated from NCBI's gc.prt by tools/genetic_codes/generate_genetic_codes; do not edit.\n"
        << "#include <marl/model/genetic_code.h>\n\n"
        << "namespace Marl {\nnamespace detail {\n\n"
        << "GeneticCodeRow const kGeneticCodeRows[] = {\n";
    for (gcprt::Code const& code : codes)
        out << "    {" << code.id << ", " << quote(code.name) << ", " << quote(code.abbreviation) << ",\n"
            << "     " << quote(code.aminoAcids) << ",\n"
            << "     " << quote(code.starts) << "},\n";
    out << "};\n\nunsigned const kGeneticCodeRowCount = " << codes.size() << ";\n\n"
        << "} // namespace detail\n} // namespace Marl\n";
    return out ? 0 : 1;
}
