// SPDX-License-Identifier: BSD-3-Clause
// What marl-edit runs when it is given no input or no script: a small DNA alignment with one
// fixed block, and a script that shows the gap gestures, a fixed block keeping its shape, the
// removal of aligned gaps, a rename, undo and redo.
#ifndef MARLEDIT_SAMPLES_H
#define MARLEDIT_SAMPLES_H

#include <marl/model/fixed_block.h>

namespace marledit {

extern char const kSampleSource[];      // "<sample>", the sample's name in messages
extern char const kSampleAlignment[];   // aligned FASTA
extern Marl::FixedBlock const kSampleFixedBlock;

extern char const kDemoSource[];        // "<demo>"
extern char const kDemoScript[];

} // namespace marledit

#endif
