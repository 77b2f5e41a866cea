// A fixed table of playback tracks advanced once per frame.
#pragma once

#include "basalt/Platform.h"

#include <cstdint>

namespace glb {

// One playback track. The owner writes _endFrame, _speed and _mapped directly.
struct AnimeTrack {
    static constexpr std::uint32_t kFree = 0xFFFFFFFFu;
    enum State : std::int32_t { kPlaying = 1, kStopped = 2, kFinished = 3 };

    std::uint32_t _id = kFree;
    std::int32_t* _nameMap = nullptr; // owned; freed with the track
    float _frame = 0.0f;
    float _endFrame = 0.0f;
    float _speed = 1.0f; // frames added per update
    std::int32_t _loopCount = -1; // remaining passes; -1 for ever
    bool _loop = false;
    bool _mapped = false;
    bool _changed = true; // set by every change of the frame
    std::int32_t _state = kStopped;
};

class AnimeTrackTable : public ore::Platform {
public:
    // An indexed table addresses tracks by position, another by id.
    AnimeTrackTable(std::uint32_t count, bool indexed);
    ~AnimeTrackTable();
    AnimeTrackTable(const AnimeTrackTable&) = delete;
    AnimeTrackTable& operator=(const AnimeTrackTable&) = delete;

    AnimeTrack* addTrack(std::uint32_t id);
    AnimeTrack* findTrack(std::uint32_t id) const;
    // Advances every playing track; step only places the ends (owners pass 1).
    void update(float step);

    void play(std::uint32_t id);
    void playOnce(std::uint32_t id);
    void playLoop(std::uint32_t id, std::uint32_t count);
    void setLoop(std::uint32_t id, bool loop);
    void stop(std::uint32_t id);
    std::int32_t getState(std::uint32_t id) const;
    float getFrame(std::uint32_t id) const;
    void setFrame(std::uint32_t id, float frame);
    float getEndFrame(std::uint32_t id) const;
    bool isChanged(std::uint32_t id) const;
    void setChanged(std::uint32_t id, bool changed);

    std::uint32_t getCount() const { return _count; }

private:
    AnimeTrack* _tracks = nullptr; // null when the count is 0 or memory ran out
    std::uint32_t _count = 0;
    bool _indexed;
};

} // namespace glb
