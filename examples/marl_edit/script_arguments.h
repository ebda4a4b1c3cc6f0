// SPDX-License-Identifier: BSD-3-Clause
// Reads the arguments of one script line in order, checking each as it goes, so that every verb
// states its arguments in a few lines and every fault gets the same kind of message.
#ifndef MARLEDIT_SCRIPT_ARGUMENTS_H
#define MARLEDIT_SCRIPT_ARGUMENTS_H

#include "script.h"

#include <initializer_list>
#include <set>
#include <string>
#include <vector>

namespace marledit {

struct Verb;

class ScriptArguments {
public:
    // words: the line's words after the verb.
    ScriptArguments(ScriptLine const& line, Verb const& verb, std::vector<std::string> words, unsigned rowCount,
                    unsigned columnCount);

    // A row of the alignment.
    unsigned row();
    // Rows of the alignment as one word, separated by commas: "0,2,3".
    std::vector<unsigned> rows();
    // A column, residue index or count, named in messages as what.
    unsigned number(char const* what);
    // A count that also fits a signed int, as the gap gestures take it.
    int length(char const* what);
    // A column of the alignment as loaded, where a block starts.
    unsigned column(char const* what);
    // A number of gaps to open that leaves every row as loaded within the most a row can hold.
    int gapsToOpen(char const* what);
    // One of the given words.
    std::string choice(char const* what, std::initializer_list<char const*> allowed);
    std::string choice(char const* what, std::vector<char const*> const& allowed);
    // The rest of the line, at least one word, its words joined by single spaces.
    std::string text(char const* what);
    // The rest of the line as optional words, each one of allowed and given at most once.
    std::set<std::string> options(std::initializer_list<char const*> allowed);
    // Numbers as one word, separated by commas: "1,3".
    std::vector<unsigned> numbers(char const* what);
    // The next word as it stands, for a verb that reads its own notation.
    std::string word(char const* what);
    // True when every word has been read.
    bool atEnd() const { return position_ >= words_.size(); }
    // Fails when words are left over.
    void finish();

    [[noreturn]] void fail(std::string const& message) const;

private:
    std::string const& next(char const* what);
    unsigned checkedRow(unsigned value) const;

    ScriptLine const& line_;
    Verb const& verb_;
    std::vector<std::string> words_;
    std::size_t position_ = 0;
    unsigned rowCount_;
    unsigned columnCount_;
};

} // namespace marledit

#endif
