// The scene graph's vertex declaration: built element by element or from a model record.
#pragma once

#include <cstdint>

#include "jasper/resource/Records.h"
#include "jasper/resource/Resource.h"

namespace beryl::resource {
class VertexDeclaration;
}

namespace jasper::resource {

class VertexDeclaration : public Resource {
public:
    static VertexDeclaration* create();
    ~VertexDeclaration() override;
    const char* getTypeName() const override { return kTypeName; }
    static bool isTypeName(const char* name);
    static constexpr const char* kTypeName = "jasper::resource::VertexDeclaration";

    // Builds the device declaration (draw side).
    void update() override;

    void setElementNumber(std::uint32_t n);
    void addElement(std::uint32_t usage, std::uint32_t type, std::uint32_t usageIndex);
    // Requests the build at the next sync point.
    void commit();
    bool setFromRecord(const VertexDeclarationRecordValues& record);

    std::uint32_t getElementNumber() const { return _elementNumber; }
    std::uint32_t getVertexSize() const;
    std::uint32_t getUsage(std::uint32_t index) const;
    std::uint32_t getType(std::uint32_t index) const;
    std::uint32_t getUsageIndex(std::uint32_t index) const;
    beryl::resource::VertexDeclaration* getDeviceDeclaration() const { return _device; }

    // Model record enumerations to engine values.
    static std::uint32_t usageFromSemantics(std::uint32_t semantics);
    static std::uint32_t typeFromRecord(std::uint32_t type);

private:
    VertexDeclaration();
    struct Element {
        std::uint32_t usage = 0, type = 3, usageIndex = 0, stream = 0;
    };
    void allocateElements(std::uint32_t n);

    beryl::resource::VertexDeclaration* _device;
    Element* _elements = nullptr;
    std::uint32_t _stride = 0;
    std::uint32_t _elementNumber = 0;
    std::uint32_t _elementIndex = 0;
};

} // namespace jasper::resource
