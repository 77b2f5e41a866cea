// Forced values, recording and forwarding of the game owners' generator wrapper.
#include "framework/Random.h"

#include "framework/Rand.h"

namespace app {

Random::Random(uint32_t s) : rand_(new Rand(s))
{
    for (int i = 0; i < kListWords; ++i) {
        recorded[i] = kUnsetWord;
        forced[i] = kUnsetWord;
    }
}

Random::~Random()
{
    delete rand_;
}

void Random::seed(uint32_t s)
{
    rand_->seed(s);
}

const uint32_t* Random::getState() const
{
    return rand_->getState();
}

void Random::setState(const uint32_t* words)
{
    rand_->setState(words);
}

bool Random::takeForced(uint32_t& value)
{
    if (forcedArmed != 1)
        return false;
    value = 0;
    // Signed compare: a negative count yields zeros until disarmed by hand.
    if (forcedIndex < forcedCount) {
        // The list holds 16 words; an index past them reads as an unset word.
        value = (forcedIndex >= 0 && forcedIndex < kListWords) ? forced[forcedIndex] : 0;
        ++forcedIndex;
        if (forcedIndex == forcedCount)
            forcedArmed = 0;
    }
    return true;
}

void Random::record(uint32_t value)
{
    if (recording == 1 && recordCount >= 0 && recordCount < kListWords)
        recorded[recordCount++] = value;
}

uint32_t Random::next()
{
    uint32_t v;
    if (!takeForced(v))
        v = rand_->next();
    record(v);
    return v;
}

uint32_t Random::nextBelow(uint32_t n)
{
    uint32_t v;
    if (!takeForced(v))
        v = rand_->nextBelow(n);
    record(v);
    return v;
}

void Random::armForced(const uint32_t* words, int32_t count)
{
    if (count > kListWords)
        count = kListWords;
    if (count < 0)
        count = 0;
    for (int32_t i = 0; i < count; ++i)
        forced[i] = words[i];
    forcedCount = count;
    forcedIndex = 0;
    forcedArmed = count > 0 ? 1 : 0;
}

void Random::startRecording()
{
    recording = 1;
    recordCount = 0;
}

}  // namespace app
