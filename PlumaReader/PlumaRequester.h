// What the COM-port worker calls back on the driver that waits for a reply.
#pragma once

#include <cstddef>
#include <cstdint>

namespace pluma {

class PlumaRequester {
public:
    virtual ~PlumaRequester() = default;
    // A reply for the request this requester queued; false for a command it does not know.
    virtual bool onReply(std::uint8_t command, std::uint8_t status, const std::uint8_t* data, std::size_t length) = 0;
    // The unit answered status 3: its port is re-opened and it must be initialised again.
    virtual void onPortReopen() = 0;
};

} // namespace pluma
