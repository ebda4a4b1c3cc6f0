// SPDX-License-Identifier: BSD-3-Clause
// The words for a sequence record's molecule, strand and topology, as scripts take them and the
// record view shows them.
#ifndef MARLEDIT_RECORD_WORDS_H
#define MARLEDIT_RECORD_WORDS_H

#include <marl/model/types.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace marledit {

template <class Value>
struct Word {
    Value value;
    char const* text;
};

inline std::vector<Word<Marl::MoleculeType> > const kMoleculeWords = {
    {Marl::kMoleculeDNA, "dna"}, {Marl::kMoleculeRNA, "rna"}, {Marl::kMoleculeProtein, "protein"},
    {Marl::kMoleculeNone, "none"}};
inline std::vector<Word<Marl::StrandType> > const kStrandWords = {
    {Marl::kStrandSingle, "single"}, {Marl::kStrandDouble, "double"}, {Marl::kStrandMixed, "mixed"},
    {Marl::kStrandOther, "other"}, {Marl::kStrandNotSet, "not-set"}};
inline std::vector<Word<Marl::TopologyType> > const kTopologyWords = {
    {Marl::kTopologyLinear, "linear"}, {Marl::kTopologyCircular, "circular"}, {Marl::kTopologyTandem, "tandem"},
    {Marl::kTopologyOther, "other"}, {Marl::kTopologyNotSet, "not-set"}};

// The texts, in order.
template <class Value>
std::vector<char const*> textsOf(std::vector<Word<Value> > const& words)
{
    std::vector<char const*> texts;
    for (Word<Value> const& word : words)
        texts.push_back(word.text);
    return texts;
}

// The text of a value; "?" for a value without a word.
template <class Value>
char const* textOf(std::vector<Word<Value> > const& words, Value value)
{
    for (Word<Value> const& word : words)
        if (word.value == value)
            return word.text;
    return "?";
}

// The value of a text that is one of the words.
template <class Value>
Value valueOf(std::vector<Word<Value> > const& words, std::string const& text)
{
    for (Word<Value> const& word : words)
        if (text == word.text)
            return word.value;
    throw std::invalid_argument("no value is called '" + text + "'");
}

} // namespace marledit

#endif
