// One reader port's channel: the open serial port, sending the queue head and cutting replies out of reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "FrameAssembler.h"

namespace pluma {

class cNFCBuf;
class cSci;

class cComChannel {
public:
    cComChannel();
    ~cComChannel();
    cComChannel(const cComChannel&) = delete;
    cComChannel& operator=(const cComChannel&) = delete;

    bool open(int port, cNFCBuf* buffer);
    void close(bool dropBuffer);
    void sendNext();
    void receive();

    bool busy() const { return busyFlag; }
    void setBusy(bool on) { busyFlag = on; }
    int port() const { return portNumber; }
    cNFCBuf* buffer() const { return queue; }

private:
    void writeHead();
    void dispatch(const std::uint8_t* raw, std::size_t count);

    cNFCBuf* queue = nullptr; // not owned
    FrameAssembler assembler;
    int portNumber = 0;
    bool busyFlag = false;
    std::unique_ptr<cSci> sci;
};

} // namespace pluma
