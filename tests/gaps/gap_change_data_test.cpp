#include <marl/gaps/gap_change_data.h>

#include <gtest/gtest.h>

namespace {

using Marl::GapChangeData;

TEST(GapChangeData, ConstructorsDifferInTheSelectedBlocksFlag)
{
    GapChangeData const defaults;
    EXPECT_EQ(0u, defaults.GetSeqIndex());
    EXPECT_EQ(0u, defaults.GetLength());
    EXPECT_FALSE(defaults.IsValid());
    EXPECT_TRUE(defaults.GetAreGapsForSelectedSequence());
    EXPECT_FALSE(defaults.GetResidueInserted() || defaults.GetGapFromDelete());

    GapChangeData gesture(2, 10, 3, true, false, false);
    EXPECT_EQ(2u, gesture.GetSeqIndex());
    EXPECT_EQ(10u, gesture.GetStart());
    EXPECT_EQ(3u, gesture.GetLength());
    EXPECT_FALSE(gesture.IsMovingLeft());
    EXPECT_TRUE(gesture.IsValid());
    EXPECT_FALSE(gesture.GetAreGapsForSelectedSequence());
    gesture.SetAreGapsForSelectedSequence(true);
    EXPECT_TRUE(gesture.GetAreGapsForSelectedSequence());

    EXPECT_EQ(0xFFFFFFFFu, GapChangeData(0, 0, -1, false, false, false).GetLength()) << "the bits are kept";
}

TEST(GapChangeData, MergeJoinsOverlappingOrTouchingGesturesOfOneKind)
{
    struct Case {
        char const* label;
        GapChangeData other;
        bool merges;
        unsigned start, length;
    };
    // Each case merges into a right-button gesture on row 2 covering columns 10 and 11.
    Case const cases[] = {
        {"touching on the right", GapChangeData(2, 12, 1, true, false, false), true, 10, 3},
        {"gap of one column", GapChangeData(2, 13, 1, true, false, false), false, 10, 2},
        {"touching on the left", GapChangeData(2, 7, 3, true, false, false), true, 7, 5},
        {"apart on the left", GapChangeData(2, 5, 4, true, false, false), false, 10, 2},
        {"inside", GapChangeData(2, 10, 1, true, false, false), true, 10, 2},
        {"same start, longer", GapChangeData(2, 10, 4, true, false, false), true, 10, 4},
        {"covering", GapChangeData(2, 8, 9, true, false, false), true, 8, 9},
        {"other row", GapChangeData(3, 10, 2, true, false, false), false, 10, 2},
        {"other button", GapChangeData(2, 10, 2, false, false, false), false, 10, 2},
        {"with Alt", GapChangeData(2, 10, 2, true, true, false), false, 10, 2},
        {"moving left", GapChangeData(2, 10, 2, true, false, true), false, 10, 2},
    };
    for (Case const& c : cases) {
        GapChangeData gesture(2, 10, 2, true, false, false);
        EXPECT_EQ(c.merges, gesture.Merge(c.other)) << c.label;
        EXPECT_EQ(c.start, gesture.GetStart()) << c.label;
        EXPECT_EQ(c.length, gesture.GetLength()) << c.label;
    }
}

TEST(GapChangeData, MergeIgnoresAndKeepsTheInsertionFlags)
{
    GapChangeData gesture(0, 5, 2, false, false, false);
    GapChangeData other(0, 5, 4, false, false, false);
    other.SetResidueInserted(true);
    other.SetGapFromDelete(true);
    other.SetSelectedResidueBlocks({{1, 2, 0, 0}});
    ASSERT_TRUE(gesture.Merge(other));
    EXPECT_EQ(4u, gesture.GetLength());
    EXPECT_FALSE(gesture.GetResidueInserted());
    EXPECT_FALSE(gesture.GetGapFromDelete());
    EXPECT_TRUE(gesture.GetSelectedResidueBlocks().empty());
}

} // namespace
