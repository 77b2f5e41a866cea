// The texture and 2D animation test of the debug scene.
#include "framework/screen/ObjectTest2D.h"

#include "GameLib/MicaHandle.h"
#include "GameLib/PrimitiveHandle.h"
#include "GameLib/TextureHandle.h"

namespace app {

// Loads a texture and an animation, then advances the animation each update and draws it after a
// quad cut from the texture. onStart, update and draw use the handles unchecked, so load must have
// run and release must not.
ObjectTest2D::ObjectTest2D() = default;
ObjectTest2D::~ObjectTest2D() = default;

bool ObjectTest2D::load()
{
    _texture = std::make_unique<glb::TextureHandle>();
    _texture->load("./Data/test/graphic/1024x1024.dds");
    _sprite = std::make_unique<glb::SpriteHandle>(true, 1);
    _animation = std::make_unique<glb::MicaHandle>();
    _animation->load("./Data/test/graphic/sg_ready_go.mcn", "./Data/test/graphic/aro_sugoroku_mess.mcr",
                     "./Data/test/graphic/aro_sugoroku_mess.tpo", false);
    return true;
}

bool ObjectTest2D::isReady()
{
    // The null tests come first, so this answers false before load and after release.
    return _texture && _animation && _texture->isLoaded() && _animation->isReady();
}

void ObjectTest2D::onStart()
{
    _animation->setAnime(0);
    _animation->setLoop(true);
    _animation->setFrame(0.0f);
    _animation->play();
}

void ObjectTest2D::update() { _animation->update(); }

void ObjectTest2D::draw(glb::SceneHandle* scene)
{
    // The texture's top-left 400 x 512 pixels, drawn 400 x 384.
    _sprite->setTexture(_texture.get());
    // The last two values are texture fractions: 400 / 1024 = 0.390625 and 512 / 1024 = 0.5. The
    // 512 rows are squeezed into 384 pixels.
    _sprite->putRect(0.0f, 0.0f, 400.0f, 384.0f, ore::Color32(255, 255, 255, 255), 0.0f, 0.0f, 0.390625f, 0.5f);
    _sprite->flush(scene);
    _animation->draw(scene);
}

bool ObjectTest2D::release()
{
    _animation.reset();
    _sprite.reset();
    _texture.reset();
    return true;
}

} // namespace app
