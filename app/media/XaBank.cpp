// The sound wrapper's sound banks, wave banks, their tables and the free functions over them.
#include "media/XaBank.h"

#include "media/XaCore.h"
#include "media/XaCue.h"
#include "media/XaEngine.h"
#include "media/XaQuickPlayer.h"
#include "media/XaSlots.h"

#include "win32/Com.h"
#include "win32/RegularFile.h"
#include "xact/BankFormat.h"
#include "xact/Xact.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// The copy lets a bank keep its name after the caller's string is gone; the bank's destructor
// frees it. The name must not be null, which the tables' load() checks first. Gives null when
// there is no memory, and both bank loads treat that as a failure.
char* copyName(const char* name)
{
    const std::size_t n = std::strlen(name) + 1;
    auto* copy = static_cast<char*>(ore::Platform::allocate(n));
    if (copy)
        std::memcpy(copy, name, n);
    return copy;
}

// Null while the wrapper has no engine, so each load has to test the result before it creates a
// bank.
IXACT3Engine* engineOf()
{
    CXaEngine* engine = CXaEngine::getInstance();
    return engine ? engine->xact() : nullptr;
}

// Opens an existing file for reading and gives its size; -1 when it cannot be opened, with the reason.
int openForReading(const char* path, std::uint64_t& size, const char** why = nullptr)
{
    size = 0;
    int file = win32::openRegularFile(path, O_RDONLY);
    if (file < 0) {
        // EFBIG gets its own wording because here it tells of a size limit on the file, not of a
        // failed write as the system's text would suggest.
        if (why)
            *why = errno == EFBIG ? "larger than a file of its kind may be" : std::strerror(errno);
        return -1;
    }
    struct stat info {};
    if (::fstat(file, &info) != 0) {
        ::close(file);
        if (why)
            *why = std::strerror(errno);
        return -1;
    }
    // From here the descriptor belongs to the caller, who has to close it.
    size = std::uint64_t(info.st_size);
    return file;
}

// The whole file in task memory; null for an empty, too large or unreadable file, with the reason.
void* readWhole(int file, std::uint64_t size, const char** why)
{
    // The upper limit also lets callers narrow the size to the 32-bit dataSize without losing
    // bits.
    if (size == 0 || size > 0x7FFFFFFFu) {
        *why = size == 0 ? "the file is empty" : "larger than 2 GiB";
        return nullptr;
    }
    // Task memory is needed because the buffer is later handed to the engine with
    // XACT_FLAG_BANK_TAKES_BUFFER; another allocator's memory could not be released the same way.
    void* buffer = CoTaskMemAlloc(SIZE_T(size));
    if (!buffer) {
        *why = "no memory for it";
        return nullptr;
    }
    auto* p = static_cast<std::uint8_t*>(buffer);
    std::uint64_t done = 0;
    // One pread may give less than was asked for, so the loop goes on from what has arrived: a
    // 10-byte file read as 6 and then 4 bytes takes two turns, the second at offset 6. Reading
    // nothing before the end means the file shrank after its size was taken.
    while (done < size) {
        ssize_t got = ::pread(file, p + done, std::size_t(size - done), off_t(done));
        if (got <= 0) {
            *why = got == 0 ? "the file became shorter while it was read" : std::strerror(errno);
            CoTaskMemFree(buffer);
            return nullptr;
        }
        done += std::uint64_t(got);
    }
    return buffer;
}

// A bank file the title cannot use is named with the reason: without it the title plays on
// without its sounds and nothing says why.
void reportUnreadable(const char* kind, const char* fileName, const char* why)
{
    ore::Platform::report(ore::kSeverityError, "sound : the %s \"%s\" cannot be read: %s.\n", kind, fileName, why);
}

// Why the engine refused a bank's bytes: its own reader, asked again for the reason.
const char* soundBankRefusal(HRESULT hr, const void* data, std::uint32_t size)
{
    const char* why = "the sound engine refused it";
    xact::format::SoundBankLayout layout;
    // Only this result means that the bytes themselves were at fault. For any other failure the
    // general wording stays, as parsing the data again would explain nothing.
    if (hr == XACTENGINE_E_INVALIDDATA)
        xact::format::readSoundBank(data, size, layout, &why);
    return why;
}

