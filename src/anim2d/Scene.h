// The 2D animation scene record: the families and animation banks of one ".mcn" file, and its loader.
#pragma once

#include "anim2d/AnimBank.h"
#include "anim2d/Family.h"

namespace mica {

class Scene : public obsidian::Object {
    OBSIDIAN_RECORD(Scene, obsidian::Object)
public:
    // The scene of an object-stream image with one reference for the
    // caller; null for anything else (a crop table, a broken stream), and
    // for data whose vectors hold null entries or whose tracks the stream
    // cannot hold.
    static Scene* createFromMemory(const void* data, obsidian::u32 size);

    // Callers keep 0 <= i < count.
    Family* getFamily(obsidian::s32 i) const { return _family.getAs<Family>(i); }
    obsidian::s32 getFamilyCount() const { return _family.getArraySize(); }
    AnimBank* getAnimBank(obsidian::s32 i) const { return _animbank.getAs<AnimBank>(i); }
    obsidian::s32 getAnimBankCount() const { return _animbank.getArraySize(); }

    obsidian::ObjectVector _family;   // of Family
    obsidian::ObjectVector _animbank; // of AnimBank
};

} // namespace mica
