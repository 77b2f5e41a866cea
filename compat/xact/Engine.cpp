// The stand-in sound engine: banks, cues and waves with their states, notifications and the work step.
#include "xact/Renderer_c.h"

#include "win32/Com.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <type_traits>
#include <mutex>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace xact::detail {
namespace {

// RegisterNotification refuses a new entry once this many are held. Without a bound, a caller that
// registers again and again and never unregisters would make each delivery scan an ever longer
// list.
constexpr std::size_t kMaxRegistrations = 4096;

class Engine;
class SoundBank;
class WaveBank;

// A cue or a wave: the voice with the state the caller reads.
class VoiceObject {
public:
    enum class Kind { Cue, Wave };
    VoiceObject(Engine& engine, Kind kind) : engine_(engine), kind_(kind) {}
    virtual ~VoiceObject() = default;
    virtual IXACT3Cue* asCue() { return nullptr; }
    virtual IXACT3Wave* asWave() { return nullptr; }

    HRESULT play();
    HRESULT stop(DWORD flags);
    HRESULT pause(BOOL pause);
    HRESULT getState(DWORD* state);
    HRESULT destroy();
    HRESULT setMatrix(std::uint32_t sources, std::uint32_t outputs, const float* coefficients);
    HRESULT setVolume(float volume);
    HRESULT setPitch(std::int16_t cents);

    // Sets up the voice on wave `index` of `bank`; false when the wave cannot be had.
    HRESULT attach(WaveBank* bank, std::uint32_t index, double startFrame, std::uint8_t loops);
    // Streaming data arrived (or failed) for a voice that waits in PREPARING.
    void dataReady(const std::uint8_t* pcm);
    // Its wave bank is going away: the voice stops and forgets the data.
    void loseWaveBank();
    // Called after each render: a voice that has ended is stopped.
    void settle();

    Kind kind() const { return kind_; }
    bool destroyed() const { return destroyed_; }
    WaveBank* waveBank() const { return waveBank_; }
    std::uint32_t waveIndex() const { return waveIndex_; }
    bool waitsForData() const { return state_ == XACT_STATE_PREPARING; }
    // Lets destroySoundBank find the cues prepared from a bank. It stays null for waves, so they
    // are not touched there.
    SoundBank* soundBank = nullptr; // cues only
    std::uint32_t releaseMs = 0;     // cues: the authored release

protected:
    Engine& engine_;
    Kind kind_;
    Voice voice_;
    DWORD state_ = XACT_STATE_CREATED;
    // Remembers a play() that came while the data was still being waited for; dataReady then
    // starts the voice.
    bool playRequested_ = false;
    // Set once by destroy() and never cleared. The object lives on until the next DoWork, and
    // until then its methods answer E_FAIL.
    bool destroyed_ = false;
    WaveBank* waveBank_ = nullptr;
    std::uint32_t waveIndex_ = 0;
};

// Joins a public interface to the shared voice logic: each override takes the engine lock and
// forwards to the VoiceObject method. Because there are two bases, the VoiceObject address can
// differ from the interface address the caller holds, which is why asCue and asWave exist.
template <class Interface>
class VoiceImpl : public Interface, public VoiceObject {
public:
    VoiceImpl(Engine& engine, Kind kind) : VoiceObject(engine, kind) {}
    HRESULT Play() override;
    HRESULT Stop(DWORD flags) override;
    HRESULT Pause(BOOL pause) override;
    HRESULT GetState(DWORD* state) override;
    HRESULT Destroy() override;
    HRESULT SetMatrixCoefficients(std::uint32_t sources, std::uint32_t outputs, const float* coefficients) override;
};

class Cue final : public VoiceImpl<IXACT3Cue> {
public:
    explicit Cue(Engine& engine) : VoiceImpl(engine, Kind::Cue) {}
    IXACT3Cue* asCue() override { return this; }
};

class Wave final : public VoiceImpl<IXACT3Wave> {
public:
    explicit Wave(Engine& engine) : VoiceImpl(engine, Kind::Wave) {}
    IXACT3Wave* asWave() override { return this; }
    HRESULT SetVolume(float volume) override;
    HRESULT SetPitch(std::int16_t cents) override;
};

// A bank is either in memory, with data_ set and prepared at once, or streaming, with file_ at 0
// or above and prepared by a later DoWork. Voices point straight into its PCM, so they must be
// taken off the renderer before it is deleted.
class WaveBank final : public IXACT3WaveBank {
public:
    WaveBank(Engine& engine) : engine_(engine) {}
    ~WaveBank();
    HRESULT Destroy() override;
    HRESULT GetNumWaves(XACTINDEX* count) override;
    HRESULT Prepare(XACTINDEX index, DWORD flags, DWORD playOffset, std::uint8_t loopCount, IXACT3Wave** wave) override;
    HRESULT GetState(DWORD* state) override;

