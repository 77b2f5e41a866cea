// The texture-crop table record: one crop list per texture of a 2D animation set, the root of a ".mcr" file.
#pragma once

#include "anim2d/CropList.h"

namespace mica {

class TexCrops : public obsidian::Object {
    OBSIDIAN_RECORD(TexCrops, obsidian::Object)
public:
    // The table of an object-stream image with one reference for the
    // caller; null for anything else. The caller keeps the data.
    static TexCrops* createFromMemory(const void* data, obsidian::u32 size);

    obsidian::s32 getCropListCount() const { return _crops.getArraySize(); }
    // Null outside 0 .. count - 1.
    CropList* getCropList(obsidian::s32 index) const;
    // Position of the first list with that id, -1 when none.
    obsidian::s32 findCropListIndex(obsidian::s32 id) const;
    CropList* findCropList(obsidian::s32 id) const;

    obsidian::ObjectVector _crops; // of CropList
};

} // namespace mica
