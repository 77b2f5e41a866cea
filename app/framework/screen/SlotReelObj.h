// The motion of one displayed reel: a circular symbol strip scrolled in pixels, with kick, spin, brake and bounce.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "framework/screen/MoveCalc.h"

namespace app {

class SlotReelObj {
public:
    enum State : std::int32_t {
        kIdle = 0,
        kAccelerating = 1,
        kStartKick = 2,
        kSpinning = 3,
        kReplacing = 4, // spinning while pending symbols are applied
        kApproach = 5,  // eased final approach
        kBraking = 6,
        kBounce = 7,
    };

    SlotReelObj() = default;
    virtual ~SlotReelObj() = default;
    // Declared, as the virtual destructor would leave moves to the copies.
    SlotReelObj(const SlotReelObj&) = default;
    SlotReelObj& operator=(const SlotReelObj&) = default;
    SlotReelObj(SlotReelObj&&) = default;
    SlotReelObj& operator=(SlotReelObj&&) = default;

    void setStrip(const std::uint32_t* symbols, std::int32_t n);
    // Takes the other reel's strip storage (its contents are then unspecified)
    // so a reel made again can reuse it.
    void takeStorage(SlotReelObj& other);
    void setSymbol(std::int32_t i, std::uint32_t s);
    // A replacement shown once the index has left the visible band.
    void setPendingSymbol(std::int32_t i, std::uint32_t s);
    virtual void startSpin();
    void setGradualStart() { _gradualStart = 1; }
    void clearGradualStart() { _gradualStart = 0; }
    // Braking stop that ends exactly on strip index i; a rate that is not
    // positive would never bring the reel to rest, so it lands at once.
    void stopAt(std::int32_t i, float rate);
    void setStopIndex(std::int32_t i);
    void placeAndBounce(std::int32_t i);
    void setStopSound(std::int32_t id) { _stopSound = id; }

    std::int32_t topIndex() const { return _pitch != 0 ? _position / _pitch : 0; }
    std::int32_t cellOffset() const { return _pitch != 0 ? _position % _pitch : 0; }
    std::uint32_t getSymbolAt(std::int32_t row) const;
    bool isIdle() const { return _state == kIdle; }
    bool isStopped() const { return _state == kIdle || _state == kBounce; }
    bool isAtSpinSpeed() const { return _speed == _spinSpeed; }
    void applyPendingSymbols();
    bool hasPendingSymbols() const;
    void resetSymbols() { _symbols = _baseSymbols; }
    void update();

    void setPitch(std::int32_t pitch) { _pitch = pitch; }
    void setSpinSpeed(std::int32_t speed) { _spinSpeed = speed; }
    void setPosition(std::int32_t position);
    std::int32_t position() const { return _position; }
    std::int32_t length() const { return _length; }
    std::int32_t pitch() const { return _pitch; }
    std::int32_t speed() const { return _speed; }
    std::int32_t spinSpeed() const { return _spinSpeed; }
    std::int32_t state() const { return _state; }
    std::int32_t target() const { return _target; }
    MoveCalc& motion() { return _motion; }

protected:
    MoveCalc _motion;
    std::vector<std::uint32_t> _symbols;
    std::vector<std::uint32_t> _baseSymbols;
    std::vector<std::uint32_t> _pendingSymbols;
    std::vector<std::uint8_t> _pendingFlags;
    std::int32_t _position = 0; // 0: strip index 0 at the top of the window
    std::int32_t _length = 0;
    std::int32_t _pitch = 0;
    std::int32_t _speed = 1;
    std::int32_t _spinSpeed = -102; // negative: the index at the top decreases
    std::int32_t _approachStep = 0;
    std::int32_t _state = kIdle;
    std::int32_t _frames = 0;
    std::int32_t _waitFrames = 0;
    std::int32_t _stopSound = -1;
    std::int32_t _target = 0;
    float _brakeSpeed = 0.0f;
    float _brakeRate = 0.0f;
    std::uint8_t _gradualStart = 0;
    std::int32_t _bounceStep = 3;

private:
    void move(std::int32_t by) { setPosition(_position + by); }
    void playStopSound();
};

// The same reel with Nocturne's defaults: still until its own start gives it the spin speed.
class ObjectNCT_SlotReelObj : public SlotReelObj {
public:
    static constexpr std::int32_t kMinStoppingFrames = 20, kDecelerationStep = 17;

    ObjectNCT_SlotReelObj();
    void startSpin() override;
    // Lands the spinning reel on a cell boundary with symbols[0..count) in rows -1 .. count - 2 and
    // ends at stopIndex, which holds the same symbols in the unchanged strip.
    void setStopTarget(const std::uint32_t* symbols, std::int32_t count, std::int32_t stopIndex);
};

// A reel made for a window (re)built: a new one the first time, after that the same one started
// again as new but keeping its storage, so a window rebuilt in play allocates nothing once its
// reels have held their longest strips.
template <class Reel>
void renewReel(std::unique_ptr<Reel>& reel)
{
    if (!reel) {
        reel = std::make_unique<Reel>();
        return;
    }
    Reel fresh;
    fresh.takeStorage(*reel);
    *reel = std::move(fresh);
}

} // namespace app