    bool loadInMemory(const void* buffer, DWORD size, bool owns);
    void setStreaming(const XactStreamingParameters& parameters);
    bool prepared() const { return prepared_; }
    bool failed() const { return failed_; }
    bool streaming() const { return file_ >= 0; }
    const std::string& name() const { return layout_.name; }
    std::uint32_t waveCount() const { return std::uint32_t(layout_.entries.size()); }
    const format::WaveEntry& entry(std::uint32_t i) const { return layout_.entries[i]; }
    // In memory: the wave's PCM; streaming: its PCM once read, else null.
    const std::uint8_t* pcm(std::uint32_t i) const;
    // Streaming: reads the head (true once prepared), then any wave that voices wait for.
    bool prepareStream()
    {
        (readHead() ? prepared_ : failed_) = true;
        return prepared_;
    }
    bool readHead();
    bool readWave(std::uint32_t i);

private:
    Engine& engine_;
    format::WaveBankLayout layout_;
    const std::uint8_t* data_ = nullptr; // in memory: the whole file
    void* owned_ = nullptr;              // task memory the bank frees
    int file_ = -1;
    std::uint64_t fileOffset_ = 0;
    std::uint32_t packetBytes_ = 0;
    bool prepared_ = false;
    bool failed_ = false;
    // One slot per wave, where an empty slot means not read yet. The outer vector keeps its size
    // after readHead and a filled slot is not written again, so the pointers handed to voices stay
    // valid for the life of the bank.
    std::vector<std::vector<std::uint8_t>> streamed_;
};

class SoundBank final : public IXACT3SoundBank {
public:
    SoundBank(Engine& engine) : engine_(engine) {}
    ~SoundBank()
    {
        if (owned_)
            CoTaskMemFree(owned_);
    }
    XACTINDEX GetCueIndex(const char* name) override;
    HRESULT GetNumCues(XACTINDEX* count) override;
    HRESULT Prepare(XACTINDEX index, DWORD flags, DWORD timeOffset, IXACT3Cue** cue) override;
    HRESULT Destroy() override;
    HRESULT GetState(DWORD* state) override;

    bool load(const void* buffer, DWORD size, bool owns);

private:
    Engine& engine_;
    format::SoundBankLayout layout_;
    void* owned_ = nullptr;
};

class Engine final : public IXACT3Engine {
public:
    ULONG Release() override;
    HRESULT Initialize(const XactRuntimeParameters* parameters) override;
    HRESULT ShutDown() override;
    HRESULT DoWork() override;
    HRESULT CreateSoundBank(const void* buffer, DWORD size, DWORD flags, DWORD, IXACT3SoundBank** bank) override;
    HRESULT CreateInMemoryWaveBank(const void* buffer, DWORD size, DWORD flags, DWORD,
                                   IXACT3WaveBank** bank) override;
    HRESULT CreateStreamingWaveBank(const XactStreamingParameters* parameters, IXACT3WaveBank** bank) override;
    HRESULT RegisterNotification(const XactNotificationDescription* description) override;
    HRESULT UnRegisterNotification(const XactNotificationDescription* description) override;

    // One lock for the engine, its banks and its voices. It is recursive because locked methods
    // call each other, as Release does ShutDown, and because notification callbacks run with it
    // held and may call back into the engine on the same thread.
    std::recursive_mutex lock;
    bool initialized() const { return initialized_; }
    Renderer* renderer() const { return renderer_; }
    WaveBank* findWaveBank(const std::string& name) const;
    void addVoice(VoiceObject* voice) { voices_.push_back(voice); }
    // A new cue or wave in the room a retired one of its kind left, so that playing allocates nothing.
    template <class T> T* makeVoice();
    // The object is gone for its caller; the next work step tells and deletes it.
    void retire(VoiceObject* voice) { retired_.push_back(voice); }
    void destroySoundBank(SoundBank* bank);
    void destroyWaveBank(WaveBank* bank);
    std::uint32_t nowMs() const;

private:
    std::uint64_t nowFrame() const;
    // The time since Initialize in units of 1/perSecond s.
    std::uint64_t elapsed(std::uint64_t perSecond) const;
    // A bank over the caller's buffer, kept in `banks`; a refused buffer stays the caller's.
    template <class Bank, class Interface>
    HRESULT createFromBuffer(const void* buffer, DWORD size, DWORD flags, Interface** out, std::vector<Bank*>& banks,
                             bool (Bank::*load)(const void*, DWORD, bool));
    void deliver(XactNotification& notification, const void* object);
    void forgetRegistrations(const void* object);
    void deleteAll();

    bool initialized_ = false;
    Renderer* renderer_ = nullptr;
    bool ownRenderer_ = false;
    XactNotificationCallback callback_ = nullptr;
    std::uint64_t base_ = 0;
    std::uint64_t frequency_ = 1;
    std::vector<SoundBank*> soundBanks_;
    std::vector<WaveBank*> waveBanks_;
    // Owns every cue and wave, including destroyed ones, until DoWork has told of them. retired_
    // only points at some of the same objects.
    std::vector<VoiceObject*> voices_;
    std::vector<VoiceObject*> retired_;
    std::vector<void*> spareCues_, spareWaves_; // the room of retired cues and waves, for the next ones
    std::vector<XactNotificationDescription> registrations_;
    // Banks whose head was read in the current work step, kept aside so that the notification goes
    // out after rendering.
    std::vector<WaveBank*> preparedToTell_;
};

using Lock = std::lock_guard<std::recursive_mutex>;

// NaN needs its own test because std::clamp would hand it back unchanged: all comparisons with it
// are false. Otherwise -0.5 becomes 0 and 3 becomes 2.
float clampVolume(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 2.0f); }

// ---- voices

