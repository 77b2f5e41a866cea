// The sound wrapper's cues: matrices, play parameters, cue and wave instances and the cue table.
#include "media/XaCue.h"

#include "media/XaCore.h"
#include "media/XaEngine.h"
#include "media/XaSlots.h"

#include "xact/Xact.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace {

// Tracks playing cues and waves in a fixed table and drives each from set-up to confirmed
// destruction. The table takes a ready engine object, puts it in a free slot and runs its setup,
// which copies the parameters, applies volume and matrix and registers for the destroyed
// notification. A per-frame update then starts delayed instances and polls the engine state.
// Destruction has two steps: a request marks the entry, and the slot is emptied in a later update,
// once the engine has confirmed. Waves take volume directly, while sound bank cues have it
// multiplied into their output matrix.
float clamp2(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 2.0f); }

std::uint32_t clampCount(std::uint32_t n) { return std::clamp<std::uint32_t>(n, 1, CXaMatrix::kMaxChannels); }

} // namespace

// ---- matrices

CXaMatrix::CXaMatrix()
{
    init(CXaGetInitParams().matrixSourceChannels, CXaGetInitParams().matrixOutputChannels);
}

// The stride is the clamped source count, so the layout changes with the counts. With 2 sources
// and 6 outputs, coefficients 0 and 3 become 1 and the other outputs stay silent.
void CXaMatrix::init(std::uint32_t sources, std::uint32_t outputs)
{
    sourceCount = clampCount(sources);
    outputCount = clampCount(outputs);
    std::fill(std::begin(coefficients), std::end(coefficients), 0.0f);
    for (std::uint32_t o = 0; o < outputCount; ++o)
        for (std::uint32_t s = 0; s < sourceCount; ++s)
            coefficients[o * sourceCount + s] = s == o ? 1.0f : 0.0f;
}

// Works in place and loses information through the clamp: 1.5 at volume 2 gives 3, stored as 2.
// Callers therefore start from an unscaled matrix each time. A NaN volume passes the comparison
// but ends as 0 in clamp2.
void CXaMatrix::scale(float volume)
{
    const std::uint32_t n = sourceCount * outputCount;
    for (std::uint32_t i = 0; i < n; ++i)
        coefficients[i] = volume < 0.00001f ? 0.0f : clamp2(coefficients[i] * volume);
}

bool CXaMatrix::copyFrom(const float* from, std::uint32_t sources, std::uint32_t outputs)
{
    if (!from || sources > sourceCount || outputs > outputCount)
        return false;
    // The two index expressions use different strides, the caller's for reading and this matrix's
    // for writing. One source with two outputs, copied into a 2 by 2 matrix, puts from[0] at 0 and
    // from[1] at 2, and zeroes 1 and 3.
    for (std::uint32_t o = 0; o < outputCount; ++o)
        for (std::uint32_t s = 0; s < sourceCount; ++s)
            coefficients[o * sourceCount + s] = s < sources && o < outputs ? clamp2(from[o * sources + s]) : 0.0f;
    return true;
}

void CXaMatrix::copyFrom(const CXaMatrix& other)
{
    // Takes over the other matrix's counts too, unlike the array overload, which keeps its own and
    // refuses larger ones.
    sourceCount = other.sourceCount;
    outputCount = other.outputCount;
    std::copy(std::begin(other.coefficients), std::end(other.coefficients), coefficients);
}

// ---- play parameters

void CXaPlayParams::setVolume(float v) { volume = clamp2(v); }

CXaMatrix* CXaPlayParams::getMatrix()
{
    // Made on first demand, because a null matrix tells CXaCue::rebuildMatrix to use the
    // configured identity.
    if (!matrix)
        matrix = new CXaMatrix;
    return matrix;
}

void CXaPlayParams::copyFrom(const CXaPlayParams& other)
{
    // Without this test a self-copy would delete its own matrix in release() and then find nothing
    // to copy.
    if (&other == this)
        return;
    loopCount = other.loopCount;
    offset = other.offset;
    delay = other.delay;
    volume = other.volume;
    pitch = other.pitch;
    reserved = other.reserved;
    measureTiming = other.measureTiming;
    // The matrix is deep-copied, so both records own theirs and can be released in any order.
    release();
    if (other.matrix && (matrix = new CXaMatrix))
        matrix->copyFrom(*other.matrix);
}

void CXaPlayParams::release()
{
    delete matrix;
    matrix = nullptr;
}

