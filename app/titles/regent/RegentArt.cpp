// Regent's 2D animation sets and the handle row of its objects.
#include "regent/RegentArt.h"

#include <iterator>
#include <string>
#include <vector>

#include "GameLib/MicaHandle.h"
#include "basalt/Color32.h"
#include "framework/screen/MicaAnimeControl.h"
#include "framework/screen/ObjNumberMicaHandle.h"

namespace app {

namespace {
// Builds the file paths of a set's scenes and keeps the loaded pictures in rows addressed by
// index. RegentHandles pairs each handle with an animation control at the same index: play
// requests go to the control, while loading, readiness and drawing go to the handle. RegentNumbers
// does the same for number displays, which borrow their matrix and colour from a host handle
// through place(). Both rows are loaded first, polled with ready(), then updated and drawn each
// frame until release() empties them. An index past the end is ignored by the play, hide, place
// and set calls.
struct SetPlace {
    const char* name;   // the set's folder, crop table and model name
    const char* scenes; // the scenes' folder under its exp_data
};
// The rows stand in the order of the RegentSet enumerators, because the enum value is the index.
// The assert below checks the number of rows, not their order, so a new set needs its row at the
// matching place.
constexpr SetPlace kSets[] = {
    {"main", "Root/"},    {"card", "Root/"},     {"player_chara", "Root/"}, {"message", "Root/"},
    {"ranking", "Root/"}, {"ue_gamen", "Root/"}, {"REGENT_adv", "Root_Adv/"},
};
static_assert(std::size(kSets) == std::size_t(RegentSet::Count));
} // namespace

void loadRegentMica(glb::MicaHandle& handle, RegentSet set, const char* scene)
{
    const SetPlace& p = kSets[std::size_t(set)];
    // Scene "top_bg" of UeGamen becomes ue_gamen/exp_data/Root/top_bg.mcn, while ue_gamen.mcr and
    // ue_gamen.tpo lie directly in exp_data, outside the scenes' folder.
    const std::string root = std::string("./Data/design/JPN/RGN/mica/") + p.name + "/exp_data/";
    handle.load((root + p.scenes + scene + ".mcn").c_str(), (root + p.name + ".mcr").c_str(),
                (root + p.name + ".tpo").c_str(), false);
}

// The parameter is unsigned, so a negative code arrives as a huge number and also ends at face 52.
std::int32_t regentCardFace(std::uint32_t code) { return code >= 52 ? 52 : std::int32_t(code); }

const char* regentCardName(std::int32_t code)
{
    // The names the card set gives faces 0 to 52: the face is code modulo 13 (0 the ace, 12 the
    // king), the suit code / 13 (spade, heart, clover, diamond); 52 the joker.
    static constexpr const char* kNames[53] = {
        "AS", "2S", "3S", "4S", "5S", "6S", "7S", "8S", "9S", "10S", "JS", "QS", "KS",
        "AH", "2H", "3H", "4H", "5H", "6H", "7H", "8H", "9H", "10H", "JH", "QH", "KH",
        "AC", "2C", "3C", "4C", "5C", "6C", "7C", "8C", "9C", "10C", "JC", "QC", "KC",
        "AD", "2D", "3D", "4D", "5D", "6D", "7D", "8D", "9D", "10D", "JD", "QD", "KD",
        "JOKER",
    };
    return code >= 0 && code < 53 ? kNames[code] : nullptr;
}

RegentHandles::RegentHandles() = default;
RegentHandles::~RegentHandles() = default;

void RegentHandles::load(RegentSet set, const char* const* scenes, std::size_t count, bool controls)
{
    const std::vector<RegentSet> sets(count, set);
    load(sets.data(), scenes, count, controls);
}

void RegentHandles::load(const RegentSet* sets, const char* const* scenes, std::size_t count, bool controls)
{
    handles_.clear();
    controls_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        // Handles are held by pointer so that their addresses survive the growth of the vector;
        // the control made below keeps such an address.
        handles_.push_back(std::make_unique<glb::MicaHandle>());
        loadRegentMica(*handles_.back(), sets[i], scenes[i]);
        if (controls) {
            controls_.push_back(std::make_unique<MicaAnimeControl>());
            controls_.back()->setHandle(handles_.back().get());
        }
    }
}

