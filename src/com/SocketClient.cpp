// The socket client's state machine: connect, send, receive and close, one step at a time.
#include "SocketClient_c.h"

namespace mb::socket {

bool Ctrl::placeSend(const void* buffer, uint32_t length)
{
    if (io == IoNone || sendRequest.pending || length == 0)
        return false;
    sendRequest = Request{true, static_cast<uint8_t*>(const_cast<void*>(buffer)), length, 0};
    io = IoSending;
    return true;
}

bool Ctrl::placeRecv(void* buffer, uint32_t length)
{
    if (io == IoNone || recvRequest.pending || length == 0)
        return false;
    recvRequest = Request{true, static_cast<uint8_t*>(buffer), length, 0};
    io = IoReceiving;
    return true;
}

void Client::rearm()
{
    io = IoNone;
    opened = true;
    begun = false;
    clearRequests();
    mode.reset();
}

bool Client::closeBookkeeping()
{
    const bool wasOpened = opened;
    opened = false;
    begun = false;
    mode.reset();
    return wasOpened;
}

void Client::closeStep()
{
    if (mode.getSubState() == 0) {
        clearRequests();
        if (io != IoClosed && handle >= 0) {
            if (socket.shutdown(handle))
                io = IoShutDown;
            if (!socket.close(handle))
                return;  // try again at the next step
            io = IoClosed;
            handle = -1;
        }
        if (setting.callback)
            setting.callback->onClose();
        mode.setSubState(1);
    } else {
        mode.setState(6);
        opened = false;
        begun = false;
    }
}

bool Client::update()
{
    ClientCallBack* callback = setting.callback.get();
    for (;;) {
        switch (mode.getState()) {
        case 0:
            if (begun)
                mode.setState(1);
            return false;
        case 1:
            switch (socket.connect(handle)) {
            case 0:
                callback->onConnect();
                io = IoConnected;
                mode.setState(2);
                break;
            case 1:
                callback->error(ErrorConnect);
                mode.setState(4);
                break;
            default:
                break;
            }
            return false;
        case 2:
            if (mode.getSubState() == 0) {
                if (!sendRequest.pending) {
                    if (callback->isEnd())
                        mode.setState(5);
                    return false;
                }
                mode.setTimeout(setting.sendTimeout);
                mode.setSubState(1);
            }
            if (mode.getSubState() == 1) {
                Request& r = sendRequest;
                r.done += socket.send(handle, r.buffer + r.done, r.length - r.done);
                if (r.done < r.length) {
                    if (mode.remaining() == 0) {
                        callback->error(ErrorSend);
                        mode.setState(4);
                    }
                    return false;
                }
                io = IoSent;
                sendRequest = Request{};
                mode.setSubState(2);
            }
            if (callback->send())
                mode.setState(3);
            return false;
        case 3:
            if (mode.getSubState() == 0)
                mode.setSubState(1);
            if (mode.getSubState() == 1) {
                if (!recvRequest.pending)
                    return false;
                recvPosition = recvRequest.buffer;
                mode.setTimeout(setting.recvTimeout);
                mode.setSubState(2);
            }
            if (mode.getSubState() == 4) {
                // The further bytes the callback asked for, right behind the received ones.
                if (!placeRecv(recvPosition, recvRequest.length))
                    return false;
                mode.setTimeout(setting.recvTimeout);
                mode.setSubState(2);
            }
            if (mode.getSubState() == 2) {
                Request& r = recvRequest;
                r.done += socket.recv(handle, r.buffer + r.done, r.length - r.done);
                if (r.done < r.length) {
                    if (mode.remaining() == 0) {
                        callback->error(ErrorRecv);
                        mode.setState(4);
                    }
                    return false;
                }
                io = IoReceived;
                mode.setSubState(3);
            }
            if (mode.getSubState() == 3) {
                uint32_t more = 0;
                const uint32_t completed = recvRequest.length;
                if (!callback->recv(completed, more))
                    return false;
                recvRequest = Request{};
                if (more == 0) {
                    if (callback->isEnd())
                        mode.setState(5);
                    else
                        mode.setState(2);
                    return false;
                }
                recvPosition += completed;
                // Keep the size asked for until the request can be placed.
                recvRequest.length = more;
                mode.setSubState(4);
                continue;
            }
            return false;
        case 4:
        case 5:
            closeStep();
            if (mode.getState() == 6)
                continue;
            return false;
        case 6:
            return true;
        default:
            return false;
        }
    }
}

}  // namespace mb::socket