// Must match the member initialisers in the class: the table reuses its cues, and a field left out
// here would carry over into the next sound played in the slot.
void CXaPlayParams::reset()
{
    release();
    loopCount = 0;
    offset = 0;
    delay = 0;
    volume = 1.0f;
    pitch = 0;
    reserved = 0;
    measureTiming = 0;
}

// ---- cues

CXaCue::CXaCue() : params(new CXaPlayParams), matrix(new CXaMatrix) {}

// Frees only what the cue allocated. The notification registration is ended by detach(), which has
// to come first.
CXaCue::~CXaCue()
{
    delete params;
    delete matrix;
    delete delayTimer;
    delete timing;
}

// False also when there is no engine or no registration, since id -1 matches no entry.
bool CXaCue::gone() const
{
    CXaEngine* engine = CXaEngine::getInstance();
    return engine && engine->isNotified(notification);
}

bool CXaCue::applyMatrix(const CXaMatrix& m)
{
    // Asked before the pointer is used, because the engine's object no longer exists once its
    // destruction has been notified.
    if (gone())
        return false;
    IXACT3Voice* voice = kind == kWave ? static_cast<IXACT3Voice*>(wave) : static_cast<IXACT3Voice*>(cue);
    return voice && SUCCEEDED(voice->SetMatrixCoefficients(m.sourceCount, m.outputCount, m.coefficients));
}

// Without given parameters the cue keeps the defaults left by construction or recycle(): volume 1,
// no delay and no matrix of its own.
bool CXaCue::setup(const CXaPlayParams* given)
{
    const bool disableMatrix = CXaGetInitParams().disableMatrix != 0;
    policy = 0;
    if (given) {
        params->copyFrom(*given);
        if (params->measureTiming && !timing)
            timing = new CXaCueTiming;
        // The timer only counts here; update() starts the instance once it has expired. With no
        // delay there is no timer, and starting is left to the caller.
        if (params->delay > 0 && (delayTimer = new CXaTimer))
            delayTimer->start(params->delay);
    }
    // Has to follow the parameter copy, as it reads the matrix and the volume from there.
    if (kind == kSoundBankCue && !disableMatrix)
        rebuildMatrix();
    if (given && kind == kWave) {
        // Pitch is limited to one octave either way: 1500 cents becomes 1200.
        wave->SetPitch(std::clamp<std::int16_t>(params->pitch, -1200, 1200));
        wave->SetVolume(clamp2(params->volume));
        if (disableMatrix) {
            detach();
            return false;
        }
        // Sent unscaled, because the wave already has its volume from SetVolume; scaling here
        // would apply it twice.
        if (params->matrix)
            applyMatrix(*params->matrix);
    }
    if (kind == kSoundBankCue && !disableMatrix)
        applyMatrix(*matrix);
    // Registered for this one instance, so that gone() and refreshState() can learn when the
    // engine has destroyed it.
    XactNotificationDescription d;
    d.type = kind == kWave ? XACTNOTIFICATIONTYPE_WAVEDESTROYED : XACTNOTIFICATIONTYPE_CUEDESTROYED;
    d.cue = cue;
    d.wave = wave;
    CXaEngine* engine = CXaEngine::getInstance();
    notification = engine ? engine->registerNotification(&d) : -1;
    state = kCueSetUp;
    return true;
}

bool CXaCue::refreshState()
{
    CXaEngine* engine = CXaEngine::getInstance();
    // Tested before the state check below, because this is how a cue gets from destroy requested
    // to destroyed.
    if (engine && engine->isNotified(notification)) {
        state = kCueDestroyed;
        return true;
    }
    // Polling stops after a destroy request; otherwise a still playing voice would overwrite the
    // state and the request could be issued again.
    if (state >= kCueDestroyRequested)
        return true;
    IXACT3Voice* voice = kind == kWave ? static_cast<IXACT3Voice*>(wave) : static_cast<IXACT3Voice*>(cue);
    DWORD bits = 0;
    if (!voice || FAILED(voice->GetState(&bits)))
        return false;
    // Several bits can be set together, so the first match in this order wins. Playing with paused
    // gives kCuePaused, while in-use counts only when it is the sole bit. An unmatched combination
    // leaves the state as it was and returns false.
    if (bits & XACT_STATE_CREATED)
        state = kCueCreated;
    else if (bits & XACT_STATE_PREPARING)
        state = kCuePreparing;
    else if (bits & XACT_STATE_PREPARED)
        state = kCuePrepared;
    else if (bits & XACT_STATE_PLAYING)
        state = (bits & XACT_STATE_PAUSED) ? kCuePaused : kCuePlaying;
    else if (bits & XACT_STATE_STOPPING)
        state = kCueStopping;
    else if (bits & XACT_STATE_STOPPED)
        state = kCueStopped;
    else if (bits == XACT_STATE_INUSE)
        state = kCueInUse;
    else
        return false;
    return true;
}

