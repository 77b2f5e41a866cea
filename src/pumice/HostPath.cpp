// Host paths for the system's data paths: separators and case-insensitive lookup.
#include "pumice/HostPath.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <cstring>
#include <string>

namespace pumice {

namespace {

// True for directories as well as files, which hostPath needs for the leading components.
bool exists(const std::string& path)
{
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

// The entry of directory whose name equals name but for letter case.
bool findFolded(const std::string& directory, const std::string& name, std::string& found)
{
    DIR* dir = ::opendir(directory.empty() ? "." : directory.c_str());
    if (dir == nullptr)
        return false;
    bool hit = false;
    while (dirent* entry = ::readdir(dir)) {
        // The first match in directory order wins when several names differ only in case. Without
        // a match found is left alone.
        if (::strcasecmp(entry->d_name, name.c_str()) == 0) {
            found = entry->d_name;
            hit = true;
            break;
        }
    }
    ::closedir(dir);
    return hit;
}

} // namespace

bool hostPath(const char* path, char* out, std::size_t size)
{
    if (path == nullptr || out == nullptr || size == 0)
        return false;
    std::string mapped(path);
    // Slashes must be in place before the existence test, since a backslash is an ordinary
    // character in a host file name.
    for (char& c : mapped)
        if (c == '\\')
            c = '/';
    // A path that exists as written is taken without any folding.
    if (!mapped.empty() && !exists(mapped)) {
        // Rebuild it component by component, folding case where needed.
        std::string built;
        std::size_t at = 0;
        if (mapped[0] == '/') {
            built = "/";
            at = 1;
        }
        // With "Data/Map.BIN" asked for and "data/map.bin" on disk, built becomes "data" and then
        // "data/map.bin". The last round sets at to size + 1, which ends the loop; empty parts
        // from doubled or trailing slashes are dropped.
        while (at <= mapped.size()) {
            std::size_t end = mapped.find('/', at);
            if (end == std::string::npos)
                end = mapped.size();
            std::string part = mapped.substr(at, end - at);
            if (!part.empty()) {
                std::string candidate = built.empty() || built.back() == '/' ? built + part : built + "/" + part;
                std::string folded;
                if (part != "." && part != ".." && !exists(candidate) &&
                    findFolded(built.empty() ? "." : built, part, folded))
                    candidate = built.empty() || built.back() == '/' ? built + folded : built + "/" + folded;
                built = candidate;
            }
            at = end + 1;
        }
        // If no folded path exists either, the result is the path with just its slashes changed,
        // and the function still returns true.
        if (exists(built))
            mapped = built;
    }
    if (mapped.size() + 1 > size)
        return false;
    std::memcpy(out, mapped.c_str(), mapped.size() + 1);
    return true;
}

} // namespace pumice