void RegentHandles::release()
{
    // Controls go first, since each was given a raw pointer to its handle.
    controls_.clear();
    handles_.clear();
}

// An empty row counts as ready.
bool RegentHandles::ready() const
{
    for (const auto& h : handles_)
        if (!h->isReady())
            return false;
    return true;
}

void RegentHandles::update()
{
    // Controls run before the handles, so that a handle's own update already sees what its control
    // did this frame.
    for (auto& c : controls_)
        c->update();
    for (auto& h : handles_)
        h->update();
}

void RegentHandles::draw(glb::SceneHandle* scene)
{
    for (auto& h : handles_)
        h->draw(scene);
}

void RegentHandles::play(std::size_t i, std::uint32_t bank, bool loop)
{
    // The bound is the number of controls, so a row loaded without controls ignores this call.
    if (i < controls_.size())
        controls_[i]->play(bank, 0.0f, loop, false);
}

void RegentHandles::playThenHide(std::size_t i, std::uint32_t bank, float from)
{
    if (i < controls_.size())
        controls_[i]->play(bank, from, false, true);
}

void RegentHandles::playThen(std::size_t i, std::uint32_t bank, std::uint32_t next, float from)
{
    if (i >= controls_.size())
        return;
    controls_[i]->play(bank, from, false, false);
    // The follower is queued after play() has started the first bank; it loops until another
    // request.
    controls_[i]->playNext(next, true, false);
}

void RegentHandles::showStopped(std::size_t i, std::uint32_t bank)
{
    if (i < controls_.size())
        controls_[i]->showStopped(bank, 0.0f);
}

void RegentHandles::hide(std::size_t i)
{
    if (i < handles_.size())
        handles_[i]->setVisible(false);
}

std::uint32_t RegentHandles::bank(std::size_t i) const
{
    // 0 is also the answer for a missing control, so it does not prove that bank 0 is playing.
    return i < controls_.size() ? controls_[i]->currentAnimation() : 0;
}

RegentNumbers::RegentNumbers() = default;
RegentNumbers::~RegentNumbers() = default;

void RegentNumbers::load(RegentSet set, const char* const* scenes, std::size_t count)
{
    numbers_.clear();
    for (std::size_t i = 0; i < count; ++i) {
        numbers_.push_back(std::make_unique<ObjNumberMicaHandle>());
        loadRegentMica(*numbers_.back(), set, scenes[i]);
    }
}

void RegentNumbers::release() { numbers_.clear(); }

bool RegentNumbers::ready() const
{
    for (const auto& n : numbers_)
        if (!n->isReady())
            return false;
    return true;
}

void RegentNumbers::start()
{
    // Each display is set up from its scene before it is shown and zeroed.
    for (const auto& n : numbers_) {
        n->setupFromScene();
        n->setVisible(true);
        n->setValueImmediate(0);
    }
}

void RegentNumbers::place(std::size_t i, const glb::MicaHandle& host, std::int32_t cast)
{
    if (i >= numbers_.size())
        return;
    float m[12];
    // The host is not remembered, so the caller repeats this every frame to keep the number on its
    // cast.
    host.getCastMatrix(m, 0, cast);
    numbers_[i]->setMatrix(m);
    ore::Color32 colour;
    host.getCastColor(colour, 0, cast);
    numbers_[i]->setColor(colour);
}

void RegentNumbers::set(std::size_t i, std::uint32_t value)
{
    if (i < numbers_.size())
        numbers_[i]->setValueImmediate(value);
}

std::uint32_t RegentNumbers::value(std::size_t i) const { return i < numbers_.size() ? numbers_[i]->targetValue() : 0; }

void RegentNumbers::update()
{
    for (const auto& n : numbers_)
        n->update();
}

void RegentNumbers::draw(std::size_t i, glb::SceneHandle* scene)
{
    if (i < numbers_.size())
        numbers_[i]->draw(scene);
}

} // namespace app
