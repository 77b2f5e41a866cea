// The motion of one displayed reel: a circular symbol strip scrolled in pixels, with kick, spin, brake and bounce.
#include "framework/screen/SlotReelObj.h"

#include "media/GameSound.h"

namespace app {

namespace {
// Scrolls one reel by keeping a pixel position on a circular strip, from which the top index and
// the offset within a cell are derived. update advances a state machine by one frame: startSpin
// leads through the kick to spinning, and a stop goes through braking, or replacing and approach,
// into a bounce and then idle. Changes of position go through setPosition, which keeps the value
// on the strip. Shown symbols may differ from the base strip during a stop, and coming to rest
// restores them.
constexpr std::int32_t kKickFrames = 4;
constexpr std::int32_t kBounceFrames = 6;
constexpr std::int32_t kVisibleBand = 2; // strip positions either side of the top
} // namespace

void SlotReelObj::setStrip(const std::uint32_t* symbols, std::int32_t n)
{
    _length = n > 0 ? n : 0;
    _symbols.assign(symbols, symbols + _length);
    _baseSymbols = _symbols;
    _pendingSymbols = _symbols;
    _pendingFlags.assign(std::size_t(_length), 0);
}

// Swaps the vectors but not _length, so a fresh reel still counts as empty until setStrip is
// called, whose assignments then reuse the capacity.
void SlotReelObj::takeStorage(SlotReelObj& other)
{
    _symbols.swap(other._symbols);
    _baseSymbols.swap(other._baseSymbols);
    _pendingSymbols.swap(other._pendingSymbols);
    _pendingFlags.swap(other._pendingFlags);
}

void SlotReelObj::setSymbol(std::int32_t i, std::uint32_t s)
{
    if (i >= 0 && i < _length)
        _symbols[std::size_t(i)] = s;
}

void SlotReelObj::setPendingSymbol(std::int32_t i, std::uint32_t s)
{
    if (i < 0 || i >= _length)
        return;
    _pendingSymbols[std::size_t(i)] = s;
    _pendingFlags[std::size_t(i)] = 1;
}

void SlotReelObj::setPosition(std::int32_t position)
{
    const std::int64_t span = std::int64_t(_length) * _pitch;
    if (span <= 0) {
        _position = 0;
        return;
    }
    // The remainder keeps the sign of position, so negative values are lifted into 0..span-1. With
    // 20 symbols at pitch 100, -102 becomes 1898: top index 18, offset 98.
    std::int64_t p = position % span;
    if (p < 0)
        p += span;
    _position = std::int32_t(p);
}

void SlotReelObj::startSpin()
{
    // Positive, so the kick runs against the usual negative spin: four frames of 2 pixels, 8 in
    // all.
    _speed = 2;
    _state = kStartKick;
    _frames = 0;
}

void SlotReelObj::stopAt(std::int32_t i, float rate)
{
    // Written as a negation so that a NaN rate also lands at once.
    if (!(rate > 0.0f)) {
        placeAndBounce(i);
        return;
    }
    _state = kBraking;
    _frames = 0;
    _target = i;
    _brakeSpeed = float(_spinSpeed);
    _brakeRate = rate;
    // The distance still to brake, stepped as update will step it.
    std::int32_t distance = 0;
    for (float speed = _brakeSpeed; speed < 0.0f;) {
        speed += rate;
        if (speed >= 0.0f)
            speed = 0.0f;
        distance += std::int32_t(speed);
    }
    // The reel jumps to where braking must begin. At speed -102 and rate 34 the steps are -68, -34
    // and 0, so it starts 102 pixels past index i and runs back onto it. The loop has to truncate
    // and clamp just as kBraking does, or the two sums drift apart.
    setPosition(_pitch * i - distance);
}

void SlotReelObj::setStopIndex(std::int32_t i)
{
    _state = kIdle;
    _frames = 0;
    _target = i;
    setPosition(_pitch * i);
    _symbols = _baseSymbols;
    playStopSound();
}

// Makes no sound itself; update plays it on the first bounce frame.
void SlotReelObj::placeAndBounce(std::int32_t i)
{
    _state = kBounce;
    _frames = 0;
    _target = i;
    setPosition(_pitch * i);
    _symbols = _baseSymbols;
}

void SlotReelObj::playStopSound()
{
    if (_stopSound < 0)
        return;
    playSound(_stopSound);
    // Cleared after playing, so each setStopSound is heard at most once.
    _stopSound = -1;
}

std::uint32_t SlotReelObj::getSymbolAt(std::int32_t row) const
{
    if (_length <= 0)
        return 0;
    std::int32_t i = (topIndex() + row) % _length;
    if (i < 0)
        i += _length;
    return _symbols[std::size_t(i)];
}

void SlotReelObj::applyPendingSymbols()
{
    const std::int32_t top = topIndex();
    for (std::int32_t i = 0; i < _length; ++i) {
        if (_pendingFlags[std::size_t(i)] != 1)
            continue;
        // Distance around the strip, so the band wraps past index 0.
        std::int32_t d = i - top;
        if (d < 0)
            d = -d;
        // Takes the shorter way round: with 20 symbols, top 19 and index 1, 18 becomes 2 and the
        // symbol waits. Only strips of six or more have indexes further than 2 away.
        if (_length - d < d)
            d = _length - d;
        if (d <= kVisibleBand)
            continue;
        _symbols[std::size_t(i)] = _pendingSymbols[std::size_t(i)];
        _pendingFlags[std::size_t(i)] = 0;
    }
}

bool SlotReelObj::hasPendingSymbols() const
{
    for (std::uint8_t f : _pendingFlags)
        if (f != 0)
            return true;
    return false;
}

void SlotReelObj::update()
{
    ++_frames;
    switch (_state) {
    case kAccelerating:
        if (_gradualStart != 0) {
            _speed -= 1;
            // The comparison relies on a negative spin speed; from -1 down to -102 takes 101
            // frames.
            if (_speed <= _spinSpeed) {
                _speed = _spinSpeed;
                _state = kSpinning;
                _frames = 0;
            }
        } else {
            _speed = _spinSpeed;
            _state = kSpinning;
            _frames = 0;
        }
        move(_speed);
        break;
    case kStartKick:
        move(_speed);
        if (_frames >= kKickFrames) {
            _frames = 0;
            if (_gradualStart != 0) {
                _speed = -1;
                _state = kAccelerating;
            } else {
                _speed = _spinSpeed;
                _state = kSpinning;
            }
        }
        break;
    case kSpinning:
        move(_speed);
        break;
    case kReplacing:
        move(_speed);
        applyPendingSymbols();
        // Both conditions must hold: the minimum run has passed and every replacement is in the
        // strip.
        if (_frames >= _waitFrames && !hasPendingSymbols()) {
            _state = kApproach;
            _frames = 0;
        }
        break;
    case kApproach: {
        // Each frame removes one chunk of the landing's offset, so the reel ends on a cell boundary.
        std::int32_t chunk = 0;
        _motion.getValue(chunk);
        if (_speed < 0) {
            _speed += _approachStep;
        } else {
            _speed -= _approachStep;
            if (_speed <= 0) {
                _speed = 0;
                _state = kBounce;
                _frames = 0;
            }
        }
        setPosition(_position - chunk + _speed);
        break;
    }
    case kBraking:
        _brakeSpeed += _brakeRate;
        if (_brakeSpeed > 0.0f)
            _brakeSpeed = 0.0f;
        move(std::int32_t(_brakeSpeed));
        if (_brakeSpeed == 0.0f) {
            _state = kBounce;
            _frames = 0;
        }
        break;
    case kBounce:
        if (_frames == 1)
            playStopSound();
        // Odd and even frames cancel out, so six frames of bounce end where they began.
        move(_frames % 2 != 0 ? -_bounceStep : _bounceStep);
        if (_frames >= kBounceFrames) {
            // Moves to the target and restores the base strip in one frame. After setStopTarget
            // the reel rests elsewhere on an altered strip, so doing only one of the two would
            // change the symbols on show.
            setPosition(_pitch * _target);
            _symbols = _baseSymbols;
            _state = kIdle;
            _frames = 0;
        }
        break;
    default:
        break;
    }
}

ObjectNCT_SlotReelObj::ObjectNCT_SlotReelObj()
{
    _spinSpeed = 0;
    _speed = 1;
    _bounceStep = 4;
}

void ObjectNCT_SlotReelObj::startSpin()
{
    // Set on every start, so a value given earlier through setSpinSpeed is replaced.
    _spinSpeed = -102;
    SlotReelObj::startSpin();
}

void ObjectNCT_SlotReelObj::setStopTarget(const std::uint32_t* symbols, std::int32_t count, std::int32_t stopIndex)
{
    _state = kReplacing;
    _frames = 0;
    _waitFrames = kMinStoppingFrames;
    _approachStep = kDecelerationStep;
    _target = stopIndex;
    // The distance still to run at the present speed: the stopping frames, then the deceleration.
    std::int32_t travel = kMinStoppingFrames * _speed;
    std::int32_t steps = 0;
    for (std::int32_t v = _speed + _approachStep; v < 0; v += _approachStep) {
        travel += v;
        ++steps;
    }
    const std::int64_t span = std::int64_t(_length) * _pitch;
    if (span <= 0)
        return;
    std::int64_t landing = (std::int64_t(_position) + travel) % span;
    if (landing < 0)
        landing += span;
    const std::int32_t offset = std::int32_t(landing % _pitch);
    _motion.startChunked(offset, steps);
    // The outcome goes into the strip around the landing point, where the window is not yet.
    const std::int32_t top = std::int32_t((landing - offset) / _pitch);
    for (std::int32_t k = 0; k < count; ++k)
        setPendingSymbol(((top - 1 + k) % _length + _length) % _length, symbols[k]);
}

} // namespace app
