// Working copy and saved image of one backup block.
#include "cabinet/BackupMemory.h"

#include <cstring>

namespace app {

BackupMemory::BackupMemory(std::uint32_t size)
    : size_(size), work_(new std::uint8_t[size]()), saved_(new std::uint8_t[size])
{
    // A fresh block must differ from its image so that it counts as changed.
    std::memset(saved_, 0xAA, size);
}

BackupMemory::~BackupMemory()
{
    delete[] work_;
    delete[] saved_;
}

void BackupMemory::clear() { std::memset(work_, 0, size_); }

bool BackupMemory::isModified() const { return std::memcmp(work_, saved_, size_) != 0; }

void BackupMemory::syncShadow() { std::memcpy(saved_, work_, size_); }

void BackupMemory::restore() { std::memcpy(work_, saved_, size_); }

void BackupMemory::invalidateShadow()
{
    for (std::uint32_t i = 0; i < size_; ++i)
        saved_[i] = std::uint8_t(~work_[i]);
}

} // namespace app
