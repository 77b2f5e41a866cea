// The texture-crop table record: one crop list per texture of a 2D animation set, the root of a ".mcr" file.
#include "anim2d/TexCrops.h"

#include "objects/Serializer.h"

namespace mica {

// Loads a crop table and looks up its lists by position or by id. createFromMemory follows the
// same path as the scene loader: register the classes, restore, check the root's kind, refuse null
// entries. The lookups return plain pointers into the table without adding a reference, so they
// are good only while the table is held.
OBSIDIAN_DEFINE_RECORD(mica, TexCrops, Libmica)
{
    OBSIDIAN_REFERENCE_ARRAY(_crops, CropList, true, true);
}

TexCrops* TexCrops::createFromMemory(const void* data, obsidian::u32 size)
{
    ensureClasses();
    obsidian::Object* root = nullptr;
    {
        obsidian::Serializer serializer;
        root = serializer.restoreFromMemory(data, size);
    }
    if (root == nullptr)
        return nullptr;
    if (!root->isKindOf(ensureClass())) {
        root->release();
        return nullptr;
    }
    auto* table = static_cast<TexCrops*>(root);
    // A table without lists passes; one null entry refuses the whole table.
    for (obsidian::s32 i = 0; i < table->getCropListCount(); ++i)
        if (table->_crops.get(i) == nullptr) {
            ore::Platform::report(ore::kSeverityError, "mica : crop table holds a null entry; refused.\n");
            table->release();
            return nullptr;
        }
    return table;
}

CropList* TexCrops::getCropList(obsidian::s32 index) const
{
    return index >= 0 && index < _crops.getArraySize() ? _crops.getAs<CropList>(index) : nullptr;
}

// A linear scan, so the first of several equal ids wins. It skips null entries, which a table not
// built by the loader may hold.
obsidian::s32 TexCrops::findCropListIndex(obsidian::s32 id) const
{
    for (obsidian::s32 i = 0; i < _crops.getArraySize(); ++i) {
        const CropList* list = _crops.getAs<CropList>(i);
        if (list != nullptr && list->_id == id)
            return i;
    }
    return -1;
}

// An unknown id gives -1, which getCropList's range check turns into null.
CropList* TexCrops::findCropList(obsidian::s32 id) const { return getCropList(findCropListIndex(id)); }

} // namespace mica
