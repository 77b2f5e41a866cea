// The double-up panel: the dealer's face, the credit panel with four values, the message panel and the stage title.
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

class ObjectDCP_StdDupBackground final : public GameObject {
    APP_GAME_CLASS(ObjectDCP_StdDupBackground)
public:
    // The values: the stake, twice the stake, the win that entered the double-up, the credits kept.
    enum Value : std::uint32_t { kStake = 0, kDouble = 1, kEntered = 2, kKept = 3, kValues = 4 };
    // The messages: the choice prompt, a win, a push.
    enum Message : std::uint32_t { kPrompt = 0, kWinMessage = 1, kPushMessage = 2 };

    ObjectDCP_StdDupBackground();
    ~ObjectDCP_StdDupBackground() override;
    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    // 1 opens (dealer face, credit panel and title appear), anything else closes.
    void openPanel(std::uint32_t open);
    void setPanelShown(bool on);
    bool isPanelTransitionDone() const;
    void setPanelValue(std::uint32_t i, std::uint32_t v);
    // f: the dealer's face, 0 the ace .. 12 the king.
    void showDealerFace(std::uint32_t f);
    void showDealerFaceStatic(std::uint32_t f);
    void showMessage(std::uint32_t m);
    void showMessageStatic(std::uint32_t m);
    // 0 DOUBLE UP, 1 HALF DOUBLE.
    void highlightChoice(std::uint32_t c);
    void clearChoiceHighlight();

    bool isShown() const { return shown_ != 0; }
    bool isOpening() const { return opening_ != 0; }
    bool isClosing() const { return closing_ != 0; }
    std::int32_t panelBank(std::uint32_t panel) const;
    const ObjNumberMicaHandle* value(std::uint32_t i) const { return i < kValues ? values_[i].get() : nullptr; }
    // The loop bank of dealer face f.
    static std::int32_t faceLoopBank(std::uint32_t f) { return f == 0 ? 27 : std::int32_t(2 * f + 1); }

private:
    enum Panel : std::uint32_t { kFace = 0, kCredit = 1, kMessagePanel = 2, kTitle = 3, kPanels = 4 };

    std::unique_ptr<glb::MicaHandle> panels_[kPanels];
    std::unique_ptr<ObjNumberMicaHandle> values_[kValues];
    MicaAnimeControl controls_[kPanels];
    std::uint8_t shown_ = 0, opening_ = 0, closing_ = 0;
    std::uint32_t titleFrames_ = 0;
};

} // namespace app
