#include <marl/model/residue.h>

#include <boost/make_shared.hpp>

#include <map>
#include <mutex>
#include <tuple>
#include <vector>

namespace Marl {

namespace {

// The process-wide, append-only table of distinct attributes; id 0 is the default.
class AttributeTable {
public:
    static AttributeTable& instance()
    {
        static AttributeTable* const table = new AttributeTable();   // outlives static destruction
        return *table;
    }
    unsigned intern(ResidueAttributes const& attributes)
    {
        std::lock_guard<std::mutex> const lock(mutex_);
        Key const key(attributes.foreground, attributes.background, attributes.style);
        std::map<Key, unsigned>::const_iterator const it = ids_.find(key);
        if (it != ids_.end())
            return it->second;
        unsigned const id = static_cast<unsigned>(values_.size());
        values_.push_back(attributes);
        ids_.emplace(key, id);
        return id;
    }
    ResidueAttributes get(unsigned id)
    {
        std::lock_guard<std::mutex> const lock(mutex_);
        return values_[id];
    }

private:
    typedef std::tuple<unsigned, unsigned, unsigned> Key;
    AttributeTable()
    {
        values_.push_back(ResidueAttributes());
        ids_.emplace(Key(0, 0, 0), 0);
    }
    std::mutex mutex_;
    std::vector<ResidueAttributes> values_;
    std::map<Key, unsigned> ids_;
};

} // namespace

bool ResidueAttributes::operator==(ResidueAttributes const& other) const
{
    return foreground == other.foreground && background == other.background && style == other.style;
}

boost::shared_ptr<ResidueAttributes> Residue::getAttributes() const
{
    if (attributeId_ == 0)
        return boost::make_shared<ResidueAttributes>();
    return boost::make_shared<ResidueAttributes>(AttributeTable::instance().get(attributeId_));
}

void Residue::setAttributes(ResidueAttributes const& attributes)
{
    attributeId_ = AttributeTable::instance().intern(attributes);
}

} // namespace Marl
