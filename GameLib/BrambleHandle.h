// A Bramble asset (".brm" spangle data) loaded through the resource loader and shown as an instance-table slot.
#pragma once

#include <cstdint>
#include <map>
#include <memory>

#include "GameLib/ResourceHandle.h"

namespace glb {

struct BrambleDocument;

struct BrambleLoadParams {
    std::uint8_t mode = 0;
    std::uint8_t numbered = 0;
    std::int32_t firstTarget = -1;
    std::int32_t secondTarget = -1;
};

class BrambleHandle : public ResourceHandle {
public:
    BrambleHandle() = default;
    ~BrambleHandle() override;

    void load(const char* fileName, const BrambleLoadParams& params);
    void onLoaded(Resource* resource) override;
    bool show(const float* matrix34, std::int32_t argument, bool flagA, bool flagB);
    bool create(bool visible, const float* matrix34, std::int32_t argument, bool flagA, bool flagB);
    void refresh(const float* matrix34, std::int32_t argument, bool flagA, bool flagB);
    void applyTargets(std::int32_t first, std::int32_t second);
    void releaseChildren(std::int32_t number);

    std::int32_t slot() const { return _slot; }
    std::int32_t number() const { return _number; }
    BrambleDocument* document() const { return _document; }

private:
    struct Child {};  // nothing in this program adds child records
    std::uint8_t _mode = 0, _numbered = 0;
    std::int32_t _firstTarget = -1, _secondTarget = -1;
    BrambleDocument* _document = nullptr;  // the resource's document; not a counted reference
    std::int32_t _slot = -1;
    std::int32_t _number = -1;
    std::map<std::int32_t, std::unique_ptr<Child>> _children;
    std::uint8_t _childrenFlag = 0;
    std::uint8_t _targetsApplied = 0;
};

// The resource's prepare: makes the document from the kept bytes once; out number when numbered.
bool prepareBramble(Resource* resource, std::uint8_t mode, std::uint8_t numbered, std::int32_t* number);

} // namespace glb
