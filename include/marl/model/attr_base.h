// SPDX-License-Identifier: BSD-3-Clause
// Named attributes, sequence identifiers and the base of sequence records.
#ifndef MARL_MODEL_ATTR_BASE_H
#define MARL_MODEL_ATTR_BASE_H

#include <boost/enable_shared_from_this.hpp>

#include <map>
#include <string>
#include <vector>

namespace Marl {

// String attributes keyed case-sensitively.
class AttrBase : public boost::enable_shared_from_this<AttrBase> {
public:
    virtual ~AttrBase();
    // Sets key to value, replacing an earlier value. O(log a).
    void addAttributeReplace(std::string const& key, std::string const& value);
    // Fixtures: the value of key ("" when absent), and whether it is present.
    std::string getAttribute(std::string const& key) const;
    bool hasAttribute(std::string const& key) const;

private:
    std::map<std::string, std::string> attributes_;
};

// A sequence identifier: a list of fields written joined by '|' (for example gb|AF1.1|ABC1).
class SeqId {
public:
    // Replaces the id by the first whitespace-free token of line, after one leading '>', split
    // at '|'. A line that starts with whitespace gives the empty id.
    void parseDefline(std::string const& line);
    std::string toString() const;
    bool empty() const;
    bool operator==(SeqId const& other) const;

private:
    std::vector<std::string> fields_;
};

class SeqEntry : public AttrBase {
public:
    virtual std::string getDefline() const = 0;
};

} // namespace Marl

#endif
