// The handle layer's sound driver.
#include "media/XactDriver.h"

#include "media/XaBank.h"
#include "media/XaCore.h"
#include "media/XaCue.h"

#include <cstring>

namespace glb {
namespace {
// Starts, updates and stops the sound wrapper on behalf of its callers. Wave banks are loaded once
// per file name and shared by reference count, sound banks pass straight through, and channels are
// handed out from a fixed budget.
XactDriver* g_driver = nullptr; // the one driver, set while it exists
} // namespace

XactDriver::WaveBankData::~WaveBankData()
{
    if (waveBank)
        CXaReleaseWaveBank(waveBank);
}

XactDriver::XactDriver()
{
    // The first driver keeps the place: one made while it exists is not returned by getInstance,
    // and its destructor leaves the pointer alone.
    if (!g_driver)
        g_driver = this;
}

XactDriver::~XactDriver()
{
    for (auto& [name, data] : waveBanks_)
        delete data;
    if (g_driver == this)
        g_driver = nullptr;
}

XactDriver* XactDriver::getInstance() { return g_driver; }

bool XactDriver::initialize(const Config* config)
{
    if (!config)
        return false;
    config_ = *config;
    // The copied record still points at the caller's string, so the path is kept in path_ and the
    // pointer is redirected to it.
    path_ = config->globalSettingsPath ? config->globalSettingsPath : "";
    config_.globalSettingsPath = path_.c_str();
    reserved_ = 0;
    CXaInitParams params;
    // A path that does not fit the record is left out: no settings file rather than a cut name.
    if (!path_.empty() && path_.size() < kCXaPathSize)
        std::memcpy(params.globalSettingsPath, path_.c_str(), path_.size() + 1);
    params.matrixSourceChannels = config_.sourceChannels;
    params.matrixOutputChannels = config_.outputChannels;
    return CXaInit(&params);
}

bool XactDriver::update()
{
    if (CXaIsInitialized())
        CXaUpdate();
    return true;
}

bool XactDriver::terminate()
{
    // Cues are stopped before the banks they play from are released, and the banks go before the
    // wrapper itself shuts down.
    CXaStopAll();
    for (auto& [name, data] : waveBanks_)
        delete data;
    waveBanks_.clear();
    if (CXaIsInitialized())
        CXaTerm();
    return true;
}

CXaSoundBank* XactDriver::loadSoundBank(const char* fileName) { return CXaLoadSoundBank(fileName); }

void XactDriver::releaseSoundBank(CXaSoundBank*& bank)
{
    if (bank)
        CXaReleaseSoundBank(bank);
}

bool XactDriver::acquireWaveBank(const char* fileName, bool inMemory)
{
    if (!fileName)
        return false;
    auto it = waveBanks_.find(fileName);
    // A cached name only gains a reference, so inMemory matters on the first load alone and is
    // ignored afterwards.
    if (it != waveBanks_.end()) {
        ++it->second->refCount;
        return true;
    }
    CXaWaveBank* bank = inMemory ? CXaLoadWaveBankInMemory(fileName, nullptr)
                                 : CXaLoadWaveBankStreaming(fileName, nullptr);
    if (!bank)
        return false;
    auto* data = new WaveBankData;
    if (!data) {
        CXaReleaseWaveBank(bank);
        return false;
    }
    data->refCount = 1;
    data->waveBank = bank;
    waveBanks_.emplace(fileName, data);
    return true;
}

void XactDriver::releaseWaveBank(const char* fileName)
{
    if (!fileName)
        return;
    auto it = waveBanks_.find(fileName);
    if (it == waveBanks_.end())
        return;
    if (it->second->refCount > 0)
        --it->second->refCount;
    // Two acquires need two releases. The last one deletes the entry, whose destructor releases
    // the bank, and then drops the name.
    if (it->second->refCount == 0) {
        delete it->second;
        waveBanks_.erase(it);
    }
}

bool XactDriver::reserveChannels(std::uint32_t n)
{
    // The subtraction keeps a huge n from wrapping, and reserved_ never exceeds the maximum. With
    // 60 reserved, 4 more fit and 5 are refused.
    if (n > kMaxChannels - reserved_)
        return false;
    reserved_ += n;
    return true;
}

bool XactDriver::returnChannels(std::uint32_t n)
{
    // A return larger than the amount reserved is refused whole, so the count cannot fall below
    // zero.
    if (n > reserved_)
        return false;
    reserved_ -= n;
    return true;
}

std::uint32_t XactDriver::waveBankRefCount(const char* fileName) const
{
    auto it = fileName ? waveBanks_.find(fileName) : waveBanks_.end();
    return it == waveBanks_.end() ? 0 : it->second->refCount;
}

} // namespace glb
