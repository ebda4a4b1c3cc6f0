// SPDX-License-Identifier: BSD-3-Clause
// Reader of NCBI's genetic code table (gc.prt), used by the table generator and by the test
// that checks the generated table against the installed file.
#ifndef MARL_TOOLS_GC_PRT_H
#define MARL_TOOLS_GC_PRT_H

#include <istream>
#include <string>
#include <vector>

namespace gcprt {

struct Code {
    int id = 0;
    std::string name;           // the first name; line breaks inside it become one space
    std::string abbreviation;   // the second name, "" when the code has none
    std::string aminoAcids;     // ncbieaa
    std::string starts;         // sncbieaa
};

// All codes of the table in file order; throws std::runtime_error on a malformed table.
std::vector<Code> parse(std::istream& in);

} // namespace gcprt

#endif
