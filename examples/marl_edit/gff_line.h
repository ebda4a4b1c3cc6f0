// SPDX-License-Identifier: BSD-3-Clause
// One feature line of GFF3, read and written by SeqAn's gff_io. This is the only part of
// marl-edit that includes SeqAn, so that its headers and their language level stay in one
// translation unit.
#ifndef MARLEDIT_GFF_LINE_H
#define MARLEDIT_GFF_LINE_H

#include <string>
#include <utility>
#include <vector>

namespace marledit {

struct GffLine {
    std::string seqId, source, type;
    unsigned begin = 0, end = 0;   // 0-based, end excluded
    char strand = '.';             // '+', '-' or '.'
    std::vector<std::pair<std::string, std::string> > attributes;
};

// Parses one feature line (not a comment or directive); throws std::exception with SeqAn's
// reason when the line is not a feature line.
GffLine parseGffLine(std::string const& text);

// The feature line, ending in a newline; throws std::exception when a field cannot be written,
// such as a value holding a double quote.
std::string formatGffLine(GffLine const& line);

} // namespace marledit

#endif
