// Regent's character frames: the player's character with its poses, the computer players' frames and faces.
#include "regent/ObjectRGN_CharaFrame.h"

#include "GameLib/MicaHandle.h"

namespace app {

namespace {
// Shows whose turn it is and how each character reacts by switching banks on one set of handles.
// Seats 1 to 3 map to three consecutive frame and face scenes, while showOpponentFace() counts the
// same opponents from 0. A reaction set there starts a timer that update() runs down to bring the
// face back to bank 0. The player's character and its effect are chosen together from the pose
// table.
constexpr const char* kScenes[] = {"player_effect", "player_chara", "cpu1_kao", "cpu2_kao", "cpu3_kao",
                                   "playerwaku",    "cpu1",         "cpu2",     "cpu3"};
// A face's reaction lasts a second (in 60ths).
constexpr std::uint32_t kFaceTicks = 60;
constexpr std::uint32_t kNone = 99;
// Poses 0..11: the character's bank and the effect's (kNone: none) without and with a REGAL streak.
struct Pose {
    std::uint32_t chara, effect;
};
// Rows are the kind, columns the streak: kind 7 plays character 6 alone without a streak, and
// character 17 with effect 2 during one. Kind 11 has nothing to play without a streak, so the
// current pose stays.
constexpr Pose kPoses[12][2] = {
    {{0, kNone}, {9, kNone}},   {{1, kNone}, {10, kNone}}, {{2, kNone}, {11, kNone}},
    {{3, kNone}, {12, kNone}},  {{4, kNone}, {13, kNone}}, {{5, kNone}, {14, kNone}},
    {{6, kNone}, {16, 1}},      {{6, kNone}, {17, 2}},     {{6, kNone}, {18, 3}},
    {{7, 0}, {19, 4}},          {{7, 0}, {20, 5}},         {{kNone, kNone}, {15, kNone}},
};
} // namespace

ObjectRGN_CharaFrame::ObjectRGN_CharaFrame() = default;
ObjectRGN_CharaFrame::~ObjectRGN_CharaFrame() = default;

bool ObjectRGN_CharaFrame::load()
{
    // The character and its effect are the "player_chara" set's; the frames and faces the table's.
    RegentSet sets[std::size(kScenes)];
    for (RegentSet& s : sets)
        s = RegentSet::Main;
    // sets runs parallel to kScenes, so both entries are picked by the scene's own index.
    sets[kEffect] = sets[kChara] = RegentSet::PlayerChara;
    h_.load(sets, kScenes, std::size(kScenes));
    return true;
}

bool ObjectRGN_CharaFrame::isReady() { return h_.ready(); }
void ObjectRGN_CharaFrame::onStart() { resetFrames(); }

void ObjectRGN_CharaFrame::update()
{
    for (std::uint32_t k = 0; k < 3; ++k)
        if (regentCountDown(faceTimers_[k]))
            h_.showStopped(kFace + k, 0);
    h_.update();
}

void ObjectRGN_CharaFrame::draw(glb::SceneHandle* scene) { h_.draw(scene); }

bool ObjectRGN_CharaFrame::release()
{
    h_.release();
    return true;
}

// Puts frames and faces at rest with no transition and stops the face timers, so no earlier
// reaction runs on.
void ObjectRGN_CharaFrame::resetFrames()
{
    h_.showStopped(kPlayerFrame, 0);
    for (std::size_t k = 0; k < 3; ++k) {
        glb::MicaHandle& frame = h_[kFrame + k];
        frame.setAnime(0);
        frame.stop();
        frame.setFrame(0.0f);
    }
    h_.showStopped(kPlayerFrame, 0);
    for (std::size_t k = 0; k < 3; ++k) {
        h_.showStopped(kFrame + k, 0);
        h_.showStopped(kFace + k, 0);
        faceTimers_[k] = 0;
    }
}

void ObjectRGN_CharaFrame::restFrames()
{
    h_.showStopped(kPlayerFrame, 0);
    // Seat 0 matches none of the seats 1 to 3, so all three opponents go to rest.
    restOtherFrames(0);
}

void ObjectRGN_CharaFrame::restOtherFrames(std::uint32_t seat)
{
    if (seat > 3)
        return;
    for (std::uint32_t s = 1; s <= 3; ++s)
        if (s != seat)
            h_.playThen(kFrame + s - 1, 1, 3);
}

void ObjectRGN_CharaFrame::showOpponentBack(std::uint32_t seat)
{
    if (seat < 1 || seat > 3)
        return;
    h_.playThen(kFrame + seat - 1, 6, 3);
    h_.play(kFace + seat - 1, 0);
}

void ObjectRGN_CharaFrame::showTurn(std::uint32_t seat)
{
    if (seat == 0) {
        // Banks 3 and 4 are those showPlayerFrameIn() plays. From them the turn is shown on 5,
        // otherwise on 2; 5 itself is in the range, so a repeated call stays on it.
        const std::uint32_t b = h_.bank(kPlayerFrame);
        h_.play(kPlayerFrame, b >= 3 && b <= 5 ? 5 : 2, true);
    } else if (seat <= 3) {
        h_.playThen(kFrame + seat - 1, 4, 3);
    }
}

void ObjectRGN_CharaFrame::showOpponentDone(std::uint32_t seat)
{
    if (seat < 1 || seat > 3)
        return;
    h_.play(kFrame + seat - 1, 5);
    h_.play(kFace + seat - 1, 8);
}

void ObjectRGN_CharaFrame::showOpponentFace(std::uint32_t opponent, std::uint32_t bank)
{
    if (opponent >= 3 || bank > 15)
        return;
    h_.play(kFace + opponent, bank);
    // Bank 8 gets no timer and stays until another call changes it. Any other face restarts the
    // full second, even if an earlier one was still running.
    faceTimers_[opponent] = bank == 8 ? 0 : kFaceTicks;
}

void ObjectRGN_CharaFrame::showPlayerChara(bool regal, std::uint32_t kind)
{
    if (kind >= 12)
        return;
    // The kind has been checked against the table's 12 rows by now; either half of a pose may be
    // absent, and that scene then plays on unchanged.
    const Pose& p = kPoses[kind][regal ? 1 : 0];
    if (p.chara != kNone)
        h_.play(kChara, p.chara, kind <= 3);
    if (p.effect != kNone)
        h_.play(kEffect, p.effect);
}

} // namespace app