// Works as soundBankRefusal does, with the wave bank reader. The size is passed twice since the
// whole file is in memory here.
const char* waveBankRefusal(HRESULT hr, const void* data, std::uint32_t size)
{
    const char* why = "the sound engine refused it";
    xact::format::WaveBankLayout layout;
    if (hr == XACTENGINE_E_INVALIDDATA)
        xact::format::readWaveBankLayout(data, size, size, layout, &why);
    return why;
}

// Puts a new bank into a free slot and loads it there; a bank that fails to load is detached and deleted.
template <class Bank, class Load>
Bank* loadIntoSlot(Bank** slots, std::uint32_t n, std::int32_t& nextId, std::uint32_t& liveCount, Load load)
{
    // With the table full the load ends here, before any file is opened.
    Bank** slot = xa::freeSlot(slots, n);
    if (!slot)
        return nullptr;
    auto* bank = new Bank;
    if (!bank)
        return nullptr;
    *slot = bank;
    if (!load(*bank)) {
        // detach() has to come before the delete: after a failed wave bank load it closes the
        // streaming file and removes a mapped view, and the destructor does not unmap.
        bank->detach();
        delete bank;
        *slot = nullptr;
        return nullptr;
    }
    // Ids are given only to banks that loaded, so a failure uses none up: two loads that succeed
    // with a failed one between them get ids 0 and 1.
    bank->id = nextId++;
    ++liveCount;
    return bank;
}

// Enters an instance the engine has prepared into the cue table and starts it unless it waits for a delay.
// An instance the table refuses is destroyed (nobody would ever release it otherwise); a cue that cannot
// start is released again.
template <class Instance>
CXaCue* enterPrepared(CXaCueMgr& table, CXaCue* (CXaCueMgr::*add)(Instance*, const CXaPlayParams*),
                      Instance* prepared, const CXaPlayParams* params)
{
    // The caller passes addCue or addWave, which lets cues from sound banks and waves from wave
    // banks share this path.
    CXaCue* cue = (table.*add)(prepared, params);
    if (!cue) {
        prepared->Destroy();
        return nullptr;
    }
    // With a delay above 0 the cue is returned entered but not started. Without parameters, or
    // with a delay of 0, it starts at once.
    if (!(params && params->delay > 0) && !cue->start()) {
        std::int32_t id = cue->id;
        CXaReleaseCue(id);
        return nullptr;
    }
    return cue;
}

// Destroys a bank its table holds and forgets the caller's pointer to it.
template <class Table, class Bank> bool releaseFromTable(Bank*& bank)
{
    Table* table = Table::getInstance();
    // The table is asked before the bank is touched, so a null or foreign pointer is refused
    // instead of being followed. When destroy() succeeds the object stays in its slot, marked as
    // destroyed, and the table's next update() takes it out. On failure the caller keeps the
    // pointer.
    if (!table || !table->contains(bank) || !bank->destroy())
        return false;
    bank = nullptr;
    return true;
}

// Puts a little-endian number together byte by byte, so it needs no alignment and does not depend
// on the host's byte order: 2B 00 00 00 gives 43.
std::uint32_t le32(const std::uint8_t* p)
{
    return std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24;
}

} // namespace

// ---- sound banks

CXaSoundBank::~CXaSoundBank() { ore::Platform::deallocate(name); }