HRESULT VoiceObject::attach(WaveBank* bank, std::uint32_t index, double startFrame, std::uint8_t loops)
{
    waveBank_ = bank;
    waveIndex_ = index;
    voice_.entry = bank->entry(index);
    voice_.position = startFrame;
    voice_.loopsLeft = loops;
    // The weights are worked out again after every change to the entry, the gain or the matrix,
    // here as in setVolume and setMatrix.
    voice_.updateWeights();
    if (const std::uint8_t* pcm = bank->pcm(index)) {
        voice_.pcm = pcm;
        state_ = XACT_STATE_PREPARED;
    } else {
        state_ = XACT_STATE_PREPARING; // streaming: the next work step reads it
    }
    return S_OK;
}

// Called by DoWork with the PCM, or with null when the read failed. A voice that was stopped while
// it waited is no longer PREPARING and is left alone.
void VoiceObject::dataReady(const std::uint8_t* pcm)
{
    if (state_ != XACT_STATE_PREPARING)
        return;
    if (!pcm) {
        // STOPPED goes along with the failure bit, so that later stop() calls succeed without
        // effect and play() is refused.
        state_ = XACT_STATE_STOPPED | XACT_STATE_PREPAREFAILED;
        return;
    }
    voice_.pcm = pcm;
    state_ = XACT_STATE_PREPARED;
    if (playRequested_) {
        state_ = XACT_STATE_PLAYING;
        engine_.renderer()->add(&voice_);
    }
}

// Used for cues, which outlive their wave bank. The voice has to leave the renderer first, because
// the bank frees the PCM right after this.
void VoiceObject::loseWaveBank()
{
    engine_.renderer()->remove(&voice_);
    voice_.pcm = nullptr;
    waveBank_ = nullptr;
    // A voice already stopped keeps its state as it is, so a PREPAREFAILED bit is not lost.
    if (!(state_ & XACT_STATE_STOPPED))
        state_ = XACT_STATE_STOPPED;
}

// The renderer works on voice_ and knows nothing of state_; this carries the end of the sound over
// to what the caller reads. STOPPING is included, so a finished release ends as STOPPED.
void VoiceObject::settle()
{
    if (voice_.ended && (state_ & (XACT_STATE_PLAYING | XACT_STATE_STOPPING)))
        state_ = XACT_STATE_STOPPED;
}

// A voice plays once: only PREPARED can start, so calling this on a playing, paused or stopped
// voice gives INVALIDUSAGE. While PREPARING the call succeeds and the start is put off until
// dataReady.
HRESULT VoiceObject::play()
{
    if (destroyed_)
        return E_FAIL;
    if (state_ == XACT_STATE_PREPARING) {
        playRequested_ = true;
        return S_OK;
    }
    if (state_ != XACT_STATE_PREPARED)
        return XACTENGINE_E_INVALIDUSAGE;
    state_ = XACT_STATE_PLAYING;
    engine_.renderer()->add(&voice_);
    return S_OK;
}

HRESULT VoiceObject::stop(DWORD flags)
{
    if (destroyed_)
        return E_FAIL;
    if (state_ & XACT_STATE_STOPPED)
        return S_OK;
    const bool playing = (state_ & (XACT_STATE_PLAYING | XACT_STATE_STOPPING)) != 0;
    // A release needs rendered frames to run out. A paused voice or one that has not started is
    // therefore stopped at once, whatever the flags say.
    if ((flags & XACT_FLAG_STOP_IMMEDIATE) || !playing || voice_.paused) {
        engine_.renderer()->remove(&voice_);
        voice_.ended = true;
        // Clears a pending start, so that a voice stopped while it waits for data does not begin
        // to sound later.
        playRequested_ = false;
        state_ = XACT_STATE_STOPPED;
        return S_OK;
    }
    // A second stop must not set releaseLeft back to the full length, or repeated calls would
    // stretch the release.
    if (state_ & XACT_STATE_STOPPING)
        return S_OK; // already releasing
    voice_.releasing = true;
    // Milliseconds to frames at the mix rate: 250 ms at 48000 Hz gives 250 * 48000 / 1000 = 12000
    // frames. The product is taken in 64 bits because a long release would overflow 32. Waves keep
    // releaseMs at 0 and so get 0 frames.
    voice_.releaseFrames = std::uint64_t(releaseMs) * engine_.renderer()->mixRate() / 1000;
    voice_.releaseLeft = voice_.releaseFrames;
    state_ = XACT_STATE_STOPPING;
    return S_OK;
}

HRESULT VoiceObject::pause(BOOL pause)
{
    if (destroyed_)
        return E_FAIL;
    // The PLAYING bit stays set while paused, so pausing twice or resuming passes this test. A
    // voice in its release has only STOPPING and can't be paused.
    if (!(state_ & XACT_STATE_PLAYING))
        return XACTENGINE_E_INVALIDUSAGE;
    voice_.paused = pause != 0;
    state_ = voice_.paused ? (XACT_STATE_PLAYING | XACT_STATE_PAUSED) : XACT_STATE_PLAYING;
    return S_OK;
}

HRESULT VoiceObject::getState(DWORD* state)
{
    if (!state)
        return E_POINTER;
    if (destroyed_)
        return E_FAIL;
    *state = state_;
    return S_OK;
}

// Takes the voice off the renderer at once but leaves the object in place, since the notification
// still has to name it. The destroyed_ test also keeps a voice from entering retired_ twice, which
// would destroy it twice in DoWork.
HRESULT VoiceObject::destroy()
{
    if (destroyed_)
        return E_FAIL;
    destroyed_ = true;
    engine_.renderer()->remove(&voice_);
    engine_.retire(this);
    return S_OK;
}

