// Draws an alignment for the log: a column ruler, then one line per row with its name and row
// text. Selected cells and fixed blocks are shown in colour on a terminal; in plain text a marker
// line under each row that has any marks them: '^' selected, '=' fixed block, '*' both. A
// further line under a row with chain breaks puts '/' under each residue a break stands before.
// The block of the last slide, where its record now says it stands, is marked '#' (bold on a
// terminal).
// Residues with display attributes (highlighted) are in italics on a terminal and marked '+' in
// plain text where no other mark is.
#ifndef MARLEDIT_RENDERER_H
#define MARLEDIT_RENDERER_H

#include <marl/blocks/slide_block_data.h>
#include <marl/model/alignment.h>

#include <iosfwd>

namespace marledit {

enum class RenderStyle { kPlain, kColour };

void renderAlignment(std::ostream& out, Marl::Alignment const& alignment, RenderStyle style,
                     Marl::SlideBlockData const* slidBlock = nullptr);

} // namespace marledit

#endif
