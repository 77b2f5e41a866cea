// The handle layer's sound driver: starts, drives and stops the sound wrapper, shares wave banks, budgets channels.
#pragma once

#include "basalt/Platform.h"

#include <cstdint>
#include <map>
#include <string>

class CXaSoundBank;
class CXaWaveBank;

namespace glb {

class XactDriver : public ore::Platform {
public:
    static constexpr std::uint32_t kMaxChannels = 64;

    struct Config {
        const char* globalSettingsPath = nullptr; // may be null or empty
        std::uint32_t sourceChannels = 2;
        std::uint32_t outputChannels = 2;
        std::uint32_t reserved = 0;
    };

    // One cached wave bank, shared by name; deleting it releases the bank.
    class WaveBankData : public ore::Platform {
    public:
        virtual ~WaveBankData();
        std::uint32_t refCount = 0;
        CXaWaveBank* waveBank = nullptr;
    };

    // The process's one driver; getInstance gives it while it exists.
    XactDriver();
    virtual ~XactDriver();
    XactDriver(const XactDriver&) = delete;
    XactDriver& operator=(const XactDriver&) = delete;
    static XactDriver* getInstance();

    bool initialize(const Config* config);
    bool update();
    bool terminate();

    CXaSoundBank* loadSoundBank(const char* fileName);
    void releaseSoundBank(CXaSoundBank*& bank);
    bool acquireWaveBank(const char* fileName, bool inMemory);
    void releaseWaveBank(const char* fileName);
    bool reserveChannels(std::uint32_t n);
    bool returnChannels(std::uint32_t n);

    std::uint32_t getSourceChannels() const { return config_.sourceChannels; }
    std::uint32_t getOutputChannels() const { return config_.outputChannels; }
    std::uint32_t reservedChannels() const { return reserved_; }
    // The cache entry's count, 0 when the name is not cached.
    std::uint32_t waveBankRefCount(const char* fileName) const;

private:
    Config config_;
    std::string path_; // the configuration's path, owned
    std::map<std::string, WaveBankData*> waveBanks_;
    std::uint32_t reserved_ = 0;
};

} // namespace glb