// Reads the whole file and hands the buffer to the engine, so the bank is ready or failed when
// this returns. After a failure the object holds neither an engine bank nor data; loadIntoSlot()
// then detaches and deletes it.
bool CXaSoundBank::load(const char* fileName)
{
    CXaScopedLock hold(lock);
    state = kSoundBankLoading;
    name = copyName(fileName);
    IXACT3Engine* engine = engineOf();
    std::uint64_t size = 0;
    const char* why = nullptr;
    int file = openForReading(fileName, size, &why);
    if (file >= 0) {
        data = readWhole(file, size, &why);
        ::close(file);
    }
    if (engine && data && name) {
        dataSize = std::uint32_t(size);
        // On success the buffer goes over to the engine, which frees it with the bank. From then
        // on data is only a view of it.
        const HRESULT hr = engine->CreateSoundBank(data, dataSize, XACT_FLAG_BANK_TAKES_BUFFER, 0, &bank);
        if (SUCCEEDED(hr) && bank) {
            state = kSoundBankReady;
            return true;
        }
        why = soundBankRefusal(hr, data, dataSize);
    }
    // Without an engine nothing is reported, even if the file could not be read.
    if (engine && why)
        reportUnreadable("sound bank", fileName, why);
    // A bank that exists in spite of the failure has taken the buffer, and its Destroy() frees it.
    // Freeing data as well would release the memory twice, so only the branch without a bank does
    // that.
    if (bank) {
        bank->Destroy();
        bank = nullptr;
    } else {
        CoTaskMemFree(data);
    }
    data = nullptr;
    state = kSoundBankFailed;
    return false;
}

// Ends the engine's bank but keeps the object, which CXaSoundBankMgr::update() removes later.
// Calling it again, or on an empty bank, counts as success. While loading, destroying or
// detaching, and after a failure, it answers false and changes nothing.
bool CXaSoundBank::destroy()
{
    CXaScopedLock hold(lock);
    switch (state) {
    case kSoundBankEmpty:
        CXaDebugPrint("[CXaSoundBank::Destroy()]\nBank is NULL.");
        return true;
    case kSoundBankReady:
        state = kSoundBankDestroying;
        if (bank && FAILED(bank->Destroy())) {
            state = kSoundBankFailed;
            return false;
        }
        bank = nullptr;
        data = nullptr; // freed with the engine's bank
        state = kSoundBankDestroyed;
        return true;
    case kSoundBankDestroyed:
        CXaDebugPrint("[CXaSoundBank::Destroy()]\nBank is DESTROYED!");
        return true;
    default:
        return false;
    }
}

// Drops the pointers without destroying the engine's bank. This is for a load that has already
// cleaned up, and for the end of the wrapper, when the engine's shutdown destroys its own objects.
void CXaSoundBank::detach()
{
    CXaScopedLock hold(lock);
    state = kSoundBankDetaching;
    bank = nullptr; // the engine owns the bank and its data
    data = nullptr;
    state = kSoundBankEmpty;
}

std::uint16_t CXaSoundBank::getNumCues() const
{
    XACTINDEX count = 0;
    if (!bank || FAILED(bank->GetNumCues(&count)))
        return 0xFFFF;
    return count;
}

// The answer can go straight into createCue() or playCue(): both refuse 0xFFFF, so an unknown name
// ends in no sound and not in a wrong one.
std::uint16_t CXaSoundBank::getCueIndex(const char* cueName) const
{
    return bank && cueName ? bank->GetCueIndex(cueName) : 0xFFFF;
}

CXaCue* CXaSoundBank::createCue(std::uint16_t index, const CXaPlayParams* params)
{
    CXaCueMgr* table = CXaCueMgr::getInstance();
    // The free slot is checked before Prepare(), so that no instance is prepared that the cue
    // table would have to turn away.
    if (state != kSoundBankReady || index == 0xFFFF || !bank || !table || !table->hasFreeSlot())
        return nullptr;
    const std::uint64_t before = CXaGetMicroseconds();
    IXACT3Cue* prepared = nullptr;
    if (FAILED(bank->Prepare(index, 0, params ? params->offset : 0, &prepared)) || !prepared)
        return nullptr;
    // Taken before the cue is entered and started, so the two times enclose Prepare() alone.
    const std::uint64_t after = CXaGetMicroseconds();
    CXaCue* cue = enterPrepared(*table, &CXaCueMgr::addCue, prepared, params);
    if (cue && cue->timing) {
        cue->timing->beforePrepareUs = before;
        cue->timing->afterPrepareUs = after;
    }
    return cue;
}

// Gives the id of the new cue, or -1 when it could not be made. A cue that waits for its delay has
// an id already.
std::int32_t CXaSoundBank::playCue(std::uint16_t index, const CXaPlayParams* params)
{
    CXaCue* cue = createCue(index, params);
    return cue ? cue->id : -1;
}

