// The process's resource loader: each named file read once, at most a few reads at a time, one resource shared by its handles.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "GameLib/IndexCreator.h"
#include "GameLib/Resource.h"

namespace glb {

class FileRead;
class FileSource;
class ResourceHandle;

struct ResourceLoaderParameters {
    std::int32_t maxActive = 5;
    std::uint32_t indexCapacity = 8192;
};

class ResourceLoader {
public:
    // Null source: the file manager.
    explicit ResourceLoader(FileSource* source = nullptr);
    ~ResourceLoader();
    ResourceLoader(const ResourceLoader&) = delete;
    ResourceLoader& operator=(const ResourceLoader&) = delete;

    // False when the maximum is below 1.
    bool init(const ResourceLoaderParameters& parameters);
    // False (reported once until an index is free again) when none is free.
    bool allocIndex(std::uint32_t& out);
    void freeIndex(std::uint32_t index);

    void request(ResourceHandle* handle);
    void release(ResourceHandle* handle);
    // Once per frame: start and poll reads, hand out resources, destroy the
    // released ones that are ready.
    void update();
    void shutdown();

    std::int32_t getActiveCount() const { return _active; }
    std::size_t getRequestCount() const { return _requests.size(); }
    std::size_t getReleaseCount() const { return _releaseList.size(); }
    Resource* findResource(const std::string& name) const;
    std::uint32_t getIndicesInUse() const { return _indices ? _indices->getUsed() : 0; }
    // The files that could not be read or made into a resource, each once, in the order met.
    const std::vector<std::string>& failedFiles() const { return _failed; }

private:
    struct LoadRequest {
        std::unique_ptr<FileRead> read;
        bool started = false;
        bool created = false;
        std::uint8_t state = 0; // 1 while it counts as an active read
        ResourceKind kind = kKindNone;
        // In arrival order, each handle once; keyed by the handle itself so
        // handles without an index of their own cannot collide.
        std::vector<ResourceHandle*> waiting;
    };
    using Requests = std::map<std::string, LoadRequest>;

    void advance();
    void collect();
    void leaveActive(LoadRequest& request);
    void noteFailure(const std::string& name);
    bool createResource(const std::string& name, LoadRequest& request);
    static void give(ResourceHandle* handle, Resource* resource);

    FileSource* _source;
    Requests _requests;
    std::map<std::string, Resource*> _resources;
    std::list<std::string> _releaseList;
    std::int32_t _maxActive = 5;
    std::uint32_t _capacity = 8192;
    std::int32_t _active = 0;
    std::unique_ptr<IndexCreator> _indices;
    bool _exhaustionReported = false;
    std::vector<std::string> _failed;
};

// The one loader of the process (the handle layer's start-up registers it);
// null before that: handles then get no index and never load.
void setResourceLoader(ResourceLoader* loader);
ResourceLoader* resourceLoader();

} // namespace glb