HRESULT VoiceObject::setMatrix(std::uint32_t sources, std::uint32_t outputs, const float* coefficients)
{
    if (destroyed_)
        return E_FAIL;
    if (!coefficients || sources < 1 || sources > kMaxMatrixChannels || outputs < 1 || outputs > kMaxMatrixChannels)
        return E_INVALIDARG;
    // The caller's array must hold sources * outputs values, for example 12 for 2 sources and 6
    // outputs. The range checks above come first because they bound this copy.
    std::copy(coefficients, coefficients + sources * outputs, voice_.matrix);
    voice_.matrixSources = sources;
    voice_.matrixOutputs = outputs;
    voice_.updateWeights();
    return S_OK;
}

HRESULT VoiceObject::setVolume(float volume)
{
    if (destroyed_)
        return E_FAIL;
    voice_.gain = clampVolume(volume);
    voice_.updateWeights();
    return S_OK;
}

HRESULT VoiceObject::setPitch(std::int16_t cents)
{
    if (destroyed_)
        return E_FAIL;
    if (cents < -1200 || cents > 1200)
        return E_INVALIDARG;
    // Cents to a frequency ratio, with 1200 cents to the octave: 1200 gives 2.0, 0 gives 1.0 and
    // -1200 gives 0.5.
    voice_.pitchRatio = std::exp2(double(cents) / 1200.0);
    return S_OK;
}

template <class I> HRESULT VoiceImpl<I>::Play()
{
    Lock hold(engine_.lock);
    return play();
}
template <class I> HRESULT VoiceImpl<I>::Stop(DWORD flags)
{
    Lock hold(engine_.lock);
    return stop(flags);
}
template <class I> HRESULT VoiceImpl<I>::Pause(BOOL p)
{
    Lock hold(engine_.lock);
    return pause(p);
}
template <class I> HRESULT VoiceImpl<I>::GetState(DWORD* state)
{
    Lock hold(engine_.lock);
    return getState(state);
}
template <class I> HRESULT VoiceImpl<I>::Destroy()
{
    Lock hold(engine_.lock);
    return destroy();
}
template <class I>
HRESULT VoiceImpl<I>::SetMatrixCoefficients(std::uint32_t sources, std::uint32_t outputs, const float* coefficients)
{
    Lock hold(engine_.lock);
    return setMatrix(sources, outputs, coefficients);
}

HRESULT Wave::SetVolume(float volume)
{
    Lock hold(engine_.lock);
    return setVolume(volume);
}

HRESULT Wave::SetPitch(std::int16_t cents)
{
    Lock hold(engine_.lock);
    return setPitch(cents);
}

// ---- wave banks

WaveBank::~WaveBank()
{
    if (owned_)
        CoTaskMemFree(owned_);
}

bool WaveBank::loadInMemory(const void* buffer, DWORD size, bool owns)
{
    if (!format::readWaveBankLayout(buffer, size, size, layout_))
        return false;
    data_ = static_cast<const std::uint8_t*>(buffer);
    // Set only after the layout was accepted. createFromBuffer deletes a bank that refuses its
    // buffer, and the destructor would otherwise free memory that still belongs to the caller.
    // When the buffer is not handed over, it must outlive the bank, as data_ points into it.
    owned_ = owns ? const_cast<void*>(buffer) : nullptr;
    prepared_ = true;
    return true;
}

// Only notes the parameters; nothing is read until DoWork. The bank borrows the file descriptor
// and never closes it, so the caller has to keep it open as long as waves may still be read.
void WaveBank::setStreaming(const XactStreamingParameters& parameters)
{
    file_ = parameters.file;
    fileOffset_ = parameters.offset;
    // The packet size counts units of 2048 bytes, so 16 means reads of up to 32768 bytes. The
    // minimum of 1 matters because a packet of 0 bytes would make readAt fail at once.
    packetBytes_ = std::uint32_t(std::max<WORD>(parameters.packetSize, 1)) * 2048;
}

const std::uint8_t* WaveBank::pcm(std::uint32_t i) const
{
    if (data_)
        return data_ + layout_.dataRegionOffset + layout_.entries[i].dataOffset;
    if (i < streamed_.size() && !streamed_[i].empty())
        return streamed_[i].data();
    return nullptr;
}

namespace {
// Reads size bytes at offset, in packets of at most packet bytes.
bool readAt(int file, std::uint64_t offset, void* buffer, std::size_t size, std::size_t packet)
{
    auto* p = static_cast<std::uint8_t*>(buffer);
    // pread may return less than asked, so the loop goes on from what it got. With 5000 bytes and
    // a packet of 2048, full reads are 2048, 2048 and 904. An error or the end of the file before
    // size bytes fails the whole read. The descriptor's own file position is not moved.
    while (size > 0) {
        ssize_t got = ::pread(file, p, std::min(size, packet), off_t(offset));
        if (got <= 0)
            return false;
        p += got;
        offset += std::uint64_t(got);
        size -= std::size_t(got);
    }
    return true;
}
} // namespace

