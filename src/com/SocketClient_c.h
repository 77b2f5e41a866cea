// Library-private: the socket client's I/O part and its state machine.
#pragma once

#include "com/Socket.h"

namespace mb::socket {

// The I/O part of a client: handle, I/O state and the two pending requests.
class Ctrl : public RefBase {
public:
    enum IoState : uint32_t {
        IoNone = 0, IoConnected = 1, IoSending = 2, IoSent = 3,
        IoReceiving = 4, IoReceived = 5, IoShutDown = 6, IoClosed = 7,
    };
    struct Request {
        bool pending = false;
        uint8_t* buffer = nullptr;
        uint32_t length = 0;
        uint32_t done = 0;
    };

    explicit Ctrl(const Socket& socket) : socket(socket) {}

    void clearRequests() { sendRequest = recvRequest = Request{}; }
    bool placeSend(const void* buffer, uint32_t length);
    bool placeRecv(void* buffer, uint32_t length);

    Socket socket;
    int handle = -1;
    uint32_t io = IoNone;
    Request sendRequest;
    Request recvRequest;
    bool opened = false;
    bool begun = false;
};

class Client : public Ctrl {
public:
    Client(const Socket& socket, const Setting& setting) : Ctrl(socket), setting(setting) {}

    void rearm();
    bool closeBookkeeping();
    // One step; true once the connection has ended (state 6).
    bool update();

    Mode mode;
    Setting setting;
    uint8_t* recvPosition = nullptr;

private:
    void closeStep();
};

}  // namespace mb::socket
