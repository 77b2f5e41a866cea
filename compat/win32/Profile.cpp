// Ini-file reader: sections, keys, comments and the Win32 trimming rules.
#include "win32/Profile.h"

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

namespace {

bool equalNoCase(const std::string& a, const char* b)
{
    if (a.size() != std::strlen(b))
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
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
    if (first == std::string::npos)
        return {};
    std::size_t last = text.find_last_not_of(blanks);
    return text.substr(first, last - first + 1);
}

bool findValue(const char* fileName, const char* section, const char* key, std::string& value)
{
    std::ifstream in(fileName, std::ios::binary);
    if (!in)
        return false;
    std::string line;
    bool inSection = false;
    while (std::getline(in, line)) {
        std::string t = trim(line);
        if (t.empty() || t[0] == ';')
            continue;
        if (t[0] == '[') {
            std::size_t close = t.find(']');
            inSection = close != std::string::npos && equalNoCase(trim(t.substr(1, close - 1)), section);
            continue;
        }
        if (!inSection)
            continue;
        std::size_t eq = t.find('=');
        if (eq == std::string::npos || !equalNoCase(trim(t.substr(0, eq)), key))
            continue;
        value = trim(t.substr(eq + 1));
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        return true;
    }
    return false;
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
    return UINT(std::strtol(value.c_str(), nullptr, 10));
}