bool WaveBank::readHead()
{
    struct stat info {};
    // The bank may start inside a larger file. An offset past the end is refused here, because the
    // unsigned subtraction below would wrap to a huge size.
    if (::fstat(file_, &info) != 0 || std::uint64_t(info.st_size) < fileOffset_)
        return false;
    const std::uint64_t fileSize = std::uint64_t(info.st_size) - fileOffset_;
    std::uint8_t header[format::kWaveBankHeaderSize];
    if (fileSize < sizeof header || !readAt(file_, fileOffset_, header, sizeof header, packetBytes_))
        return false;
    // Reading goes in two steps: the fixed header tells how long the whole head is, then the head
    // is read again from the start in full.
    std::uint64_t headSize = format::waveBankHeadSize(header, sizeof header);
    // The size comes from the file, so it is held against the bytes that are there and against 16
    // MiB before that much memory is allocated.
    if (headSize > fileSize || headSize > (std::uint64_t(1) << 24))
        return false;
    std::vector<std::uint8_t> head(headSize);
    if (!readAt(file_, fileOffset_, head.data(), head.size(), packetBytes_) ||
        !format::readWaveBankLayout(head.data(), head.size(), fileSize, layout_))
        return false;
    streamed_.assign(layout_.entries.size(), {});
    return true;
}

// Reads a whole wave in one go and keeps it until the bank is destroyed, so later voices on the
// same wave need no file access. DoWork calls it with the engine lock held, so other calls wait
// during the read.
bool WaveBank::readWave(std::uint32_t i)
{
    if (i >= streamed_.size())
        return false;
    if (!streamed_[i].empty())
        return true;
    const format::WaveEntry& e = layout_.entries[i];
    std::vector<std::uint8_t> data(e.dataLength);
    // A wave without data counts as a failure: an empty slot in streamed_ means not read, so it
    // could not be told from one still waiting.
    if (e.dataLength == 0 ||
        !readAt(file_, fileOffset_ + layout_.dataRegionOffset + e.dataOffset, data.data(), data.size(), packetBytes_))
        return false;
    streamed_[i] = std::move(data);
    return true;
}

HRESULT WaveBank::Destroy()
{
    Lock hold(engine_.lock);
    engine_.destroyWaveBank(this);
    return S_OK;
}

HRESULT WaveBank::GetNumWaves(XACTINDEX* count)
{
    Lock hold(engine_.lock);
    if (!count)
        return E_POINTER;
    if (!prepared_)
        return XACTENGINE_E_WAVEBANKNOTPREPARED;
    *count = XACTINDEX(waveCount());
    return S_OK;
}

HRESULT WaveBank::Prepare(XACTINDEX index, DWORD, DWORD playOffset, std::uint8_t loopCount, IXACT3Wave** out)
{
    Lock hold(engine_.lock);
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!prepared_)
        return XACTENGINE_E_WAVEBANKNOTPREPARED;
    // waveCount() is meaningful only after the prepared_ test above, since a streaming bank has no
    // entries before its head is read.
    if (index >= waveCount())
        return E_INVALIDARG;
    auto* wave = engine_.makeVoice<Wave>();
    // playOffset is used as a frame number as it stands, unlike the cue's offset, which
    // SoundBank::Prepare converts from milliseconds.
    wave->attach(this, index, double(playOffset), loopCount);
    engine_.addVoice(wave);
    *out = wave;
    return S_OK;
}

HRESULT WaveBank::GetState(DWORD* state)
{
    Lock hold(engine_.lock);
    if (!state)
        return E_POINTER;
    *state = prepared_ ? XACT_STATE_PREPARED : failed_ ? XACT_STATE_PREPAREFAILED : XACT_STATE_PREPARING;
    return S_OK;
}

// ---- sound banks

bool SoundBank::load(const void* buffer, DWORD size, bool owns)
{
    if (!format::readSoundBank(buffer, size, layout_))
        return false;
    owned_ = owns ? const_cast<void*>(buffer) : nullptr;
    return true;
}

XACTINDEX SoundBank::GetCueIndex(const char* name)
{
    Lock hold(engine_.lock);
    if (!name)
        return XACTINDEX_INVALID;
    // A linear search in which the first cue of that name wins. Callers that play a cue often do
    // better to keep the index.
    for (std::size_t i = 0; i < layout_.cues.size(); ++i)
        if (layout_.cues[i].name == name)
            return XACTINDEX(i);
    return XACTINDEX_INVALID;
}

HRESULT SoundBank::GetNumCues(XACTINDEX* count)
{
    Lock hold(engine_.lock);
    if (!count)
        return E_POINTER;
    *count = XACTINDEX(layout_.cues.size());
    return S_OK;
}

HRESULT SoundBank::Prepare(XACTINDEX index, DWORD, DWORD timeOffset, IXACT3Cue** out)
{
    Lock hold(engine_.lock);
    if (!out)
        return E_POINTER;
    *out = nullptr;
    if (!engine_.initialized())
        return XACTENGINE_E_NOTINITIALIZED;
    if (index >= layout_.cues.size())
        return E_INVALIDARG;
    const format::Cue& def = layout_.cues[index];
    // The wave bank is looked up by name at each call, so it can be created after the sound bank.
    // Until it exists and is prepared, the cue is refused.
    WaveBank* bank = engine_.findWaveBank(layout_.waveBanks[def.waveBank]);
    if (!bank)
        return XACTENGINE_E_WAVEBANKNOTPREPARED;
    // The sound bank and the wave bank are separate data that need not fit together, so the wave
    // number can only be checked now that the actual bank is known.
    if (def.wave >= bank->waveCount())
        return XACTENGINE_E_INVALIDDATA;
    auto* cue = engine_.makeVoice<Cue>();
    cue->soundBank = this;
    cue->releaseMs = def.releaseMs;
    cue->setVolume(def.volume);
    // Milliseconds to frames at the wave's own rate, not the mix rate: 500 ms of a 44100 Hz wave
    // starts at frame 22050.
    const double start = double(timeOffset) * bank->entry(def.wave).sampleRate / 1000.0;
    cue->attach(bank, def.wave, start, def.loopCount);
    engine_.addVoice(cue);
    *out = cue;
    return S_OK;
}

