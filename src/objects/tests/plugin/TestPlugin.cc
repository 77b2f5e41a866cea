// A plug-in module for the tests: registers a library and one record class when loaded.
#include "objects/Schema.h"

namespace plugin {

OBSIDIAN_LIBRARY(Libplugin, "plugin", 7, 7, 7)

class Gadget : public obsidian::Object {
    OBSIDIAN_RECORD(Gadget, obsidian::Object)
public:
    obsidian::s32 _size;
};

OBSIDIAN_DEFINE_LIBRARY(Libplugin)

OBSIDIAN_DEFINE_RECORD(plugin, Gadget, Libplugin)
{
    OBSIDIAN_FIELD(_size, s32, 42);
}

} // namespace plugin
