// SPDX-License-Identifier: BSD-3-Clause
// Draws an alignment for the log: a column ruler, then one line per row with its name and row
// text. Selected cells and fixed blocks are shown in colour on a terminal; in plain text a marker
// line under each row that has any marks them: '^' selected, '=' fixed block, '*' both. A
// further line under a row with chain breaks puts '/' under each residue a break stands before.
// The block of the last slide, where its record now says it stands, is marked '#' (bold on a
// terminal).
// Residues with display attributes (highlighted) are in italics on a terminal and marked '+' in
// plain text where no other mark is. Each feature of a row other than a chain break is listed
// under it as "[N] KEY RANGES": N its place in the row's feature table, RANGES its residue ranges
// as scripts give them.
#ifndef MARLEDIT_RENDERER_H
#define MARLEDIT_RENDERER_H

#include <marl/blocks/slide_block_data.h>
#include <marl/model/alignment.h>
#include <marl/model/feature.h>
#include <marl/model/sequence.h>

#include <iosfwd>
#include <string>

namespace marledit {

// kHidden draws nothing, for a run that shows no steps.
enum class RenderStyle { kPlain, kColour, kHidden };

void renderAlignment(std::ostream& out, Marl::Alignment const& alignment, RenderStyle style,
                     Marl::SlideBlockData const* slidBlock = nullptr);

// The residue ranges of a location as scripts give them: START-END with END included, joined by
// commas, each on the minus strand prefixed with c.
std::string rangesText(Marl::Location const& location);

// Shows one row's sequence record: its properties, references, annotations and every feature
// with its qualifiers, each reference and feature with its place as the edits take it.
void renderRecord(std::ostream& out, Marl::Sequence const& sequence);

} // namespace marledit

#endif
