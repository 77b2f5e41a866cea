// The main screen's combo numbers, loaded and kept hidden.
#include "nocturne/ObjectNCT_ComboNum.h"

#include "GameLib/MicaHandle.h"
#include "framework/screen/ObjNumberMicaHandle.h"
#include "nocturne/NocturneArt.h"

namespace app {

namespace {
constexpr std::uint32_t kDigits = 3;
} // namespace

ObjectNCT_ComboNum::ObjectNCT_ComboNum() = default;
ObjectNCT_ComboNum::~ObjectNCT_ComboNum() = default;

bool ObjectNCT_ComboNum::load()
{
    for (auto& n : numbers_) {
        n = std::make_unique<ObjNumberMicaHandle>();
        loadNocturneMica(*n, NocturneSet::Main, "combo");
    }
    locator_ = std::make_unique<glb::MicaHandle>();
    loadNocturneMica(*locator_, NocturneSet::Main, "pos_combo");
    return true;
}

// Tests each handle for null, so it may be asked before load() and returns false then.
bool ObjectNCT_ComboNum::isReady()
{
    for (auto& n : numbers_)
        if (!n || !n->isReady())
            return false;
    return locator_ && locator_->isReady();
}

// Gives each number its place and a value of 0, then hides it. The locator is never drawn; it only
// supplies the positions.
void ObjectNCT_ComboNum::onStart()
{
    locator_->setVisible(false);
    for (std::int32_t i = 0; i < kNumbers; ++i) {
        ObjNumberMicaHandle& n = *numbers_[i];
        n.setupFromScene();
        n.setDigitCount(kDigits);
        n.setValueImmediate(0);
        float m[12];
        // Cast i + 1 of the locator holds the place of number i, so number 0 takes cast 1. The
        // matrix is read once here, which is why update() leaves the locator out.
        locator_->getCastMatrix(m, 0, i + 1);
        n.setMatrix(m);
        n.setVisible(false);
    }
}

void ObjectNCT_ComboNum::update()
{
    for (auto& n : numbers_)
        n->update();
}

// No method of this class makes a number visible, so nothing is drawn unless a caller shows one
// through number().
void ObjectNCT_ComboNum::draw(glb::SceneHandle* scene)
{
    for (auto& n : numbers_)
        if (n->isVisible())
            n->draw(scene);
}

bool ObjectNCT_ComboNum::release()
{
    for (auto& n : numbers_)
        n.reset();
    locator_.reset();
    return true;
}

ObjNumberMicaHandle* ObjectNCT_ComboNum::number(std::int32_t i) const
{
    return i >= 0 && i < kNumbers ? numbers_[i].get() : nullptr;
}

} // namespace app
