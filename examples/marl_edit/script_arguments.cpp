// SPDX-License-Identifier: BSD-3-Clause
#include "script_arguments.h"

#include "input_error.h"
#include "verbs.h"

#include <marl/model/seq_align.h>

#include <charconv>
#include <climits>

namespace marledit {

// Only a reference to line is kept, so the ScriptLine must outlive this object, as it does in
// parseScript's loop.
ScriptArguments::ScriptArguments(ScriptLine const& line, Verb const& verb, std::vector<std::string> words,
                                 unsigned rowCount, unsigned columnCount)
    : line_(line), verb_(verb), words_(std::move(words)), rowCount_(rowCount), columnCount_(columnCount)
{
}

// Every message names the verb and carries the script's source and line number.
void ScriptArguments::fail(std::string const& message) const
{
    throw InputError(line_.source, line_.line, std::string(verb_.name) + ": " + message);
}

// Running out of words fails with the verb's usage. position_ advances only when a word is
// returned.
std::string const& ScriptArguments::next(char const* what)
{
    if (position_ == words_.size())
        fail(std::string("missing ") + what + " (usage: " + usageOf(verb_) + ")");
    return words_[position_++];
}

// from_chars accepts only decimal digits, with no sign or spaces. "-1" and "12x" fail as not
// numbers, and a value above the unsigned range fails as too large.
unsigned ScriptArguments::number(char const* what)
{
    std::string const& word = next(what);
    unsigned value = 0;
    auto const [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (error == std::errc::result_out_of_range)
        fail(std::string(what) + " " + word + " is too large");
    if (error != std::errc() || end != word.data() + word.size())
        fail(std::string(what) + " must be a number, not '" + word + "'");
    return value;
}

unsigned ScriptArguments::row()
{
    return checkedRow(number("ROW"));
}

// Valid rows run from 0 to rowCount_ - 1. With 3 rows, row 3 fails.
unsigned ScriptArguments::checkedRow(unsigned value) const
{
    if (value >= rowCount_)
        fail("row " + std::to_string(value) + " is out of range (the alignment has " + std::to_string(rowCount_) +
             " rows, 0 to " + std::to_string(rowCount_ - 1) + ")");
    return value;
}

std::vector<unsigned> ScriptArguments::rows()
{
    std::vector<unsigned> values = numbers("ROWS");
    for (unsigned& value : values)
        value = checkedRow(value);
    return values;
}

// "1,3" gives {1, 3}. An empty word, "1,,3" or a trailing comma fails, because from_chars finds no
// digits there. Values are neither sorted nor deduplicated.
std::vector<unsigned> ScriptArguments::numbers(char const* what)
{
    std::string const& word = next(what);
    std::vector<unsigned> values;
    char const* position = word.data();
    char const* const last = word.data() + word.size();
    while (true) {
        unsigned value = 0;
        auto const [end, error] = std::from_chars(position, last, value);
        if (error != std::errc() || (end != last && *end != ','))
            fail(std::string(what) + " must be numbers separated by commas, not '" + word + "'");
        values.push_back(value);
        if (end == last)
            return values;
        position = end + 1;
    }
}

std::string ScriptArguments::word(char const* what)
{
    return next(what);
}

// The INT_MAX cap keeps the cast to int non-negative.
int ScriptArguments::length(char const* what)
{
    unsigned const value = number(what);
    if (value > static_cast<unsigned>(INT_MAX))
        fail(std::string(what) + " " + std::to_string(value) + " is too large");
    return static_cast<int>(value);
}

unsigned ScriptArguments::column(char const* what)
{
    unsigned const value = number(what);
    if (value >= columnCount_)
        fail(std::string(what) + " " + std::to_string(value) + " is outside the alignment (it has " +
             std::to_string(columnCount_) + " columns, 0 to " + std::to_string(columnCount_ - 1) + ")");
    return value;
}

// The total in the message is summed as unsigned long long so it cannot wrap. If the limit were
// 100 and the alignment had 90 columns, 10 would pass and 11 would fail.
int ScriptArguments::gapsToOpen(char const* what)
{
    int const value = length(what);
    if (static_cast<unsigned>(value) > Marl::SeqAlign::kMaxTotalLength - columnCount_)
        fail(std::string(what) + " " + std::to_string(value) + " would make a row of " +
             withThousands(static_cast<unsigned long long>(columnCount_) + static_cast<unsigned>(value)) +
             " columns; the most a row can hold is " + withThousands(Marl::SeqAlign::kMaxTotalLength));
    return value;
}

std::string ScriptArguments::choice(char const* what, std::initializer_list<char const*> allowed)
{
    return choice(what, std::vector<char const*>(allowed));
}

// Matching is exact and case-sensitive. The message joins the alternatives with " or ". Because
// fail never returns, no return is needed after it.
std::string ScriptArguments::choice(char const* what, std::vector<char const*> const& allowed)
{
    std::string const& word = next(what);
    for (char const* candidate : allowed)
        if (word == candidate)
            return word;
    std::string alternatives;
    for (char const* candidate : allowed)
        alternatives += (alternatives.empty() ? "" : " or ") + std::string(candidate);
    fail(std::string(what) + " must be " + alternatives + ", not '" + word + "'");
}

// Consumes every remaining word. The original spacing is lost, since the line was split on
// whitespace.
std::string ScriptArguments::text(char const* what)
{
    std::string joined = next(what);
    while (position_ < words_.size())
        joined += " " + words_[position_++];
    return joined;
}

// Consumes the rest of the line in any order. A word not in allowed, or one given twice, fails.
std::set<std::string> ScriptArguments::options(std::initializer_list<char const*> allowed)
{
    std::set<std::string> given;
    while (position_ < words_.size()) {
        std::string const& word = words_[position_++];
        bool known = false;
        for (char const* candidate : allowed)
            known = known || word == candidate;
        if (!known)
            fail("unexpected '" + word + "' (usage: " + usageOf(verb_) + ")");
        if (!given.insert(word).second)
            fail("'" + word + "' is given twice");
    }
    return given;
}

// When words are left over, the message names only the first of them.
void ScriptArguments::finish()
{
    if (position_ < words_.size())
        fail("unexpected '" + words_[position_] + "' (usage: " + usageOf(verb_) + ")");
}

} // namespace marledit