bool CXaCue::start()
{
    if (gone())
        return false;
    IXACT3Voice* voice = kind == kWave ? static_cast<IXACT3Voice*>(wave) : static_cast<IXACT3Voice*>(cue);
    return voice && SUCCEEDED(voice->Play());
}

bool CXaCue::update()
{
    CXaScopedLock hold(lock);
    // The timer is removed before the start, so the instance is started once even if Play fails.
    if (delayTimer && delayTimer->isExpired()) {
        delete delayTimer;
        delayTimer = nullptr;
        if (!start())
            return false;
    }
    return refreshState();
}

bool CXaCue::stop(bool immediate)
{
    delete delayTimer; // a delayed instance that has not started never starts
    delayTimer = nullptr;
    // Relies on the order of CXaCueState: everything from kCueStopping up needs no further stop.
    if (state >= kCueStopping)
        return true;
    if (gone())
        return false;
    IXACT3Voice* voice = kind == kWave ? static_cast<IXACT3Voice*>(wave) : static_cast<IXACT3Voice*>(cue);
    return voice && SUCCEEDED(voice->Stop(immediate ? XACT_FLAG_STOP_IMMEDIATE : XACT_FLAG_STOP_RELEASE));
}

bool CXaCue::setVolume(float v)
{
    v = clamp2(v);
    // Stored before it is applied, so a later rebuildMatrix() uses it even if the engine call
    // fails.
    params->volume = v;
    if (kind == kWave)
        return !gone() && wave && SUCCEEDED(wave->SetVolume(v));
    if (CXaGetInitParams().disableMatrix)
        return false;
    rebuildMatrix();
    return applyMatrix(*matrix);
}

void CXaCue::rebuildMatrix()
{
    if (params->matrix)
        matrix->copyFrom(*params->matrix);
    else
        matrix->init(CXaGetInitParams().matrixSourceChannels, CXaGetInitParams().matrixOutputChannels);
    matrix->scale(params->volume);
}

bool CXaCue::setOutputMatrix(const float* coefficients, std::uint32_t sources, std::uint32_t outputs)
{
    if (CXaGetInitParams().disableMatrix)
        return false;
    // The parameters hold the unscaled matrix and the cue's own matrix holds the scaled one; later
    // volume changes depend on that split.
    CXaMatrix* m = params->getMatrix();
    if (!m || !m->copyFrom(coefficients, sources, outputs))
        return false;
    if (kind == kWave)
        return applyMatrix(*m);
    matrix->copyFrom(*m);
    matrix->scale(params->volume);
    return applyMatrix(*matrix);
}

// Only asks the engine. The pointers stay set until the notification arrives and the table
// detaches the cue.
bool CXaCue::destroyInstance()
{
    if (gone())
        return true; // already gone: nothing to destroy
    IXACT3Voice* voice = kind == kWave ? static_cast<IXACT3Voice*>(wave) : static_cast<IXACT3Voice*>(cue);
    return voice && SUCCEEDED(voice->Destroy());
}

void CXaCue::detach()
{
    state = kCueDetaching;
    // Frees the engine's notification slot as well; on success the id is set to -1 through the
    // reference.
    if (CXaEngine* engine = CXaEngine::getInstance(); engine && notification != -1)
        engine->unregisterNotification(notification);
    delete delayTimer;
    delayTimer = nullptr;
    delete timing;
    timing = nullptr;
    cue = nullptr;
    wave = nullptr;
    state = kCueIdle;
}

// Keeps the parameter and matrix objects and resets their contents, so the next use of the slot
// need not allocate them.
void CXaCue::recycle()
{
    id = -1;
    kind = kUnset;
    state = kCueIdle;
    policy = 0;
    params->reset();
    matrix->init(CXaGetInitParams().matrixSourceChannels, CXaGetInitParams().matrixOutputChannels);
    delete delayTimer;
    delayTimer = nullptr;
    delete timing;
    timing = nullptr;
    cue = nullptr;
    wave = nullptr;
    notification = -1;
}

// ---- cue table

CXaCueMgr::CXaCueMgr() : slots(xa::makeSlots<CXaCue>(kSlots)), store_(new CXaCue[kSlots]) {}

CXaCueMgr::~CXaCueMgr()
{
    // Comes first because the slots point into the store that is deleted next.
    releaseAll();
    delete[] store_;
}

