// Ini-file reader: sections, keys, comments and the Win32 trimming rules.
#include "win32/Profile.h"
#include "win32/RegularFile.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

bool equalNoCase(const std::string& a, const char* b)
{
    // Equal lengths are required first, so one index stays inside both strings in the loop.
    if (a.size() != std::strlen(b))
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        // tolower is undefined for negative values other than EOF, which bytes above 127 become
        // where char is signed; hence the unsigned copies.
        unsigned char x = static_cast<unsigned char>(a[i]);
        unsigned char y = static_cast<unsigned char>(b[i]);
        if (std::tolower(x) != std::tolower(y))
            return false;
    }
    return true;
}

std::string trim(const std::string& text)
{
    const char* blanks = " \t\r\n";
    std::size_t first = text.find_first_not_of(blanks);
    // Text of nothing but blanks ends here, so the search from the back is sure to find a
    // character.
    if (first == std::string::npos)
        return {};
    std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

// Opened without blocking and read only when it is a regular file: a FIFO or a device in the
// file's place would hold the caller before its first line. Anything else reads as absent.
std::FILE* openProfile(const char* fileName)
{
    return win32::openRegularStream(fileName);
}

// Scans line by line and stops at the first match, so of duplicate keys the earliest wins. A
// section that appears twice is searched in both places. value is left alone when nothing matches.
bool findValue(const char* fileName, const char* section, const char* key, std::string& value)
{
    std::FILE* in = openProfile(fileName);
    if (!in)
        return false;
    char* raw = nullptr;
    std::size_t capacity = 0;
    ssize_t length = 0;
    bool inSection = false;
    bool found = false;
    while (!found && (length = getline(&raw, &capacity, in)) >= 0) {
        std::string t = trim(std::string(raw, std::size_t(length)));
        if (t.empty() || t[0] == ';')
            continue;
        if (t[0] == '[') {
            std::size_t close = t.find(']');
            // "[ Net ]" has its bracket at 6, so the five characters " Net " are taken and trimmed
            // to "Net". A header without a closing bracket ends the current section and opens
            // none.
            inSection = close != std::string::npos && equalNoCase(trim(t.substr(1, close - 1)), section);
            continue;
        }
        if (!inSection)
            continue;
        // The split is at the first equals sign, so "path=a=b" gives the value "a=b".
        std::size_t eq = t.find('=');
        if (eq == std::string::npos || !equalNoCase(trim(t.substr(0, eq)), key))
            continue;
        value = trim(t.substr(eq + 1));
        // The length test keeps a lone quote character from counting as both ends of a pair.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        found = true;
    }
    // getline grows and reuses this one buffer, so it is freed once, after the loop.
    std::free(raw);
    std::fclose(in);
    return found;
}

} // namespace

DWORD GetPrivateProfileStringA(LPCSTR section, LPCSTR key, LPCSTR defaultText, LPSTR buffer, DWORD size,
                               LPCSTR fileName)
{
    if (buffer == nullptr || size == 0)
        return 0;
    std::string value;
    if (section == nullptr || key == nullptr || fileName == nullptr || !findValue(fileName, section, key, value))
        value = trim(defaultText ? defaultText : "");
    // One place is kept for the terminator: with size 4, "hello" is cut to "hel" and 3 is
    // returned.
    std::size_t n = value.size() < size - 1 ? value.size() : size - 1;
    std::memcpy(buffer, value.data(), n);
    buffer[n] = '\0';
    return DWORD(n);
}

UINT GetPrivateProfileIntA(LPCSTR section, LPCSTR key, INT defaultValue, LPCSTR fileName)
{
    std::string value;
    if (section == nullptr || key == nullptr || fileName == nullptr || !findValue(fileName, section, key, value))
        return UINT(defaultValue);
    // Parsing stops at the first character that is no decimal digit: "12ms" gives 12, and text
    // without a leading number gives 0, not the default.
    return UINT(std::strtol(value.c_str(), nullptr, 10));
}
