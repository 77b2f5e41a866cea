// The card system's keys: read from a settings file that only the service's user may read, never built in.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace pluma {

// One card issuer: its tag, its Blowfish key and how its access codes are derived.
struct IssuerEntry {
    bool present = false;
    std::array<std::uint8_t, 6> tag{};
    std::array<std::uint8_t, 56> key{};
    std::array<char, 3> prefix{};               // three decimal digits
    std::array<std::uint8_t, 56> permutation{}; // output bit i takes input bit permutation[i]
    std::uint64_t addend = 0;
};

struct PlumaKeySet {
    std::array<std::uint8_t, 6> sectorKeyA{};
    std::array<std::uint8_t, 6> sectorKeyB{};
    std::array<std::uint8_t, 24> liteMasterKey{};
    std::array<std::uint8_t, 16> serverKey{};
    std::array<IssuerEntry, 3> issuers{};
};

class PlumaKeys {
public:
    enum class Status { Ok, Missing, Unsafe, Malformed };

    // The settings file beside ".\PlumaReader.ini".
    static constexpr const char* kFileName = "PlumaReaderKeys.ini";

    // Loads the keys. Unsafe when the file is not a regular file owned by this
    // user or when anyone else may read or write it; Malformed names the first
    // bad key in problem (never a key's value).
    static Status load(const std::string& path, PlumaKeySet& out, std::string& problem);
};

} // namespace pluma
