// Base of every scene-graph graphics resource: reference and commit counts, names, the draw-side update.
#pragma once

#include <cstdint>

#include "jasper/sync/DelayDeleteObject.h"

namespace jasper::resource {

// Counts: the creator holds the first reference; the resource manager adds
// one while the resource is committed (shared by name) and counts the
// references it hands out as commit references.
class Resource : public sync::DelayDeleteObject {
public:
    Resource() = default;
    ~Resource() override;

    // The draw-side update; subclasses create or refill their device object.
    virtual void update() {}
    virtual const char* getTypeName() const = 0;

    Resource* addRef();
    void release();
    void addCommitRef();
    void releaseCommitRef();
    // For the resource manager only.
    void markCommitted();
    void dropCommit();
    // The extra reference the manager keeps on shaders; dropped without a second uncommit.
    void dropKeptRef() { --_refCount; }

    const char* getFullName() const { return _fullName; }
    const char* getName() const { return _name; }
    // Copies both; a null argument leaves that name null.
    void setNames(const char* fullName, const char* name);

    // Asks for update at the next sync point: the sync list holds a reference
    // until then. Without a sync list the request is only recorded.
    void requestUpdate();
    // Called by the sync point only.
    void runUpdate();

    std::int32_t getRefCount() const { return _refCount; }
    std::uint16_t getCommitCount() const { return _commitCount; }
    bool isUpdateRequested() const { return _updateRequested != 0; }
    bool wasUpdatedOnce() const { return _updatedOnce != 0; }

private:
    void uncommit();

    char* _fullName = nullptr;
    char* _name = nullptr;
    std::int32_t _refCount = 1;
    std::uint16_t _commitCount = 0;
    std::uint8_t _updatedOnce = 0;
    std::uint8_t _updateRequested = 0;
};

} // namespace jasper::resource
