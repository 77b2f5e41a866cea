// An object a plug-in library hands the framework, given back in two steps when the manager goes.
#pragma once

namespace zircon::resource {

class PluginObject {
public:
    // First what the object holds of the framework, then the object itself (it may delete itself).
    virtual void releaseResources() = 0;
    virtual void release() = 0;

protected:
    virtual ~PluginObject() = default;
};

} // namespace zircon::resource