HRESULT SoundBank::Destroy()
{
    Lock hold(engine_.lock);
    engine_.destroySoundBank(this);
    return S_OK;
}

HRESULT SoundBank::GetState(DWORD* state)
{
    Lock hold(engine_.lock);
    if (!state)
        return E_POINTER;
    *state = XACT_STATE_PREPARED;
    return S_OK;
}

// ---- engine

ULONG Engine::Release()
{
    {
        Lock hold(lock);
        if (initialized_)
            ShutDown();
    }
    delete this;
    return 0;
}

HRESULT Engine::Initialize(const XactRuntimeParameters* parameters)
{
    Lock hold(lock);
    if (!parameters)
        return E_POINTER;
    if (initialized_)
        return XACTENGINE_E_ALREADYINITIALIZED;
    format::Settings settings;
    // Settings are optional; without a buffer the defaults of format::Settings apply. Nothing in
    // the engine has changed yet when a bad buffer is refused, and that buffer stays the caller's.
    if (parameters->globalSettingsBuffer &&
        !format::readSettings(parameters->globalSettingsBuffer, parameters->globalSettingsBufferSize, settings))
        return XACTENGINE_E_INVALIDDATA;
    // A settings buffer handed over is the engine's from here on; nothing else reads it.
    if (parameters->globalSettingsBuffer && (parameters->globalSettingsFlags & XACT_FLAG_BANK_TAKES_BUFFER))
        CoTaskMemFree(parameters->globalSettingsBuffer);
    if (parameters->xaudio2) {
        // The object passed in must be a Renderer, as XAudio2Create makes. The engine borrows it,
        // and ownRenderer_ tells ShutDown not to release it.
        renderer_ = static_cast<Renderer*>(parameters->xaudio2);
        ownRenderer_ = false;
    } else {
        renderer_ = new Renderer(0);
        ownRenderer_ = true;
    }
    callback_ = parameters->notificationCallback;
    LARGE_INTEGER count, frequency;
    queryCounter(&count);
    queryFrequency(&frequency);
    // The zero point for the rendered frame position and for notification times.
    base_ = std::uint64_t(count.QuadPart);
    frequency_ = frequency.QuadPart > 0 ? std::uint64_t(frequency.QuadPart) : 1;
    renderer_->start(settings.mixRate, parameters->lookAheadTime, settings.masterVolume);
    // Room for as many cues and waves at once as the game's cue table holds, made now rather than in play.
    constexpr std::size_t kVoicesAtOnce = 64;
    // This is a stock and not a limit: with the 64 rooms used up, makeVoice allocates more, and
    // those rooms join the lists too when their voices are let go. After a ShutDown the lists are
    // empty and are filled anew here.
    for (std::vector<void*>* spare : {&spareCues_, &spareWaves_}) {
        spare->reserve(kVoicesAtOnce);
        while (spare->size() < kVoicesAtOnce)
            spare->push_back(::operator new(spare == &spareCues_ ? sizeof(Cue) : sizeof(Wave)));
    }
    voices_.reserve(kVoicesAtOnce);
    retired_.reserve(kVoicesAtOnce);
    registrations_.reserve(4 * kVoicesAtOnce);
    initialized_ = true;
    return S_OK;
}

template <class T> T* Engine::makeVoice()
{
    // Cues and waves have separate lists because the rooms are sized for one class each.
    std::vector<void*>& spare = std::is_same_v<T, Cue> ? spareCues_ : spareWaves_;
    if (spare.empty())
        return new T(*this);
    void* room = spare.back();
    spare.pop_back();
    return ::new (room) T(*this);
}

void Engine::deleteAll()
{
    // Retired voices are still in voices_, so this deletes them as well and retired_ needs only
    // clearing. Voices in reused rooms can be deleted the normal way, since each room came from
    // the global operator new at the size of its class.
    for (VoiceObject* v : voices_)
        delete v;
    voices_.clear();
    for (std::vector<void*>* spare : {&spareCues_, &spareWaves_})
        for (void* room : *spare)
            ::operator delete(room);
    spareCues_.clear();
    spareWaves_.clear();
    retired_.clear();
    for (SoundBank* b : soundBanks_)
        delete b;
    soundBanks_.clear();
    for (WaveBank* b : waveBanks_)
        delete b;
    waveBanks_.clear();
    registrations_.clear();
    preparedToTell_.clear();
}

// Everything the caller still holds, banks, cues and waves alike, becomes invalid here, and no
// destroyed notifications are sent for them. The renderer stops first because it has been given
// pointers to the voices deleted next.
HRESULT Engine::ShutDown()
{
    Lock hold(lock);
    if (!initialized_)
        return XACTENGINE_E_NOTINITIALIZED;
    renderer_->stop();
    deleteAll();
    if (ownRenderer_)
        renderer_->Release();
    renderer_ = nullptr;
    initialized_ = false;
    return S_OK;
}

