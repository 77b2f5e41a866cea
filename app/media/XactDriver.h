// The handle layer's sound driver: starts, drives and stops the sound wrapper, shares wave banks, budgets channels.
#pragma once

#include "GameLib/VoicePool.h"
#include "basalt/Platform.h"

#include <cstdint>
#include <map>
#include <string>

class CXaSoundBank;
class CXaWaveBank;

namespace glb {

// Two budgets: the sound players' 64 channels and the voice pools' 32 voice channels.
class XactDriver : public ore::Platform, public VoiceChannels {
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
    bool reserveVoiceChannels(std::uint32_t n) override { return voiceChannels_.reserveVoiceChannels(n); }
    bool returnVoiceChannels(std::uint32_t n) override { return voiceChannels_.returnVoiceChannels(n); }
    std::uint32_t reservedVoiceChannels() const { return voiceChannels_.getInUse(); }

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
    ChannelBudget voiceChannels_;
};

} // namespace glb
