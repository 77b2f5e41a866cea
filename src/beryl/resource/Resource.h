// Base of every device resource and the per-kind identity numbers the binding caches compare.
#pragma once

#include <atomic>
#include <cstdint>

#include "basalt/Platform.h"

namespace beryl::resource {

class Resource : public ore::Platform {
public:
    Resource() = default;
    Resource(const Resource&) = delete;
    Resource& operator=(const Resource&) = delete;
    virtual ~Resource() = default;
};

// Ids count up per kind from 0 and are never reused; -1 means nothing bound.
template <class T>
class IDOwner {
public:
    IDOwner() : _id(s_next.fetch_add(1)) {}
    virtual ~IDOwner() = default;
    std::int32_t getID() const { return _id; }

private:
    std::int32_t _id;
    static inline std::atomic<std::int32_t> s_next{0};
};

} // namespace beryl::resource
