// SPDX-License-Identifier: BSD-3-Clause
#include "support/alignment_target.h"

#include <marl/model/alignment.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace marltest {
namespace {

using Marl::Alignment;
using Rows = std::vector<std::string>;

// Default-constructed value passed as the source argument of every selection call in this file.
boost::any const kNoSource;

TEST(AlignmentLayout, SyncLengthsPadsThenRemovingTrailingGapsTrims)
{
    boost::shared_ptr<Alignment> const alignment = makeAlignment({"AC", "A-G--", "---T----"});
    alignment->addSelection(6, 2, 0, true, kNoSource);
    // syncLengths pads each row with trailing gaps to the longest, 8 columns; the entry over
    // padded columns 6 and 7 is kept as is.
    alignment->syncLengths();
    EXPECT_EQ((Rows{"AC------", "A-G-----", "---T----"}), rowTexts(*alignment));
    EXPECT_EQ("(0,6,2)", selectionText(alignment->selection));
    // sync also drops trailing columns that are gaps in every row: column 3 holds T in the last
    // row, so 4 columns remain.
    alignment->sync();
    EXPECT_EQ((Rows{"AC--", "A-G-", "---T"}), rowTexts(*alignment));
}

// Undo snapshots are layout copies; reads must not give the alignment chunks of its own. A row
// read from the same chunk object in both layouts sits at the same address.
TEST(AlignmentLayout, ReadsKeepALayoutCopyShared)
{
    boost::shared_ptr<Alignment> const alignment = makeAlignment(Rows(600, "AC-GT"));
    alignment->addSelection(1, 3, 7, true, kNoSource);
    // The copy plays the undo snapshot; each later call only reads or changes selections, and the
    // loop then checks that every row still shares its address with the live layout.
    Marl::SeqAlign const snapshot = alignment->layout;
    alignment->syncLengths();
    alignment->addSelection(0, 2, 300, true, kNoSource);
    alignment->removeSelection(1, 1, 7, false, kNoSource);
    alignment->refreshSequenceSelections();
    alignment->clearSelection(true, kNoSource);
    Marl::SeqAlign const& layout = alignment->layout;
    // ASSERT stops at the first row whose storage differs and prints its index.
    for (unsigned row = 0; row < alignment->size(); ++row)
        ASSERT_EQ(&snapshot[row], &layout[row]) << row;
}

TEST(AlignmentLayout, AssignTakesTheRowsWhoseResiduesFit)
{
    boost::shared_ptr<Alignment> const alignment = makeAlignment({"AC", "G-T", "T-"});
    alignment->addSelection(1, 1, 0, true, kNoSource);
    EXPECT_EQ("(0,1,1)", selectionText(alignment->getSequence(0)->selection));
    // assign takes a layout row only when its residue count matches: G--GG has three residues
    // against G-T's two, so that row stays, and the fourth layout row has no row to go to.
    alignment->assign(makeAlignment({"-A-C", "G--GG", "--T", "AAAA"})->layout);
    EXPECT_EQ((Rows{"-A-C", "G-T", "--T"}), rowTexts(*alignment));
    EXPECT_EQ("(0,1,1)", selectionText(alignment->selection));
    // The column selection stays at column 1, which in -A-C holds A, so the row's own selection
    // moves from residue 1 to residue 0.
    EXPECT_EQ("(0,0,1)", selectionText(alignment->getSequence(0)->selection));
}

struct ParseCase {
    char const* label;
    char const* text;
    // Number of characters of text that are read; characters beyond it are ignored.
    unsigned length;
    unsigned row;
    // Expected return of parseGaps; on false the row keeps its old layout.
    bool accepted;
    char const* after;
};

std::ostream& operator<<(std::ostream& out, ParseCase const& c) { return out << c.label; }

class ParseGaps : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseGaps, AppliesOnlyALayoutOfTheRowsResidues)
{
    ParseCase const& c = GetParam();
    // Row 0 holds three residues and row 1 none, so a layout is accepted only with exactly three
    // non-gap characters for row 0, or none for row 1.
    boost::shared_ptr<Alignment> const alignment = makeAlignment({"AC-G", ""});
    // The checks show parseGaps leaves this column selection as it was, accepted or not.
    alignment->addSelection(0, 9, 0, true, kNoSource);
    EXPECT_EQ(c.accepted, alignment->parseGaps(c.text, c.length, c.row));
    EXPECT_EQ(c.after, rowTexts(*alignment)[0]);
    EXPECT_EQ("(0,0,9)", selectionText(alignment->selection));
}

