// MosaicDePico's double-up title, which announces the dealer's symbol, and its four credit panels.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"
#include "framework/screen/MicaAnimeControl.h"

namespace glb {
// Holds a title animation and four panels, each panel pairing a scene with its own number handle.
// titleBank() reports the animation titleControl_ is on, and the panel calls take an index k,
// valid from 0 to kPanels - 1, that selects the same panel in panels_ and numbers_.
class MicaHandle;
}

namespace app {

class ObjNumberMicaHandle;

class ObjectMSC_DupTopFrame final : public GameObject {
    APP_GAME_CLASS(ObjectMSC_DupTopFrame)
public:
    static constexpr std::uint32_t kPanels = 4; // stake, game win, twice the stake, kept

    ObjectMSC_DupTopFrame();
    ~ObjectMSC_DupTopFrame() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void showTopFrame();
    void openTopFrame();
    void closeTopFrame();
    void showDupSymbol(std::int32_t symbol);
    void highlightPanel(std::uint32_t k);
    void resetPanels();
    void setPanelValue(std::uint32_t k, std::uint32_t value);

    std::uint32_t titleBank() const { return titleControl_.currentAnimation(); }
    bool isTitleVisible() const;
    std::int32_t panelBank(std::uint32_t k) const;
    bool isPanelVisible(std::uint32_t k) const;
    const ObjNumberMicaHandle* panelNumber(std::uint32_t k) const;

private:
    void playPanel(std::uint32_t k, std::int32_t bank, bool loop);

    // MicaHandle is only declared above, so the destructor that deletes through these pointers has
    // to be defined in a source file that includes the full type.
    std::unique_ptr<glb::MicaHandle> title_;
    MicaAnimeControl titleControl_, spareControl_;
    std::unique_ptr<glb::MicaHandle> panels_[kPanels];
    std::unique_ptr<ObjNumberMicaHandle> numbers_[kPanels];
};

} // namespace app
