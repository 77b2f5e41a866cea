// One medal-bank command over one TCP connection: sequence, request and data phases.
#pragma once

#include "com/ConsoleBase.h"
#include "com/RefBase.h"

#include <cstdint>

namespace mb::com {

namespace shm {
class Sys;
}

// What one exchange carries, from the command table.
struct PacketRequest {
    uint32_t cmdNo = 0;
    uint32_t requestSize = 0;
    uint32_t responseSize = 0;
    uint32_t capacity = 0;
    const uint8_t* request = nullptr;
    uint8_t* response = nullptr;
};

class PacketCom {
public:
    static constexpr uint16_t Port = 7000;
    static constexpr uint32_t SendTimeout = 6000;  // ms
    static constexpr uint32_t RecvTimeout = 6000;  // ms
    static constexpr uint32_t BusyWait = 1000;  // ms between busy answers
    static constexpr uint32_t BusyRetryMax = 3;  // a phase is tried at most four times

    enum ErrorCode : uint32_t {
        ErrorNone = 0,
        ErrorOverflow = 1,  // the answer would not fit into the response buffer
        ErrorConnect = 2,  // socket creation or the connection failed
        ErrorTimeout = 3,  // a send or receive timed out, or the server stayed busy
        ErrorRefused = 4,  // the server ended the exchange with a result code that is not an answer
    };

    // The server address is read from the game's area of sys when a
    // connection is prepared; dump lines go to printer.
    PacketCom(shm::Sys& sys, const RefPtr<PrintBase>& printer);
    ~PacketCom();
    PacketCom(const PacketCom&) = delete;
    PacketCom& operator=(const PacketCom&) = delete;

    // Prepares a connection; false while an exchange is running.
    bool open();
    // Starts an exchange on the prepared connection.
    bool setRequest(const PacketRequest& request);
    // One step; true once the exchange has finished and its connection is closed.
    bool step();
    uint32_t getErrorCode() const;
    bool close();
    // Drops an exchange in progress and its connection (a new link set-up).
    void abort();

    uint32_t getState() const;

private:
    class Impl;
    RefPtr<Impl> m_impl;
};

}  // namespace mb::com
