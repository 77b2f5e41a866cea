// What the mode manager reads from and writes to the backup blocks, filled in by the backup manager.
#pragma once

#include <cstdint>

namespace app {

// The game application hands each screen's mode manager one of these; the
// backup side implements it over its blocks. Values written here reach the
// backup memory with the end-of-frame write-back.
class ModeBackupLink {
public:
    // The selected title of block 1: 0 Zephyr, 1 Nocturne, 2 MosaicDePico,
    // 3 Regent, 4 Deca poker; any other value selects no title mode lists.
    virtual std::uint32_t selectedTitle() const = 0;
    // The resume mode id of block 0 (u32 at byte 1 of the common record): the
    // path-table row of the last in-play mode requested.
    virtual std::uint32_t resumeModeId() const = 0;
    virtual void setResumeModeId(std::uint32_t id) = 0;

protected:
    ~ModeBackupLink() = default;
};

} // namespace app
