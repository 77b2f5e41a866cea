// The values of model records that the graphics resources take; the model loader fills them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace jasper::resource {

// Common to every record: the names under which the manager shares the resource.
struct RecordNames {
    std::string fullName;
    std::string name;
};

// An image record: the DDS bytes are either in memory (loaded whole) or at
// fileOffset of the model file (loaded in pieces through a SeparateReader).
struct ImageRecordValues : RecordNames {
    std::uint32_t width = 0, height = 0;
    std::uint32_t maxMipmapLevel = 0; // 0 counts as one level
    std::uint32_t dataSize = 0;
    std::string fileName;
    const std::uint8_t* data = nullptr; // kept alive by the loader until the image's update ran
    std::uint32_t fileOffset = 0;
};

struct VertexElementRecordValues {
    std::uint32_t semantics = 0;
    std::uint32_t elementType = 17;
    std::uint32_t index = 0;
};

struct VertexDeclarationRecordValues : RecordNames {
    std::vector<VertexElementRecordValues> elements;
    // The sum of the element sizes, or -1 when an element has no type.
    std::int32_t vertexSize() const;
};

// A vertex buffer record (dataSize bytes) or an index buffer record
// (indexNumber 16-bit indices).
struct BufferRecordValues : RecordNames {
    std::uint32_t dataSize = 0;
    std::uint32_t stride = 0;
    std::uint32_t indexNumber = 0;
    const std::uint8_t* data = nullptr;
    std::uint32_t fileOffset = 0;
    const VertexDeclarationRecordValues* vertexDeclaration = nullptr;
};

struct BatchRecordValues : RecordNames {
    std::uint32_t primitiveType = 3;
    std::uint32_t indexStart = 0, indexNumber = 0;
    std::uint32_t startNumber = 0, endNumber = 0;
    std::uint32_t vertexNumber = 0;
    // The declaration of the first vertex buffer of the record.
    const VertexDeclarationRecordValues* firstVertexDeclaration = nullptr;
};

struct ParameterRecordValues {
    std::string name;
    std::uint32_t type = 0; // 0 float, 1 integer, 2 four floats, 3 string
    float f = 0.0f;
    std::int32_t s = 0;
    float v[4] = {};
    std::string text;
};

struct StateRecordValues : RecordNames {
    std::uint32_t fillType = 0;
    std::int32_t alphaRef = 0;
    std::int32_t depthBias = 0;
    float depthBiasSlope = 0.0f;
    std::uint32_t cullMode = 0;
    std::string lighting;
    std::uint32_t maxInfluence = 0;
    std::uint32_t blendOperation = 0;
    std::uint32_t blendFactorSrc = 4, blendFactorDst = 5;
    std::string shaderName;
    std::vector<ParameterRecordValues> parameters;
};

} // namespace jasper::resource
