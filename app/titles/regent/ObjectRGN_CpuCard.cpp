// Regent's computer players' card backs, fanned about each seat's pivot by the number of cards held.
#include "regent/ObjectRGN_CpuCard.h"

#include <algorithm>
#include <vector>

#include "GameLib/MicaHandle.h"
#include "regent/RegentHand.h"
#include "regent/RegentTable.h"

namespace app {

namespace {
// Shows the computer players' hands as fans of card backs, where shown_ holds how many cards each
// group has. refreshFromTable() takes the new counts and starts the play-out of the cards that
// went, update() hides those once their animation ends, and draw() turns each card about its
// seat's pivot. A card can therefore stay visible for a while beyond its group's count.
constexpr float kPivot[3][2] = {{240, 1010}, {640, 960}, {1040, 1010}};
constexpr std::uint32_t kCards = 10;
}

ObjectRGN_CpuCard::ObjectRGN_CpuCard() = default;
ObjectRGN_CpuCard::~ObjectRGN_CpuCard() = default;

bool ObjectRGN_CpuCard::load()
{
    const std::vector<const char*> names(kCards, "cpu_card");
    for (RegentHandles& g : groups_)
        g.load(RegentSet::Main, names.data(), kCards, false);
    return true;
}

bool ObjectRGN_CpuCard::isReady()
{
    for (RegentHandles& g : groups_)
        if (!g.ready())
            return false;
    return true;
}

void ObjectRGN_CpuCard::onStart()
{
    for (RegentHandles& g : groups_)
        for (std::uint32_t i = 0; i < kCards; ++i) {
            g[i].setAnime(1);
            g[i].stop();
            g[i].setFrame(0.0f);
            // A play-out has to reach an end, since update() waits for isEnd() before hiding the
            // card.
            g[i].setLoop(false);
        }
}

void ObjectRGN_CpuCard::update()
{
    // Stepped first, so that the end test below sees this frame's state.
    for (RegentHandles& g : groups_)
        g.update();
    // A played card goes once its play-out has run.
    for (std::uint32_t g = 0; g < 3; ++g)
        for (std::uint32_t i = shown_[g]; i < kCards; ++i) {
            glb::MicaHandle& h = groups_[g][i];
            if (h.isVisible() && h.getAnime() == kPlayOut && h.isEnd())
                h.setVisible(false);
        }
}

void ObjectRGN_CpuCard::draw(glb::SceneHandle* scene)
{
    for (std::uint32_t g = 0; g < 3; ++g) {
        const float n = float(shown_[g]);
        for (std::uint32_t i = 0; i < kCards; ++i) {
            glb::MicaHandle& h = groups_[g][i];
            h.resetMatrix();
            h.translate(kPivot[g][0], kPivot[g][1]);
            // In degrees before conversion: each card turns 2.6 further, and the start moves back
            // 1.25 for each card beyond the first. Five cards run from -5.0 to 5.4, so the fan
            // stays roughly centred as it shrinks.
            h.rotate(regentRadians(2.6f * float(i) - 1.25f * (n - 1.0f)));
            h.draw(scene);
        }
    }
}

bool ObjectRGN_CpuCard::release()
{
    for (RegentHandles& g : groups_)
        g.release();
    return true;
}

// Leaves the cards stopped on the first frame of bank 0, the one dealCard() plays, without
// changing which are visible.
void ObjectRGN_CpuCard::resetCards()
{
    for (RegentHandles& g : groups_)
        for (std::uint32_t i = 0; i < kCards; ++i) {
            g[i].stop();
            g[i].setFrame(0.0f);
            g[i].setLoop(false);
            g[i].setAnime(0);
        }
}

// Starts the animation from frame 0 even if it was running; the card's visibility is left to
// refreshFromTable().
void ObjectRGN_CpuCard::dealCard(std::uint32_t group, std::uint32_t card)
{
    if (group >= 3 || card >= kCards)
        return;
    glb::MicaHandle& h = groups_[group][card];
    h.setAnime(0);
    h.setFrame(0.0f);
    h.play();
}

void ObjectRGN_CpuCard::playOutCard(std::uint32_t group, std::uint32_t card)
{
    if (group >= 3 || card >= kCards)
        return;
    glb::MicaHandle& h = groups_[group][card];
    h.setAnime(kPlayOut);
    h.setFrame(0.0f);
    h.play();
}

bool ObjectRGN_CpuCard::refreshFromTable(const RegentTable& table)
{
    for (std::uint32_t g = 0; g < 3; ++g) {
        // The old count is needed after shown_ is overwritten, to tell which cards have just gone.
        const std::uint32_t before = shown_[g];
        shown_[g] = std::min<std::uint32_t>(table.hand(g + 1).count(), kCards);
        for (std::uint32_t i = 0; i < kCards; ++i) {
            glb::MicaHandle& h = groups_[g][i];
            // Keeps cards visible that leave now or are still flying from an earlier refresh.
            // Going from 5 cards to 3, cards 3 and 4 stay and play out, and a second refresh
            // during their flight does not cut them off.
            const bool leaving = i < before || (h.isVisible() && h.getAnime() == kPlayOut && !h.isEnd());
            h.setVisible(i < shown_[g] || leaving);
        }
        // The cards a play took leave from the top of the fan.
        if (shown_[g] < before)
            for (std::uint32_t i = shown_[g]; i < before; ++i)
                playOutCard(g, i);
    }
    return true;
}

} // namespace app