// '-', '.' and '~' each become a gap; any other character stands for one residue without being
// compared, so xy--z lays AC-G out as AC--G.
INSTANTIATE_TEST_SUITE_P(
    Cases, ParseGaps,
    testing::Values(ParseCase{"every gap character", "-A.C~G", 6, 0, true, "-A-C-G"},
                    ParseCase{"letters are not compared", "xy--z", 5, 0, true, "AC--G"},
                    ParseCase{"length bounds the text", "A-C-G-----", 5, 0, true, "A-C-G"},
                    ParseCase{"too few residues", "A-C", 3, 0, false, "AC-G"},
                    ParseCase{"too many residues", "ACGT", 4, 0, false, "AC-G"},
                    ParseCase{"missing row", "ACG", 3, 2, false, "AC-G"},
                    ParseCase{"null text with a length", nullptr, 3, 0, false, "AC-G"},
                    ParseCase{"null text for a row without residues", nullptr, 0, 1, true, "AC-G"}));

TEST(AlignmentProjection, MapsEntriesToResidueRanges)
{
    boost::shared_ptr<Alignment> const alignment = makeAlignment({"A--CGT", "ACGT", "ACGT"});
    // Starts 0, 1, 3 and 5 get lengths 1, 2, 2 and 4 on row 0, whose columns hold A, gap, gap, C,
    // G, T. Columns 3 and 4 map to residues 1 and 2, giving (0,1,2), and columns 5 to 8 reach only
    // T, residue 3.
    for (unsigned start : {0u, 1u, 3u, 5u})
        alignment->addSelection(start, start == 5 ? 4 : start == 0 ? 1 : 2, 0, true, kNoSource);
    alignment->addSelection(0, 2, 2, true, kNoSource);
    // Touching ranges stay apart; an entry over gaps only projects to nothing; one past the
    // end runs to the last residue.
    EXPECT_EQ("(0,0,1) (0,1,2) (0,3,1)", selectionText(alignment->getSequence(0)->selection));
    EXPECT_EQ("", selectionText(alignment->getSequence(1)->selection));
    EXPECT_EQ("(0,0,2)", selectionText(alignment->getSequence(2)->selection));

    // With false the rows' own selections are not refreshed, so row 1 still reads empty until
    // refreshSequenceSelections.
    alignment->addSelection(3, 1, 1, false, kNoSource);
    alignment->removeSelection(0, 1, 2, false, kNoSource);
    EXPECT_EQ("", selectionText(alignment->getSequence(1)->selection));
    alignment->refreshSequenceSelections();
    EXPECT_EQ("(0,3,1)", selectionText(alignment->getSequence(1)->selection));
    // Removing column 0 from row 2's entry leaves column 1, which is residue 1.
    EXPECT_EQ("(0,1,1)", selectionText(alignment->getSequence(2)->selection));

    // clearSelection with true empties every row's own selection as well.
    alignment->clearSelection(true, kNoSource);
    for (unsigned row = 0; row < alignment->size(); ++row)
        EXPECT_TRUE(alignment->getSequence(row)->selection.empty()) << row;
}

