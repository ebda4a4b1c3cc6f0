// SPDX-License-Identifier: BSD-3-Clause
#include "alignment_io.h"

#include <marl/model/sequence.h>
#include <marl/model/types.h>

#include <algorithm>
#include <stdexcept>

namespace marledit {

namespace {

// True only for a character whose class bits mark it as an amino acid and not as a nucleotide. The
// cast to unsigned char keeps bytes above 0x7F from giving a negative table index.
bool isProteinOnly(char c)
{
    unsigned const bits = Marl::CharType::s_cmpTab[static_cast<unsigned char>(c)];
    return (bits & Marl::CharType::kAminoAcid) != 0 && (bits & Marl::CharType::kNucleotide) == 0;
}

bool holdsAny(std::vector<FastaRecord> const& records, char upper)
{
    // Callers pass an uppercase letter, so 'U' also searches 'u'. The search covers the whole row
    // text, gaps included.
    char const lower = static_cast<char>(upper - 'A' + 'a');
    return std::any_of(records.begin(), records.end(), [&](FastaRecord const& record) {
        return record.rowText.find(upper) != std::string::npos || record.rowText.find(lower) != std::string::npos;
    });
}

// Keeps only the characters that Marl::isGapChar rejects. The sequence is built from residues
// alone, and parseGaps later lays the gaps back in from the full row text.
std::string residuesOf(std::string const& text)
{
    std::string residues;
    std::copy_if(text.begin(), text.end(), std::back_inserter(residues), [](char c) { return !Marl::isGapChar(c); });
    return residues;
}

// One protein-only character in any row makes every row in the alignment protein.
bool looksLikeProtein(std::vector<FastaRecord> const& records)
{
    return std::any_of(records.begin(), records.end(), [](FastaRecord const& record) {
        return std::any_of(record.rowText.begin(), record.rowText.end(), isProteinOnly);
    });
}

} // namespace

boost::shared_ptr<Marl::Alignment> buildAlignment(std::vector<FastaRecord> const& records)
{
    bool const protein = looksLikeProtein(records);
    // RNA needs a U or u somewhere and no T or t anywhere. Rows "AUG" and "ACG" give RNA, while
    // "AUG" and "ATG" give DNA. The value is worked out even for protein, where it goes unused.
    Marl::MoleculeType const nucleic =
        holdsAny(records, 'U') && !holdsAny(records, 'T') ? Marl::kMoleculeRNA : Marl::kMoleculeDNA;
    boost::shared_ptr<Marl::Alignment> alignment = Marl::Alignment::create();
    for (FastaRecord const& record : records) {
        std::string const residues = residuesOf(record.rowText);
        boost::shared_ptr<Marl::Sequence> sequence;
        if (protein)
            sequence = Marl::AASequence::create(residues);
        else
            sequence = Marl::NASequence::create(residues, nucleic);
        sequence->setName(record.name);
        // The full name is also parsed as a defline to fill the sequence's seqId.
        sequence->seqId.parseDefline(record.name);
        sequence->setDesc(record.description);
        // The row is the current size, so each sequence goes at the end and the rows keep the
        // records' order.
        unsigned const row = alignment->size();
        alignment->insertSequence(sequence, row, false);
        // parseGaps gets the row text with its gaps, not the stripped residues. If it fails, the
        // whole build stops with a length_error naming the row.
        if (!alignment->parseGaps(record.rowText.data(), static_cast<unsigned>(record.rowText.size()), row))
            throw std::length_error("row '" + record.name + "' cannot be laid out in the alignment");
    }
    return alignment;
}

std::string rowText(Marl::Alignment const& alignment, unsigned row)
{
    std::vector<char> text;
    alignment.align(text, row, false);
    return std::string(text.begin(), text.end());
}

std::vector<FastaRecord> alignmentRecords(Marl::Alignment const& alignment)
{
    std::vector<FastaRecord> records;
    // Rows can come back at different widths. The widest one sets the width that every row is
    // padded to below.
    std::size_t width = 0;
    for (unsigned row = 0; row < alignment.size(); ++row) {
        Marl::Sequence const& sequence = *alignment.getSequence(row);
        records.push_back(FastaRecord{sequence.name, sequence.desc, rowText(alignment, row)});
        width = std::max(width, records.back().rowText.size());
    }
    for (FastaRecord& record : records)
        record.rowText.resize(width, '-');
    return records;
}

} // namespace marledit
