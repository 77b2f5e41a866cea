// Regent's 2D animation sets, the loading of one scene of a set, and the row of animated handles every Regent object holds.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace glb {
class MicaHandle;
class SceneHandle;
}

namespace app {

class MicaAnimeControl;
class ObjNumberMicaHandle;
class RegentTable;

// The sets under "./Data/design/JPN/RGN/mica/".
enum class RegentSet : std::uint32_t { Main, Card, PlayerChara, Message, Ranking, UeGamen, Adv, Count };

// Starts loading one scene of a set (the file name without ".mcn") with the set's crop table and model.
void loadRegentMica(glb::MicaHandle& handle, RegentSet set, const char* scene);

// Handles of one set, each with its animation control, loaded, advanced and drawn in their order.
class RegentHandles {
public:
    RegentHandles();
    ~RegentHandles();
    RegentHandles(const RegentHandles&) = delete;
    RegentHandles& operator=(const RegentHandles&) = delete;

    // scenes: the scene of each handle, in order; controls: whether each handle has one.
    void load(RegentSet set, const char* const* scenes, std::size_t count, bool controls = true);
    // The same with a set per handle.
    void load(const RegentSet* sets, const char* const* scenes, std::size_t count, bool controls = true);
    void release();
    bool ready() const;
    void update();
    void draw(glb::SceneHandle* scene);
    std::size_t size() const { return handles_.size(); }
    glb::MicaHandle& operator[](std::size_t i) { return *handles_[i]; }
    const glb::MicaHandle& operator[](std::size_t i) const { return *handles_[i]; }
    MicaAnimeControl& control(std::size_t i) { return *controls_[i]; }
    bool has(std::size_t i) const { return i < handles_.size(); }

    // The vocabulary of the objects' Parts, on handle i (ignored past the end).
    void play(std::size_t i, std::uint32_t bank, bool loop = false);
    // from: the bank's first frame (a presentation joined late, the roulette cut short).
    void playThenHide(std::size_t i, std::uint32_t bank, float from = 0.0f);
    void playThen(std::size_t i, std::uint32_t bank, std::uint32_t next, float from = 0.0f); // then next looping
    void showStopped(std::size_t i, std::uint32_t bank);
    void hide(std::size_t i);
    std::uint32_t bank(std::size_t i) const;

private:
    std::vector<std::unique_ptr<glb::MicaHandle>> handles_;
    std::vector<std::unique_ptr<MicaAnimeControl>> controls_;
};

// Number displays of one set, each riding on a cast (family 0) of a host handle: it takes the
// cast's matrix and colour every frame, so it moves and fades with the picture it belongs to.
class RegentNumbers {
public:
    RegentNumbers();
    ~RegentNumbers();
    RegentNumbers(const RegentNumbers&) = delete;
    RegentNumbers& operator=(const RegentNumbers&) = delete;

    void load(RegentSet set, const char* const* scenes, std::size_t count);
    void release();
    bool ready() const;
    // Shown, at 0.
    void start();
    void place(std::size_t i, const glb::MicaHandle& host, std::int32_t cast);
    void set(std::size_t i, std::uint32_t value);
    std::uint32_t value(std::size_t i) const;
    void update();
    void draw(std::size_t i, glb::SceneHandle* scene);
    std::size_t size() const { return numbers_.size(); }

private:
    std::vector<std::unique_ptr<ObjNumberMicaHandle>> numbers_;
};

// Regent's modes, controller and objects count in 60ths of a second: one cabinet frame is two.
constexpr std::uint32_t kRegentTicksPerFrame = 2;

// One frame off a countdown in 60ths; true on the frame it reaches 0 (never for one already at 0).
inline bool regentCountDown(std::uint32_t& ticks)
{
    if (ticks == 0)
        return false;
    ticks = ticks > kRegentTicksPerFrame ? ticks - kRegentTicksPerFrame : 0;
    return ticks == 0;
}

// The card face of a code: the joker and anything above shows face 52.
std::int32_t regentCardFace(std::uint32_t code);
// A card code's name as the card set names its face ("AS", "10H", "JOKER"); null past the joker.
const char* regentCardName(std::int32_t code);

// Angles are kept as the cabinet computed them: degrees x 3.14 / 180.
constexpr float regentRadians(float degrees) { return degrees * 3.14f / 180.0f; }

} // namespace app
