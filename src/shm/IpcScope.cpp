// The scope in front of the names of the cabinet's shared memories and single-instance locks.
#include "shm/IpcScope.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

namespace mb {

namespace {

constexpr const char* kVariable = "MB_IPC_SCOPE";

// FNV-1a: a short, stable name for a path of any length.
std::uint64_t fnv1a(const std::string& text)
{
    std::uint64_t h = 0xcbf29ce484222325ull;
    for (unsigned char c : text) {
        h ^= c;
        h *= 0x100000001b3ull;
    }
    return h;
}

}  // namespace

std::string ipcScope()
{
    const char* scope = std::getenv(kVariable);
    return scope != nullptr ? scope : std::string();
}

std::string defaultIpcScope(const std::string& saveFolder)
{
    // One folder however it is spelt: relative or absolute, with or without the last separator.
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(saveFolder.empty() ? "." : saveFolder, error);
    path = std::filesystem::weakly_canonical(path, error);
    std::string text = path.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/')
        text.pop_back();
    char scope[64];
    std::snprintf(scope, sizeof scope, "u%u-%016llx-", static_cast<unsigned>(geteuid()),
                  static_cast<unsigned long long>(fnv1a(text)));
    return scope;
}

void useDefaultIpcScope(const std::string& saveFolder)
{
    if (std::getenv(kVariable) == nullptr)
        setenv(kVariable, defaultIpcScope(saveFolder).c_str(), 0);
}

std::string describeSharedMemory(unsigned key)
{
    std::string text = "shared memory \"" + std::to_string(key) + "\"";
    const std::string scope = ipcScope();
    if (!scope.empty())
        text += " of IPC scope \"" + scope + "\"";
    return text;
}

}  // namespace mb
