// SPDX-License-Identifier: BSD-3-Clause
// A table of distinct residue attributes, each interned once under an id that never changes;
// id 0 is the default. The process keeps one (residue.cpp); its capacity is what a residue's id
// bits can name.
#ifndef MARL_STANDIN_MODEL_ATTRIBUTE_TABLE_H
#define MARL_STANDIN_MODEL_ATTRIBUTE_TABLE_H

#include <marl/model/residue.h>

#include <map>
#include <mutex>
#include <stdexcept>
#include <tuple>
#include <vector>

namespace Marl {
namespace detail {

class AttributeTable {
public:
    explicit AttributeTable(unsigned capacity) : capacity_(capacity)
    {
        values_.push_back(ResidueAttributes());
        ids_.emplace(Key(0, 0, 0), 0);
    }
    // The id of attributes, added when new. Throws std::length_error, adding nothing, when the
    // table already holds capacity sets. O(log a)
    unsigned intern(ResidueAttributes const& attributes)
    {
        std::lock_guard<std::mutex> const lock(mutex_);
        Key const key(attributes.foreground, attributes.background, attributes.style);
        std::map<Key, unsigned>::const_iterator const it = ids_.find(key);
        if (it != ids_.end())
            return it->second;
        if (values_.size() >= capacity_)
            throw std::length_error("residue attribute table: too many distinct attribute sets");
        unsigned const id = static_cast<unsigned>(values_.size());
        values_.push_back(attributes);
        ids_.emplace(key, id);
        return id;
    }
    // The attributes of an id intern gave. O(1)
    ResidueAttributes get(unsigned id)
    {
        std::lock_guard<std::mutex> const lock(mutex_);
        return values_[id];
    }

private:
    typedef std::tuple<unsigned, unsigned, unsigned> Key;
    unsigned const capacity_;
    std::mutex mutex_;
    std::vector<ResidueAttributes> values_;
    std::map<Key, unsigned> ids_;
};

} // namespace detail
} // namespace Marl

#endif
