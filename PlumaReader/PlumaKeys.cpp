// Parsing and checking the key settings file ("name = hex" lines in section [PlumaKeys]).
#include "PlumaKeys.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace pluma {

namespace {

std::string trim(const std::string& s)
{
    std::size_t b = s.find_first_not_of(" \t\r\n");
    std::size_t e = s.find_last_not_of(" \t\r\n");
    return b == std::string::npos ? std::string() : s.substr(b, e - b + 1);
}

template <std::size_t N>
bool hexBytes(const std::string& text, std::array<std::uint8_t, N>& out)
{
    if (text.size() != N * 2)
        return false;
    for (std::size_t i = 0; i < N; ++i) {
        char pair[3] = {text[2 * i], text[2 * i + 1], 0};
        char* end = nullptr;
        if (!std::isxdigit((unsigned char)pair[0]) || !std::isxdigit((unsigned char)pair[1]))
            return false;
        out[i] = std::uint8_t(std::strtoul(pair, &end, 16));
    }
    return true;
}

bool permutation(const std::string& text, std::array<std::uint8_t, 56>& out)
{
    bool used[56] = {};
    std::size_t n = 0;
    const char* p = text.c_str();
    while (*p) {
        char* end = nullptr;
        unsigned long v = std::strtoul(p, &end, 10);
        if (end == p || v >= 56 || used[v] || n >= 56)
            return false;
        used[v] = true;
        out[n++] = std::uint8_t(v);
        p = end;
        while (*p == ',' || *p == ' ')
            ++p;
    }
    return n == 56;
}

} // namespace

PlumaKeys::Status PlumaKeys::load(const std::string& path, PlumaKeySet& out, std::string& problem)
{
    // Without blocking: a FIFO in the file's place is refused below instead of holding the start.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        problem = errno == ELOOP ? "is a symbolic link" : std::string("cannot be opened: ") + std::strerror(errno);
        return errno == ELOOP ? Status::Unsafe : Status::Missing;
    }
    struct stat st{};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || st.st_uid != ::geteuid() || (st.st_mode & 077) != 0) {
        ::close(fd);
        problem = "must be a file of this user that no one else can read or write (mode 0600)";
        return Status::Unsafe;
    }
    // A few hundred bytes of keys: anything near the limit is not a key file, and read whole it
    // could exhaust the memory before the parse said so.
    constexpr off_t kLimit = 1 << 20;
    if (st.st_size > kLimit) {
        ::close(fd);
        problem = "is " + std::to_string(st.st_size) + " bytes, more than the 1 MiB a key file may have";
        return Status::Unsafe;
    }
    std::string text;
    char chunk[4096];
    while (text.size() <= std::size_t(kLimit)) { // a file that grows while it is read stops at the limit
        ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n <= 0)
            break;
        text.append(chunk, std::size_t(n));
    }
    ::close(fd);

    std::map<std::string, std::string> values;
    bool inSection = false;
    std::size_t pos = 0;
    while (pos < text.size()) {
        std::size_t eol = text.find('\n', pos);
        std::string line = trim(text.substr(pos, eol == std::string::npos ? std::string::npos : eol - pos));
        pos = eol == std::string::npos ? text.size() : eol + 1;
        if (line.empty() || line[0] == ';' || line[0] == '#')
            continue;
        if (line[0] == '[') {
            inSection = line == "[PlumaKeys]";
            continue;
        }
        std::size_t eq = line.find('=');
        if (inSection && eq != std::string::npos)
            values[trim(line.substr(0, eq))] = trim(line.substr(eq + 1));
    }

    PlumaKeySet keys;
    auto need = [&](const char* name, auto& field) {
        auto it = values.find(name);
        if (it == values.end()) {
            problem = std::string(name) + " is missing";
            return false;
        }
        if (!hexBytes(it->second, field)) {
            // The value itself stays out of the message: it is a key.
            problem = std::string(name) + " must be " + std::to_string(2 * field.size()) + " hex digits (" +
                      std::to_string(field.size()) + " bytes)";
            return false;
        }
        return true;
    };
    if (!need("SectorKeyA", keys.sectorKeyA) || !need("SectorKeyB", keys.sectorKeyB) ||
        !need("LiteMasterKey", keys.liteMasterKey) || !need("ServerKey", keys.serverKey))
        return Status::Malformed;
    int issuers = 0;
    for (int i = 0; i < 3; ++i) {
        const std::string base = "Issuer" + std::to_string(i + 1);
        if (values.find(base + "Tag") == values.end())
            continue;
        IssuerEntry& e = keys.issuers[std::size_t(i)];
        if (!need((base + "Tag").c_str(), e.tag) || !need((base + "Key").c_str(), e.key))
            return Status::Malformed;
        const std::string prefix = values[base + "Prefix"];
        if (prefix.size() != 3 || !std::isdigit((unsigned char)prefix[0]) || !std::isdigit((unsigned char)prefix[1]) ||
            !std::isdigit((unsigned char)prefix[2])) {
            problem = base + "Prefix must be 3 decimal digits";
            return Status::Malformed;
        }
        std::memcpy(e.prefix.data(), prefix.data(), 3);
        if (!permutation(values[base + "Permutation"], e.permutation)) {
            problem = base + "Permutation must list 0 to 55, each once, separated by commas";
            return Status::Malformed;
        }
        const std::string addend = values[base + "Addend"];
        char* end = nullptr;
        errno = 0;
        e.addend = std::strtoull(addend.c_str(), &end, 10);
        if (addend.empty() || *end != 0 || errno != 0) {
            problem = base + "Addend must be a decimal number below 2^64";
            return Status::Malformed;
        }
        e.present = true;
        ++issuers;
    }
    if (issuers == 0) {
        problem = "no issuer: Issuer1Tag and its entries are missing";
        return Status::Malformed;
    }
    out = keys;
    return Status::Ok;
}

} // namespace pluma
