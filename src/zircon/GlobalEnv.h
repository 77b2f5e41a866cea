// A global environment: one environment record, replaced by one restored from a "geo" stream.
#pragma once

#include <cstdint>

namespace zircon {

class GlobalEnvData;

class GlobalEnv {
public:
    // Holds a default record (four default point lights).
    GlobalEnv();
    GlobalEnv(const GlobalEnv&) = delete;
    GlobalEnv& operator=(const GlobalEnv&) = delete;
    ~GlobalEnv();

    // The record restored from the stream in the buffer; on any failure
    // "failed to serialize." is reported and a fresh default record is held.
    // The old record is released first, whatever the outcome.
    void load(const void* buffer, std::uint32_t size);
    const GlobalEnvData* getData() const { return _pGEData; }

private:
    GlobalEnvData* _pGEData = nullptr;
};

// The data library "zircon" with the native binary handler for "geo"; once per process.
void registerLibrary();
void unregisterLibrary();

} // namespace zircon
