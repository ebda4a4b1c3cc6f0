// SPDX-License-Identifier: BSD-3-Clause
// Edit scripts: one edit a line, a verb and its arguments separated by whitespace. Blank lines
// are ignored, and a word that starts with '#' begins a comment that runs to the end of the line.
//
// The whole script is parsed before anything runs, so that a bad line anywhere stops the run
// before the alignment changes.
#ifndef MARLEDIT_SCRIPT_H
#define MARLEDIT_SCRIPT_H

#include <functional>
#include <string>
#include <vector>

namespace marledit {

class EditSession;

// One line of a script and where it came from: a file name, "-e" for an option (the line is the
// option's ordinal), or the name of a built-in script.
struct ScriptLine {
    std::string source;
    unsigned line;
    std::string text;
};

// A parsed edit: its words, for the log, and what it does to a session.
struct Edit {
    ScriptLine where;
    std::string words;
    std::function<void(EditSession&)> run;
};

// The lines of a script text, numbered from 1.
std::vector<ScriptLine> splitScript(std::string const& text, std::string const& source);

// The words of a line before its comment.
std::vector<std::string> scriptWords(std::string const& text);

// Parses every line against an alignment of rowCount rows and columnCount columns as loaded;
// throws InputError at the first bad line. Blank and comment lines give no edit.
std::vector<Edit> parseScript(std::vector<ScriptLine> const& lines, unsigned rowCount, unsigned columnCount);

} // namespace marledit

#endif
