// The 2D-animation sprite: the sprite adapter with stencil control and a flush into a game scene.
#pragma once

#include <cstdint>
#include <memory>

#include "anim2d/Sprite.h"
#include "jasper/scene/CoverSet.h"

namespace glb {

class SceneHandle;

class MicaSprite : public zirconMica::Sprite, public jasper::scene::CoverClient {
public:
    MicaSprite(std::uint32_t capacity, const zirconMica::SpriteShaders& shaders);
    ~MicaSprite() override;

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

    // Batch `index` of the last flush: its quads that covers holds whole are given no area (walking
    // back from its last quad), and the rectangles it writes whole are added: an opaque batch's
    // rectangle quads, and of the others' "over" quads of alpha 255 the whole rectangle over an
    // opaque picture or none, and in the frame's walk (not the flush's own) the part over a picture
    // that samples only its opaque blocks. Nothing under a stencil is dropped or covers. False when
    // no quad of the batch is left with an area.
    bool dropCovered(std::uint32_t index, jasper::scene::CoverSet& covers) override;

private:
    // Opaque batches blend by one and zero, with the alpha test off; the others as set.
    void markOpaqueBatches();

    // What a flush gave, kept for the walks over the frame's draws until the next flush.
    struct Flushed {
        std::uint32_t start = 0, vertices = 0;
        bool textured = false, opaque = false;
        std::uint32_t walk = 0; // the last walk over the frame's draws that reached it
    };
    std::unique_ptr<Flushed[]> _flushed;
    std::unique_ptr<bool[]> _drawn;
    std::uint32_t _flushedCount = 0, _flushedBytes = 0;
    bool _flushedStencil = false;
    bool _shortcuts = true;
};

} // namespace glb
