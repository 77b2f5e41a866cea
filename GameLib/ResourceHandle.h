// The base of every loadable handle: a name, an index and the loaded flag the resource loader sets.
#pragma once

#include <cstdint>
#include <string>

namespace glb {

class Resource;

class ResourceHandle {
public:
    // Takes an index from the process's resource loader (none without one,
    // or when every index is in use).
    ResourceHandle();
    virtual ~ResourceHandle();
    ResourceHandle(const ResourceHandle&) = delete;
    ResourceHandle& operator=(const ResourceHandle&) = delete;

    virtual bool isLoaded() const { return _loaded != 0; }
    // The loader hands the resource over; the loader sets the loaded flag after it.
    virtual void onLoaded(Resource*) {}

    std::uint32_t getIndex() const { return _index; }
    bool hasIndex() const { return _hasIndex != 0; }
    bool isRequested() const { return _requested != 0; }
    const std::string& getName() const { return _name; }

protected:
    // Sets the name and asks the loader for it (nothing without a loader).
    void requestName(const char* name);
    // Gives the name back to the loader; a derived destructor calls it while
    // the handle is still whole.
    void releaseName();
    void setName(const char* name) { _name = name != nullptr ? name : ""; }
    void markLoaded(bool on) { _loaded = on ? 1 : 0; }
    bool isLoadedFlag() const { return _loaded != 0; }

private:
    friend class ResourceLoader;
    std::uint32_t _index = 0;
    std::uint8_t _hasIndex = 0;
    std::uint8_t _loaded = 0;
    std::uint8_t _requested = 0;
    std::uint8_t _released = 0;
    std::string _name;
};

} // namespace glb
