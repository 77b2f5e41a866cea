// The debug primitive set: the buffers made from the set-up words, flushed into their units or dropped each frame.
#include "zircon/debug/DebugPrimitiveSet.h"

#include "jasper/option/DebugFont.h"
#include "jasper/resource/State.h"
#include "jasper/scene/element/Mesh.h"
#include "zircon/cjasper/FrameworkElements.h"
#include "zircon/debug/Primitive.h"
#include "zircon/scene/SceneUnit.h"
#include "zircon/util/RequestList.h"

namespace zircon::debug {

namespace {
// Owns the buffers that debug drawing fills during a frame and, once a frame, either hands their
// meshes to the scene units or throws them away. Both paths begin with startFrame, which switches
// between two pairs of figures, so only one of them should run per frame. The units and the
// request list are borrowed from the set-up words and are not released here, so they must outlive
// their use by the flush. A buffer set up with capacity 0 is null, and each step allows for that.
constexpr std::uint32_t kAllPasses = 0xFFFFFFFFu; // the pass argument -1

// Blended over what is drawn, without hiding what comes after it.
void makeTranslucent(Primitive* p)
{
    // Accepts null, so the constructor can pass on the result of make without checking it.
    jasper::resource::State* state = p != nullptr ? p->getState() : nullptr;
    if (state == nullptr)
        return;
    state->setAlphaBlendEnable(true);
    state->setBlendOp(jasper::BlendOp_Add);
    state->setBlendSrc(jasper::BlendFactor_SrcAlpha);
    state->setBlendDst(jasper::BlendFactor_InvSrcAlpha);
    state->setDepthWriteEnable(false);
}

Primitive* make(bool twoD, bool triangles, std::uint32_t capacity)
{
    return capacity > 0 ? Primitive::create(twoD, triangles, capacity) : nullptr;
}

void releaseBuffer(Primitive*& p)
{
    if (p != nullptr)
        p->release();
    // The pointer is taken by reference so that the member itself is cleared and cannot be
    // released twice.
    p = nullptr;
}
} // namespace

DebugPrimitiveSet::DebugPrimitiveSet(const InitParam& param)
    : _unit3D(param._unit3D), _requests3D(param._requests3D), _unit2D(param._unit2D)
{
    if (param._text > 0) {
        // The text writer's cells for a character of w x h; 10 x 18 gives its own 15, 23, 10, 18.
        const float w = float(param._charWidth), h = float(param._charHeight);
        // The conversion drops fractions: a width of 11 gives 16 (from 16.5) and 11.
        _text = new jasper::option::DebugFont(param._text, std::uint32_t(15.0f * w / 10.0f),
                                              std::uint32_t(23.0f * h / 18.0f), std::uint32_t(10.0f * w / 10.0f),
                                              std::uint32_t(18.0f * h / 18.0f));
    }
    _lines2D = make(true, false, param._lines2D);
    _triangles2D = make(true, true, param._triangles2D);
    // Has the same capacity as the plain triangle buffer, so each triangle setting is paid for
    // twice.
    _translucent2D = make(true, true, param._triangles2D);
    makeTranslucent(_translucent2D);
    _lines3D = make(false, false, param._lines3D);
    _triangles3D = make(false, true, param._triangles3D);
    _translucent3D = make(false, true, param._triangles3D);
    makeTranslucent(_translucent3D);
}

DebugPrimitiveSet::~DebugPrimitiveSet()
{
    delete _text;
    for (Primitive** p : {&_lines2D, &_triangles2D, &_lines3D, &_triangles3D, &_translucent2D, &_translucent3D})
        releaseBuffer(*p);
}

DebugPrimitiveSet::Statistics& DebugPrimitiveSet::startFrame()
{
    // The pair is chosen before the index flips: with _index 0, pair 0 is cleared and returned,
    // and _index becomes 1. Clearing here is what leaves zeros after discard.
    Statistics& s = _statistics[_index];
    _index = 1 - _index;
    s = Statistics{};
    return s;
}

void DebugPrimitiveSet::flushToUnits()
{
    Statistics& s = startFrame();
    for (Primitive* p : {_triangles2D, _translucent2D, _lines2D}) {
        if (p == nullptr)
            continue;
        // Counted before the flush, which empties the queue.
        s.vertices += p->getVertexCount();
        if (jasper::scene::element::Mesh* mesh = p->flush()) {
            if (_unit2D != nullptr)
                _unit2D->forEachScene(mesh);
            s.draws += 1;
        }
    }
    // A unit with both doubling switches on draws its requests twice.
    const bool doubled = _unit3D != nullptr && _unit3D->isFarSplitRequested();
    // The request is added once even when doubled; only the figures change, so 100 vertices count
    // as 200 and the one mesh as 2 draws.
    for (Primitive* p : {_triangles3D, _translucent3D, _lines3D}) {
        if (p == nullptr)
            continue;
        s.vertices += p->getVertexCount() * (doubled ? 2u : 1u);
        if (jasper::scene::element::Mesh* mesh = p->flush()) {
            if (_requests3D != nullptr)
                _requests3D->addMesh(mesh, nullptr, kAllPasses);
            s.draws += doubled ? 2u : 1u;
        }
    }
    if (_text != nullptr) {
        const std::uint32_t queued = _text->getVertexNumber();
        // Half as many again are counted, so 40 queued vertices add 60 to the figures.
        s.vertices += queued + queued / 2;
        if (jasper::scene::element::Mesh* mesh = _text->flush()) {
            if (_unit2D != nullptr)
                _unit2D->forEachScene(mesh);
            s.draws += 1;
        }
    }
}

void DebugPrimitiveSet::discard()
{
    startFrame();
    // The meshes returned by flush are ignored, so the queues empty without anything reaching a
    // unit.
    for (Primitive* p : {_triangles2D, _translucent2D, _lines2D, _triangles3D, _translucent3D, _lines3D})
        if (p != nullptr)
            p->flush();
    if (_text != nullptr)
        _text->flush();
}

} // namespace zircon::debug
