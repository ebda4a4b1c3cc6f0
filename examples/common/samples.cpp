// SPDX-License-Identifier: BSD-3-Clause
#include "samples.h"

namespace marledit {

// Used as the source name in input errors about the sample text.
char const kSampleSource[] = "<sample>";

// Four rows of 17 columns each, as readAlignedFasta requires. They hold only A, C, G, T and gaps,
// so buildAlignment makes them DNA.
char const kSampleAlignment[] = R"(>alpha sample row one
ATG--CCAGT-ACGTTA
>beta sample row two
ATGAACC-GTTACG-TA
>gamma sample row three
ATG--CCAGTTACGT--
>delta sample row four
A-GAACCAGT-ACGTTA
)";

// Columns 5 to 8 of beta and gamma.
Marl::FixedBlock const kSampleFixedBlock = {5, 8, 1, 2};

// Used as the source name in errors about demo script lines.
char const kDemoSource[] = "<demo>";

// Rows are counted from 0, alpha through delta. Each '#' line explains the command after it, and
// the undo/redo pairs check that both directions restore the shown state.
char const kDemoScript[] = R"(# Two gaps dragged open in alpha, a row outside the fixed block: only alpha changes.
add-gaps 0 1 2
# A gap opened in beta in front of the fixed block: gamma, the block's other row, takes it too,
# so the block moves as one piece and stays rectangular.
add-gaps 1 2 1
# With Alt the gaps open in every row.
add-gaps 3 12 2 alt
# With the right button the part of delta left of the gesture moves left instead: every other
# row takes a leading gap.
add-gaps 3 15 1 right
# Close one gap of alpha's first run, then drag alpha's run at column 5 one column left.
delete-gaps 0 3 1
move-gaps 0 5 1 left
undo
redo
# Remove the columns that are gaps in every row.
delete-aligned-gaps
rename 0 alpha-edited
undo
redo
)";

} // namespace marledit