// ---- wave banks

std::uint32_t CXaWaveBankInfo::headerVersion() const { return le32(header + 8); }

// The options exist from the start with their defaults, no information and no timeout; load()
// copies the caller's values over them.
CXaWaveBank::CXaWaveBank() : options(new CXaWaveBankLoadOptions) {}

CXaWaveBank::~CXaWaveBank()
{
    ore::Platform::deallocate(name);
    delete options;
    delete timeout;
    delete info;
    if (file >= 0)
        ::close(file);
}

// Reads the head of the bank file through a descriptor of its own, separate from the one used for
// streaming. The old information is dropped first, and the new is kept only if every part was read
// and fits together; otherwise info stays null.
bool CXaWaveBank::readInformation()
{
    delete info;
    info = nullptr;
    std::uint64_t size = 0;
    int f = openForReading(name, size);
    if (f < 0)
        return false;
    auto* read = new CXaWaveBankInfo;
    // Checks in order, each relying on the one before: 52 bytes were read, they begin with the
    // WBND mark, and the version is at most 43. Only then are the offsets in the header used.
    bool ok = read && ::pread(f, read->header, 52, 0) == 52 && std::memcmp(read->header, "WBND", 4) == 0 &&
              read->headerVersion() <= 43;
    if (ok) {
        const std::uint32_t bankOffset = le32(read->header + 12);
        const std::uint32_t entriesOffset = le32(read->header + 20);
        const std::uint32_t entriesLength = le32(read->header + 24);
        ok = ::pread(f, read->bankData, 96, off_t(bankOffset)) == 96;
        if (ok) {
            read->entryCount = le32(read->bankData + 4);
            // The product is formed in 64 bits because the count comes from the file: 0x10000000
            // entries of 24 bytes make 0x180000000, which 32 bits would cut to 0x80000000. Holding
            // the length to the file's size also keeps a damaged header from asking for a huge
            // allocation.
            ok = std::uint64_t(read->entryCount) * 24 == entriesLength && entriesLength <= size;
        }
        // A bank without entries is accepted and leaves entries null.
        if (ok && entriesLength > 0) {
            read->entries = static_cast<std::uint8_t*>(ore::Platform::allocate(entriesLength));
            ok = read->entries && ::pread(f, read->entries, entriesLength, off_t(entriesOffset)) == ssize_t(entriesLength);
        }
    }
    ::close(f);
    if (!ok) {
        // The destructor also frees the entries, if they were allocated.
        delete read;
        return false;
    }
    info = read;
    return true;
}

