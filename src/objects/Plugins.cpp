// Plug-in modules: every "*.oll" of the program's directory is loaded at start.
#include "objects/ObjectSystem.h"

#include "win32/Module.h"

#include <dirent.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <string>

namespace obsidian {
namespace {

bool g_pluginsLoaded = false; // the marker: modules are loaded once per start

bool hasPluginExtension(const char* name)
{
    const std::size_t length = std::strlen(name);
    return length > 4 && std::strcmp(name + length - 4, ".oll") == 0;
}

} // namespace

void loadPlugins()
{
    if (g_pluginsLoaded)
        return;
    g_pluginsLoaded = true;

    char remembered[PATH_MAX];
    if (getcwd(remembered, sizeof remembered) == nullptr)
        return;
    char program[PATH_MAX];
    const ssize_t length = readlink("/proc/self/exe", program, sizeof program - 1);
    if (length <= 0)
        return;
    program[length] = 0;
    char* slash = std::strrchr(program, '/');
    if (slash == nullptr)
        return;
    *slash = 0;
    if (chdir(program) != 0)
        return;

    if (DIR* directory = opendir(".")) {
        while (dirent* entry = readdir(directory)) {
            if (!hasPluginExtension(entry->d_name))
                continue;
            // A name with a '/' is opened as given: the file in this directory.
            const std::string path = std::string("./") + entry->d_name;
            LoadLibraryA(path.c_str()); // a file that does not load is skipped
        }
        closedir(directory);
    }
    if (chdir(remembered) != 0)
        return;
}

void unloadPlugins() { g_pluginsLoaded = false; }

} // namespace obsidian
