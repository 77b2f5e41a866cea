// Non-blocking TCP client layer: a manager stepped once per loop, a callback for the application.
#pragma once

#include "com/Mode.h"
#include "com/RefBase.h"

#include <cstdint>

namespace mb::socket {

enum Kind : uint32_t { KindTcp = 0, KindUdp = 1, KindIcmp = 2 };

// Failures told to the callback.
enum ErrorNo : uint32_t {
    ErrorSocket = 1,  // socket creation failed
    ErrorConnect = 2,  // connect failed or timed out
    ErrorSend = 3,  // send timed out
    ErrorRecv = 4,  // receive timed out
};

class Interface;

// The application side of a client connection.
class ClientCallBack : public RefBase {
public:
    virtual void setInterface(const RefPtr<Interface>& interface) = 0;
    virtual void error(uint32_t no) = 0;
    virtual void onOpen() = 0;
    virtual void onConnect() = 0;
    virtual void onClose() = 0;
    // The pending send completed; true moves the client on to receiving.
    virtual bool send() = 0;
    // A receive of size bytes completed; set more to receive that many
    // further bytes right behind them. false: ask again at the next step.
    virtual bool recv(uint32_t size, uint32_t& more) = 0;
    // Asked when nothing is pending; true closes the connection.
    virtual bool isEnd() = 0;
};

struct Setting {
    uint32_t kind = KindTcp;
    uint32_t address = 0;  // IPv4, host byte order
    uint16_t port = 0;  // host byte order
    uint32_t sendTimeout = 0;  // ms for one send request
    uint32_t recvTimeout = 0;  // ms for one receive request
    RefPtr<ClientCallBack> callback;
};

// One system socket: create, non-blocking connect, zero-time-out send and receive.
class Socket {
public:
    static constexpr uint32_t ConnectTimeout = 1000;  // ms

    Socket(uint32_t kind, uint32_t address, uint16_t port);
    ~Socket();
    Socket(const Socket& other);
    Socket& operator=(const Socket& other);
    bool create(int& handle);
    // 0 connected, 1 failed, 2 not yet.
    int connect(int handle);
    uint32_t send(int handle, const void* buffer, uint32_t length);
    uint32_t recv(int handle, void* buffer, uint32_t length);
    bool shutdown(int handle);
    bool close(int handle);

    uint32_t getAddress() const;
    uint16_t getPort() const;

private:
    class Impl;
    RefPtr<Impl> m_impl;
};

class Client;

// What the callback uses to place its requests.
class Interface : public RefBase {
public:
    explicit Interface(Client* client);
    ~Interface() override;
    bool begin();
    bool send(const void* buffer, uint32_t length);
    bool recv(void* buffer, uint32_t length);

private:
    RefPtr<Client> m_client;
};

class ClientManager : public RefBase {
public:
    static constexpr uint32_t SocketRetryWait = 3000;  // ms

    explicit ClientManager(const Setting& setting);
    ~ClientManager() override;
    // Re-arms the client and hands the callback its interface.
    bool start();
    // One step; true once a connection has ended and nothing new has begun.
    bool update();
    // Closes the client's connection bookkeeping; false when it was not opened.
    bool close();

private:
    class Impl;
    RefPtr<Impl> m_impl;
};

}  // namespace mb::socket
