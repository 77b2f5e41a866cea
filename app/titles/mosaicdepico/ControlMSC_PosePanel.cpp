// The pose panel's controller: the steps of a centre pose's shuffle and of a touch pose's marks.
#include "mosaicdepico/ControlMSC_PosePanel.h"

#include <algorithm>

#include "media/GameSound.h"
#include "mosaicdepico/MscSounds.h"
#include "mosaicdepico/ObjectMSC_PosePanel.h"
#include "mosaicdepico/ObjectMSC_ReelFrame.h"

namespace app {

namespace {
// The pose shuffle's delays between repeats, by the shuffle counter 10 down to 0.
constexpr std::uint32_t kShuffleDelays[11] = {1, 1, 1, 2, 3, 4, 5, 6, 8, 12, 14};
} // namespace

void ControlMSC_PosePanel::startPose(std::int32_t kind, std::int32_t a, std::int32_t b)
{
    *this = ControlMSC_PosePanel{};
    kind_ = kind;
    cells_[0] = a;
    cells_[1] = b;
    cellCount_ = 2;
    shuffle_ = 10;
    objects_.findObjects();
    setStep(1);
}

void ControlMSC_PosePanel::startTouch(std::int32_t a, std::int32_t b, std::int32_t c)
{
    *this = ControlMSC_PosePanel{};
    kind_ = -1;
    cells_[0] = a;
    cells_[1] = b;
    cells_[2] = c;
    cellCount_ = (a >= 0) + (b >= 0) + (c >= 0);
    objects_.findObjects();
    setStep(7);
}

void ControlMSC_PosePanel::markTouched(std::int32_t slot, bool maracas)
{
    if (slot < 0 || slot > 2)
        return;
    touched_[slot] = 1;
    maracas_[slot] = maracas ? 1 : 0;
}

void ControlMSC_PosePanel::finish()
{
    if (step_ == 0)
        return;
    setStep(10);
    done_ = 1;
    if (kind_ >= 0)
        showPose(kind_ == 2 ? 4 : 0, false);
}

bool ControlMSC_PosePanel::isOver() const
{
    const auto waiting = [this](std::int32_t i) { return touched_[i] != 0 && handled_[i] == 0; };
    return step_ == 9 && !waiting(0) && !waiting(1);
}

void ControlMSC_PosePanel::showPose(std::uint32_t pose, bool shuffle)
{
    ObjectMSC_PosePanel* panel = objects_.getPosePanel();
    if (panel == nullptr)
        return;
    const auto a = std::uint32_t(cells_[0]), b = std::uint32_t(cells_[1]);
    if (shuffle) {
        panel->showPose(pose, a, b);
        panel->setPairShuffle(true);
    } else {
        panel->showPoseStill(pose, a, b);
    }
}

void ControlMSC_PosePanel::update()
{
    const std::uint32_t n = frames_++;
    switch (step_) {
    case 1:
        if (n == 0) {
            showPose(0, true);
            playSound(msc_sound::SymbolExpand1);
        }
        if (n + 1 >= 8)
            setStep(kind_ == 0 ? 6 : 2);
        break;
    case 2:
    case 3:
        if (n == 0) {
            showPose(std::uint32_t(step_ - 1), true);
            playSound(step_ == 2 ? msc_sound::SymbolExpand2 : msc_sound::SymbolExpand3);
        }
        if (n + 1 >= 8)
            setStep(step_ + 1);
        break;
    case 4:
        if (n == 0) {
            showPose(3, true);
            playSound(msc_sound::SymbolExpand4);
        }
        if (n + 1 >= kShuffleDelays[std::clamp(shuffle_, 0, 10)]) {
            frames_ = 1;
            if (--shuffle_ < 0) {
                if (kind_ == 2) {
                    setStep(5);
                } else {
                    showPose(0, false);
                    playSound(msc_sound::SymbolExpand1);
                    setStep(6);
                }
            }
        }
        break;
    case 5:
        showPose(4, false);
        if (ObjectMSC_ReelFrame* frame = objects_.getReelFrame()) {
            frame->playCellStopEffect(cells_[0]);
            frame->playCellStopEffect(cells_[1]);
        }
        playSound(msc_sound::PicoPose);
        setStep(6);
        break;
    case 6:
    case 7:
        if (n == 0)
            if (ObjectMSC_PosePanel* panel = objects_.getPosePanel()) {
                panel->setPairShuffle(false);
                for (std::int32_t i = 0; i < (step_ == 6 ? 2 : 3); ++i)
                    panel->showTouch(cells_[i]);
            }
        if (n + 1 >= 5)
            setStep(8);
        break;
    case 8: {
        if (n == 0)
            done_ = 1;
        bool all = true;
        for (std::int32_t i = 0; i < 3; ++i) {
            if (cells_[i] < 0)
                continue;
            if (touched_[i] && !handled_[i]) {
                if (ObjectMSC_PosePanel* panel = objects_.getPosePanel()) {
                    panel->endTouch(cells_[i]);
                    if (maracas_[i])
                        panel->showMark(cells_[i]);
                }
                playSound(maracas_[i] ? msc_sound::Correct : msc_sound::Touch);
                handled_[i] = 1;
            }
            all = all && handled_[i];
        }
        if (all || n >= 600)
            setStep(9);
        break;
    }
    case 9:
        if (n >= 30)
            done_ = 1;
        break;
    case 10:
        if (ObjectMSC_PosePanel* panel = objects_.getPosePanel()) {
            panel->setPairShuffle(false);
            panel->hideAll();
        }
        done_ = 1;
        setStep(0);
        break;
    default:
        break;
    }
}

} // namespace app
