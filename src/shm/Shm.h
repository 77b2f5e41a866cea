// A named block of shared memory, created or opened by name and mapped for writing.
#pragma once

#include "com/RefBase.h"

#include <cstdint>
#include <string>

namespace mb {

class Shm : public RefBase {
public:
    Shm();
    ~Shm() override;

    // Names the block by the decimal text of key; creates it (owner read and
    // write only) or opens the existing one, and maps size bytes. A failure
    // is reported and is an assertion.
    bool open(uint32_t key, uint32_t size);
    void close();
    void* getAddress() const;

    // The system name of the block of a key. The environment variable
    // MB_IPC_SCOPE, when set, is put in front of the key's text so that
    // separate pairs of programs (tests) can run side by side.
    static std::string nameOf(uint32_t key);
    // Removes the name of a block. The last holder's close removes it as well; a block left by
    // a program that was killed stays until then.
    static bool unlink(uint32_t key);

private:
    class Local;
    RefPtr<Local> m_local;
};

}  // namespace mb
