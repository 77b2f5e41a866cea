// The card titles' LAST GAME card display: up to 140 cards placed, scaled and greyed by the page, and 64 lines of text.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "framework/GameObject.h"

namespace glb {
class FontTextHandle;
class MicaHandle;
class SpriteHandle;
} // namespace glb

namespace app {

// Both card titles' last-game objects are this one with their own card faces. Each card is drawn
// from the shared LAST GAME card set (scene "Card" of "LastGameCards", its pattern the face), one
// handle a card; while a card's picture loads it is a white card, and where its picture cannot be
// had it is drawn as its name (cardLabel) on one.
class ObjectLastGameCards : public GameObject {
public:
    static constexpr std::int32_t kCards = 140, kTexts = 64, kCodes = 58;
    static constexpr float kCardWidth = 120.0f, kCardHeight = 180.0f; // at scale 1

    struct Card {
        std::int32_t code = 0;
        float x = 0, y = 0, scale = 1.0f;
        std::uint8_t shown = 0, greyed = 0;
    };
    struct Text {
        std::string text;
        float x = 0, y = 0;
        std::uint8_t shown = 0;
    };

    ObjectLastGameCards();
    ~ObjectLastGameCards() override;

    bool load() override;
    bool isReady() override { return true; }
    void draw(glb::SceneHandle* scene) override;

    // The card pictures' size at scale 1, and the handles made so far.
    static constexpr float kPictureWidth = 24.0f, kPictureHeight = 36.0f;
    std::int32_t pictureCount() const;
    bool release() override;

    void setDisplayOn(bool on) { displayOn_ = on ? 1 : 0; }
    // Out-of-range slots or codes are ignored.
    void setCard(std::int32_t slot, std::int32_t code, bool greyed, float x, float y, float scale);
    void setText(std::int32_t slot, float x, float y, const std::string& text);
    // Every card hidden and not greyed, every text slot off (its text kept).
    void clearAll();

    bool isDisplayOn() const { return displayOn_ != 0; }
    const Card& card(std::int32_t i) const { return cards_[std::size_t(i)]; }
    const Text& text(std::int32_t i) const { return texts_[std::size_t(i)]; }

protected:
    // The card's name as the stand-in draws it ("10S", "JK"); null draws a blank card.
    virtual const char* cardLabel(std::int32_t code) const = 0;

private:
    std::vector<Card> cards_;
    std::vector<Text> texts_;
    // The card's picture placed for this frame; null while it loads.
    glb::MicaHandle* placedPicture(std::int32_t slot);
    void drawLines(glb::SceneHandle* scene);

    std::unique_ptr<glb::SpriteHandle> faces_;
    std::vector<std::unique_ptr<glb::MicaHandle>> pictures_;
    std::vector<std::unique_ptr<glb::FontTextHandle>> cardTexts_, lineTexts_;
    std::uint8_t displayOn_ = 0;
};

} // namespace app
