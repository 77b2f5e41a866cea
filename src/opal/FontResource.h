// One opened font of some kind: its files, its glyph tables, its per-font settings.
#pragma once

#include <cstdint>

namespace opal {

class FontResource {
public:
    virtual ~FontResource() = default;
    // "GFO" or "FiT"; a resource is served by the driver of the same name.
    virtual const char* getTypeName() const = 0;
    virtual void setCharCapacity(std::uint32_t capacity) { charCapacity_ = capacity; }
    virtual std::uint32_t getCharCapacity() const { return charCapacity_; }

private:
    std::uint32_t charCapacity_ = 1024;
};

} // namespace opal
