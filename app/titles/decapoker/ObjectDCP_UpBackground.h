// The upper screen's pay table of one schedule: each class's pay at the bet per hand, the top class with its
// example hand, the background by payout band, the classes this game made lit and blinking.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"
#include "framework/screen/MicaAnimeControl.h"

namespace glb {
class MicaHandle;
}

namespace app {

class ObjNumberMicaHandle;

class DecaUpPayTable : public GameObject {
public:
    static constexpr std::uint32_t kMaxClasses = 14, kTopEffects = 4, kExampleCards = 10;
    struct Row {
        const char* set;
        std::uint32_t classes; // the top class is the last
        std::uint32_t firstHigh;
        std::int32_t valueCasts[kMaxClasses - 1];
        std::uint32_t wideValueFrom; // classes from here use "Num_04", the top class "Num_03"
        std::uint32_t schedule;
    };
    // The top value's panel: narrow below 10,000 credits, wide from there.
    static constexpr std::uint32_t kNarrow = 4, kWide = 5, kWideFrom = 10000;

    ~DecaUpPayTable() override;
    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void setTableVisible(bool on);
    void setBackgroundBank(std::uint32_t bank);
    void setRowValue(std::uint32_t cls, std::uint32_t value);
    void showHit(std::uint32_t cls);
    void showHitStatic(std::uint32_t cls);
    void clearHits();
    void setBlink(bool on);

    std::uint32_t rowValue(std::uint32_t cls) const;
    std::uint32_t topValueState() const { return topState_; }
    std::uint32_t backgroundBank() const { return bgBank_; }
    bool isHit(std::uint32_t cls) const { return cls >= 1 && cls <= row_.classes && hits_[cls - 1] != 0; }
    bool isBlinkPhaseOn() const { return phase_ != 0; }
    std::uint32_t exampleSuit() const { return suit_; }
    std::int32_t topValueBank() const;

protected:
    explicit DecaUpPayTable(const Row& row);

private:
    bool isHigh(std::uint32_t cls) const { return cls >= row_.firstHigh; }
    void showSuit();
    void topPanelBank(bool lit);

    const Row& row_;
    std::unique_ptr<glb::MicaHandle> background_, base_, topPanel_, topValuePanel_;
    std::unique_ptr<glb::MicaHandle> rows_[kMaxClasses];
    std::unique_ptr<glb::MicaHandle> topEffects_[kTopEffects];
    std::unique_ptr<glb::MicaHandle> cards_[kExampleCards];
    std::unique_ptr<ObjNumberMicaHandle> values_[kMaxClasses];
    MicaAnimeControl controls_[kTopEffects];
    std::uint32_t bgBank_ = 2;
    std::uint32_t bet_ = 1;
    std::uint32_t topState_ = kNarrow;
    std::uint32_t suitFrames_ = 0, suit_ = 0;
    std::uint8_t blink_ = 0, hits_[kMaxClasses] = {};
    std::uint32_t blinkFrames_ = 0;
    std::uint8_t phase_ = 1;
};

class ObjectDCP_UpBackground final : public DecaUpPayTable {
    APP_GAME_CLASS(ObjectDCP_UpBackground)
public:
    ObjectDCP_UpBackground();
};
class ObjectDCP_UpBackgroundBP final : public DecaUpPayTable {
    APP_GAME_CLASS(ObjectDCP_UpBackgroundBP)
public:
    ObjectDCP_UpBackgroundBP();
};

} // namespace app
