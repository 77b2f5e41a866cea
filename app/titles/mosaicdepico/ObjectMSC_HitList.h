// MosaicDePico's ANY hit list beside the grid: the groups that gathered cells, in the order they appeared, with their counts.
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

class ObjectMSC_HitList final : public GameObject {
    APP_GAME_CLASS(ObjectMSC_HitList)
public:
    static constexpr std::uint32_t kGroups = 7;
    static constexpr std::uint32_t kEffects = 5;
    static constexpr std::uint32_t kMinCount = 3, kMaxCount = 9;

    ObjectMSC_HitList();
    ~ObjectMSC_HitList() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    // Symbol ids 1 to 7 (L5 .. H1) belong to groups 6 to 0; any other id to none (-1).
    static std::int32_t groupOfSymbol(std::int32_t symbol);

    // A group's count reached c as a cell stopped: its row comes in (or counts up) with the count's effect.
    void countUpRow(std::uint32_t group, std::uint32_t count);
    // A count shown at rest, without an effect (a game's counts redrawn).
    void setRowCount(std::uint32_t group, std::uint32_t count);
    void clearList();
    std::uint32_t listedCount() const { return listed_; }
    std::uint32_t listedRow(std::uint32_t k) const { return k < listed_ ? order_[k] : 0; }
    void focusRow(std::uint32_t group);
    void flashAllRows();
    void dimAllRows();
    void restoreAllRows();

    std::uint32_t rowCount(std::uint32_t group) const { return group < kGroups ? rows_[group].count : 0; }
    std::uint32_t labelBank(std::uint32_t group) const;
    // The count shown by a row's new-count layer (0 while it is hidden).
    std::uint32_t shownCount(std::uint32_t group) const;
    // The new-count layer's appearance track last played (-1 none) and the effect last started while it plays
    // (-1 none).
    std::int32_t appearanceTrack(std::uint32_t group) const { return group < kGroups ? rows_[group].appearance : -1; }
    std::int32_t playingEffect(std::uint32_t group) const;

private:
    struct Row {
        std::unique_ptr<glb::MicaHandle> label;
        MicaAnimeControl control;
        std::unique_ptr<MultiFrameMicaHandle> oldCount, newCount;
        std::unique_ptr<glb::MicaHandle> effects[kEffects];
        std::uint32_t count = 0;
        std::int32_t appearance = -1;
        std::int32_t effect = -1; // started last
    };
    bool append(std::uint32_t group);
    void showCountAtRest(Row& row, bool extraUpdate);
    void playEffect(Row& row, std::uint32_t count);
    void placeRow(const Row& row, std::uint32_t k);

    Row rows_[kGroups];
    std::uint32_t order_[kGroups] = {};
    std::uint32_t listed_ = 0;
    std::unique_ptr<MultiFrameMicaHandle> places_;
};

} // namespace app
