// SPDX-License-Identifier: BSD-3-Clause
#include "script.h"

#include "fasta.h"
#include "input_error.h"
#include "script_arguments.h"
#include "verbs.h"

#include <sstream>

namespace marledit {

// Strips a trailing '\r' so CRLF scripts read like LF ones. The byte order mark is removed only
// from the first line. Blank lines are numbered too, so each number matches the file's own line.
std::vector<ScriptLine> splitScript(std::string const& text, std::string const& source)
{
    std::vector<ScriptLine> lines;
    std::istringstream in(text);
    std::string line;
    unsigned number = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (number == 0)
            skipByteOrderMark(line);
        lines.push_back(ScriptLine{source, ++number, line});
    }
    return lines;
}

// Reading stops at the first word that begins with '#', and the rest of the line is ignored. A '#'
// in the middle of a word does not start a comment.
std::vector<std::string> scriptWords(std::string const& text)
{
    std::vector<std::string> words;
    std::istringstream in(text);
    std::string word;
    while (in >> word && word.front() != '#')
        words.push_back(word);
    return words;
}

// For each line, the verb is looked up first and then parses its own arguments into a run
// function. Any fault throws InputError, so nothing is returned, and nothing runs, unless every
// line parses. joined rebuilds the words with single spaces, without the comment, for the log.
std::vector<Edit> parseScript(std::vector<ScriptLine> const& lines, unsigned rowCount, unsigned columnCount)
{
    std::vector<Edit> edits;
    for (ScriptLine const& line : lines) {
        std::vector<std::string> words = scriptWords(line.text);
        if (words.empty())
            continue;
        Verb const* verb = findVerb(words.front());
        if (verb == nullptr)
            throw InputError(line.source, line.line,
                             "unknown edit '" + words.front() + "' (marl-edit --help lists the edits)");
        std::string joined;
        for (std::string const& word : words)
            joined += (joined.empty() ? "" : " ") + word;
        words.erase(words.begin());
        ScriptArguments arguments(line, *verb, std::move(words), rowCount, columnCount);
        edits.push_back(Edit{line, joined, verb->parse(arguments)});
    }
    return edits;
}

} // namespace marledit
