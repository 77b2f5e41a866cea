// The sound wrapper's quick players and their table.
#include "media/XaQuickPlayer.h"

#include "media/XaBank.h"
#include "media/XaCore.h"
#include "media/XaCue.h"
#include "media/XaSlots.h"

#include <algorithm>
#include <iterator>

// Plays one cue or wave by index once the banks it depends on are ready, with up to four instances
// per player. After setup a player waits; its update polls the bank states, starts the sound and
// then watches the cue ids it holds until they stop. The table puts new players in free slots,
// updates them and deletes those that reach kDone. Update has to be called regularly, since
// neither the delayed start nor the deletion happens without it.
CXaQuickPlayer::CXaQuickPlayer() : params(new CXaPlayParams) {}

CXaQuickPlayer::~CXaQuickPlayer()
{
    // The bank may still point at this player, so the pointer is cleared; it is compared first
    // because another player may have registered since.
    if (waveBank && waveBank->waitingPlayer == this)
        waveBank->waitingPlayer = nullptr;
    delete params;
}

void CXaQuickPlayer::setup(CXaSoundBank* sb, CXaWaveBank* wb, std::uint16_t i, const CXaPlayParams* p,
                           std::uint32_t m)
{
    soundBank = sb;
    waveBank = wb;
    index = i;
    mode = m;
    if (p)
        params->copyFrom(*p);
    if (waveBank && waveBank->state == kWaveBankPreparing)
        waveBank->waitingPlayer = this;
    state = kWaiting;
}

void CXaQuickPlayer::onWaveBankReady(bool ok)
{
    // Success changes nothing here, because update sees the ready bank and starts the sound. A
    // failure counts only before playback has begun.
    if (state == kWaiting && !ok)
        state = kFailed;
}

bool CXaQuickPlayer::play()
{
    // An id of -1 marks a free instance, so a fifth play is refused while four ids are held.
    std::int32_t* slot = std::find(std::begin(ids), std::end(ids), -1);
    if (slot == std::end(ids))
        return false;
    if (soundBank) {
        *slot = soundBank->playCue(index, params);
    } else if (waveBank) {
        CXaCue* wave = waveBank->createWave(index, params);
        *slot = wave ? wave->id : -1;
    }
    return *slot != -1;
}

void CXaQuickPlayer::stop()
{
    for (std::int32_t& id : ids) {
        if (CXaCue* cue = CXaFindCue(id))
            cue->stop(true);
        CXaReleaseCue(id);
        id = -1;
    }
}

void CXaQuickPlayer::releaseAll()
{
    stop();
    if (soundBank)
        CXaReleaseSoundBank(soundBank);
    if (waveBank) {
        if (waveBank->waitingPlayer == this)
            waveBank->waitingPlayer = nullptr;
        CXaReleaseWaveBank(waveBank);
    }
    soundBank = nullptr;
    waveBank = nullptr;
    state = kDone;
}

void CXaQuickPlayer::update()
{
    if (state == kWaiting) {
        // A failed wave bank ends the wait. Otherwise each bank that was given must be ready, and
        // a null bank does not hold the player back.
        if (waveBank && waveBank->state == kWaveBankFailed)
            state = kFailed;
        else if ((!soundBank || soundBank->state == kSoundBankReady) &&
                 (!waveBank || waveBank->state == kWaveBankReady)) {
            // The state moves on whether or not a cue starts, so a kHold player sits in kPlaying
            // with no ids until play is called.
            state = kPlaying;
            if (mode != kHold)
                play();
        }
    }
    if (state == kFailed && mode == kReleaseWhenIdle) {
        releaseAll();
        return;
    }
    if (state != kPlaying)
        return;
    bool anyPlaying = false;
    for (std::int32_t& id : ids) {
        CXaCue* cue = CXaFindCue(id);
        if (!cue)
            id = -1;
        else if (cue->state >= kCueStopped)
            CXaReleaseCue(id);
        else
            anyPlaying = true;
    }
    // With no live cue left, also when play has just failed, the player gives up its banks and
    // becomes kDone; the table then deletes it in the same pass.
    if (mode == kReleaseWhenIdle && !anyPlaying)
        releaseAll();
}

CXaQuickPlayerMgr::CXaQuickPlayerMgr() : slots(xa::makeSlots<CXaQuickPlayer>(kSlots)) {}

CXaQuickPlayerMgr::~CXaQuickPlayerMgr() { releaseAll(); }

CXaQuickPlayerMgr* CXaQuickPlayerMgr::getInstance()
{
    CXaCore* core = CXaCore::getInstance();
    return core ? core->quickPlayers : nullptr;
}

CXaQuickPlayer* CXaQuickPlayerMgr::create(CXaSoundBank* soundBank, CXaWaveBank* waveBank, std::uint16_t index,
                                          const CXaPlayParams* params, std::uint32_t mode)
{
    CXaQuickPlayer** slot = xa::freeSlot(slots, kSlots);
    if (!slot)
        return nullptr;
    auto* player = new CXaQuickPlayer;
    if (!player)
        return nullptr;
    player->setup(soundBank, waveBank, index, params, mode);
    *slot = player;
    return player;
}

void CXaQuickPlayerMgr::update()
{
    if (!slots)
        return;
    for (std::uint32_t i = 0; i < kSlots; ++i) {
        if (!slots[i])
            continue;
        slots[i]->update();
        if (slots[i]->state == CXaQuickPlayer::kDone) {
            delete slots[i];
            slots[i] = nullptr;
        }
    }
}

void CXaQuickPlayerMgr::releaseAll() { xa::releaseSlots(slots, kSlots, &CXaQuickPlayer::stop); }
