// The service's settings that its parts share: the card system's keys, the card server's address, the step scale.
#pragma once

#include <cstdint>
#include <string>

#include "PlumaKeys.h"

namespace pluma {

struct PlumaServiceConfig {
    PlumaKeySet keys;
    std::string serverHost = "localhost";
    std::uint16_t serverPort = 22345;
    // Long step counts of the reader machine are divided by this (tests run them faster).
    int stepScale = 1;
};

// The one copy, set at start (and by tests) before the card library is built.
class PlumaServiceSettings {
public:
    static PlumaServiceConfig get();
    static void set(const PlumaServiceConfig& config);
    // steps divided by the scale, at least 1.
    static int scaled(int steps);
};

} // namespace pluma
