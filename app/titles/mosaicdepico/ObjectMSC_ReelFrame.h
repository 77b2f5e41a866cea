// Everything around and over MosaicDePico's cells: the cell frames, the eight win lines, the darkening of the
// cells that do not pay, six effect layers per cell and the double-up frame.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
// Declares the object that animates and draws the decoration around nine cells: frames, win lines,
// darkening and effect layers. Callers start and clear effects through its methods, while update()
// and draw() carry them on frame by frame. The state sits in three track animations with a
// one-step queue and in a record per cell; the const queries read it without changing it.
class MicaHandle;
class SpriteHandle;
} // namespace glb

namespace app {

class MultiFrameMicaHandle;
class SlotLogic;

class ObjectMSC_ReelFrame final : public GameObject {
    APP_GAME_CLASS(ObjectMSC_ReelFrame)
public:
    static constexpr std::int32_t kCells = 9, kLines = 8;
    // Cell-frame track bases: cell i plays base + i.
    enum Base : std::int32_t { Rest = 0, Spin = 9, Lit = 18, Maracas = 30, Stop = 39, Anticipation = 48 };
    // Tracks of the whole board, so no cell index is added. They fill the gap between the lit
    // tracks, 18 to 26, and the maracas tracks from 30.
    static constexpr std::uint32_t kDupOpen = 27, kDupRest = 28, kDupClose = 29;

    ObjectMSC_ReelFrame();
    ~ObjectMSC_ReelFrame() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    void resetAnimations();
    void showIdleFrames();
    void showSpinFrames();
    void highlightCell(std::int32_t i);
    void clearCellHighlight(std::int32_t i);
    void clearAllHighlights();
    void showLineWins(const SlotLogic& logic);
    void showWins(const SlotLogic& logic);
    void showScatterGroupWin(const SlotLogic& logic, std::int32_t group);
    void stopWinLines();
    void playCellAnticipation(std::int32_t i);
    void playCellStopEffect(std::int32_t i);
    void playCellStop(std::int32_t i);
    void loopCellScatter(std::int32_t i);
    void loopCellMaracas(std::int32_t i);
    void startCellRainbow(std::int32_t i);
    void loopCellRainbow(std::int32_t i);
    void endCellRainbow(std::int32_t i);
    void endAllRainbows();
    void showCellFreeSpinText(std::int32_t i);
    void hideCellFreeSpinText(std::int32_t i);
    void showCellFreeSpinAddText(std::int32_t i);
    void hideCellFreeSpinAddText(std::int32_t i);
    void showCellFreeSpinBase(std::int32_t i);
    void endCellFreeSpinBase(std::int32_t i);
    void showDoubleUpFrame();
    void openDoubleUpFrame();
    void closeDoubleUpFrame();
    void showDoubleUpChoice();
    void showDoubleUpPick(std::int32_t k);

    // What the screen shows, for the title's checks.
    std::int32_t cellBase(std::int32_t i) const { return valid(i) ? cells_[i].base : -1; }
    // A cell highlighted while kDupRest is current plays its lit track but still reports false
    // here.
    bool isCellLit(std::int32_t i) const { return valid(i) && cells_[i].lit != 0; }
    bool isCellRainbowShown(std::int32_t i) const;
    bool isDarkening() const { return darkening_; }
    // Keeps its last value when the darkening ends, so read it together with isDarkening().
    std::uint8_t darkeningAlpha() const { return alpha_; }
    bool isWinLinePlaying(std::int32_t line) const;
    // Drawn: a stopped line rests on its last frame, where it hides.
    bool isWinLineShown(std::int32_t line) const;
    std::uint32_t cellFrameTrack() const;
    std::uint32_t doubleUpFrameTrack() const;

private:
    // A track animation with its one-step queue.
    struct Tracked {
        std::unique_ptr<MultiFrameMicaHandle> anim;
        // Must name the track last started, as play() stops the old track by this number.
        std::uint32_t current = 0;
        // With hideInstead set, the follow-up hides the animation and does not play next.
        bool pending = false, nextLoop = false, hideInstead = false;
        std::uint32_t next = 0;
    };
    // The order must match kCellLayerScenes, which load() indexes with these values; kLayers is
    // their count, six.
    enum Layer : std::int32_t { Rainbow, Rainbow2, Letters, MaracasGlow, StopEffect, FreeSpinBase, kLayers };
    struct Cell {
        // One of the Base values; the cell's track is this plus the cell's index.
        std::int32_t base = Rest;
        std::uint8_t lit = 0;
        // Follow-ups that updateLayers() carries out when the running bank ends.
        bool rainbowStart = false, rainbowEnd = false, lettersLoop = false, lettersHide = false;
        // The bank to loop after the opening, or to rest on once hidden.
        std::int32_t lettersNext = 0;
        std::unique_ptr<glb::MicaHandle> layers[kLayers];
    };
    static bool valid(std::int32_t i) { return i >= 0 && i < kCells; }
    static void play(Tracked& t, std::uint32_t track, bool loop);
    static void queue(Tracked& t, std::uint32_t track, bool loop, bool hideInstead = false);
    static void runQueue(Tracked& t);
    void playCellTrack(std::int32_t i, std::int32_t base, bool loop);
    void stopCellTrack(std::int32_t i, std::int32_t base);
    void unlight(std::int32_t i);
    void light(const std::uint8_t marks[kCells]);
    void markLines(const SlotLogic& logic, std::uint8_t marks[kCells]);
    void updateLayers(Cell& cell);

    Tracked frame_, lines_, dupFrame_;
    Cell cells_[kCells];
    std::unique_ptr<glb::SpriteHandle> dark_;
    bool darkening_ = false;
    // Updates left until the full alpha; 0 gives it in the next update.
    std::int32_t countdown_ = 0;
    std::uint8_t alpha_ = 0;
};

} // namespace app
