// Regent's lower table background: the level and revolution banks of the base picture, the rings and the commentary moods.
#include "regent/ObjectRGN_Background.h"

#include "GameLib/MicaHandle.h"
#include "basalt/Color32.h"

namespace app {

namespace {
// Runs the lower picture as a state machine whose state is the bank each scene is playing, read
// back from h_ rather than kept beside it. Level and revolution changes choose a transition bank
// from the current one and chain it to a resting bank, so the numbers here and in the scenes have
// to agree. A level change waits in levelDelay_ until update() applies it, while revolution and
// commentary changes act at once. update() counts the rings' turns and draw() makes matrices of
// them.
constexpr const char* kScenes[] = {"BG",         "BG_f_ring_01S", "BG_f_ring_02M", "BG_f_ring_03L",
                                   "BG_kakumei", "comment",       "player_zoon",   "player_button_01"};
constexpr std::size_t kBg = 0, kKakumei = 4, kComment = 5, kZone = 6;
// Frames (60ths) of one turn of each ring.
constexpr std::uint32_t kRingPeriod[3] = {600, 900, 1800};

// Stands for a mood that lacks a remark; comment() then leaves the commentary as it is.
constexpr std::uint32_t kNoBank = 99;

bool inRange(std::uint32_t b, std::uint32_t lo, std::uint32_t hi) { return b >= lo && b <= hi; }
} // namespace

ObjectRGN_Background::ObjectRGN_Background() = default;
ObjectRGN_Background::~ObjectRGN_Background() = default;

bool ObjectRGN_Background::load()
{
    h_.load(RegentSet::Main, kScenes, std::size(kScenes));
    return true;
}

bool ObjectRGN_Background::isReady() { return h_.ready(); }

bool ObjectRGN_Background::buttonShown() const { return h_[7].isVisible(); }

void ObjectRGN_Background::onStart()
{
    h_.showStopped(kBg, 0);
    // The revolution's banner rests where leaving a revolution puts it: unseen.
    hideRevolutionMark();
}

void ObjectRGN_Background::update()
{
    if (regentCountDown(levelDelay_))
        applyLevel(pendingLevel_);
    // Wrapping at the period keeps each count a position within one turn.
    for (std::uint32_t i = 0; i < 3; ++i)
        rings_[i] = (rings_[i] + kRegentTicksPerFrame) % kRingPeriod[i];
    h_.update();
}

void ObjectRGN_Background::draw(glb::SceneHandle* scene)
{
    for (std::uint32_t i = 0; i < 3; ++i) {
        glb::MicaHandle& ring = h_[1 + i];
        ring.resetMatrix();
        ring.translate(640.0f, 512.0f);
        // The angle is the share of the turn done: ring 0 at 150 of 600 gives 2 * 3.14 * 0.25 =
        // 1.57, a quarter turn.
        ring.rotate(2.0f * 3.14f * float(rings_[i]) / float(kRingPeriod[i]));
    }
    h_.draw(scene);
}

bool ObjectRGN_Background::release()
{
    h_.release();
    return true;
}

// A level above 6 is dropped and leaves a waiting one in place; a valid call replaces the waiting
// level and restarts its delay. The commentary turns at once, ahead of the picture, and a false
// flag does not turn it back.
void ObjectRGN_Background::setLevel(std::uint32_t level, bool regalMood)
{
    if (level > 6)
        return;
    levelDelay_ = level == 0 ? 15 : 30;
    pendingLevel_ = level;
    if (regalMood)
        commentRegal();
}

// Each level has three base banks: in 3L+4, rest 3L+5, out 3L+6. Level 2 from the plain picture
// plays 10 and rests on 11, with the rings on 6 and then 7. Coming from a revolution it enters
// through 2L+26 instead, here 30, with the rings on 26.
void ObjectRGN_Background::applyLevel(std::uint32_t level)
{
    const std::uint32_t b = h_.bank(kBg);
    // Already at rest on this level: replaying the way in would make the picture jump.
    if (b == 3 * level + 5) {
        hideRevolutionMark();
        return;
    }
    const bool fromRevolution = inRange(b, 1, 3) || inRange(b, 25, 38);
    h_.playThen(kBg, fromRevolution ? 2 * level + 26 : 3 * level + 4, 3 * level + 5);
    for (std::size_t r = 1; r <= 3; ++r)
        h_.playThen(r, fromRevolution ? 2 * level + 22 : 3 * level, 3 * level + 1);
    h_.playThen(kZone, 1, 2);
    hideRevolutionMark();
}

// The level is worked back from the bank: 11 gives (11 - 4) / 3 = 2, so the base plays 29 before
// resting on 2, and the rings play 25 and hide. On bank 2 the picture already rests in the
// revolution, and just the commentary and banner are set.
void ObjectRGN_Background::enterRevolution()
{
    const std::uint32_t b = h_.bank(kBg);
    if (b == 0 || b == 1 || b == 3) {
        h_.playThen(kBg, 1, 2);
    } else if (b >= 4 && b <= 38) {
        const std::uint32_t level = b <= 24 ? (b - 4) / 3 : (b - 25) / 2;
        h_.playThen(kBg, 2 * level + 25, 2);
        for (std::size_t r = 1; r <= 3; ++r)
            h_.playThenHide(r, 2 * level + 21);
    }
    commentRevolution();
    showRevolutionMark();
}

void ObjectRGN_Background::leaveRevolution()
{
    // Drops a level change still waiting, which would otherwise bring a level back over the plain
    // picture.
    levelDelay_ = 0;
    const std::uint32_t b = h_.bank(kBg);
    if (b == 0) {
        h_.play(kBg, 0, true);
        return;
    }
    // A remainder of 2 marks a level's way-out bank, such as 12 for level 2. That bank, like 3, is
    // already heading for 0, so it falls to the final return and is not restarted.
    if (b == 1 || b == 2) {
        h_.playThen(kBg, 3, 0);
    } else if (b >= 4 && b <= 24 && (b - 4) % 3 != 2) {
        const std::uint32_t level = (b - 4) / 3;
        h_.playThen(kBg, 3 * level + 6, 0);
        for (std::size_t r = 1; r <= 3; ++r)
            h_.play(r, 3 * level + 2);
        h_.playThen(kZone, 4, 0);
    } else if (b >= 25 && b <= 38) {
        const std::uint32_t level = (b - 25) / 2;
        h_.playThen(kBg, 2 * level + 26, 0);
        for (std::size_t r = 1; r <= 3; ++r)
            h_.play(r, 22);
        h_.playThen(kZone, 4, 0);
    } else {
        return;
    }
    hideRevolutionMark();
    commentNormal();
}

// Leaves each mood by its own closing bank: 7 from revolution, 13 from regal, 20 from both
// together. Bank 10, for example, plays 13 and then 0.
void ObjectRGN_Background::commentNormal()
{
    const std::uint32_t b = h_.bank(kComment);
    if (b <= 2)
        h_.play(kComment, 0, true);
    else
        h_.playThen(kComment, b <= 7 ? 7 : b <= 13 ? 13 : 20, 0);
}

void ObjectRGN_Background::commentRegal()
{
    const std::uint32_t b = h_.bank(kComment);
    if (b <= 7)
        h_.playThen(kComment, 8, 9);
    else if (b <= 13)
        h_.play(kComment, 9, true);
    else
        h_.playThen(kComment, 19, 9);
}

void ObjectRGN_Background::commentRevolution()
{
    const std::uint32_t b = h_.bank(kComment);
    if (b <= 2)
        h_.playThen(kComment, 3, 4);
    else if (b <= 7)
        h_.play(kComment, 4, true);
    else if (b != 15)
        h_.playThen(kComment, 14, 15);
}

// The remark banks by mood; a bank of none of the four groups is left alone.
void ObjectRGN_Background::comment(std::uint32_t normal, std::uint32_t revolution, std::uint32_t regal,
                                   std::uint32_t regalRevolution)
{
    // A closing bank counts as the mood it leads to, so 7, 13 and 20 are normal and 19 is regal,
    // although they lie among other moods' numbers.
    const std::uint32_t b = h_.bank(kComment);
    std::uint32_t to = kNoBank;
    if (b <= 2 || b == 7 || b == 13 || b == 20)
        to = normal;
    else if (b <= 6)
        to = revolution;
    else if (b <= 12 || b == 19)
        to = regal;
    else if (b <= 18)
        to = regalRevolution;
    if (to != kNoBank)
        h_.play(kComment, to, true);
}

void ObjectRGN_Background::commentRemark1() { comment(1, 5, 10, 16); }
void ObjectRGN_Background::commentRemark2() { comment(2, 6, 11, 17); }
void ObjectRGN_Background::commentRemark3() { comment(kNoBank, kNoBank, 12, 18); }

void ObjectRGN_Background::commentRemarkEnd()
{
    const std::uint32_t b = h_.bank(kComment);
    if (b == 1 || b == 2 || b == 7 || b == 13 || b == 20)
        h_.play(kComment, 0, true);
    else if (b == 3 || b == 5 || b == 6)
        h_.play(kComment, 4, true);
    else if (b == 8 || (b >= 10 && b <= 12) || b == 19)
        h_.play(kComment, 9, true);
    else if (b == 14 || (b >= 16 && b <= 18))
        h_.play(kComment, 15, true);
}

bool ObjectRGN_Background::revolutionMarkShown() const
{
    ore::Color32 colour;
    // The banner can be visible as a scene and still fully transparent, so the cast's alpha is
    // tested as well.
    h_[kKakumei].getCastColor(colour, 0, 0);
    return h_[kKakumei].isVisible() && colour.a != 0;
}

} // namespace app
