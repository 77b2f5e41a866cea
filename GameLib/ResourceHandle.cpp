// The base of every loadable handle: a name, an index and the loaded flag the resource loader sets.
#include "GameLib/ResourceHandle.h"

#include "GameLib/ResourceLoader.h"

namespace glb {

ResourceHandle::ResourceHandle()
{
    ResourceLoader* loader = resourceLoader();
    if (loader != nullptr && loader->allocIndex(_index))
        _hasIndex = 1;
}

ResourceHandle::~ResourceHandle()
{
    releaseName();
    // Only an index of its own goes back: a handle without one must not free
    // the index another handle holds.
    ResourceLoader* loader = resourceLoader();
    if (_hasIndex != 0 && loader != nullptr)
        loader->freeIndex(_index);
}

void ResourceHandle::requestName(const char* name)
{
    setName(name);
    if (ResourceLoader* loader = resourceLoader())
        loader->request(this);
}

void ResourceHandle::releaseName()
{
    if (_requested == 0 || _released != 0)
        return;
    _released = 1;
    if (ResourceLoader* loader = resourceLoader())
        loader->release(this);
}

} // namespace glb
