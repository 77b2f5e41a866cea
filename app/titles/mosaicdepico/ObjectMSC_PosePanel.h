// The board of Pico's pose game: the panel with a pose and a pair of cells, a mark and a touch over each cell.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
class MicaHandle;
}

namespace app {

class MultiFrameMicaHandle;
class Random;

class ObjectMSC_PosePanel final : public GameObject {
    APP_GAME_CLASS(ObjectMSC_PosePanel)
public:
    static constexpr std::int32_t kCells = 9;
    static constexpr std::uint32_t kFirstPairTrack = 10, kPairs = 28;

    ObjectMSC_PosePanel();
    ~ObjectMSC_PosePanel() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void showPose(std::uint32_t kind, std::uint32_t a, std::uint32_t b);
    void showPoseStill(std::uint32_t kind, std::uint32_t a, std::uint32_t b);
    void setPairShuffle(bool on) { shuffle_ = on; }
    void showMark(std::int32_t i);
    void showTouch(std::int32_t i);
    void endTouch(std::int32_t i);
    void hideAll();

    // The pair track of two cells: 10 + the pair's row, 10 for a pair that is not one of the outer cells'.
    static std::uint32_t pairTrack(std::uint32_t a, std::uint32_t b);
    std::uint32_t currentPairTrack() const { return pairTrack_; }
    std::uint32_t panelTrack() const { return current_; }
    bool isShuffling() const { return shuffle_; }
    bool isTouchVisible(std::int32_t i) const;
    std::uint32_t framesCounted() const { return frames_; }

private:
    struct Queued {
        std::unique_ptr<glb::MicaHandle> anim;
        bool pending = false, loop = false, hideInstead = false;
        std::int32_t next = 0;
    };
    static void playOnce(Queued& q, std::int32_t bank, std::int32_t then, bool hideAfter);
    static void runQueue(Queued& q);
    static bool valid(std::int32_t i) { return i >= 0 && i < kCells; }

    std::unique_ptr<MultiFrameMicaHandle> panel_;
    Queued marks_[kCells], touches_[kCells];
    std::uint32_t current_ = 0, pairTrack_ = kFirstPairTrack;
    bool shuffle_ = false, panelPending_ = false, panelNextLoop_ = false;
    std::uint32_t panelNext_ = 0;
    std::uint32_t frames_ = 0;
    std::unique_ptr<Random> random_;
};

} // namespace app
