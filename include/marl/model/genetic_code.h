// SPDX-License-Identifier: BSD-3-Clause
// Translation tables, generated from NCBI's genetic code table.
#ifndef MARL_MODEL_GENETIC_CODE_H
#define MARL_MODEL_GENETIC_CODE_H

#include <boost/shared_ptr.hpp>

#include <string>
#include <vector>

namespace Marl {

class GeneticCode {
public:
    GeneticCode(int id, std::string name, std::string abbreviation, std::string aminoAcids, std::string starts);
    int getId() const { return id_; }
    std::string const& getName() const { return name_; }
    std::string const& getAbbreviation() const { return abbreviation_; }
    // 64 letters, codons in TCAG order (TTT, TTC, TTA, TTG, TCT, ...).
    std::string const& getAminoAcids() const { return aminoAcids_; }
    std::string const& getStarts() const { return starts_; }
    // The amino acid of a codon (T or U, either case); 'X' when a base is not one of TCAGU.
    char translate(char first, char second, char third) const;

private:
    int id_;
    std::string name_, abbreviation_, aminoAcids_, starts_;
};

class GeneticCodeList {
public:
    static GeneticCodeList& instance();
    // The code whose full name, abbreviation or decimal id equals name, ignoring case; null
    // when there is none. Every call returns the same object for a code.
    boost::shared_ptr<GeneticCode> get(std::string const& name) const;
    boost::shared_ptr<GeneticCode> getById(int id) const;
    std::vector<boost::shared_ptr<GeneticCode> > const& codes() const { return codes_; }

private:
    GeneticCodeList();
    std::vector<boost::shared_ptr<GeneticCode> > codes_;
};

namespace detail {
// One row of the generated table.
struct GeneticCodeRow {
    int id;
    char const* name;
    char const* abbreviation;
    char const* aminoAcids;
    char const* starts;
};
// The generated table and its length.
extern GeneticCodeRow const kGeneticCodeRows[];
extern unsigned const kGeneticCodeRowCount;
} // namespace detail

} // namespace Marl

#endif
