// Helpers of the movie tests: fixture movies in the build tree, waits on a condition, fake samples and textures.
#pragma once

#include <chrono>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

#include <gtest/gtest.h>

#include "MovieFixture.h"
#include "d3d9/D3D9.h"
#include "dshow/Clock.h"
#include "dshow/DShow.h"

namespace movie_test {

// The fixture movie of that name, made once per run under the build tree.
inline std::string fixture(const std::string& name, const moviefixture::Options& options)
{
    struct Made : std::map<std::string, std::string> {
        ~Made()
        {
            for (const auto& [key, file] : *this)
                ::unlink(file.c_str());
        }
    };
    static Made made;
    auto it = made.find(name);
    if (it != made.end())
        return it->second;
    // One set per process, so that runs side by side never read each other's half-written files.
    std::string path =
        std::string(MS_BINARY_DIR) + "/app/media/movie-fixture-" + std::to_string(::getpid()) + "-" + name;
    std::string error;
    EXPECT_TRUE(moviefixture::makeMovie(path, options, &error)) << error;
    made[name] = path;
    return path;
}

// The default fixture: 64 x 48, 8 frames at 25 fps, lossless, stereo 22050 Hz.
inline std::string plainMovie() { return fixture("plain.mkv", moviefixture::Options{}); }

// Polls until the condition holds; false if it never does within a generous bound (a hang, not a timing).
template <class F>
bool waitFor(F condition)
{
    for (int i = 0; i < 20000; ++i) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return condition();
}

constexpr REFERENCE_TIME kMs = 10000; // 100-ns units per millisecond

// A media sample over its own bytes.
class FakeSample final : public IMediaSample {
public:
    FakeSample(REFERENCE_TIME start, LONG length, std::uint8_t fill = 0) : _start(start), _data(std::size_t(length), fill) {}
    HRESULT QueryInterface(const GUID&, void** out) override
    {
        *out = nullptr;
        return E_NOINTERFACE;
    }
    ULONG AddRef() override { return ++refs; }
    ULONG Release() override { return --refs; }
    HRESULT GetPointer(BYTE** data) override
    {
        *data = _data.data();
        return S_OK;
    }
    LONG GetSize() override { return LONG(_data.size()); }
    HRESULT GetTime(REFERENCE_TIME* start, REFERENCE_TIME* stop) override
    {
        *start = _start;
        *stop = _start + 400000;
        return S_OK;
    }
    HRESULT SetTime(REFERENCE_TIME*, REFERENCE_TIME*) override { return S_OK; }
    LONG GetActualDataLength() override { return LONG(_data.size()); }
    HRESULT SetActualDataLength(LONG) override { return S_OK; }
    std::vector<std::uint8_t>& bytes() { return _data; }

    ULONG refs = 1; // the test's own
private:
    REFERENCE_TIME _start;
    std::vector<std::uint8_t> _data;
};

// A lockable texture of one level with padded rows.
class FakeTexture final : public IDirect3DTexture9 {
public:
    FakeTexture(D3DFORMAT format, UINT width, UINT height)
        : format(format), width(width), height(height), bytesPerPixel(format == D3DFMT_A8L8 ? 2 : 1),
          pitch(INT(width * bytesPerPixel + 16)), pixels(std::size_t(pitch) * height, 0xEE)
    {
    }
    ULONG AddRef() override { return 1; }
    ULONG Release() override { return 1; }
    HRESULT GetDevice(IDirect3DDevice9**) override { return E_NOTIMPL; }
    D3DRESOURCETYPE GetType() override { return D3DRTYPE_TEXTURE; }
    DWORD GetLevelCount() override { return 1; }
    HRESULT GenerateMipSubLevels() override { return S_OK; }
    HRESULT GetLevelDesc(UINT, D3DSURFACE_DESC* desc) override
    {
        *desc = D3DSURFACE_DESC{};
        desc->Format = format;
        desc->Width = width;
        desc->Height = height;
        return S_OK;
    }
    HRESULT GetSurfaceLevel(UINT, IDirect3DSurface9**) override { return E_NOTIMPL; }
    HRESULT LockRect(UINT, D3DLOCKED_RECT* locked, const RECT*, DWORD flags) override
    {
        lastFlags = flags;
        if (failLock)
            return E_FAIL;
        ++locks;
        locked->Pitch = pitch;
        locked->pBits = pixels.data();
        return S_OK;
    }
    HRESULT UnlockRect(UINT) override
    {
        ++unlocks;
        return S_OK;
    }
    std::uint8_t at(UINT x, UINT y, UINT byte = 0) const
    {
        return pixels[std::size_t(y) * std::size_t(pitch) + x * bytesPerPixel + byte];
    }

    D3DFORMAT format;
    UINT width, height, bytesPerPixel;
    INT pitch;
    std::vector<std::uint8_t> pixels;
    DWORD lastFlags = 0;
    bool failLock = false;
    int locks = 0, unlocks = 0;
};

// The manual clock for the length of a test.
struct ManualClock {
    ManualClock() { dshow::useManualClock(true); }
    ~ManualClock() { dshow::useManualClock(false); }
    // Moves the clock once every stream has delivered what it can, so no frame arrives late by accident.
    void set(REFERENCE_TIME t)
    {
        dshow::waitForStreams();
        dshow::setManualTime(t);
    }
    REFERENCE_TIME get() const { return dshow::manualTime(); }
};

} // namespace movie_test
