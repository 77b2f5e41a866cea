// The player's game-setting window: the credit-rate choice, two choice groups and two action buttons.
#pragma once

#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
// Keeps the state of a settings window: its open and closing flags, the chosen rate and group
// values, and the handles that show them. The handles are held by unique_ptr, so the getters only
// lend raw pointers, null while nothing is held. The inline accessors that take an index check it
// and answer null, 0 or false beyond the range.
class MicaHandle;
}

namespace app {

class MultiFrameMicaHandle;
class ObjNumberMicaHandle;

class ObjectSettingFrame : public GameObject {
    APP_GAME_CLASS(ObjectSettingFrame)
public:
    // Button slots and credit-rate indexes are separate numberings: slots run from 0 to 5, indexes
    // from 0 to 7.
    static constexpr std::uint32_t kRates = 6, kRateIndexes = 8;
    using AllowedRow = std::uint32_t[kRateIndexes]; // 1: the credit-rate index is offered

    ObjectSettingFrame();
    // Defined out of line because the unique_ptr members point to types only declared here;
    // deleting them needs the complete types.
    ~ObjectSettingFrame() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void setup(std::uint32_t row, const AllowedRow* table);
    void open(bool on);
    // Clears both flags at once, so isOpen() is false straight after the call. No handle is
    // touched.
    void closeImmediately() { _open = _closing = 0; }
    void pressAction(std::uint32_t j);
    void setGroupEnabled(std::uint32_t g, bool on)
    {
        if (g < 3)
            _groupEnabled[g] = on ? 1 : 0;
    }
    // Looks at _open alone, not _closing; ask isWindowReady() before taking input.
    bool isOpen() const { return _open != 0; }
    // Open, not closing, and its opening animation played out: the window takes the player's choices.
    bool isWindowReady() const;
    // Where a button stands on the screen (its centre): rate slots 0 to 5, option A 0 to 2 (6 to 8),
    // option B 0 and 1 (9, 10), the actions 0 and 1 (11, 12). False for another index.
    static constexpr std::uint32_t kButtonSlots = 13;
    // With buttonCentre() giving (200, 100), a button covers x 140 to 260 and y 70 to 130.
    static constexpr float kButtonWidth = 120.0f, kButtonHeight = 60.0f;
    bool buttonCentre(std::uint32_t slot, float& x, float& y) const;
    bool isActionEffectEnded() const;
    void selectRate(std::uint32_t index);
    void setGroupA(std::uint32_t v);
    void setGroupB(std::uint32_t v);
    void playRateChange();
    void playGroupAChange();
    void playGroupBChange();

    std::uint32_t rateCount() const { return _rateCount; }
    // The limit is the array size, not rateCount(): with 4 rates, slots 4 and 5 still return what
    // the array holds, and 6 returns 0.
    std::uint32_t rateValue(std::uint32_t i) const { return i < kRates ? _rateValues[i] : 0; }
    std::uint32_t rateSel() const { return _rateSel; }
    bool groupEnabled(std::uint32_t g) const { return g < 3 && _groupEnabled[g] != 0; }
    glb::MicaHandle* rateButton(std::uint32_t i) const { return i < kRates ? _rateButtons[i].get() : nullptr; }
    ObjNumberMicaHandle* currentRate() const { return _currentRate.get(); }
    glb::MicaHandle* groupAButton(std::uint32_t i) const { return i < 3 ? _groupAButtons[i].get() : nullptr; }
    MultiFrameMicaHandle* groupAText(std::uint32_t i) const { return i < 3 ? _groupATexts[i].get() : nullptr; }

private:
    void refreshRateButtons();
    void refreshGroup(std::uint32_t group);
    void playMark(std::uint32_t group);

    std::unique_ptr<glb::MicaHandle> _window;
    std::unique_ptr<glb::MicaHandle> _rateButtons[kRates];
    std::unique_ptr<ObjNumberMicaHandle> _rateNumbers[kRates];
    std::unique_ptr<ObjNumberMicaHandle> _currentRate;
    std::unique_ptr<glb::MicaHandle> _groupAButtons[3];
    std::unique_ptr<MultiFrameMicaHandle> _groupATexts[3];
    std::unique_ptr<glb::MicaHandle> _groupBButtons[2];
    std::unique_ptr<MultiFrameMicaHandle> _groupBTexts[2];
    std::unique_ptr<glb::MicaHandle> _actionButtons[2];
    std::unique_ptr<glb::MicaHandle> _actionEffects[2];
    std::unique_ptr<MultiFrameMicaHandle> _nowMarks[3];
    std::unique_ptr<glb::MicaHandle> _darkCovers[3];
    std::uint8_t _groupEnabled[3] = {1, 1, 1};
    std::uint32_t _rateSel = 0;
    std::uint32_t _titleRow = 0;
    std::uint32_t _rateCount = 0;
    std::uint32_t _groupASel = 0;
    std::uint32_t _groupBSel = 1;
    std::uint8_t _open = 0, _closing = 0;
    std::uint32_t _rateValues[kRates] = {};
    std::uint32_t _rateIndexes[kRates] = {};
    // Points to rows of eight entries and owns nothing, so the table must outlive its use here.
    const AllowedRow* _allowedRates;
};

} // namespace app
