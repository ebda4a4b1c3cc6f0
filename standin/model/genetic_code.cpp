// SPDX-License-Identifier: BSD-3-Clause
#include <marl/model/genetic_code.h>

#include <boost/make_shared.hpp>

#include <cctype>
#include <utility>

namespace Marl {

namespace {

// The position of a base in the codon order TCAG, or -1.
int baseIndex(char base)
{
    // The cast to unsigned char keeps toupper defined for negative chars. U counts as T, so RNA
    // and DNA codons give the same index.
    switch (std::toupper(static_cast<unsigned char>(base))) {
    case 'T': case 'U': return 0;
    case 'C': return 1;
    case 'A': return 2;
    case 'G': return 3;
    default: return -1;
    }
}

// Compares letter by letter, ignoring case. A length mismatch fails at once, and two empty strings
// compare equal.
bool equalNoCase(std::string const& a, std::string const& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i])))
            return false;
    return true;
}

} // namespace

GeneticCode::GeneticCode(int id, std::string name, std::string abbreviation, std::string aminoAcids, std::string starts)
    : id_(id), name_(std::move(name)), abbreviation_(std::move(abbreviation)), aminoAcids_(std::move(aminoAcids)),
      starts_(std::move(starts))
{
}

char GeneticCode::translate(char first, char second, char third) const
{
    int const a = baseIndex(first), b = baseIndex(second), c = baseIndex(third);
    // Any base outside TCAG/U, such as N or '-', makes the codon untranslatable.
    if (a < 0 || b < 0 || c < 0)
        return 'X';
    // The codon's index in TCAG order: for example, "TCA" gives 0*16 + 1*4 + 2 = 6, the seventh
    // letter. So aminoAcids_ is read at 0..63.
    return aminoAcids_[static_cast<std::size_t>(a * 16 + b * 4 + c)];
}

GeneticCodeList& GeneticCodeList::instance()
{
    // Built on the first call. Since C++11 that initialisation runs once even under concurrent
    // calls.
    static GeneticCodeList* const list = new GeneticCodeList();   // outlives static destruction
    return *list;
}

GeneticCodeList::GeneticCodeList()
{
    // Codes keep the table's row order, and both lookups return the first match, so that order
    // settles any ties.
    for (unsigned i = 0; i < detail::kGeneticCodeRowCount; ++i) {
        detail::GeneticCodeRow const& row = detail::kGeneticCodeRows[i];
        codes_.push_back(boost::make_shared<GeneticCode>(row.id, row.name, row.abbreviation, row.aminoAcids, row.starts));
    }
}

boost::shared_ptr<GeneticCode> GeneticCodeList::get(std::string const& name) const
{
    for (boost::shared_ptr<GeneticCode> const& code : codes_)
        if (equalNoCase(code->getName(), name) ||
            (!code->getAbbreviation().empty() && equalNoCase(code->getAbbreviation(), name)) ||
            name == std::to_string(code->getId()))
            return code;
    // An empty pointer when no name, abbreviation or id matches.
    return boost::shared_ptr<GeneticCode>();
}

boost::shared_ptr<GeneticCode> GeneticCodeList::getById(int id) const
{
    for (boost::shared_ptr<GeneticCode> const& code : codes_)
        if (code->getId() == id)
            return code;
    return boost::shared_ptr<GeneticCode>();
}

} // namespace Marl
