// Console key polling for the service: one waiting key, taken by whoever it is meant for.
#pragma once

namespace pluma {

class PlumaConsole {
public:
    // On a terminal: keys without line buffering or echo (undone by restore).
    static void setUp();
    static void restore();
    // The waiting key, or -1; it stays waiting until taken.
    static int peek();
    static void take();
};

} // namespace pluma