void CXaCueMgr::leave(std::uint32_t i)
{
    // The order matters: recycle() sets the notification id to -1, after which detach() could no
    // longer unregister it.
    slots[i]->detach();
    slots[i]->recycle();
    slots[i] = nullptr;
    ++removedCount;
    --liveCount;
}

CXaCueMgr* CXaCueMgr::getInstance()
{
    CXaCore* core = CXaCore::getInstance();
    return core ? core->cues : nullptr;
}

bool CXaCueMgr::hasFreeSlot() const
{
    return xa::freeSlot(slots, kSlots) != nullptr;
}

CXaCue* CXaCueMgr::enter(std::int32_t kind, IXACT3Cue* cue, IXACT3Wave* wave, const CXaPlayParams* params)
{
    CXaCue** slot = xa::freeSlot(slots, kSlots);
    if ((!cue && !wave) || !slot || !store_)
        return nullptr;
    // Slot and store entry share one index: slot 5 uses store_[5].
    CXaCue* entry = &store_[slot - slots];
    *slot = entry;
    entry->state = kCueEntered;
    entry->kind = kind;
    entry->cue = cue;
    entry->wave = wave;
    if (!entry->setup(params)) {
        entry->recycle();
        *slot = nullptr;
        return nullptr;
    }
    // Ids count up and are not slot indexes, so an old id does not find the slot's next occupant.
    // An entry that failed its setup uses up no id.
    entry->id = nextId++;
    ++liveCount;
    return entry;
}

CXaCue* CXaCueMgr::addCue(IXACT3Cue* cue, const CXaPlayParams* params)
{
    return enter(CXaCue::kSoundBankCue, cue, nullptr, params);
}

CXaCue* CXaCueMgr::addWave(IXACT3Wave* wave, const CXaPlayParams* params)
{
    return enter(CXaCue::kWave, nullptr, wave, params);
}

CXaCue* CXaCueMgr::find(std::int32_t id) const
{
    // An entry still has id -1 while it is being set up, so -1 must not be looked up.
    if (id == -1 || !slots)
        return nullptr;
    for (std::uint32_t i = 0; i < kSlots; ++i)
        if (slots[i] && slots[i]->id == id)
            return slots[i];
    return nullptr;
}

bool CXaCueMgr::releaseById(std::int32_t id)
{
    CXaCue* cue = find(id);
    // An unknown id counts as success, since a cue that has finished and left the table needs no
    // release.
    return cue ? destroyCue(cue) : true;
}

bool CXaCueMgr::destroyCue(CXaCue* cue)
{
    if (cue->state >= kCueDestroyRequested)
        return true;
    // Marked before the call, so a second request returns early and Destroy is not called twice.
    cue->state = kCueDestroyRequested;
    return cue->destroyInstance();
}

void CXaCueMgr::update()
{
    if (!slots)
        return;
    for (std::uint32_t i = 0; i < kSlots; ++i) {
        CXaCue* cue = slots[i];
        if (!cue)
            continue;
        // The result is ignored, as only the resulting state decides whether the slot can be
        // emptied.
        cue->update();
        if (cue->state == kCueDestroyed)
            leave(i);
    }
}

bool CXaCueMgr::destroyAll()
{
    bool ok = true;
    if (!slots)
        return ok;
    for (std::uint32_t i = 0; i < kSlots; ++i)
        if (slots[i])
            ok = destroyCue(slots[i]) && ok;
    return ok;
}

void CXaCueMgr::releaseAll()
{
    if (slots)
        for (std::uint32_t i = 0; i < kSlots; ++i)
            if (slots[i]) {
                slots[i]->detach();
                slots[i]->recycle();
            }
    ore::Platform::deallocate(slots);
    // Null slots make find(), update() and destroyAll() return early from now on.
    slots = nullptr;
    liveCount = 0; // no entry can live without the slots
}

CXaCue* CXaFindCue(std::int32_t id)
{
    CXaCueMgr* table = CXaCueMgr::getInstance();
    return table ? table->find(id) : nullptr;
}

bool CXaReleaseCue(std::int32_t& id)
{
    if (id == -1)
        return true;
    CXaCueMgr* table = CXaCueMgr::getInstance();
    if (!table || !table->releaseById(id))
        return false;
    // Cleared only after success, so a caller whose release failed still holds the id.
    id = -1;
    return true;
}

// Requests destruction of the instances rather than a mere stop; their slots empty during later
// updates.
bool CXaStopAll()
{
    CXaCueMgr* table = CXaCueMgr::getInstance();
    return table && table->destroyAll();
}
