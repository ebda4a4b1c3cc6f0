// SPDX-License-Identifier: BSD-3-Clause
// A gap gesture spelled by field name, so that a test reads which button and keys it uses:
// gesture({.row = 0, .start = 2, .length = 3, .altKeyDown = true}).
#ifndef MARL_TESTS_SUPPORT_GESTURE_H
#define MARL_TESTS_SUPPORT_GESTURE_H

#include <marl/gaps/gap_change_data.h>

namespace marltest {

struct GestureFields {
    unsigned row = 0;
    unsigned start = 0;
    int length = 0;
    bool rightButton = false;
    bool altKeyDown = false;
    bool movingLeft = false;
};

inline Marl::GapChangeData gesture(GestureFields const& fields)
{
    return Marl::GapChangeData(fields.row, fields.start, fields.length, fields.rightButton, fields.altKeyDown,
                               fields.movingLeft);
}

} // namespace marltest

#endif
