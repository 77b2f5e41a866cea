// The evaluating 2D animation player: families into draw records, and the world matrix and colour of one cast.
#include "anim2d/RecordPlayer.h"

#include "anim2d/KeyFrameEval.h"
#include "anim2d/Scene.h"
#include "anim2d/TexCrops.h"
#include "math/FastTrig.h"

#include <algorithm>
#include <bit>
#include <iterator>
#include <new>

namespace zirconMica {

using mica::Color;
using obsidian::s32;
using obsidian::u32;

// Turns the casts of the current animation bank into draw records and answers separate queries for
// one cast's matrix and colour. bindModel allocates one block for records, tracks and cursors;
// bindTracks fills the tracks whenever the bank differs from the one last bound. updateFamily then
// walks the child and next links, and evaluateCast samples the tracks into the cast state and
// record, handing position, colour and visibility down through the matrix stack. States are
// indexed by cast but records by face. getCastMatrix and getCastColor climb the parent links
// instead and leave states, records and cursors unchanged.
bool blendStateOf(u32 mode, BlendState& out)
{
    switch (mode) {
    case 0:
        out = {0, 4, 5};
        return true;
    case 1:
        out = {0, 4, 1};
        return true;
    case 2:
        out = {2, 4, 1};
        return true;
    case 10:
        out = {0, 0, 2};
        return true;
    case 11:
        out = {0, 7, 0};
        return true;
    default:
        return false;
    }
}

RecordPlayer::~RecordPlayer() { freeRecords(); }

namespace {

// ORDER: the tracks as evaluateCast reads them; a cast's cursors follow it.
enum TrackSlot : u32 {
    // Has to stay first: a hidden cast reads this track alone, and its cursor is then the first of
    // the cast's run.
    kSlotHide,
    kSlotTransX,
    kSlotTransY,
    kSlotScaleX,
    kSlotScaleY,
    kSlotRotate,
    kSlotMaterial,
    kSlotVertex0,
    kSlotVertex1,
    kSlotVertex2,
    kSlotVertex3,
    kSlotUser0,
    kSlotUser1,
    kSlotUser2,
    // Has to stay last: evaluateCast passes its cursor to two calls without stepping past it.
    kSlotPattern,
    kSlotCount,
};

// A bit per track slot of the motion that has keys.
u32 keyedTracks(const mica::Motion* m)
{
    if (m == nullptr)
        return 0;
    // Must list the tracks in TrackSlot order. The assertion below checks only the number of
    // entries, so two swapped ones would compile and set the wrong bits.
    const s32 counts[] = {m->_hide.getKeyCount(),    m->_trans_x.getKeyCount(), m->_trans_y.getKeyCount(),
                          m->_scale_x.getKeyCount(), m->_scale_y.getKeyCount(), m->_rotate.getKeyCount(),
                          m->_material.getKeyCount(), m->_vertex0.getKeyCount(), m->_vertex1.getKeyCount(),
                          m->_vertex2.getKeyCount(), m->_vertex3.getKeyCount(), m->_user0.getKeyCount(),
                          m->_user1.getKeyCount(),   m->_user2.getKeyCount(),   m->_pattern.getKeyCount()};
    static_assert(std::size(counts) == kSlotCount);
    // Keys on hide and rotate alone set bits 0 and 5, giving 0x21; the number of set bits, 2, is
    // the number of cursors the cast needs.
    u32 mask = 0;
    for (u32 slot = 0; slot < kSlotCount; ++slot)
        if (counts[slot] > 0)
            mask |= 1u << slot;
    return mask;
}

// Rounds up to a multiple of 16, so 40 becomes 48 and 48 stays 48; this keeps each part of the
// shared block aligned.
constexpr std::size_t alignedSize(std::size_t n) { return (n + 15) & ~std::size_t(15); }

} // namespace

// One entry per cast state. The motion pointer is borrowed from the scene's bank, and the entry
// holds until bindTracks runs for another bank.
struct RecordPlayer::CastTracks {
    const mica::Motion* motion;
    u32 keyed;   // the motion's tracks with keys when the bank was bound (keyedTracks)
    u32 cursors; // its first cursor, one for each bit of keyed
};

void RecordPlayer::freeRecords()
{
    // The records were built by placement new inside the block, so their destructors have to run
    // before the block goes.
    for (s32 i = 0; i < _recordCount; ++i)
        _records[i].~CastDrawRecord();
    ore::Platform::deallocate(_block);
    _block = nullptr;
    _records = nullptr;
    _recordCount = 0;
    _tracks = nullptr;
    _cursors = nullptr;
    _cursorCount = 0;
    // No bank index equals -1, so the next updateFamily that has tracks binds them again.
    _motionsBank = -1;
}

void RecordPlayer::bindTracks()
{
    _motionsBank = _bank;
    const mica::AnimBank* bank = _scene->getAnimBank(_bank);
    constexpr u32 kUnplaced = 0xFFFFFFFFu;
    // Runs on across families, so it matches the cast state index that evaluateCast forms from
    // _castCursor and the cast's index.
    s32 at = 0;
    for (s32 f = 0; f < _scene->getFamilyCount(); ++f) {
        const mica::Family* family = _scene->getFamily(f);
        for (s32 c = 0; c < family->getCastCount() && at < _castCount; ++c, ++at) {
            CastTracks& t = _tracks[at];
            t.motion = bank->findMotion(family->getCast(c)->_castid);
            t.keyed = keyedTracks(t.motion);
            // Marks the cast as not yet given cursors, so that place acts once per cast even if
            // several links lead to it.
            t.cursors = kUnplaced;
        }
    }
    u32 next = 0;
    // Hands a cast the next free run of cursors. If cast 0 has child 2 and next 1, with 3, 2 and 4
    // keyed tracks, the walk order 0, 2, 1 gives the casts first cursors 0, 3 and 7 in that order.
    auto place = [this, &next](s32 state) {
        CastTracks& t = _tracks[state];
        if (t.cursors != kUnplaced)
            return;
        const u32 n = u32(std::popcount(t.keyed));
        if (next + n > u32(_cursorCount)) // cannot happen: the block holds the most any bank needs
            t.keyed = 0;
        t.cursors = next;
        next += t.keyed != 0 ? n : 0;
    };
    // Each family's casts in the order of the walk (updateFamily), the casts it never reaches after them.
    s32 base = 0;
    for (s32 f = 0; f < _scene->getFamilyCount() && base < _castCount; ++f) {
        const mica::Family* family = _scene->getFamily(f);
        const s32 count = family->getCastCount();
        s32 resume[mica::MatrixStack::kDepth];
        s32 depth = 0;
        s32 visits = 0;
        // Follows the recursion of updateFamily without recursing: a child comes before the next
        // cast, and resume holds where to go on once the child's chain ends. At full depth the
        // child is passed over, and the last loop places it.
        for (s32 c = 0;;) {
            if (c >= 0 && c < count && base + c < _castCount && visits++ < count) {
                place(base + c);
                const mica::Cast* cast = family->getCast(c);
                if (cast->_child >= 0 && depth < mica::MatrixStack::kDepth) {
                    resume[depth++] = cast->_next;
                    c = cast->_child;
                } else {
                    c = cast->_next;
                }
                continue;
            }
            // Once count casts have been visited, the failed test above has raised visits past
            // count, so a cycle of links ends here even with entries left in resume.
            if (depth == 0 || visits > count)
                break;
            c = resume[--depth];
        }
        base += count;
    }
    for (s32 i = 0; i < _castCount; ++i)
        place(i);
    // A cursor still describes a track of the previous bank, so the used ones start afresh.
    for (u32 i = 0; i < next; ++i)
        _cursors[i] = mica::TrackCursor();
}

bool RecordPlayer::bindModel(void*)
{
    // Drops the block of an earlier setup first; a failure below therefore leaves the player with
    // no records or tracks.
    freeRecords();
    if (_castCount <= 0)
        return true;
    // Room for the cursors of the bank with the most keyed tracks.
    std::size_t cursors = 0;
    // Sizing for the largest bank lets setAnimBank switch without a new allocation. Banks that
    // need 12, 30 and 7 cursors get room for 30.
    for (s32 b = 0; b < _scene->getAnimBankCount(); ++b) {
        const mica::AnimBank* bank = _scene->getAnimBank(b);
        std::size_t n = 0;
        s32 at = 0;
        for (s32 f = 0; f < _scene->getFamilyCount(); ++f) {
            const mica::Family* family = _scene->getFamily(f);
            for (s32 c = 0; c < family->getCastCount() && at < _castCount; ++c, ++at)
                n += std::size_t(std::popcount(keyedTracks(bank->findMotion(family->getCast(c)->_castid))));
        }
        cursors = std::max(cursors, n);
    }
    // _cursorCount is a signed 32-bit count, so a larger number could not be stored in it.
    if (cursors > 0x7FFFFFFFu)
        return false;
    static_assert(alignof(CastDrawRecord) <= 16 && alignof(CastTracks) <= 16 && alignof(mica::TrackCursor) <= 16);
    // The block holds the records, then the tracks, then the cursors. The first two sizes are
    // rounded up so that the part after each starts on a 16-byte boundary.
    const std::size_t recordBytes = alignedSize(sizeof(CastDrawRecord) * std::size_t(_castCount));
    const std::size_t trackBytes = alignedSize(sizeof(CastTracks) * std::size_t(_castCount));
    auto* block = static_cast<unsigned char*>(
        ore::Platform::allocate(recordBytes + trackBytes + sizeof(mica::TrackCursor) * cursors));
    if (block == nullptr)
        return false;
    _block = block;
    _records = reinterpret_cast<CastDrawRecord*>(block);
    for (s32 i = 0; i < _castCount; ++i)
        ::new (&_records[i]) CastDrawRecord();
    _recordCount = _castCount;
    _tracks = reinterpret_cast<CastTracks*>(block + recordBytes);
    for (s32 i = 0; i < _castCount; ++i)
        ::new (&_tracks[i]) CastTracks{nullptr, 0, 0};
    _cursors = reinterpret_cast<mica::TrackCursor*>(block + recordBytes + trackBytes);
    _cursorCount = s32(cursors);
    return true;
}

void RecordPlayer::fault(Fault which, const char* what, s32 base, s32 castIndex)
{
    // Each kind has one bit, so a bad link met every frame is reported once. The two link messages
    // share kFaultCastIndex, so whichever comes first silences the other.
    if ((_faults & which) != 0)
        return;
    _faults |= which;
    ore::Platform::report(ore::kSeverityError, "mica : %s (cast %d of the family at %d); the cast is skipped.\n",
                          what, castIndex, base);
}

void RecordPlayer::updateFamily(mica::Family* family, s32 castIndex, bool force)
{
    if (_scene == nullptr || _bank < 0 || _bank >= _scene->getAnimBankCount() || castIndex < 0)
        return;
    // The base starts each family at depth 0; children come in deeper.
    if (_matrixStack->depth() == 0)
        _visits = 0;
    if (_motionsBank != _bank && _tracks != nullptr)
        bindTracks();
    const s32 count = family->getCastCount();
    for (s32 c = castIndex; c >= 0;) {
        if (c >= count) {
            fault(kFaultCastIndex, "a cast link leaves the family", _castCursor, c);
            return;
        }
        // A tree visits each cast at most once, so more visits than casts prove that a link leads
        // back. Every enclosing level then stops the same way at its next cast.
        if (++_visits > count) {
            fault(kFaultCastIndex, "the cast links form a cycle", _castCursor, c);
            return;
        }
        const mica::Cast* cast = family->getCast(c);
        if (evaluateCast(family, c, force) && cast->_child >= 0) {
            if (_matrixStack->push() == nullptr) {
                fault(kFaultDepth, "the cast tree is deeper than the matrix stack", _castCursor, c);
            } else {
                // Recursion is bounded by the stack depth, since it happens only after a
                // successful push; the pop runs even if the inner walk ended on a fault.
                updateFamily(family, cast->_child, force);
                _matrixStack->pop();
            }
        }
        c = cast->_next;
    }
}

bool RecordPlayer::evaluateCast(mica::Family* family, s32 c, bool force)
{
    const mica::Cast* cast = family->getCast(c);
    const s32 stateIndex = _castCursor + c;
    if (stateIndex >= _castCount)
        return false;
    const s32 faceIndex = _castFaces[stateIndex];
    const mica::Face* face = family->getFace(faceIndex);
    if (face == nullptr) {
        fault(kFaultNoFace, "a cast has no face", _castCursor, c);
        return false;
    }
    // Records are placed by face within the family's range, so casts that select the same face
    // write to the same record.
    const s32 recordIndex = _castCursor + faceIndex;
    if (recordIndex >= _recordCount) {
        fault(kFaultRecord, "a face lies outside the draw records", _castCursor, c);
        return false;
    }
    const CastTracks* tracks = _tracks != nullptr ? &_tracks[stateIndex] : nullptr;
    const mica::Motion* motion = tracks != nullptr ? tracks->motion : nullptr;
    CastState& s = _castStates[stateIndex];
    CastDrawRecord& r = _records[recordIndex];
    r.valid = 1;
    r.face = face;
    r.familyIndex = _familyCursor;
    r.castIndex = c;
    // Without a motion in this bank the walk does not go below the cast, so its children are not
    // evaluated either.
    if (motion == nullptr)
        return false;

    // Tracks without keys leave their value: most tracks of a motion are empty.
    // Which tracks have keys is read once, as the bank's motions are (a motion
    // is loaded data), and their cursors come one after another.
    mica::TrackCursor* next = _cursors + tracks->cursors;
    const u32 keyed = tracks->keyed;
    // Steps to the next cursor only for a track it reads, which works because bindTracks counted
    // cursors from the same bits. Reading in another order would pair tracks with cursors left by
    // different ones.
    auto eval = [this, &next, keyed](const auto& track, auto& value, TrackSlot slot) {
        if (((keyed >> slot) & 1u) != 0 && track.getKeyCount() > 0)
            mica::evaluateTrack(track, _frame, value, next++);
    };
    // The hide value is kept in s.pattern despite the name; the pattern track's value goes to a
    // local further down.
    eval(motion->_hide, s.pattern, kSlotHide);
    r.visible = s.pattern == 0 ? 1 : 0;
    // A hidden cast keeps its last sampled state unless force is set, which saves reading the
    // remaining tracks.
    const bool evaluate = r.visible != 0 || force;
    if (evaluate) {
        eval(motion->_trans_x, s.transX, kSlotTransX);
        eval(motion->_trans_y, s.transY, kSlotTransY);
        eval(motion->_scale_x, s.scaleX, kSlotScaleX);
        eval(motion->_scale_y, s.scaleY, kSlotScaleY);
        eval(motion->_rotate, s.rotate, kSlotRotate);
        s.originX = 0.0f;
        s.originY = 0.0f;
        eval(motion->_material, s.material, kSlotMaterial);
        eval(motion->_vertex0, s.vertexColor[0], kSlotVertex0);
        eval(motion->_vertex1, s.vertexColor[1], kSlotVertex1);
        eval(motion->_vertex2, s.vertexColor[2], kSlotVertex2);
        eval(motion->_vertex3, s.vertexColor[3], kSlotVertex3);
        r.material = s.material;
        r.cornerColors[0] = s.vertexColor[0];
        // The middle two are exchanged because the corners run along the top edge and then the
        // bottom one, while vertex colour 1 belongs to corner 2, at (-px, h - py).
        r.cornerColors[1] = s.vertexColor[2];
        r.cornerColors[2] = s.vertexColor[1];
        r.cornerColors[3] = s.vertexColor[3];
        eval(motion->_user0, s.user[0], kSlotUser0);
        eval(motion->_user1, s.user[1], kSlotUser1);
        eval(motion->_user2, s.user[2], kSlotUser2);
        if (face->_casttype == mica::CastType::CAST_IMAGE) {
            // While overridden the pattern track is not read, so the cast state keeps the last animated crop.
            if (r.patternOverride < 0) {
                const bool patterned = ((keyed >> kSlotPattern) & 1u) != 0 && motion->_pattern.getKeyCount() > 0;
                s32 value = 0;
                if (patterned && motion->_pattern.getValue(_frame, value, next) &&
                    (value < 0 || value >= face->_pat.getCount()))
                    fault(kFaultPattern, "a pattern index lies outside the face's pattern list", _castCursor, c);
                if (patterned)
                    motion->_pattern.getPatternCrop(s.cropRect, s.texIndex, _texCrops, face->_pat, _frame, next);
            }
            // An override whose crop was not found has overrideCropped false and falls back to the
            // last animated crop.
            const bool own = r.patternOverride >= 0 && r.overrideCropped;
            const float* crop = own ? r.overrideCrop : s.cropRect;
            r.cropSheet = own ? r.overrideSheet : s.texIndex;
            r.u0 = crop[0];
            r.v0 = crop[1];
            r.u1 = crop[2];
            r.v1 = crop[3];
        }
    }

    mica::TransformState& top = *_matrixStack->loadTop();
    const s32 attr = cast->_attr;
    if (evaluate) {
        // Moves within the inherited space. A cast without this flag has its translation written
        // as an absolute position further down instead.
        if ((attr & mica::NODEATTR_INHERIT_TRANS) != 0)
            _matrixStack->translate(s.transX, s.transY);
        r.material = s.material;
        if ((attr & mica::NODEATTR_INHERIT_MATERIAL) != 0 && top.color.value != 0xFFFFFFFFu)
            mica::multiplyColor(r.material, r.material, top.color);
        // Children multiply by this product. A cast without the material flag puts its own colour
        // here, which cuts its children off from the colours above it.
        top.color = r.material;
    }
    // Has to come before the two visibilities are combined, so that a cast without the flag can
    // show under a hidden parent.
    if ((attr & mica::NODEATTR_INHERIT_HIDE) == 0)
        top.visible = 1;
    r.visible = (r.visible != 0 && top.visible != 0) ? 1 : 0;
    top.visible = r.visible;
    // Returning true keeps the walk going below a hidden cast, because a child without the hide
    // flag may still be visible.
    if (r.visible == 0 && !force)
        return true;

    // The parent's linear part, only the upper-left 2x2 of each matrix.
    auto copy2x2 = [](mica::Matrix33& to, const mica::Matrix33& from) {
        to.m[0][0] = from.m[0][0];
        to.m[0][1] = from.m[0][1];
        to.m[1][0] = from.m[1][0];
        to.m[1][1] = from.m[1][1];
    };
    const mica::Matrix33 identity;
    // Rotation and scale are also tracked apart so that one can be dropped. Under a parent turned
    // by 90 degrees and scaled by 2, a cast that does not inherit rotation starts from the plain
    // scale by 2.
    if ((attr & mica::NODEATTR_INHERIT_ROTATE) == 0) {
        copy2x2(top.matrix, top.scaleMatrix);
        copy2x2(top.rotateMatrix, identity);
    }
    if ((attr & mica::NODEATTR_INHERIT_SCALE) == 0) {
        copy2x2(top.scaleMatrix, identity);
        copy2x2(top.matrix, (attr & mica::NODEATTR_INHERIT_ROTATE) != 0 ? top.rotateMatrix : identity);
    }
    if ((attr & mica::NODEATTR_INHERIT_TRANS) == 0) {
        top.matrix.m[0][2] = s.transX;
        top.matrix.m[1][2] = s.transY;
    }
    const mica::Affine2x3 world = _matrixStack->rotateScale(s.rotate, s.scaleX, s.scaleY);
    // The corners are laid out around the pivot, so the transformed local origin is where the
    // pivot ends up.
    mica::PointFloat origin;
    mica::transformPoint(origin, world);
    s.originX = origin.x;
    s.originY = origin.y;

    const bool drawable = face->_casttype == mica::CastType::CAST_IMAGE || face->_casttype == mica::CastType::CAST_TEXT;
    if (!drawable || (!face->_active && !force)) {
        // Clears only the record: top.visible was stored earlier, so the children of an undrawable
        // or inactive face can still show.
        r.visible = 0;
        return true;
    }
    const float px = cast->_pivot.x, py = cast->_pivot.y;
    const float w = float(face->_size.x), h = float(face->_size.y);
    // A 100 by 50 face with its pivot at (50, 25) gets corners (-50, -25), (50, -25), (-50, 25)
    // and (50, 25) before the world matrix is applied.
    r.corners[0] = {-px, -py};
    r.corners[1] = {w - px, -py};
    r.corners[2] = {-px, h - py};
    r.corners[3] = {w - px, h - py};
    r.attributes = u32(face->_attr);
    if (cast->_user0 > 0) {
        // A positive _user0 replaces the low byte and keeps the other flags: 0x405 with _user0 2
        // becomes 0x40A. Values above 3 leave the byte 0.
        r.attributes &= ~0xFFu;
        switch (cast->_user0) {
        case 1:
            r.attributes |= 1;
            break;
        case 2:
            r.attributes |= 10;
            break;
        case 3:
            r.attributes |= 11;
            break;
        default:
            break;
        }
    }
    // Mirrors horizontally by exchanging the u values, so 0.25 to 0.5 becomes 0.5 to 0.25; 0x800
    // does the same for v.
    if ((r.attributes & 0x400) != 0) {
        const float t = r.u0;
        r.u0 = r.u1;
        r.u1 = t;
    }
    if ((r.attributes & 0x800) != 0) {
        const float t = r.v0;
        r.v0 = r.v1;
        r.v1 = t;
    }
    if (r.material.value != 0xFFFFFFFFu)
        for (Color& corner : r.cornerColors)
            mica::multiplyColor(corner, corner, r.material); // white corners skip the products
    for (mica::PointFloat& p : r.corners)
        mica::transformPoint(p, world);
    return true;
}

CastDrawRecord* RecordPlayer::castDrawRecord(s32 familyIndex, s32 castIndex)
{
    const s32 faceIndex = castFaceIndex(familyIndex, castIndex);
    if (faceIndex < 0)
        return nullptr;
    // The same index that evaluateCast uses, so both reach one record.
    const s32 position = familyBase(familyIndex) + faceIndex;
    return position < _recordCount ? &_records[position] : nullptr;
}

void RecordPlayer::setCastPattern(s32 familyIndex, s32 castIndex, s32 pattern)
{
    CastDrawRecord* r = castDrawRecord(familyIndex, castIndex);
    const mica::Face* face = castFace(familyIndex, castIndex);
    if (r == nullptr || face == nullptr)
        return;
    // Stored before the pattern is checked. With an index past the list or a missing crop, the
    // animation stays suspended and the previous override's crop, if there was one, remains in
    // use.
    r->patternOverride = pattern;
    if (pattern < 0) {
        // The record keeps the override's coordinates until the cast is next evaluated.
        r->overrideCropped = false;
        return;
    }
    if (pattern >= face->_pat.getCount())
        return;
    const mica::Pattern& p = face->_pat[pattern];
    const s32 sheet = _texCrops->findCropListIndex(p.textureId);
    const mica::CropList* list = _texCrops->getCropList(sheet);
    const float* rect = list != nullptr ? list->findCropRect(p.cropId) : nullptr;
    if (rect == nullptr)
        return;
    r->overrideCropped = true;
    r->overrideSheet = sheet;
    for (int i = 0; i < 4; ++i)
        r->overrideCrop[i] = rect[i];
    // Drawn at once as the next evaluation would draw it, mirror included.
    r->cropSheet = sheet;
    // The mirror flags are those of the last evaluation. With 0x400 set, u0 takes the right edge
    // rect[2] and u1 the left edge rect[0].
    r->u0 = rect[(r->attributes & 0x400) != 0 ? 2 : 0];
    r->v0 = rect[(r->attributes & 0x800) != 0 ? 3 : 1];
    r->u1 = rect[(r->attributes & 0x400) != 0 ? 0 : 2];
    r->v1 = rect[(r->attributes & 0x800) != 0 ? 1 : 3];
}

namespace {

const mica::Motion* motionOf(const mica::Scene* scene, s32 bank, s32 castId)
{
    // An index outside the scene's banks gives no motion, so getCastMatrix falls back to the
    // cast's own placement.
    if (bank < 0 || bank >= scene->getAnimBankCount())
        return nullptr;
    return scene->getAnimBank(bank)->findMotion(castId);
}

} // namespace

void RecordPlayer::getCastMatrix(float out[12], s32 familyIndex, s32 castIndex, s32 bank, float frame) const
{
    static constexpr float kIdentity[12] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0};
    for (int i = 0; i < 12; ++i)
        out[i] = kIdentity[i];
    // familyBase doubles as the range check for the family index, so it has to precede getFamily.
    if (castIndex == -1 || familyBase(familyIndex) < 0)
        return;
    const mica::Family* family = _scene->getFamily(familyIndex);
    const s32 count = family->getCastCount();
    // At most one step per cast: a parent cycle ends the walk.
    for (s32 c = castIndex, steps = 0; c != -1 && steps < count; c = family->getCast(c)->_parent, ++steps) {
        if (c < 0 || c >= count)
            return;
        const mica::Cast* cast = family->getCast(c);
        float x = cast->_trans.x, y = cast->_trans.y;
        float sx = cast->_scale.x, sy = cast->_scale.y;
        float rotation = cast->_rotate;
        if (const mica::Motion* m = motionOf(_scene, bank, cast->_castid)) {
            // Here the flags decide whether a track replaces the cast's own value; the parent's
            // matrix is applied whatever they say, unlike in evaluateCast.
            if ((cast->_attr & mica::NODEATTR_INHERIT_TRANS) != 0) {
                m->_trans_x.getValue(frame, x);
                m->_trans_y.getValue(frame, y);
            }
            if ((cast->_attr & mica::NODEATTR_INHERIT_ROTATE) != 0)
                m->_rotate.getValue(frame, rotation);
            if ((cast->_attr & mica::NODEATTR_INHERIT_SCALE) != 0) {
                m->_scale_x.getValue(frame, sx);
                m->_scale_y.getValue(frame, sy);
            }
        }
        float l[12] = {1, 0, 0, x, 0, 1, 0, y, 0, 0, 1, 0};
        if (rotation != 0.0f) {
            // The angle is negated, so a rotation of 90 degrees takes (1, 0) to about (0, -1).
            const float theta = float(-double(rotation) * 0.01745329238474369);
            const float co = agate::fastCos(theta), si = agate::fastSin(theta);
            l[0] = co;
            l[1] = -si;
            l[4] = si;
            l[5] = co;
        }
        if (sx != 1.0f || sy != 1.0f) {
            // Scaling the columns applies the scale before the rotation: with sx 2 and 90 degrees,
            // (1, 0) goes to about (0, -2).
            l[0] *= sx;
            l[4] *= sx;
            l[8] *= sx;
            l[1] *= sy;
            l[5] *= sy;
            l[9] *= sy;
        }
        // Each ancestor is multiplied on the left, so a cast C with parent P ends as P times C. A
        // parent index outside the family stops the climb with the product so far.
        agate::multiplyAffineMatrix(l, out, out);
    }
}

Color RecordPlayer::getCastColor(s32 familyIndex, s32 castIndex, s32 bank, float frame) const
{
    Color a = 0xFFFFFFFFu;
    if (castIndex == -1 || familyBase(familyIndex) < 0)
        return a;
    const mica::Family* family = _scene->getFamily(familyIndex);
    const s32 count = family->getCastCount();
    for (s32 c = castIndex, steps = 0; c != -1 && steps < count; c = family->getCast(c)->_parent, ++steps) {
        if (c < 0 || c >= count)
            break;
        const mica::Cast* cast = family->getCast(c);
        const mica::Face* face = family->getFace(mica::findFaceIndex(family->_face, cast->_matrixindex));
        if (face == nullptr)
            continue;
        Color factor = 0xFFFFFFFFu;
        if (const mica::Motion* m = motionOf(_scene, bank, cast->_castid)) {
            if ((cast->_attr & mica::NODEATTR_INHERIT_MATERIAL) != 0)
                m->_material.getValue(frame, factor);
        } else if (c == castIndex) {
            factor = face->_material;
        }
        mica::multiplyColor(a, a, factor);
    }
    return a;
}

} // namespace zirconMica
