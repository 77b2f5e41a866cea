#include "glyphs/Libgarnet.h"

#include "objects/Serializer.h"

namespace garnet {

OBSIDIAN_DEFINE_LIBRARY(Libgarnet)

namespace {

// The two handlers live as long as the object system's handler table, which
// deletes any still registered at its end.
class HandlerRegister : public obsidian::SelfRegister {
public:
    HandlerRegister()
    {
        if (obsidian::ObjectSystem::getInstance() != nullptr)
            ensureHandlers();
    }
    void registerSelf() override { ensureHandlers(); }
};
HandlerRegister g_handlerRegister;

} // namespace

bool ensureHandlers()
{
    if (obsidian::ObjectSystem::getInstance() == nullptr || Libgarnet::get() == nullptr)
        return false;
    if (obsidian::Serializer::findHandler("gfo") == nullptr)
        obsidian::Serializer::registerHandler(new obsidian::SerializeHandlerBinary, "gfo");
    if (obsidian::Serializer::findHandler("gfz") == nullptr)
        obsidian::Serializer::registerHandler(new obsidian::SerializeHandlerBinaryLZW, "gfz");
    return obsidian::Serializer::findHandler("gfo") != nullptr && obsidian::Serializer::findHandler("gfz") != nullptr;
}

} // namespace garnet
