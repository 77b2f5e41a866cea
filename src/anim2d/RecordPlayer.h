// The evaluating 2D animation player: families into draw records, and the world matrix and colour of one cast.
#pragma once

#include "anim2d/CastDrawRecord.h"
#include "anim2d/MicaPlayer.h"

namespace mica {
class Motion;
struct TrackCursor;
}

namespace zirconMica {

// Everything of a frame short of the drawing: the game's player derives
// from it and adds the textures, the sprite and the text.
class RecordPlayer : public MicaPlayer {
public:
    RecordPlayer() = default;
    ~RecordPlayer() override;

    void reservedHook0(void*) override {}
    void reservedHook1(void*) override {}
    // Makes one draw record per cast; a derived player binds its model and
    // then calls this.
    bool bindModel(void* param) override;
    void updateFamily(mica::Family* family, obsidian::s32 castIndex, bool force) override;

    // The record that a cast's face selects; null outside the scene.
    CastDrawRecord* castDrawRecord(obsidian::s32 familyIndex, obsidian::s32 castIndex);
    const CastDrawRecord* getDrawRecords() const { return _records; }
    obsidian::s32 getDrawRecordCount() const { return _recordCount; }

    // Shows pattern `pattern` of the cast's face in place of the animated
    // one; a negative pattern restores the animation.
    void setCastPattern(obsidian::s32 familyIndex, obsidian::s32 castIndex, obsidian::s32 pattern);
    // The cast's 3x4 world matrix (rows of x, y, z, translation) at a bank
    // and frame; the identity for cast -1 or indexes outside the scene.
    void getCastMatrix(float out[12], obsidian::s32 familyIndex, obsidian::s32 castIndex, obsidian::s32 bank,
                       float frame) const;
    // The cast's inherited colour at a bank and frame.
    mica::Color getCastColor(obsidian::s32 familyIndex, obsidian::s32 castIndex, obsidian::s32 bank,
                             float frame) const;

    // Data faults met while evaluating, each reported once per player.
    enum Fault : obsidian::u32 {
        kFaultNoFace = 1,
        kFaultCastIndex = 2,
        kFaultPattern = 4,
        kFaultDepth = 8,
        kFaultRecord = 16,
    };
    obsidian::u32 getFaults() const { return _faults; }

protected:
    void fault(Fault which, const char* what, obsidian::s32 familyBase, obsidian::s32 castIndex);

    CastDrawRecord* _records = nullptr;
    obsidian::s32 _recordCount = 0;

private:
    // False when the walk must not go below this cast.
    bool evaluateCast(mica::Family* family, obsidian::s32 c, bool force);
    void freeRecords();

    // What the walk reads of one cast besides its state and record.
    struct CastTracks;
    void bindTracks();

    obsidian::u32 _faults = 0;
    obsidian::s32 _motionsBank = -1; // the bank _tracks was bound for
    // One block for the records, each cast's tracks and the cursors: per cast
    // (by state index) its motion in bank _motionsBank and, for each of that
    // motion's tracks with keys, where its last look-up stopped. The cursors
    // lie in the order the walk visits the casts, a cast's own in the order
    // evaluateCast reads its tracks, so a frame reads them front to back.
    void* _block = nullptr;
    CastTracks* _tracks = nullptr;
    mica::TrackCursor* _cursors = nullptr;
    obsidian::s32 _cursorCount = 0;
    obsidian::s32 _visits = 0; // casts visited in the family being evaluated: a link cycle ends the walk
};

} // namespace zirconMica
