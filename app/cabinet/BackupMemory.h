// Base of every backup block: a working copy the game edits and the saved image of what is stored.
#pragma once

#include <cstdint>

namespace app {

class BackupMemory {
public:
    explicit BackupMemory(std::uint32_t size);
    BackupMemory(const BackupMemory&) = delete;
    BackupMemory& operator=(const BackupMemory&) = delete;
    virtual ~BackupMemory();

    virtual void clear();
    virtual void setDefault() {}
    virtual std::uint32_t getSize() const { return size_; }
    virtual bool isModified() const;
    virtual void syncShadow();
    virtual void restore();

    std::uint8_t* data() { return work_; }
    const std::uint8_t* data() const { return work_; }
    const std::uint8_t* savedImage() const { return saved_; }
    // Makes the block count as changed so the next write-back stores it in both copies.
    void invalidateShadow();

    std::uint8_t eepromFlag = 0;       // no block of this system is an EEPROM block
    std::uint8_t writeWhenChanged = 1; // never cleared
    std::uint32_t regionId = 0;        // first backup region, set by the manager

protected:
    std::uint32_t size_;
    std::uint8_t* work_;
    std::uint8_t* saved_;
};

// Layout filler: occupies space in the layout, holds no data, is never read or written. The
// title families' reserved blocks derive from it too.
class BackupSysReserved : public BackupMemory {
public:
    BackupSysReserved() : BackupMemory(1) {}
    void setDefault() override {}
    std::uint32_t getSize() const override { return layoutSize_; }
    bool isModified() const override { return false; }
    // Set once by the manager while it builds the layout.
    void setLayoutSize(std::uint32_t size) { layoutSize_ = size; }

private:
    std::uint32_t layoutSize_ = 1;
};

} // namespace app