std::uint64_t Engine::elapsed(std::uint64_t perSecond) const
{
    LARGE_INTEGER count;
    queryCounter(&count);
    std::uint64_t ticks = std::uint64_t(count.QuadPart) >= base_ ? std::uint64_t(count.QuadPart) - base_ : 0;
    // The product is formed in 128 bits, as ticks times a mix rate can outgrow 64 bits on a long
    // run. At 10000000 ticks per second, 25000000 ticks with perSecond 1000 give 2500.
    return std::uint64_t((unsigned __int128)ticks * perSecond / frequency_);
}

std::uint64_t Engine::nowFrame() const { return elapsed(renderer_->mixRate()); }

// The cast keeps the low 32 bits, so the time starts again from 0 after about 49.7 days.
std::uint32_t Engine::nowMs() const { return std::uint32_t(elapsed(1000)); }

void Engine::deliver(XactNotification& notification, const void* object)
{
    if (!callback_)
        return;
    // A copy: the callback may not change the list, but delivery must not depend on that. A
    // destroyed cue or wave has one or two registrations: those are copied without an allocation.
    constexpr std::size_t kFew = 8;
    XactNotificationDescription few[kFew];
    std::size_t count = 0;
    std::vector<XactNotificationDescription> more;
    for (const XactNotificationDescription& d : registrations_) {
        if (d.type != notification.type)
            continue;
        const void* named = d.type == XACTNOTIFICATIONTYPE_CUEDESTROYED    ? static_cast<const void*>(d.cue)
                            : d.type == XACTNOTIFICATIONTYPE_WAVEDESTROYED ? static_cast<const void*>(d.wave)
                                                                           : static_cast<const void*>(d.waveBank);
        // A registration that names no object takes the event for all objects of its type. If an
        // object is registered both by name and in general, the callback runs once for each entry.
        if (named != nullptr && named != object)
            continue;
        if (count < kFew)
            few[count++] = d;
        else
            more.push_back(d);
    }
    // The index runs over both stores as if they were one list: the first `count` are in few, the
    // rest in more. Only the context changes from one call to the next.
    for (std::size_t i = 0; i < count + more.size(); ++i) {
        notification.context = i < count ? few[i].context : more[i - count].context;
        callback_(&notification);
    }
}

void Engine::forgetRegistrations(const void* object)
{
    std::erase_if(registrations_, [object](const XactNotificationDescription& d) {
        return d.cue == object || d.wave == object || d.waveBank == object;
    });
}

// The order counts: data is delivered first so that waiting voices can sound in this very step,
// then the sound is rendered up to now, then ended voices are marked, and only then are callbacks
// run.
HRESULT Engine::DoWork()
{
    Lock hold(lock);
    if (!initialized_)
        return XACTENGINE_E_NOTINITIALIZED;
    // Streaming banks read their head, then the waves that voices wait for.
    for (WaveBank* bank : waveBanks_) {
        if (!bank->streaming() || bank->prepared() || bank->failed())
            continue;
        if (bank->prepareStream())
            preparedToTell_.push_back(bank);
    }
    for (VoiceObject* v : voices_) {
        // The destroyed test comes first for a reason: a retired voice may still hold a pointer to
        // a wave bank that has since been deleted, and that pointer must not be followed.
        if (v->destroyed() || !v->waitsForData() || !v->waveBank())
            continue;
        WaveBank* bank = v->waveBank();
        v->dataReady(bank->readWave(v->waveIndex()) ? bank->pcm(v->waveIndex()) : nullptr);
    }
    renderer_->renderTo(nowFrame());
    for (VoiceObject* v : voices_)
        v->settle();
    for (WaveBank* bank : preparedToTell_) {
        XactNotification n;
        n.type = XACTNOTIFICATIONTYPE_WAVEBANKPREPARED;
        n.timeStampMs = nowMs();
        n.waveBank = bank;
        deliver(n, bank);
    }
    preparedToTell_.clear();
    // Destroyed cues and waves: tell, then let them go.
    std::vector<VoiceObject*> retired;
    // Callbacks below may destroy further cues or waves. Those land in retired_ and wait for the
    // next step, so the list being walked does not change.
    retired.swap(retired_);
    for (VoiceObject* v : retired) {
        XactNotification n;
        n.timeStampMs = nowMs();
        const void* object;
        if (v->kind() == VoiceObject::Kind::Cue) {
            n.type = XACTNOTIFICATIONTYPE_CUEDESTROYED;
            // Registrations hold the interface pointer the caller was given, so the comparison
            // needs that address and not the one of the VoiceObject part.
            n.cue = v->asCue();
            object = n.cue;
        } else {
            n.type = XACTNOTIFICATIONTYPE_WAVEDESTROYED;
            n.wave = v->asWave();
            object = n.wave;
        }
        deliver(n, object);
        // After delivery, which still needs the entries, but before the room can be reused. The
        // next cue may get the same address and would otherwise inherit the old registrations.
        forgetRegistrations(object);
        std::erase(voices_, v);
        // Its room is kept for the next of its kind (made by `new` of that class: see makeVoice).
        std::vector<void*>& spare = v->kind() == VoiceObject::Kind::Cue ? spareCues_ : spareWaves_;
        void* room = dynamic_cast<void*>(v); // the whole object's start
        v->~VoiceObject();
        spare.push_back(room);
    }
    // The list's room goes back for the next step's retirements, unless some came meanwhile.
    retired.clear();
    if (retired_.empty())
        retired_.swap(retired);
    return S_OK;
}

// Skips banks still being read, whose name is not known yet. Of several prepared banks with the
// same name, the one created first is found.
WaveBank* Engine::findWaveBank(const std::string& name) const
{
    for (WaveBank* bank : waveBanks_)
        if (bank->prepared() && bank->name() == name)
            return bank;
    return nullptr;
}

