// The LAST GAME page's symbol display of the slot titles: stored symbols at free positions and scales over grey squares.
#include "framework/screen/ObjectLastGameSymbols.h"

#include "GameLib/FontTextHandle.h"
#include "GameLib/MicaHandle.h"
#include "GameLib/PrimitiveHandle.h"

namespace app {

namespace {
// Keeps one record per slot and draws them in two layers: frames and grey squares first, then each
// slot's picture or text label on top. load() picks pictures or labels for the whole display by
// asking symbolLabel about symbol 1. The setters change only the slot records, which draw() reads
// afresh on each call, so a page is laid out by setting slots and switching the display on.
// Pictures are made on demand by drawnHandle, and update() advances just those it has started.
constexpr float kFrameWidth = 6.0f; // pixels of the linked-cell border at scale 1
constexpr std::uint16_t kLabelFont = 1;   // the light game font
constexpr std::uint16_t kLabelWidth = 9, kLabelHeight = 10;
}

ObjectLastGameSymbols::ObjectLastGameSymbols(std::int32_t slots, std::int32_t symbols)
    : symbols_(symbols), slots_(std::size_t(slots))
{
}

ObjectLastGameSymbols::~ObjectLastGameSymbols() = default;

glb::MicaHandle* ObjectLastGameSymbols::drawnHandle(std::int32_t slot, std::int32_t symbol)
{
    // pictures_ is empty before load(), after release() and when labels are used, so this test
    // also guards the index below. With 11 symbols, symbol 3 of slot 2 is entry 2 * 11 + 3 = 25.
    if (!validSlot(slot) || symbol < 0 || symbol >= symbols_ || pictures_.empty())
        return nullptr;
    Picture& p = pictures_[std::size_t(slot * symbols_ + symbol)];
    if (!p.handle) {
        p.handle = std::make_unique<glb::MicaHandle>();
        loadSymbol(*p.handle, symbol);
    }
    // draw() asks again on each call, so a null here delays the picture without losing it.
    if (p.handle->getPlayer() == nullptr)
        return nullptr; // still loading, or a set that cannot be played
    // Runs once per picture, and only after the player exists. The picture is then held at frame
    // 0.
    if (p.started == 0) {
        p.handle->setAnime(0);
        p.handle->setLoop(false);
        p.handle->stop();
        p.handle->setFrame(0.0f);
        p.started = 1;
    }
    return p.handle.get();
}

std::int32_t ObjectLastGameSymbols::handleCount() const
{
    // Handles still loading are counted too.
    std::int32_t count = 0;
    for (const Picture& p : pictures_)
        count += p.handle != nullptr;
    return count;
}

bool ObjectLastGameSymbols::load()
{
    pictures_.clear();
    labels_.clear();
    // Named symbols get their text handles when first drawn: the fonts are up by then.
    if (symbolLabel(1) != nullptr)
        labels_.resize(std::size_t(slotCount()));
    else
        pictures_.resize(std::size_t(slotCount() * symbols_));
    // Each slot may need a border and a square.
    squares_ = std::make_unique<glb::SpriteHandle>(false, std::uint32_t(2 * slotCount()));
    squares_->setBlendEnable(true);
    // Slots go back to their defaults and the display to off, so set them up after load(), not
    // before.
    for (Slot& s : slots_)
        s = Slot{};
    displayOn_ = 0;
    return true;
}

void ObjectLastGameSymbols::update()
{
    if (displayOn_ == 0)
        return;
    // started is set only on a picture with a handle and a player, so no null test is needed.
    for (Picture& p : pictures_)
        if (p.started != 0)
            p.handle->update();
}

void ObjectLastGameSymbols::draw(glb::SceneHandle* scene)
{
    if (displayOn_ == 0 || !squares_)
        return;
    for (const Slot& s : slots_) {
        if (s.shown == 0)
            continue;
        const float side = kCellSize * s.scale;
        if (s.framed != 0) {
            // At scale 0.5 the side is 102 and the outer square 102 + 6 = 108. The grey square
            // then covers the middle and leaves a 3 pixel border.
            const float outer = side + 2.0f * kFrameWidth * s.scale;
            squares_->putRect(float(s.x) - outer / 2, float(s.y) - outer / 2, outer, outer,
                              ore::Color32(255, 224, 0, 255));
        }
        squares_->putRect(float(s.x) - side / 2, float(s.y) - side / 2, side, side, ore::Color32(128, 128, 128, 255));
    }
    // Flushed before the symbols are drawn, so they land on top of the squares.
    squares_->flush(scene);
    if (!labels_.empty()) {
        for (std::int32_t i = 0; i < slotCount(); ++i) {
            const Slot& s = slots_[std::size_t(i)];
            const char* label = s.shown != 0 && s.symbol != hidden_ ? symbolLabel(s.symbol) : nullptr;
            if (label == nullptr)
                continue;
            auto& handle = labels_[std::size_t(i)];
            if (!handle) {
                handle = std::make_unique<glb::FontTextHandle>(kLabelFont, 16);
                handle->setFontSize(kLabelWidth, kLabelHeight);
                handle->setColor(ore::Color32(255, 255, 255, 255));
            }
            glb::FontTextHandle& text = *handle;
            // Printed once to be measured, then again centred on the square (the second print
            // replaces the first).
            text.print(0.0f, 0.0f, label);
            text.print(float(s.x) - text.getWidth() / 2, float(s.y) + kLabelHeight / 2, label);
            text.draw(scene);
        }
        return;
    }
    for (std::int32_t i = 0; i < slotCount(); ++i) {
        const Slot& s = slots_[std::size_t(i)];
        glb::MicaHandle* h = s.shown != 0 && s.symbol != hidden_ ? drawnHandle(i, s.symbol) : nullptr;
        if (h == nullptr)
            continue;
        // The handle is kept between frames, so last frame's position and scale must be cleared
        // first.
        h->resetMatrix();
        h->translate(float(s.x), float(s.y));
        h->scale(s.scale, s.scale);
        h->draw(scene);
    }
}

bool ObjectLastGameSymbols::release()
{
    // The slot records stay, but with squares_ gone draw() returns at once.
    pictures_.clear();
    labels_.clear();
    squares_.reset();
    return true;
}

void ObjectLastGameSymbols::clearSlots()
{
    // Symbol, position and scale are kept; a slot shown again without new values reappears as it
    // was.
    for (Slot& s : slots_) {
        s.shown = 0;
        s.framed = 0;
    }
}

void ObjectLastGameSymbols::setSlotSymbol(std::int32_t slot, std::int32_t symbol)
{
    if (validSlot(slot) && symbol >= 0 && symbol < symbols_)
        slots_[std::size_t(slot)].symbol = symbol;
}

void ObjectLastGameSymbols::setSlotPosition(std::int32_t slot, std::int32_t x, std::int32_t y)
{
    if (validSlot(slot)) {
        slots_[std::size_t(slot)].x = x;
        slots_[std::size_t(slot)].y = y;
    }
}

void ObjectLastGameSymbols::setSlotScale(std::int32_t slot, float scale)
{
    if (validSlot(slot))
        slots_[std::size_t(slot)].scale = scale;
}

void ObjectLastGameSymbols::setSlotShown(std::int32_t slot, bool on)
{
    if (validSlot(slot))
        slots_[std::size_t(slot)].shown = on ? 1 : 0;
}

void ObjectLastGameSymbols::setSlotFramed(std::int32_t slot, bool on)
{
    if (validSlot(slot))
        slots_[std::size_t(slot)].framed = on ? 1 : 0;
}

} // namespace app
