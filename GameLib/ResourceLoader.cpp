// The process's resource loader: each named file read once, at most a few reads at a time, one resource shared by its handles.
#include "GameLib/ResourceLoader.h"

#include "GameLib/FileSource.h"
#include "GameLib/ResourceHandle.h"
#include "basalt/Platform.h"

#include <algorithm>

namespace glb {

namespace {
// Not owned, and constant-initialised, so code running before main() already reads null here.
ResourceLoader* gLoader = nullptr;
}

void setResourceLoader(ResourceLoader* loader) { gLoader = loader; }
ResourceLoader* resourceLoader() { return gLoader; }

ResourceLoader::ResourceLoader(FileSource* source) : _source(source != nullptr ? source : fileManagerSource()) {}

ResourceLoader::~ResourceLoader() { shutdown(); }

bool ResourceLoader::init(const ResourceLoaderParameters& parameters)
{
    // With a maximum below 1, the test _active < _maxActive in advance() would never hold and no
    // read would start. The check comes first, so a refused call changes nothing.
    if (parameters.maxActive < 1)
        return false;
    _maxActive = parameters.maxActive;
    _capacity = parameters.indexCapacity;
    _active = 0;
    _indices = std::make_unique<IndexCreator>(_capacity);
    return true;
}

bool ResourceLoader::allocIndex(std::uint32_t& out)
{
    if (!_indices)
        return false;
    if (_indices->alloc(out)) {
        // A success re-arms the report, so running out a second time is reported again.
        _exhaustionReported = false;
        return true;
    }
    if (!_exhaustionReported) {
        ore::Platform::report(ore::kSeverityError, "resource loader : all %u handle indexes are in use.\n", _capacity);
        _exhaustionReported = true;
    }
    return false;
}

void ResourceLoader::freeIndex(std::uint32_t index)
{
    // After shutdown() there is no index table, and an index handed back then is simply dropped.
    if (_indices)
        _indices->free(index);
}

// Takes one reference per handle served. release() gives one back only for a handle with _loaded
// set, so flag and count have to change together.
void ResourceLoader::give(ResourceHandle* handle, Resource* resource)
{
    handle->onLoaded(resource);
    handle->_loaded = 1;
    ++resource->_refCount;
}

// Serves the handle at once from an existing resource, or adds it to the pending request of the
// same name, or queues a new request that advance() starts later. The flags are set before the
// outcome is known, so a refused name also leaves the handle marked as requested.
void ResourceLoader::request(ResourceHandle* handle)
{
    if (handle->_name.empty())
        return;
    handle->_requested = 1;
    handle->_released = 0;
    const std::string& name = handle->_name;
    // Resources are searched before requests: a created resource that is not ready yet still has
    // its request, but those waiters are already served, and a handle added there would get
    // nothing. A hit also revives a resource on the release list, because collect() drops entries
    // whose count is above 0.
    if (auto r = _resources.find(name); r != _resources.end()) {
        give(handle, r->second);
        return;
    }
    if (auto q = _requests.find(name); q != _requests.end()) {
        auto& waiting = q->second.waiting;
        // A handle listed twice would be given the resource twice; one release() would then leave
        // the count at 1 and keep the resource alive until shutdown().
        if (std::find(waiting.begin(), waiting.end(), handle) == waiting.end())
            waiting.push_back(handle);
        return;
    }
    std::string extension;
    if (!extensionOf(name, extension)) {
        ore::Platform::report(ore::kSeverityError, "resource loader : the extension of \"%.64s...\" is too long; refused.\n",
                              name.c_str());
        return;
    }
    // An unknown kind ends here without a report or an entry in failedFiles().
    const ResourceKind kind = kindOfExtension(extension);
    if (kind == kKindNone)
        return;
    LoadRequest request;
    request.read.reset(_source->makeRead());
    if (!request.read) {
        ore::Platform::report(ore::kSeverityError, "resource loader : no file request for \"%s\".\n", name.c_str());
        return;
    }
    request.kind = kind;
    request.waiting.push_back(handle);
    _requests.emplace(name, std::move(request));
}

void ResourceLoader::release(ResourceHandle* handle)
{
    if (handle->_name.empty())
        return;
    const std::string& name = handle->_name;
    if (auto q = _requests.find(name); q != _requests.end()) {
        auto& waiting = q->second.waiting;
        waiting.erase(std::remove(waiting.begin(), waiting.end(), handle), waiting.end());
    }
    if (auto r = _resources.find(name); r != _resources.end() && handle->_loaded != 0) {
        Resource* resource = r->second;
        // With two handles the count goes 2, 1, 0, and only the last step lists the name.
        // Destruction is left to collect(). A name released, requested and released again within a
        // frame is listed twice; the second entry then finds no resource and is dropped.
        if (resource->_refCount != 0 && --resource->_refCount == 0)
            _releaseList.push_back(name);
    }
}

void ResourceLoader::update()
{
    // Advancing first lets a released resource that turns ready in this call be destroyed in the
    // same call.
    advance();
    collect();
}

void ResourceLoader::leaveActive(LoadRequest& request)
{
    // The state test makes a second call do nothing. advance() can call this twice in one pass,
    // for a finished read whose waiters have all left, and the slot must be given back once.
    if (request.state == 1) {
        request.state = 0;
        if (_active > 0)
            --_active;
    }
}

bool ResourceLoader::createResource(const std::string& name, LoadRequest& request)
{
    if (_resources.count(name) != 0)
        return false;
    Resource* resource = Resource::make(request.kind);
    if (resource == nullptr) {
        ore::Platform::report(ore::kSeverityError, "resource loader : \"%s\" is of a kind this system cannot build.\n",
                              name.c_str());
        return false;
    }
    // The resource enters the map only after create() succeeds, so findResource() cannot return a
    // half-built one. From then on the map's raw pointer owns it.
    if (!resource->create(request.read->data(), request.read->size())) {
        ore::Platform::report(ore::kSeverityError, "resource loader : \"%s\" does not hold a valid resource.\n",
                              name.c_str());
        delete resource;
        return false;
    }
    _resources.emplace(name, resource);
    request.created = true;
    return true;
}

void ResourceLoader::advance()
{
    // Requests are visited in name order. With a maximum of 2 and a, b and c queued, a and b
    // start; when a finishes, its slot is free before c is reached, so c starts in that same pass.
    for (auto it = _requests.begin(); it != _requests.end();) {
        const std::string& name = it->first;
        LoadRequest& request = it->second;
        const FileRead::State state = request.started ? request.read->state() : FileRead::State::kWaiting;
        // Taken before the start below, so a read begun in this pass is judged in the next
        // update() at the earliest.
        const bool finished = request.started && state != FileRead::State::kWaiting;
        if (finished) {
            leaveActive(request);
        } else if (_active < _maxActive && request.state == 0 && !request.created && !request.started) {
            // A read that cannot start (the file cannot be opened) ends as failed, once: trying it
            // again every frame would never find the file and never let its waiters go.
            request.read->start(name.c_str());
            request.started = true;
            request.state = 1;
            ++_active;
        }

        if (!request.created) {
            // Every waiter has released the name, so the request goes, even in mid-read, and its
            // slot is returned first.
            if (request.waiting.empty()) {
                leaveActive(request);
                it = _requests.erase(it);
                continue;
            }
            if (!finished) {
                ++it;
                continue;
            }
            if (state == FileRead::State::kFailed) {
                ore::Platform::report(ore::kSeverityError, "resource loader : \"%s\" could not be read.\n", name.c_str());
                // The failure is noted before the erase because name refers to the key inside the
                // erased entry.
                noteFailure(name);
                it = _requests.erase(it);
                continue;
            }
            if (!createResource(name, request)) {
                noteFailure(name);
                it = _requests.erase(it);
                continue;
            }
            Resource* resource = _resources[name];
            for (ResourceHandle* handle : request.waiting)
                give(handle, resource);
            request.waiting.clear();
        }

        auto r = _resources.find(name);
        // The request outlives the hand-out so that each update() can poll isReady(). Setting
        // _ready is what allows collect() to destroy the resource.
        if (r != _resources.end() && r->second->_ready == 0 && r->second->isReady()) {
            r->second->_ready = 1;
            it = _requests.erase(it);
            continue;
        }
        if (r == _resources.end()) { // destroyed meanwhile: nothing left to wait for
            it = _requests.erase(it);
            continue;
        }
        ++it;
    }
}

void ResourceLoader::collect()
{
    for (auto it = _releaseList.begin(); it != _releaseList.end();) {
        auto r = _resources.find(*it);
        if (r == _resources.end() || r->second->_refCount != 0) {
            it = _releaseList.erase(it);
            continue;
        }
        // Not ready yet: the entry stays listed and is tried again next frame.
        if (r->second->_ready == 0) {
            ++it;
            continue;
        }
        r->second->destroy();
        delete r->second;
        _resources.erase(r);
        it = _releaseList.erase(it);
    }
}

// Also finds resources that are not ready or await destruction. The loader keeps ownership.
Resource* ResourceLoader::findResource(const std::string& name) const
{
    auto r = _resources.find(name);
    return r == _resources.end() ? nullptr : r->second;
}

// Destroys resources whatever their count or readiness. A second call, such as the destructor's
// after an explicit one, finds everything empty. The list of failed files is kept.
void ResourceLoader::shutdown()
{
    _requests.clear();
    for (auto& [name, resource] : _resources) {
        resource->destroy();
        delete resource;
    }
    _resources.clear();
    _releaseList.clear();
    _active = 0;
    _indices.reset();
}

void ResourceLoader::noteFailure(const std::string& name)
{
    if (std::find(_failed.begin(), _failed.end(), name) == _failed.end())
        _failed.push_back(name);
}

} // namespace glb
