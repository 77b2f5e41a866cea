// The clock and output selection of the sound engine stand-in, and the recording output.
#include "xact/Backend.h"

#include "win32/Time.h"

#include <atomic>

namespace xact {
namespace {
// Routes clock reads and sound output through two atomic pointers that can be swapped at run time.
// The setters store only the pointer, so the object must outlive its use. Each lookup loads the
// pointer once, so a swap cannot fall between the null check and the call.
std::atomic<Clock*> g_clock{nullptr};   // null: the performance counter
std::atomic<Output*> g_output{nullptr}; // null: SDL2
} // namespace

void setClock(Clock* clock) { g_clock.store(clock); }

BOOL queryCounter(LARGE_INTEGER* count)
{
    if (Clock* clock = g_clock.load()) {
        count->QuadPart = LONGLONG(clock->counter());
        return TRUE;
    }
    return QueryPerformanceCounter(count);
}

BOOL queryFrequency(LARGE_INTEGER* frequency)
{
    if (Clock* clock = g_clock.load()) {
        frequency->QuadPart = LONGLONG(clock->frequency());
        return TRUE;
    }
    return QueryPerformanceFrequency(frequency);
}

void setOutput(Output* output) { g_output.store(output); }

Output& currentOutput()
{
    Output* output = g_output.load();
    return output ? *output : sdlOutput();
}

// The rate is taken as asked but the channel count is the constructor's: {44100, 6} on a default
// recorder obtains {44100, 2}.
bool RecordingOutput::open(const OutputFormat& wanted, OutputFormat& obtained)
{
    format_ = {wanted.rate, channels_};
    obtained = format_;
    open_ = true;
    return true;
}

void RecordingOutput::write(const std::int16_t* samples, std::size_t frames)
{
    samples_.insert(samples_.end(), samples, samples + frames * std::size_t(format_.channels));
}

} // namespace xact
