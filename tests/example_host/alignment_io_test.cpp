// SPDX-License-Identifier: BSD-3-Clause
#include "alignment_io.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using marledit::FastaRecord;

TEST(AlignmentLoading, ChoosesOneMoleculeForTheWholeAlignment)
{
    // Each case gives the rows and the one molecule that every row must get.
    struct Case {
        std::vector<std::string> rows;
        Marl::MoleculeType molecule;
    };
    // Traced through the cases: T or U without other letters gives DNA or RNA, rows mixing U and T
    // give DNA, lower case is read the same, and a non-nucleotide letter or '*' in any row makes
    // the whole alignment protein.
    Case const cases[] = {
        {{"ACGT-", "ACGTN"}, Marl::kMoleculeDNA},
        {{"acgu-", "AC-GU"}, Marl::kMoleculeRNA},
        {{"ACGU", "ACGT"}, Marl::kMoleculeDNA},
        {{"MKVW", "RYKM"}, Marl::kMoleculeDNA},   // every one an IUPAC nucleotide code
        {{"ACGT", "ACGE"}, Marl::kMoleculeProtein},
        {{"ACG*", "ACGT"}, Marl::kMoleculeProtein},
    };
    for (Case const& c : cases) {
        std::vector<FastaRecord> records;
        for (std::string const& row : c.rows)
            records.push_back({"r", "", row});
        auto const alignment = marledit::buildAlignment(records);
        ASSERT_EQ(alignment->size(), c.rows.size());
        // Each row is checked, not only the first, so a single molecule must be chosen for the
        // whole alignment.
        for (unsigned row = 0; row < alignment->size(); ++row)
            EXPECT_EQ(alignment->getSequence(row)->getMolecule(), c.molecule) << c.rows[0] << " row " << row;
    }
}

TEST(AlignmentLoading, LaysOutGapsAndKeepsNamesIdsAndDescriptions)
{
    // '.' and '-' are both gaps. The name has '|' characters and the first record has a
    // description.
    auto const alignment = marledit::buildAlignment({{"gb|X1.1|Y", "first row", "A.C-G"}, {"s2", "", "-ACG-"}});
    Marl::Sequence const& first = *alignment->getSequence(0);
    // The sequence data holds the residues only, without gaps.
    EXPECT_EQ(first.getSequenceData(), "ACG");
    EXPECT_EQ(first.seqId.toString(), "gb|X1.1|Y");
    // The defline is the name and the description joined by a space.
    EXPECT_EQ(first.getDefline(), "gb|X1.1|Y first row");

    std::vector<FastaRecord> const back = marledit::alignmentRecords(*alignment);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].name, "gb|X1.1|Y");
    EXPECT_EQ(back[0].description, "first row");
    // The '.' gap comes back written as '-'.
    EXPECT_EQ(back[0].rowText, "A-C-G");
    EXPECT_EQ(back[1].rowText, "-ACG-");
}

} // namespace
