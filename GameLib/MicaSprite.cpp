// The 2D-animation sprite: the sprite adapter with stencil control and a flush into a game scene.
#include "GameLib/MicaSprite.h"

#include "GameLib/SceneHandle.h"
#include "jasper/resource/State.h"
#include "jasper/scene/element/Shape.h"

namespace glb {

namespace {
template <typename F>
void eachState(const zirconMica::Sprite& sprite, F f)
{
    for (std::uint32_t i = 0; i < sprite.getCapacity(); ++i)
        if (jasper::resource::State* state = sprite.getBatchState(i))
            f(state);
}
} // namespace

void MicaSprite::setStencilEnable(bool on)
{
    eachState(*this, [on](jasper::resource::State* s) { s->setStencilEnable(on); });
}
void MicaSprite::setStencilFunc(std::uint32_t func)
{
    eachState(*this, [func](jasper::resource::State* s) { s->setStencilFunc(jasper::CmpFunc(func)); });
}
void MicaSprite::setStencilFailOp(std::uint32_t op)
{
    eachState(*this, [op](jasper::resource::State* s) { s->setStencilFailOp(jasper::StencilOp(op)); });
}
void MicaSprite::setStencilZFailOp(std::uint32_t op)
{
    eachState(*this, [op](jasper::resource::State* s) { s->setStencilZFailOp(jasper::StencilOp(op)); });
}
void MicaSprite::setStencilPassOp(std::uint32_t op)
{
    eachState(*this, [op](jasper::resource::State* s) { s->setStencilPassOp(jasper::StencilOp(op)); });
}
void MicaSprite::setStencilRef(std::uint32_t ref)
{
    eachState(*this, [ref](jasper::resource::State* s) { s->setStencilRef(ref); });
}
void MicaSprite::setStencilMask(std::uint32_t mask)
{
    eachState(*this, [mask](jasper::resource::State* s) { s->setStencilMask(mask); });
}

std::uint32_t MicaSprite::flush(SceneHandle* scene)
{
    closeBatch();
    const std::uint32_t count = getBatchCount();
    if (scene != nullptr)
        for (std::uint32_t i = 0; i < count; ++i)
            scene->addShape(getShape(i));
    resetFrame();
    return count;
}

} // namespace glb
