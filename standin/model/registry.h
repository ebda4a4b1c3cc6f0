// SPDX-License-Identifier: BSD-3-Clause
// Descriptors and the per-class maps that resolve them.
#ifndef MARL_STANDIN_MODEL_REGISTRY_H
#define MARL_STANDIN_MODEL_REGISTRY_H

#include <boost/shared_ptr.hpp>
#include <boost/weak_ptr.hpp>

#include <unordered_map>

namespace Marl {
namespace detail {

// The next descriptor of the process-wide counter shared by sequences and alignments: starts
// at 1 and never repeats.
unsigned nextDescriptor();

// Descriptor to object, holding weak pointers so that lookup never keeps an object alive.
template <class T>
class InstanceRegistry {
public:
    static void add(unsigned descriptor, boost::shared_ptr<T> const& object) { map()[descriptor] = object; }
    static void remove(unsigned descriptor) { map().erase(descriptor); }
    static boost::shared_ptr<T> find(unsigned descriptor)
    {
        typename Map::const_iterator const it = map().find(descriptor);
        return it == map().end() ? boost::shared_ptr<T>() : it->second.lock();
    }

private:
    typedef std::unordered_map<unsigned, boost::weak_ptr<T> > Map;
    // Never destroyed, so objects that outlive static destruction can still unregister.
    static Map& map()
    {
        static Map* const instances = new Map();
        return *instances;
    }
};

} // namespace detail
} // namespace Marl

#endif
