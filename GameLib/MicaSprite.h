// The 2D-animation sprite: the sprite adapter with stencil control and a flush into a game scene.
#pragma once

#include <cstdint>
#include <memory>

#include "anim2d/Sprite.h"

namespace glb {

class SceneHandle;

class MicaSprite : public zirconMica::Sprite {
public:
    MicaSprite(std::uint32_t capacity, const zirconMica::SpriteShaders& shaders)
        : Sprite(capacity, shaders), _opaque(new bool[capacity + 1]()), _drawn(new bool[capacity + 1]())
    {
    }
    virtual ~MicaSprite() = default;

    // Applied at once to every batch's render state, this frame and later.
    void setStencilEnable(bool on);
    void setStencilFunc(std::uint32_t func);
    void setStencilFailOp(std::uint32_t op);
    void setStencilZFailOp(std::uint32_t op);
    void setStencilPassOp(std::uint32_t op);
    void setStencilRef(std::uint32_t ref);
    void setStencilMask(std::uint32_t mask);

    // Closes the open batch, gives the closed batches that draw anything to the scene
    // (null: to none) and starts the next frame; returns the number of batches given.
    std::uint32_t flush(SceneHandle* scene);

    // Whether closed batch i draws only alpha 255 with the plain "over" blend: an opaque
    // picture (every texel its quads' samples can reach alpha 255) or none, and every vertex
    // colour's alpha 255.
    bool isBatchOpaque(std::uint32_t i) const;
    // On (the default): opaque batches drawn by one and zero and covered quads dropped. Off: every
    // batch blended as set, the peer of benchmarks.
    void setOpaqueShortcuts(bool on) { _shortcuts = on; }

private:
    // Opaque batches blend by one and zero, with the alpha test off; the others as set.
    void markOpaqueBatches();
    // Quads that a later opaque rectangle of this frame covers whole are given no area (no stencil
    // set: every quad writes all it covers); drawn[i] is false for a batch left without a quad.
    // Returns the number of quads dropped.
    std::uint32_t dropCoveredQuads(bool drawn[]);

    std::unique_ptr<bool[]> _opaque; // per closed batch, this frame
    std::unique_ptr<bool[]> _drawn;
    bool _shortcuts = true;
};

} // namespace glb
