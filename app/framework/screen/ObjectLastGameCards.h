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

// Both card titles' last-game objects are this one with their own card faces. A title that names
// its cards' faces in the shared playing-card set (cardFace) has them drawn from its pictures: one
// handle per slot, made the first time the slot shows a card and drawn once its picture is in
// (a handle draws at one place per frame). Otherwise a card is drawn as its name (cardLabel) on a
// white card.
class ObjectLastGameCards : public GameObject {
public:
    static constexpr std::int32_t kCards = 140, kTexts = 64, kCodes = 58;
    static constexpr float kCardWidth = 120.0f, kCardHeight = 168.0f; // at scale 1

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
    void update() override;
    void draw(glb::SceneHandle* scene) override;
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

    // The shared playing-card set's scene: face c of its cast 0 is card code c, 52 the joker, 53 the back.
    static constexpr const char* kCardSet = "Playing_Card";
    static constexpr std::int32_t kJokerFace = 52, kBackFace = 53;

protected:
    // The card's name as the stand-in draws it ("10S", "JK"); null draws a blank card.
    virtual const char* cardLabel(std::int32_t code) const = 0;
    // The card's face in the shared playing-card set; -1 draws it as its name.
    virtual std::int32_t cardFace(std::int32_t code) const
    {
        (void)code;
        return -1;
    }

private:
    // The slot's card picture once it can be drawn; the first call starts its load.
    glb::MicaHandle* picture(std::int32_t slot);

    std::vector<Card> cards_;
    std::vector<std::unique_ptr<glb::MicaHandle>> pictures_; // one per slot, null until first shown
    std::vector<std::uint8_t> started_;                      // set once a slot's picture stands still
    std::vector<Text> texts_;
    std::unique_ptr<glb::SpriteHandle> faces_;
    std::vector<std::unique_ptr<glb::FontTextHandle>> cardTexts_, lineTexts_;
    std::uint8_t displayOn_ = 0;
};

} // namespace app
