// Zephyr's pay lines over the reels: the bet lines, their indicators, one winning line with its win, the bonus cell frames.
#pragma once

#include <cstdint>
#include <memory>

#include "framework/GameDTI.h"
#include "framework/GameObject.h"

namespace glb {
// Keeps the handles for 20 lines, their indicators, 15 reel cells and a win number, together with
// the flags that decide what is drawn. Lines, indicators and the win number are switched
// separately, so callers can hide one without disturbing the others' state. Cell frames have a
// flag each, set from the game logic by showLineWin().
class MicaHandle;
}

namespace app {

class MultiFrameMicaHandle;
class ObjNumberMicaHandle;

class ObjectZPR_PayLine : public GameObject {
    APP_GAME_CLASS(ObjectZPR_PayLine)
public:
    static constexpr std::int32_t kLines = 20, kCells = 15;
    static constexpr std::int32_t kIndicatorCast = 256;

    ObjectZPR_PayLine();
    ~ObjectZPR_PayLine() override;

    bool load() override;
    bool isReady() override;
    void onStart() override;
    void update() override;
    void draw(glb::SceneHandle* scene) override;
    bool release() override;

    // lastLine is a zero-based index, one less than the line count.
    void showLineCount(std::int32_t lastLine);
    void showSingleLine(std::int32_t line);
    void setLinesShown(bool on) { linesShown_ = on ? 1 : 0; }
    // Changes only the indicators; the lit lines stay as showLineCount() or showSingleLine() left
    // them.
    void setIndicatorLineCount(std::int32_t n);
    void setIndicatorBet(std::int32_t bet);
    void setWinShown(bool on) { winShown_ = on ? 1 : 0; }
    void showBetLines(std::int32_t lineCount, std::int32_t betPerLine);
    void showLineWin(std::int32_t line, std::uint32_t win);
    void clearCellFrames();
    void setIndicatorsShown(bool on) { indicatorsShown_ = on ? 1 : 0; }

    std::int32_t selectedLine() const { return selected_; }
    bool linesShown() const { return linesShown_ != 0; }
    bool winShown() const { return winShown_ != 0; }
    bool indicatorsShown() const { return indicatorsShown_ != 0; }
    std::int32_t winRow() const { return winRow_; }
    // An index outside 0 to 14 gives false.
    bool cellFrame(std::int32_t cell) const { return cell >= 0 && cell < kCells && cellFlags_[cell] != 0; }
    MultiFrameMicaHandle* lines() const { return lines_.get(); }
    glb::MicaHandle* indicator(std::int32_t line) const;
    glb::MicaHandle* frameOf(std::int32_t cell) const;
    ObjNumberMicaHandle* winNumber() const { return win_.get(); }

private:
    void refreshIndicators();

    std::unique_ptr<glb::MicaHandle> frames_[kCells];
    std::unique_ptr<MultiFrameMicaHandle> lines_;
    std::unique_ptr<glb::MicaHandle> indicators_[kLines];
    std::unique_ptr<ObjNumberMicaHandle> win_;
    std::uint8_t cellFlags_[kCells] = {};
    // The last index lit by showLineCount(), or the one line picked by showSingleLine().
    std::int32_t selected_ = 0;
    std::uint8_t linesShown_ = 0;
    std::int32_t lineCount_ = 0;
    std::uint8_t indicatorsShown_ = 0;
    // Bet per line, used directly as the frame of each active indicator.
    std::int32_t bet_ = 0;
    // 0 to 2, added to the reel frame's first win-row cast.
    std::int32_t winRow_ = 0;
    std::uint8_t winShown_ = 0;
};

} // namespace app