// Mode 1 streams from a file that stays open, and mode 0 brings the whole bank into memory. An
// in-memory bank is ready or failed on return; a streaming one may return true while still
// preparing, and update() then finishes it. Any other mode fails.
bool CXaWaveBank::load(const char* fileName, std::int32_t loadMode, const CXaWaveBankLoadOptions* given)
{
    CXaScopedLock hold(lock);
    state = kWaveBankLoading;
    name = copyName(fileName);
    mode = loadMode;
    // Copied, so the caller's structure need not outlive the call.
    if (given && options)
        *options = *given;
    IXACT3Engine* engine = engineOf();
    if (!name || !options || !engine) {
        state = kWaveBankFailed;
        return false;
    }
    if (options->readInformation && !readInformation()) {
        // Without the information the bank still loads.
    }
    // The clock starts before the file is opened, so the limit covers opening as well as
    // preparing.
    if (options->timeoutMs > 0 && (timeout = new CXaTimer))
        timeout->start(options->timeoutMs);
    const CXaInitParams& p = CXaGetInitParams();
    if (mode == 1) {
        std::uint64_t size = 0;
        // Kept in the member and not closed after creation, because the engine goes on reading
        // from it while the bank streams.
        file = openForReading(name, size);
        if (file < 0) {
            state = kWaveBankFailed;
            return false;
        }
        XactStreamingParameters streaming;
        streaming.file = file;
        streaming.offset = 0;
        streaming.flags = 0;
        streaming.packetSize = p.streamingPacketSize;
        state = kWaveBankPreparing;
        if (FAILED(engine->CreateStreamingWaveBank(&streaming, &bank)) || !bank) {
            if (bank)
                bank->Destroy();
            bank = nullptr;
            state = kWaveBankFailed;
            return false;
        }
        DWORD bits = 0;
        // The engine may be done already. If not, the state stays at preparing and the table's
        // update() asks again on each pass.
        if (SUCCEEDED(bank->GetState(&bits)) && (bits & XACT_STATE_PREPARED)) {
            state = kWaveBankReady;
            if (waitingPlayer)
                waitingPlayer->onWaveBankReady(true);
        }
        return true;
    }
    if (mode != 0) {
        state = kWaveBankFailed;
        return false;
    }
    CXaDebugPrint("READ %s\n", name);
    std::uint64_t size = 0;
    const char* why = nullptr;
    int f = openForReading(name, size, &why);
    if (f >= 0 && (size == 0 || size > 0x7FFFFFFFu))
        why = size == 0 ? "the file is empty" : "larger than 2 GiB";
    if (f < 0 || size == 0 || size > 0x7FFFFFFFu) {
        if (f >= 0)
            ::close(f);
        reportUnreadable("wave bank", name, why);
        state = kWaveBankFailed;
        return false;
    }
    bool ok = false;
    // The wrapper's start parameters, not the caller, choose how an in-memory bank gets its bytes:
    // 0 reads them into a buffer, 1 maps the file.
    if (p.inMemoryLoadMode == 0) {
        data = readWhole(f, size, &why);
        if (data) {
            dataSize = std::uint32_t(size);
            state = kWaveBankPreparing;
            const HRESULT hr = engine->CreateInMemoryWaveBank(data, dataSize, XACT_FLAG_BANK_TAKES_BUFFER, 0, &bank);
            ok = SUCCEEDED(hr);
            if (!ok) {
                why = waveBankRefusal(hr, data, dataSize);
                CoTaskMemFree(data); // refused: still ours
                data = nullptr;
            }
        }
    } else if (p.inMemoryLoadMode == 1) {
        // The mapping outlives its descriptor, so the file can be closed below while the engine
        // still uses the view.
        void* view = ::mmap(nullptr, std::size_t(size), PROT_READ, MAP_PRIVATE, f, 0);
        why = std::strerror(errno);
        if (view != MAP_FAILED) {
            data = view;
            dataSize = std::uint32_t(size);
            // Tells detach() to unmap the view. dataSize has to keep the mapped length until then,
            // as munmap needs it. A refused bank leaves its view to detach() too.
            mapped_ = true;
            state = kWaveBankPreparing;
            // No XACT_FLAG_BANK_TAKES_BUFFER here: a mapped view is not task memory, so the engine
            // must not free it.
            const HRESULT hr = engine->CreateInMemoryWaveBank(data, dataSize, 0, 0, &bank);
            ok = SUCCEEDED(hr);
            if (!ok)
                why = waveBankRefusal(hr, data, dataSize);
        }
    }
    ::close(f);
    if (!ok || !bank) {
        if (why) // a load mode the wrapper does not know leaves none: no fault of the file
            reportUnreadable("wave bank", name, why);
        bank = nullptr;
        state = kWaveBankFailed;
        return false;
    }
    state = kWaveBankReady;
    return true;
}