// The bank is deleted at once, while its cues are only retired, so their notifications follow in
// the next DoWork. Destroying them leaves voices_ itself unchanged, which makes the loop valid.
void Engine::destroySoundBank(SoundBank* bank)
{
    for (VoiceObject* v : voices_)
        if (v->soundBank == bank && !v->destroyed())
            v->destroy();
    forgetRegistrations(bank);
    std::erase(soundBanks_, bank);
    delete bank;
}

// Waves are destroyed along with the bank, but cues remain the caller's: they are stopped and
// still have to be destroyed. Either way each voice has left the renderer before the PCM is freed.
void Engine::destroyWaveBank(WaveBank* bank)
{
    for (VoiceObject* v : voices_) {
        if (v->waveBank() != bank || v->destroyed())
            continue;
        if (v->kind() == VoiceObject::Kind::Wave)
            v->destroy();
        else
            v->loseWaveBank();
    }
    forgetRegistrations(bank);
    // A bank destroyed before its notification went out must not be named in one later.
    std::erase(preparedToTell_, bank);
    std::erase(waveBanks_, bank);
    delete bank;
}

// Shared by sound banks and in-memory wave banks, with the loader passed as a member pointer. *out
// is cleared before the remaining checks, so a call that fails later leaves null there.
template <class Bank, class Interface>
HRESULT Engine::createFromBuffer(const void* buffer, DWORD size, DWORD flags, Interface** out,
                                 std::vector<Bank*>& banks, bool (Bank::*load)(const void*, DWORD, bool))
{
    Lock hold(lock);
    if (!out || !buffer)
        return E_POINTER;
    *out = nullptr;
    if (!initialized_)
        return XACTENGINE_E_NOTINITIALIZED;
    auto* bank = new Bank(*this);
    if (!(bank->*load)(buffer, size, (flags & XACT_FLAG_BANK_TAKES_BUFFER) != 0)) {
        delete bank; // a refused buffer stays the caller's
        return XACTENGINE_E_INVALIDDATA;
    }
    banks.push_back(bank);
    *out = bank;
    return S_OK;
}

HRESULT Engine::CreateSoundBank(const void* buffer, DWORD size, DWORD flags, DWORD, IXACT3SoundBank** out)
{
    return createFromBuffer(buffer, size, flags, out, soundBanks_, &SoundBank::load);
}

HRESULT Engine::CreateInMemoryWaveBank(const void* buffer, DWORD size, DWORD flags, DWORD, IXACT3WaveBank** out)
{
    return createFromBuffer(buffer, size, flags, out, waveBanks_, &WaveBank::loadInMemory);
}

HRESULT Engine::CreateStreamingWaveBank(const XactStreamingParameters* parameters, IXACT3WaveBank** out)
{
    Lock hold(lock);
    if (!out || !parameters)
        return E_POINTER;
    *out = nullptr;
    if (!initialized_)
        return XACTENGINE_E_NOTINITIALIZED;
    if (parameters->file < 0 || parameters->packetSize == 0)
        return E_INVALIDARG;
    auto* bank = new WaveBank(*this);
    bank->setStreaming(*parameters);
    // Success says only that the parameters were taken. The file is first read in DoWork, so a bad
    // one shows up later as PREPAREFAILED from GetState.
    waveBanks_.push_back(bank);
    *out = bank;
    return S_OK;
}

HRESULT Engine::RegisterNotification(const XactNotificationDescription* description)
{
    Lock hold(lock);
    if (!description)
        return E_POINTER;
    if (!initialized_)
        return XACTENGINE_E_NOTINITIALIZED;
    if (description->type < XACTNOTIFICATIONTYPE_CUEDESTROYED ||
        description->type > XACTNOTIFICATIONTYPE_WAVEBANKPREPARED)
        return E_INVALIDARG;
    if (registrations_.size() >= kMaxRegistrations)
        return XACTENGINE_E_NOTIFICATIONFULL;
    // Equal descriptions are not merged: registering twice means two callbacks, and it takes two
    // calls to undo.
    registrations_.push_back(*description);
    return S_OK;
}

HRESULT Engine::UnRegisterNotification(const XactNotificationDescription* description)
{
    Lock hold(lock);
    if (!description)
        return E_POINTER;
    if (!initialized_)
        return XACTENGINE_E_NOTINITIALIZED;
    // Every field has to match, the context included. Only the first match is removed, and a
    // description that is not found still returns S_OK.
    auto same = [description](const XactNotificationDescription& d) {
        return d.type == description->type && d.cue == description->cue && d.wave == description->wave &&
               d.waveBank == description->waveBank && d.soundBank == description->soundBank &&
               d.context == description->context;
    };
    auto it = std::find_if(registrations_.begin(), registrations_.end(), same);
    if (it != registrations_.end())
        registrations_.erase(it);
    return S_OK;
}

} // namespace
} // namespace xact::detail

HRESULT XACT3CreateEngine(DWORD, IXACT3Engine** engine)
{
    if (!engine)
        return E_POINTER;
    *engine = new xact::detail::Engine;
    return S_OK;
}

HRESULT XAudio2Create(IXAudio2** xaudio2, std::uint32_t flags, int)
{
    if (!xaudio2)
        return E_POINTER;
    *xaudio2 = new xact::detail::Renderer(flags);
    return S_OK;
}
