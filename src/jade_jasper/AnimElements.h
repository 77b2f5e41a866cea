// The animated scene elements of a database: nodes, cameras, materials and UV offsets with their curves.
#pragma once

#include <cstdint>

#include "jade_jasper/AnimCurve.h"

namespace jade {

// Holds what one animated node, camera, material or UV offset needs for sampling: flags saying
// which channels are animated, a curve per component and a default for each. The destructors
// release the curves, so copying is disabled; a copy would release the same references twice.
// Names are borrowed pointers and are not freed here.
class sceneElement {
public:
    sceneElement() = default;
    virtual ~sceneElement() = default;
    sceneElement(const sceneElement&) = delete;
    sceneElement& operator=(const sceneElement&) = delete;

    const char* name = nullptr;
    std::uint32_t occurrence = 0;
    std::uint32_t flags = 0;
};

class nodeElement : public sceneElement {
public:
    static constexpr std::uint32_t kTranslation = 0x1, kRotation = 0x2, kScale = 0x4;
    ~nodeElement() override;

    animCurve* translation[3] = {};
    animCurve* scale[3] = {};
    animCurve* rotation[4] = {};
    std::int32_t frameNumber = 0;
    float translationDefault[3] = {0, 0, 0};
    float scaleDefault[3] = {1, 1, 1};
    float rotationDefault[4] = {0, 0, 0, 1};
};

class cameraElement : public sceneElement {
public:
    // Flag g covers curves 3g to 3g + 2 for the first three groups; the fourth covers curve 9
    // alone.
    static constexpr std::uint32_t kGroupFlags[4] = {0x200, 0x400, 0x800, 0x1000};
    ~cameraElement() override;

    animCurve* curves[10] = {};
    float defaults[10] = {};
};

class materialElement : public sceneElement {
public:
    static constexpr std::uint32_t kOpacity = 0x8;
    // Diffuse, ambient, specular, fifth colour, emissive.
    static constexpr std::uint32_t kColourFlags[5] = {0x10, 0x20, 0x40, 0x80, 0x100};
    ~materialElement() override;

    animCurve* opacity = nullptr;
    animCurve* colours[5][3] = {};
    float opacityDefault = 1.0f;
    float colourDefaults[5][4] = {{1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}, {1, 1, 1, 1}};
};

class uvOffsetElement : public sceneElement {
public:
    // The last flag lies above 16 bits, so records with a 16-bit flags word cannot set it.
    static constexpr std::uint32_t kComponentFlags[4] = {0x2000, 0x4000, 0x8000, 0x10000};
    ~uvOffsetElement() override;

    const char* target = nullptr;
    std::uint32_t uvSet = 0;
    animCurve* curves[4] = {};
    float defaults[4] = {0, 0, 0, 0};
};

} // namespace jade