TEST(AlignmentProjection, DeferredRefreshIsCaughtUpByTheNextRefreshingCall)
{
    boost::shared_ptr<Alignment> const alignment = makeAlignment({"ACGT", "ACGT"});
    // The deferred refresh of row 0 is caught up by the refreshing call, though that call names
    // row 1.
    alignment->addSelection(0, 2, 0, false, kNoSource);
    alignment->addSelection(1, 1, 1, true, kNoSource);
    EXPECT_EQ("(0,0,2)", selectionText(alignment->getSequence(0)->selection));
    EXPECT_EQ("(0,1,1)", selectionText(alignment->getSequence(1)->selection));
}

TEST(AlignmentProjection, SelectionCallsIgnoreMissingRows)
{
    boost::shared_ptr<Alignment> const alignment = makeAlignment({"ACGT"});
    // Row 1 does not exist, so this call adds nothing; the next entry, past the row's end, is kept
    // at full length in the column selection.
    alignment->addSelection(0, 2, 1, true, kNoSource);
    alignment->addSelection(2, 20, 0, true, kNoSource);
    EXPECT_EQ("(0,2,20)", selectionText(alignment->selection));
    EXPECT_FALSE(alignment->isSelected(0, 4, 1));
    std::vector<unsigned> indexes{7};
    // On a missing row the output vector is cleared rather than left holding 7.
    alignment->getSelectionIndexes(1, indexes);
    EXPECT_TRUE(indexes.empty());
}

TEST(AlignmentReconciliation, RowsFollowResiduesChangedElsewhere)
{
    boost::shared_ptr<Alignment> const first = makeAlignment({"A-CG-T"});
    boost::shared_ptr<Marl::Sequence> const shared = first->getSequence(0);
    boost::shared_ptr<Alignment> const second = Alignment::create();
    // second holds the same sequence object as first, laid out with extra gaps by parseGaps.
    second->insertSequence(shared, 0, false);
    second->parseGaps("A-C--GT-", 8, 0);

    // Cutting columns 2 and 3 in first removes C and G from the shared residues without going
    // through second.
    first->cut(2, 2, 0);
    ASSERT_EQ("AT", shared->getSequenceData());
    // second's next edit brings its row in line with the two residues left before the gap goes in
    // front of A.
    second->insertGap(0, 1, 0);
    EXPECT_EQ((Rows{"-A-T---"}), rowTexts(*second));

    // Setting the residues directly raises the count to 5, and syncLengths brings the row in line
    // with them.
    shared->setSequenceData("ATGGG");
    second->syncLengths();
    EXPECT_EQ((Rows{"-A-TGGG---"}), rowTexts(*second));
    EXPECT_EQ(5u, second->layout[0].getResidueCount());
}

// syncLengths skips the reconciliation while no residue count changed behind the alignment's
// back; its own edits must not hide a change made elsewhere in between.
TEST(AlignmentReconciliation, SyncLengthsSeesChangesElsewhereAmongItsOwnEdits)
{
    boost::shared_ptr<Alignment> const first = makeAlignment({"ACGT"});
    boost::shared_ptr<Marl::Sequence> const shared = first->getSequence(0);
    boost::shared_ptr<Alignment> const second = makeAlignment({"TTTT"});
    second->insertSequence(shared, 1, false);
    second->syncLengths();

    first->cut(0, 2, 0);
    // second's own cut follows the change made through first, so the row-1 result below shows the
    // outside change was still seen.
    second->cut(0, 1, 0);
    second->syncLengths();
    EXPECT_EQ((Rows{"TTT", "GT-"}), rowTexts(*second));

    second->insert(0, "CC", 0);
    second->syncLengths();
    EXPECT_EQ((Rows{"CCTTT", "GT---"}), rowTexts(*second));

    // A count written into the residues directly is the caller's to announce: sync checks
    // every row.
    shared->residues.pop_back();
    second->sync();
    EXPECT_EQ((Rows{"CCTTT", "G----"}), rowTexts(*second));
}

