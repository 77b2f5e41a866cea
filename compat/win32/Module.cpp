// Loading libraries by their Windows names from the stand-in search path.
#include "win32/Module.h"

#include <dlfcn.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

std::string soName(const char* name)
{
    std::string base(name);
    std::transform(base.begin(), base.end(), base.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    if (base.size() > 4 && base.compare(base.size() - 4, 4, ".dll") == 0)
        base.replace(base.size() - 4, 4, ".so");
    return base;
}

std::string programDirectory()
{
    char path[4096];
    const ssize_t n = readlink("/proc/self/exe", path, sizeof(path) - 1);
    if (n <= 0)
        return ".";
    path[n] = '\0';
    std::string p(path);
    const auto slash = p.rfind('/');
    return slash == std::string::npos ? "." : p.substr(0, slash);
}

void* tryOpen(const std::string& path)
{
    if (access(path.c_str(), R_OK) != 0)
        return nullptr;
    void* h = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (h == nullptr)
        std::fprintf(stderr, "win32: dlopen %s: %s\n", path.c_str(), dlerror());
    return h;
}

} // namespace

HMODULE LoadLibraryA(LPCSTR name)
{
    if (name == nullptr || *name == '\0') {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (std::string(name).find('/') != std::string::npos) {
        void* h = dlopen(name, RTLD_NOW | RTLD_LOCAL);
        if (h == nullptr)
            SetLastError(ERROR_MOD_NOT_FOUND);
        return h;
    }
    const std::string file = soName(name);
    std::string dirs;
    if (const char* env = std::getenv("MS_DLL_PATH"))
        dirs = env;
    std::size_t start = 0;
    while (start <= dirs.size() && !dirs.empty()) {
        const std::size_t end = std::min(dirs.find(':', start), dirs.size());
        const std::string dir = dirs.substr(start, end - start);
        if (!dir.empty())
            if (void* h = tryOpen(dir + "/" + file))
                return h;
        start = end + 1;
    }
    if (void* h = tryOpen(programDirectory() + "/" + file))
        return h;
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name)
{
    if (module == nullptr || name == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    void* symbol = dlsym(module, name);
    if (symbol == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    return reinterpret_cast<FARPROC>(symbol);
}

BOOL FreeLibrary(HMODULE module)
{
    if (module == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    return dlclose(module) == 0 ? TRUE : FALSE;
}