// Carries a bank from preparing to ready or failed and does nothing in any other state. In-memory
// banks are past that state when load() returns, so this serves streaming ones. A waiting player
// is told the outcome once and then forgotten.
void CXaWaveBank::update()
{
    CXaScopedLock hold(lock);
    if (state != kWaveBankPreparing)
        return;
    DWORD bits = 0;
    // Readiness is tested before the timeout, so a bank that becomes ready just as its time runs
    // out still counts as loaded.
    if (bank && SUCCEEDED(bank->GetState(&bits)) && (bits & XACT_STATE_PREPARED)) {
        state = kWaveBankReady;
        if (timeout && timeout->elapsed() >= 100)
            CXaDebugPrint("[CXaWaveBank::Main()]\nLOADING TIME = %d\n", int(timeout->elapsed()));
        if (waitingPlayer)
            waitingPlayer->onWaveBankReady(true);
        waitingPlayer = nullptr;
    } else if (timeout && timeout->isExpired()) {
        CXaDebugPrint("[CXaWaveBank::Main()]\nLOADING TIME OUT!\nTime=%d\n", int(timeout->elapsed()));
        // destroy() takes the lock that this thread already holds, so the lock has to allow nested
        // entry.
        destroy();
        // Replaces the destroyed state that destroy() has set. The table removes destroyed banks
        // only, so as a failed one the object stays in its slot and the caller's pointer remains
        // good until CXaReleaseWaveBank().
        state = kWaveBankFailed;
        if (waitingPlayer)
            waitingPlayer->onWaveBankReady(false);
        waitingPlayer = nullptr;
    }
}

// Unlike a sound bank, a wave bank can also be destroyed while it is preparing or after it has
// failed, which is how a bank that timed out is given back. The object stays in its slot until the
// table's update().
bool CXaWaveBank::destroy()
{
    CXaScopedLock hold(lock);
    switch (state) {
    case kWaveBankEmpty:
        CXaDebugPrint("[CXaWaveBank::Destroy()]\nBank is NULL.");
        return true;
    case kWaveBankPreparing:
    case kWaveBankFailed:
    case kWaveBankReady:
        state = kWaveBankDestroying;
        // A failed bank may have no engine bank left; it then goes straight to destroyed.
        if (bank && FAILED(bank->Destroy())) {
            state = kWaveBankFailed;
            return false;
        }
        bank = nullptr;
        state = kWaveBankDestroyed;
        return true;
    case kWaveBankDestroyed:
        CXaDebugPrint("[CXaWaveBank::Destroy()]\nBank is DESTROYED!");
        return true;
    default:
        return false;
    }
}

// Releases what the wrapper holds itself, namely the timer, the information, the streaming file
// and a mapped view, and forgets the engine's bank without destroying it. Each member is reset, so
// a second call or the destructor finds nothing left to release.
void CXaWaveBank::detach()
{
    CXaScopedLock hold(lock);
    state = kWaveBankDetaching;
    delete timeout;
    timeout = nullptr;
    delete info;
    info = nullptr;
    bank = nullptr;
    if (file >= 0) {
        ::close(file);
        file = -1;
    }
    if (mapped_ && data)
        ::munmap(data, dataSize);
    mapped_ = false;
    data = nullptr; // a read buffer is the engine's
    state = kWaveBankEmpty;
}

// The wave bank's counterpart of createCue(): the same checks in the same order, but the loop
// count is passed on too and no preparation times are kept. Without parameters, offset and loop
// count are 0.
CXaCue* CXaWaveBank::createWave(std::uint16_t index, const CXaPlayParams* params)
{
    CXaCueMgr* table = CXaCueMgr::getInstance();
    if (state != kWaveBankReady || index == 0xFFFF || !bank || !table || !table->hasFreeSlot())
        return nullptr;
    IXACT3Wave* prepared = nullptr;
    if (FAILED(bank->Prepare(index, 0, params ? params->offset : 0, params ? params->loopCount : 0, &prepared)) ||
        !prepared)
        return nullptr;
    return enterPrepared(*table, &CXaCueMgr::addWave, prepared, params);
}

// ---- tables

CXaSoundBankMgr::CXaSoundBankMgr() : slots(xa::makeSlots<CXaSoundBank>(kSlots)) {}
// CXaCore::term() has already called releaseAll() by the time it deletes the table, so the call
// here has to cope with slots that are gone.
CXaSoundBankMgr::~CXaSoundBankMgr() { releaseAll(); }

// Null before CXaInit() and after CXaTerm(), and while the core is still starting and has no table
// yet.
CXaSoundBankMgr* CXaSoundBankMgr::getInstance()
{
    CXaCore* core = CXaCore::getInstance();
    return core ? core->soundBanks : nullptr;
}

