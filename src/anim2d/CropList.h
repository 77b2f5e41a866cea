// The crop list record: the named rectangles cut out of one texture of a 2D animation set.
#pragma once

#include "anim2d/Libmica.h"

namespace mica {

// 20 bytes in a stream: id, then left, top, right, bottom.
struct CropInfo {
    obsidian::s32 id = 0;
    float left = 0.0f; // texture coordinates as drawn
    float top = 0.0f;
    float right = 0.0f;
    float bottom = 0.0f;
};

class CropList : public obsidian::Object {
    OBSIDIAN_RECORD(CropList, obsidian::Object)
public:
    // The four floats (left, top, right, bottom) at position i, or null.
    const float* getCropRect(obsidian::s32 index) const;
    // The four floats of the first crop with that id, or null.
    const float* findCropRect(obsidian::s32 id) const;

    obsidian::s32 _id; // named by Pattern::textureId
    obsidian::String _texName;
    obsidian::String _texFileName;
    obsidian::String _texPathName;
    obsidian::Vector<CropInfo> _data;
};

} // namespace mica

namespace obsidian {
template <>
struct FieldType<mica::CropInfo> {
    static constexpr const char* kName = "mica::CropInfo";
    static constexpr u32 kStorageSize = 20;
    static LibraryBase* library() { return mica::Libmica::get(); }
    static void store(PrimitiveOperator& op, const mica::CropInfo& c)
    {
        op.storeS32(c.id).storeFloat(c.left).storeFloat(c.top).storeFloat(c.right).storeFloat(c.bottom);
    }
    static void restore(PrimitiveOperator& op, mica::CropInfo& c)
    {
        op.restoreS32(&c.id).restoreFloat(&c.left).restoreFloat(&c.top).restoreFloat(&c.right).restoreFloat(&c.bottom);
    }
};
} // namespace obsidian
