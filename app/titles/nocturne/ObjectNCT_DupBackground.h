// Nocturne's double-up board around the reels: the board with its pick markers, the credit panel, its four numbers and the two dealers.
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

class MultiFrameMicaHandle;
class ObjNumberMicaHandle;

class ObjectNCT_DupBackground : public GameObject {
    APP_GAME_CLASS(ObjectNCT_DupBackground)
public:
    static constexpr std::int32_t kNumbers = 4; // 0 the stake, 1 the first stake, 2 twice the stake, 3 banked

    ObjectNCT_DupBackground();
    ~ObjectNCT_DupBackground() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void showBoard(std::int32_t flag);
    void openCloseBoard(std::int32_t flag);
    bool isBoardTrackEnded() const;
    void playRevealTrack();
    void stopRevealTrack();
    void showChoice(std::int32_t choice);
    void showResult(std::int32_t number);
    void endResult();
    void setBoardNumber(std::int32_t i, std::uint32_t value);
    void showDealers(std::uint32_t symbol);
    // The dealers of the symbol standing in their loops, without their entries (the pick's stop and a
    // double-up resumed after a power cut).
    void showDealersLooping(std::uint32_t symbol);
    void resetDealers();

    bool isShown() const { return visible_; }
    bool isOpening() const { return opening_; }
    bool isClosing() const { return closing_; }
    std::uint32_t boardTrack() const { return track_; }
    std::int32_t panelBank() const { return panelBank_; }
    ObjNumberMicaHandle* number(std::int32_t i) const;
    glb::MicaHandle* dealer(std::int32_t i) const { return i == 0 ? dealer01_.get() : i == 1 ? dealer02_.get() : nullptr; }

private:
    std::unique_ptr<MultiFrameMicaHandle> board_;
    std::unique_ptr<glb::MicaHandle> panel_;
    std::unique_ptr<ObjNumberMicaHandle> numbers_[kNumbers];
    std::unique_ptr<glb::MicaHandle> locator_;
    std::unique_ptr<glb::MicaHandle> dealer01_, dealer02_;
    MicaAnimeControl control01_, control02_;
    bool visible_ = false, opening_ = false, closing_ = false;
    std::uint32_t track_ = 2;
    std::int32_t panelBank_ = 1;
    std::uint32_t blinkTrack_ = 7;
};

} // namespace app
