// The card titles' LAST GAME card display: up to 140 cards placed, scaled and greyed by the page, and 64 lines of text.
#include "framework/screen/ObjectLastGameCards.h"

#include <cmath>

#include "GameLib/FontTextHandle.h"
#include "GameLib/MicaHandle.h"
#include "GameLib/PrimitiveHandle.h"
#include "framework/screen/ObjectAdvertise.h"

namespace app {

namespace {
constexpr std::uint16_t kFont = 1; // the light game font
constexpr std::uint16_t kLineWidth = 11, kLineHeight = 12, kCardFontWidth = 7, kCardFontHeight = 9;
constexpr std::int32_t kTextCapacity = 128;

glb::FontTextHandle& textHandle(std::unique_ptr<glb::FontTextHandle>& h, std::uint16_t width, std::uint16_t height,
                                std::int32_t capacity, ore::Color32 colour)
{
    if (!h) {
        h = std::make_unique<glb::FontTextHandle>(kFont, capacity);
        h->setFontSize(width, height);
        h->setColor(colour);
    }
    return *h;
}
} // namespace

ObjectLastGameCards::ObjectLastGameCards() : cards_(kCards), texts_(kTexts) {}
ObjectLastGameCards::~ObjectLastGameCards() = default;

bool ObjectLastGameCards::load()
{
    faces_ = std::make_unique<glb::SpriteHandle>(false, std::uint32_t(kCards));
    faces_->setBlendEnable(true);
    // The text handles are made when first drawn: the fonts are up by then.
    cardTexts_.clear();
    lineTexts_.clear();
    cardTexts_.resize(kCards);
    lineTexts_.resize(kTexts);
    pictures_.clear();
    pictures_.resize(kCards);
    displayOn_ = 0;
    return true;
}

std::int32_t ObjectLastGameCards::pictureCount() const
{
    std::int32_t n = 0;
    for (const auto& p : pictures_)
        n += p != nullptr;
    return n;
}

glb::MicaHandle* ObjectLastGameCards::placedPicture(std::int32_t slot)
{
    auto& p = pictures_[std::size_t(slot)];
    if (!p) {
        p = std::make_unique<glb::MicaHandle>();
        loadCommonMica(*p, "LastGameCards", "Card");
    }
    if (p->getPlayer() == nullptr)
        return nullptr; // still loading
    const Card& c = cards_[std::size_t(slot)];
    p->setAnime(0);
    p->setLoop(false);
    p->stop();
    p->setFrame(0.0f);
    p->setCastPattern(0, 0, c.code);
    p->resetMatrix();
    // Pixel centres lie on whole coordinates (the device's half-pixel rule): half a pixel back puts
    // each texel of the picture, drawn at its own size, on one pixel, so a face reads alike everywhere.
    p->translate(std::round(c.x) - 0.5f, std::round(c.y) - 0.5f);
    p->scale(kCardWidth * c.scale / kPictureWidth, kCardHeight * c.scale / kPictureHeight);
    const std::uint8_t v = c.greyed != 0 ? 128 : 255;
    p->setColor(ore::Color32(v, v, v, 255));
    p->update();
    return p.get();
}

void ObjectLastGameCards::draw(glb::SceneHandle* scene)
{
    if (displayOn_ == 0 || !faces_)
        return;
    // Card by card in slot order, so that a row's later cards overlap the earlier ones; a card whose
    // picture is still loading is a white card, one whose picture cannot be had its name on one.
    for (std::int32_t i = 0; i < kCards; ++i) {
        const Card& c = cards_[std::size_t(i)];
        if (c.shown == 0)
            continue;
        if (glb::MicaHandle* p = placedPicture(i)) {
            p->draw(scene);
            continue;
        }
        const float w = kCardWidth * c.scale, h = kCardHeight * c.scale;
        const std::uint8_t v = c.greyed != 0 ? 128 : 255;
        faces_->putRect(c.x - w / 2, c.y - h / 2, w, h, ore::Color32(v, v, v, 255));
        faces_->flush(scene);
        const char* label = cardLabel(c.code);
        if (label == nullptr || !pictures_[std::size_t(i)]->hasBindFailed())
            continue;
        glb::FontTextHandle& t = textHandle(cardTexts_[std::size_t(i)], kCardFontWidth, kCardFontHeight, 8,
                                            ore::Color32(0, 0, 0, 255));
        // At the card's top left, as a face's corner index: overlapping cards leave it seen.
        t.print(c.x - w / 2 + 1, c.y - h / 2 + kCardFontHeight + 1, label);
        t.draw(scene);
    }
    drawLines(scene);
}

void ObjectLastGameCards::drawLines(glb::SceneHandle* scene)
{
    for (std::int32_t i = 0; i < kTexts; ++i) {
        const Text& line = texts_[std::size_t(i)];
        if (line.shown == 0)
            continue;
        glb::FontTextHandle& t = textHandle(lineTexts_[std::size_t(i)], kLineWidth, kLineHeight, kTextCapacity,
                                            ore::Color32(255, 255, 255, 255));
        t.print(line.x, line.y + kLineHeight, line.text.c_str());
        t.draw(scene);
    }
}

bool ObjectLastGameCards::release()
{
    pictures_.clear();
    faces_.reset();
    cardTexts_.clear();
    lineTexts_.clear();
    return true;
}

void ObjectLastGameCards::setCard(std::int32_t slot, std::int32_t code, bool greyed, float x, float y, float scale)
{
    if (slot < 0 || slot >= kCards || code < 0 || code >= kCodes)
        return;
    cards_[std::size_t(slot)] = Card{code, x, y, scale, 1, std::uint8_t(greyed ? 1 : 0)};
}

void ObjectLastGameCards::setText(std::int32_t slot, float x, float y, const std::string& text)
{
    if (slot < 0 || slot >= kTexts)
        return;
    texts_[std::size_t(slot)] = Text{text, x, y, 1};
}

void ObjectLastGameCards::clearAll()
{
    for (Card& c : cards_)
        c.shown = c.greyed = 0;
    for (Text& t : texts_)
        t.shown = 0;
}

} // namespace app
