// Two copies of a value: the update side uses the copy of the update index, the draw side the draw index's.
#pragma once

#include "jasper/Renderer.h"

namespace jasper::sync {

class SwapSync {
public:
    virtual ~SwapSync() = default;
};

template <class T>
class SwapSyncTemplate : public SwapSync {
public:
    T& getUpdate() { return _copies[Renderer::getUpdateIndex()]; }
    T& getDraw() { return _copies[Renderer::getDrawIndex()]; }
    T& get(unsigned index) { return _copies[index & 1u]; }

private:
    T _copies[2]{};
};

} // namespace jasper::sync