CXaSoundBank* CXaSoundBankMgr::load(const char* fileName)
{
    // Stops a null name before copyName() would measure it.
    if (!fileName || !*fileName)
        return nullptr;
    return loadIntoSlot(slots, kSlots, nextId, liveCount, [&](CXaSoundBank& bank) { return bank.load(fileName); });
}

bool CXaSoundBankMgr::contains(const CXaSoundBank* bank) const
{
    return xa::holdsSlot(slots, kSlots, bank);
}

void CXaSoundBankMgr::update()
{
    if (!slots)
        return;
    for (std::uint32_t i = 0; i < kSlots; ++i) {
        CXaSoundBank* bank = slots[i];
        if (!bank)
            continue;
        bank->lock.lock(0xFFFFFFFFu); // waits out anyone still inside the bank
        bank->lock.unlock();
        // Checked after the lock has been given back, so a destroy() that was under way has set
        // its final state. Failed banks are left in place.
        if (bank->state == kSoundBankDestroyed)
            xa::removeSlot(slots[i], removedCount, liveCount);
    }
}

void CXaSoundBankMgr::releaseAll()
{
    xa::releaseSlots(slots, kSlots, &CXaSoundBank::detach);
    liveCount = 0; // no entry can live without the slots
}

CXaWaveBankMgr::CXaWaveBankMgr() : slots(xa::makeSlots<CXaWaveBank>(kSlots)) {}
CXaWaveBankMgr::~CXaWaveBankMgr() { releaseAll(); }

CXaWaveBankMgr* CXaWaveBankMgr::getInstance()
{
    CXaCore* core = CXaCore::getInstance();
    return core ? core->waveBanks : nullptr;
}

CXaWaveBank* CXaWaveBankMgr::load(const char* fileName, std::int32_t mode, const CXaWaveBankLoadOptions* options)
{
    if (!fileName || !*fileName)
        return nullptr;
    return loadIntoSlot(slots, kSlots, nextId, liveCount,
                        [&](CXaWaveBank& bank) { return bank.load(fileName, mode, options); });
}

bool CXaWaveBankMgr::contains(const CXaWaveBank* bank) const
{
    return xa::holdsSlot(slots, kSlots, bank);
}

void CXaWaveBankMgr::update()
{
    if (!slots)
        return;
    // Two passes: the first lets each bank move on, the second removes the destroyed ones. A bank
    // that has just timed out is marked as failed and so survives the second pass.
    for (std::uint32_t i = 0; i < kSlots; ++i)
        if (slots[i])
            slots[i]->update();
    for (std::uint32_t i = 0; i < kSlots; ++i)
        if (slots[i] && slots[i]->state == kWaveBankDestroyed)
            xa::removeSlot(slots[i], removedCount, liveCount);
}

void CXaWaveBankMgr::releaseAll()
{
    xa::releaseSlots(slots, kSlots, &CXaWaveBank::detach);
    liveCount = 0; // no entry can live without the slots
}

// ---- free functions

CXaSoundBank* CXaLoadSoundBank(const char* fileName)
{
    CXaSoundBankMgr* table = CXaSoundBankMgr::getInstance();
    return table ? table->load(fileName) : nullptr;
}

// The caller's pointer becomes null only when the release succeeded, so false means it still holds
// what it held before.
bool CXaReleaseSoundBank(CXaSoundBank*& bank) { return releaseFromTable<CXaSoundBankMgr>(bank); }

CXaWaveBank* CXaLoadWaveBankInMemory(const char* fileName, const CXaWaveBankLoadOptions* options)
{
    CXaWaveBankMgr* table = CXaWaveBankMgr::getInstance();
    return table ? table->load(fileName, 0, options) : nullptr;
}

// A bank returned here may still be preparing. Until CXaUpdate() has seen it ready, createWave()
// gives null.
CXaWaveBank* CXaLoadWaveBankStreaming(const char* fileName, const CXaWaveBankLoadOptions* options)
{
    CXaWaveBankMgr* table = CXaWaveBankMgr::getInstance();
    return table ? table->load(fileName, 1, options) : nullptr;
}

bool CXaReleaseWaveBank(CXaWaveBank*& bank) { return releaseFromTable<CXaWaveBankMgr>(bank); }
