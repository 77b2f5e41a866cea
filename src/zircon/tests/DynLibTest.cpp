// Plug-in unload: freed after its stop export, kept loaded without one.
#include <gtest/gtest.h>

#include <dlfcn.h>

#include <cstdlib>

#include "zircon/resource/DynLib.h"

namespace {

// Whether the module is still mapped in the process, without loading it.
bool stillLoaded(const char* path)
{
    void* handle = dlopen(path, RTLD_NOW | RTLD_NOLOAD);
    if (handle == nullptr)
        return false;
    // The probe's dlopen added a reference of its own. Unless it is given back, the module would
    // stay mapped after the library's unload.
    dlclose(handle);
    return true;
}

} // namespace

TEST(DynLib, UnloadFreesOnlyAPluginWithTheStopExport)
{
    struct Row {
        const char* path;
        int value;
        bool stopped, freed;
    };
    const Row rows[] = {{ZIRCON_STOPPING_PLUGIN, 41, true, true}, {ZIRCON_PLAIN_PLUGIN, 42, false, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        // Cleared for each row, since the first plug-in's stop sets the variable and would make
        // the second look stopped too.
        unsetenv("ZIRCON_PLUGIN_STOPPED");
        zircon::resource::DynLib library(row.path);
        ASSERT_TRUE(library.load());
        auto value = reinterpret_cast<int (*)()>(library.findSymbol("pluginValue"));
        ASSERT_NE(value, nullptr);
        EXPECT_EQ(value(), row.value);
        EXPECT_TRUE(stillLoaded(row.path));
        // The function pointer in value must not be called from here on, as its code may be
        // unmapped.
        library.unload();
        EXPECT_EQ(getenv("ZIRCON_PLUGIN_STOPPED") != nullptr, row.stopped);
        EXPECT_EQ(stillLoaded(row.path), !row.freed);
        EXPECT_EQ(library.isLoaded(), !row.freed);
    }
    unsetenv("ZIRCON_PLUGIN_STOPPED");
}

TEST(DynLib, AMissingLibraryDoesNotLoad)
{
    zircon::resource::DynLib library("/nonexistent/zircon_plugin.so");
    EXPECT_FALSE(library.load());
    library.unload(); // nothing to do
    // With no module loaded, looking up a symbol yields null.
    EXPECT_EQ(library.findSymbol("dllStopPlugin"), nullptr);
}
