// A single-instance lock: a system-wide name held while the process lives.
#pragma once

#include <string>

namespace mb {

class InstanceLock {
public:
    // The name is scoped like the shared memory (MB_IPC_SCOPE).
    explicit InstanceLock(const std::string& name);
    ~InstanceLock();
    InstanceLock(const InstanceLock&) = delete;
    InstanceLock& operator=(const InstanceLock&) = delete;

    // False when another process holds the name (the "already exists" case).
    bool acquired() const { return m_handle >= 0; }

private:
    int m_handle = -1;
};

}  // namespace mb
