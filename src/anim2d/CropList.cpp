// The crop list record: the named rectangles cut out of one texture of a 2D animation set.
#include "anim2d/CropList.h"

namespace mica {

OBSIDIAN_DEFINE_RECORD(mica, CropList, Libmica)
{
    OBSIDIAN_FIELD(_id, s32, -1);
    OBSIDIAN_FIELD(_texName, String);
    OBSIDIAN_FIELD(_texFileName, String);
    OBSIDIAN_FIELD(_texPathName, String);
    OBSIDIAN_ARRAY(_data, CropInfo);
}

static_assert(sizeof(CropInfo) == 20);

const float* CropList::getCropRect(obsidian::s32 index) const
{
    if (index < 0 || index >= _data.getCount())
        return nullptr;
    return &_data[index].left;
}

const float* CropList::findCropRect(obsidian::s32 id) const
{
    for (obsidian::s32 i = 0; i < _data.getCount(); ++i)
        if (_data[i].id == id)
            return &_data[i].left;
    return nullptr;
}

} // namespace mica
