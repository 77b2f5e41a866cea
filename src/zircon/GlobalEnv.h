// A global environment: the light, fog, filter, glare, depth-of-field and shadow settings of a "geo" file.
#pragma once

namespace zircon {

class GlobalEnv {
public:
    GlobalEnv();
    GlobalEnv(const GlobalEnv&) = delete;
    GlobalEnv& operator=(const GlobalEnv&) = delete;
    ~GlobalEnv();
};

} // namespace zircon
