// SPDX-License-Identifier: BSD-3-Clause
#include "support/gesture.h"

#include <marl/gaps/gap_change_data.h>

#include <gtest/gtest.h>

namespace {

using Marl::GapChangeData;
using marltest::gesture;

TEST(GapChangeData, ConstructorsDifferInTheSelectedBlocksFlag)
{
    // A default-constructed value has zero index and length, reports invalid, and has the
    // selected-sequence flag set. The six-argument constructor below clears that flag.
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

    // Passing -1 as the int length yields 0xFFFFFFFF, so the value is converted to unsigned bit
    // for bit rather than clamped.
    EXPECT_EQ(0xFFFFFFFFu, GapChangeData(0, 0, -1, false, false, false).GetLength()) << "the bits are kept";
}

TEST(GapChangeData, MergeJoinsOverlappingOrTouchingGesturesOfOneKind)
{
    // Each case gives the other gesture, whether Merge should return true, and the start and
    // length the base gesture must hold afterwards, whether or not it merged.
    struct Case {
        char const* label;
        GapChangeData other;
        bool merges;
        unsigned start, length;
    };
    // Each case merges into a right-button gesture on row 2 covering columns 10 and 11.
    Case const cases[] = {
        {"touching on the right", gesture({.row = 2, .start = 12, .length = 1, .rightButton = true}), true, 10, 3},
        {"gap of one column", gesture({.row = 2, .start = 13, .length = 1, .rightButton = true}), false, 10, 2},
        {"touching on the left", gesture({.row = 2, .start = 7, .length = 3, .rightButton = true}), true, 7, 5},
        {"apart on the left", gesture({.row = 2, .start = 5, .length = 4, .rightButton = true}), false, 10, 2},
        {"inside", gesture({.row = 2, .start = 10, .length = 1, .rightButton = true}), true, 10, 2},
        {"same start, longer", gesture({.row = 2, .start = 10, .length = 4, .rightButton = true}), true, 10, 4},
        {"covering", gesture({.row = 2, .start = 8, .length = 9, .rightButton = true}), true, 8, 9},
        {"other row", gesture({.row = 3, .start = 10, .length = 2, .rightButton = true}), false, 10, 2},
        {"other button", gesture({.row = 2, .start = 10, .length = 2}), false, 10, 2},
        {"with Alt", gesture({.row = 2, .start = 10, .length = 2, .rightButton = true, .altKeyDown = true}), false, 10, 2},
        {"moving left", gesture({.row = 2, .start = 10, .length = 2, .rightButton = true, .movingLeft = true}), false, 10, 2},
    };
    for (Case const& c : cases) {
        // A fresh base gesture is built each iteration because a successful Merge changes it in
        // place.
        GapChangeData merged = gesture({.row = 2, .start = 10, .length = 2, .rightButton = true});
        EXPECT_EQ(c.merges, merged.Merge(c.other)) << c.label;
        EXPECT_EQ(c.start, merged.GetStart()) << c.label;
        EXPECT_EQ(c.length, merged.GetLength()) << c.label;
    }
}

TEST(GapChangeData, MergeIgnoresAndKeepsTheInsertionFlags)
{
    // The other gesture carries set flags and a residue block, yet only its longer length (4) is
    // taken. The merged gesture keeps its own cleared flags and empty block list.
    GapChangeData merged = gesture({.start = 5, .length = 2});
    GapChangeData other = gesture({.start = 5, .length = 4});
    other.SetResidueInserted(true);
    other.SetGapFromDelete(true);
    other.SetSelectedResidueBlocks({{1, 2, 0, 0}});
    ASSERT_TRUE(merged.Merge(other));
    EXPECT_EQ(4u, merged.GetLength());
    EXPECT_FALSE(merged.GetResidueInserted());
    EXPECT_FALSE(merged.GetGapFromDelete());
    EXPECT_TRUE(merged.GetSelectedResidueBlocks().empty());
}

} // namespace
