// Single-instance lock on an abstract local socket name: the kernel frees it when the holder dies.
#include "shm/InstanceLock.h"

#include "shm/IpcScope.h"

#include <algorithm>
#include <cstring>
#include <stddef.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace mb {

InstanceLock::InstanceLock(const std::string& name)
{
    const std::string full = ipcScope() + name;
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // Abstract name: a leading zero byte, no file, gone with the process.
    const size_t length = std::min(full.size(), sizeof address.sun_path - 1);
    std::memcpy(address.sun_path + 1, full.data(), length);
    const int handle = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (handle < 0)
        return;
    const socklen_t size = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + 1 + length);
    if (::bind(handle, reinterpret_cast<const sockaddr*>(&address), size) != 0) {
        ::close(handle);
        return;
    }
    m_handle = handle;
}

InstanceLock::~InstanceLock()
{
    if (m_handle >= 0)
        ::close(m_handle);
}

}  // namespace mb