TEST(AlignmentQueries, AnswerForRowsCellsAndMissingOnes)
{
    boost::shared_ptr<Alignment> const alignment = makeAlignment({"AC--GT--", "T"});
    std::vector<char> text{'x'};
    // With true the trailing gaps are left out here, and the vector's earlier content is replaced.
    EXPECT_TRUE(alignment->align(text, 0, true));
    EXPECT_EQ("AC--GT", std::string(text.begin(), text.end()));
    // A missing row returns false and leaves the vector empty.
    EXPECT_FALSE(alignment->align(text, 2, false));
    EXPECT_TRUE(text.empty());

    EXPECT_EQ('G', alignment->getResidue(0, 4)->getCode());
    // Gap columns, trailing gaps, columns past the end and missing rows all give null.
    EXPECT_EQ(nullptr, alignment->getResidue(0, 2));
    EXPECT_EQ(nullptr, alignment->getResidue(0, 7));
    EXPECT_EQ(nullptr, alignment->getResidue(0, 8));
    EXPECT_EQ(nullptr, alignment->getResidue(2, 0));
    EXPECT_EQ(8u, alignment->getTotalLength(0));
    EXPECT_EQ(0u, alignment->getTotalLength(2));

    boost::shared_ptr<Marl::Sequence> out = alignment->getSequence(0);
    // The out-parameter form returns true and fills out for an existing row; on a missing row it
    // returns false and sets out to null.
    EXPECT_TRUE(alignment->getSequence(out, 1));
    EXPECT_EQ(1, alignment->getIndexForDescriptor(out->getDescriptor()));
    EXPECT_FALSE(alignment->getSequence(out, 2));
    EXPECT_EQ(nullptr, out);
    EXPECT_EQ(-1, alignment->getIndexForDescriptor(0));
    // getInstance maps an alignment's descriptor back to the same shared alignment.
    EXPECT_EQ(alignment, Alignment::getInstance(alignment->getDescriptor()));
}

TEST(AlignmentQueries, MoleculeIsTheUnionOfTheRows)
{
    // Each case lists rows and the molecule expected for them together: no rows gives
    // kMoleculeNone, DNA with RNA gives kMoleculeNucleic, and a nucleic sequence made with
    // kMoleculeNone still yields kMoleculeNucleic.
    struct Case {
        std::vector<boost::shared_ptr<Marl::Sequence> > rows;
        Marl::MoleculeType molecule;
    } const cases[] = {
        {{}, Marl::kMoleculeNone},
        {{Marl::NASequence::create("AC")}, Marl::kMoleculeDNA},
        {{Marl::NASequence::create("AC"), Marl::NASequence::create("AC", Marl::kMoleculeRNA)}, Marl::kMoleculeNucleic},
        {{Marl::NASequence::create("AC", Marl::kMoleculeNone)}, Marl::kMoleculeNucleic},
        {{Marl::AASequence::create("MK")}, Marl::kMoleculeProtein},
        {{Marl::AASequence::create("MK"), Marl::NASequence::create("AC")}, Marl::MoleculeType(5)},
    };
    for (Case const& c : cases) {
        boost::shared_ptr<Alignment> const alignment = Alignment::create();
        for (boost::shared_ptr<Marl::Sequence> const& sequence : c.rows)
            alignment->insertSequence(sequence, alignment->size(), false);
        EXPECT_EQ(c.molecule, alignment->getMolecule()) << c.rows.size() << " rows";
    }
}

TEST(AlignmentRegistry, ForgetsAnAlignmentOnceItIsGone)
{
    unsigned descriptor = 0;
    {
        boost::shared_ptr<Alignment> const alignment = Alignment::create();
        descriptor = alignment->getDescriptor();
        // A second alignment alive at the same time gets a different descriptor; that temporary is
        // destroyed at the end of this statement.
        EXPECT_NE(descriptor, Alignment::create()->getDescriptor());
    }
    // Once the last shared pointer to the alignment is gone, its descriptor no longer finds it.
    EXPECT_EQ(nullptr, Alignment::getInstance(descriptor));
}

} // namespace
} // namespace marltest
