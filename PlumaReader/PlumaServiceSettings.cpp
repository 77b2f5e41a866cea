// The shared service settings behind a mutex; readers take a copy of what they need.
#include "PlumaServiceSettings.h"

#include <mutex>

namespace pluma {

namespace {

struct SettingsSlot {
    std::mutex mutex;
    PlumaServiceConfig config;
};

SettingsSlot& slot()
{
    static SettingsSlot s; // the named singleton's slot
    return s;
}

} // namespace

PlumaServiceConfig PlumaServiceSettings::get()
{
    SettingsSlot& s = slot();
    std::lock_guard<std::mutex> lock(s.mutex);
    return s.config;
}

void PlumaServiceSettings::set(const PlumaServiceConfig& config)
{
    SettingsSlot& s = slot();
    std::lock_guard<std::mutex> lock(s.mutex);
    s.config = config;
}

int PlumaServiceSettings::scaled(int steps)
{
    const int scale = get().stepScale;
    const int v = scale > 1 ? steps / scale : steps;
    return v < 1 ? 1 : v;
}

} // namespace pluma
