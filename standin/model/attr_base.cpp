// SPDX-License-Identifier: BSD-3-Clause
#include <marl/model/attr_base.h>
#include <marl/model/types.h>

namespace Marl {

AttrBase::~AttrBase() {}

void AttrBase::addAttributeReplace(std::string const& key, std::string const& value)
{
    // Any earlier value under the same key is replaced.
    attributes_[key] = value;
}

std::string AttrBase::getAttribute(std::string const& key) const
{
    std::map<std::string, std::string>::const_iterator const it = attributes_.find(key);
    // A missing key gives an empty string; hasAttribute tells that apart from a stored empty
    // value.
    return it == attributes_.end() ? std::string() : it->second;
}

bool AttrBase::hasAttribute(std::string const& key) const
{
    return attributes_.count(key) != 0;
}

void SeqId::parseDefline(std::string const& line)
{
    // Only the first token counts: it starts after an optional '>' and ends at the first space
    // byte. The token is split at each '|', and empty fields are kept. For example, ">a|b||c rest"
    // gives the fields "a", "b", "" and "c".
    std::string::size_type begin = (!line.empty() && line[0] == '>') ? 1 : 0;
    std::string::size_type end = begin;
    while (end < line.size() && (CharType::s_cmpTab[static_cast<unsigned char>(line[end])] & CharType::kSpace) == 0)
        ++end;
    std::string const token = line.substr(begin, end - begin);
    fields_.clear();
    // A line with no token leaves no fields, so empty() is true.
    if (token.empty())
        return;
    std::string::size_type fieldStart = 0;
    for (;;) {
        std::string::size_type const bar = token.find('|', fieldStart);
        fields_.push_back(token.substr(fieldStart, bar == std::string::npos ? std::string::npos : bar - fieldStart));
        if (bar == std::string::npos)
            break;
        fieldStart = bar + 1;
    }
}

std::string SeqId::toString() const
{
    std::string text;
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (i != 0)
            text += '|';
        // Fields are joined with '|', which rebuilds the token that parseDefline split.
        text += fields_[i];
    }
    return text;
}

bool SeqId::empty() const
{
    return fields_.empty();
}

bool SeqId::operator==(SeqId const& other) const
{
    // Two ids are equal only when their field lists match in count, order and text.
    return fields_ == other.fields_;
}

} // namespace Marl
