// SPDX-License-Identifier: BSD-3-Clause
#include <marl/gaps/gap_change_data.h>

#include <algorithm>
#include <cstdint>

namespace Marl {

// A default record is marked as gaps for the selected sequence, unlike a record built from a
// gesture.
GapChangeData::GapChangeData()
    : seqIndex(0), start(0), length(0), movingLeft(false), rightButton(false), altKeyDown(false),
      areGapsForSelectedSequence(true), residueInserted(false), gapFromDelete(false)
{
}

// The count is stored unsigned, so a negative count wraps to a value above INT_MAX.
GapChangeData::GapChangeData(unsigned row, unsigned column, int count, bool right, bool alt, bool left)
    : seqIndex(row), start(column), length(static_cast<unsigned>(count)), movingLeft(left), rightButton(right),
      altKeyDown(alt), areGapsForSelectedSequence(false), residueInserted(false), gapFromDelete(false)
{
}

// Merges only records for the same row, direction, Alt key and button, and only when their column
// ranges overlap or touch; on false this record is unchanged. Start 5 length 3 (5..7) with start 8
// length 2 (8..9) gives start 5 length 5.
bool GapChangeData::Merge(GapChangeData const& other)
{
    if (seqIndex != other.seqIndex || movingLeft != other.movingLeft || altKeyDown != other.altKeyDown ||
        rightButton != other.rightButton)
        return false;
    // Column arithmetic in 64 bits, so that no start or length can wrap.
    std::int64_t const startA = start, startB = other.start;
    std::int64_t const endA = startA + length - 1;
    std::int64_t const endB = startB + other.length - 1;
    std::int64_t const maxEnd = std::max(endA, endB);
    if (startA == startB) {
        length = static_cast<unsigned>(maxEnd - startA + 1);
        return true;
    }
    if (startA < startB) {
        if (endA < startB - 1)
            return false;
        length = static_cast<unsigned>(maxEnd - startA + 1);
        return true;
    }
    // Here the other record starts first. This 8..9 with other 3..6 is refused, since column 7
    // lies between them.
    if (endB < startA - 1)
        return false;
    start = other.start;
    length = static_cast<unsigned>(maxEnd - startB + 1);
    return true;
}

} // namespace Marl
