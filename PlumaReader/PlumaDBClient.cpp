// The exchange's step machine on a non-blocking socket, with one complete retry inside the 5-second budget.
#include "PlumaDBClient.h"

#include <chrono>
#include <cstring>
#include <thread>

#include "CardServerPacket.h"
#include "PlumaClock.h"
#include "PlumaDebugLog.h"

namespace pluma {

namespace {

void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }

} // namespace

cPlumaDBClient::cPlumaDBClient(const std::array<std::uint8_t, 16>& k) : key(k) {}

cPlumaDBClient::~cPlumaDBClient() { closeSocket(); }

void cPlumaDBClient::setServerAddress(const std::uint8_t value[16]) { std::memcpy(address.data(), value, 16); }

void cPlumaDBClient::closeSocket() { socket.close(); }

void cPlumaDBClient::begin(const std::uint8_t* request, std::size_t size)
{
    closeSocket();
    std::memset(plainRequest.data(), 0, plainRequest.size());
    std::memcpy(plainRequest.data(), request, size);
    requestSize = size;
    requestCmd = CardServerPacket::u16(request + CardServerPacket::Command);
    state = 0;
    started = clockReading();
    retries = 1;
    responseCmd = 0;
}

int cPlumaDBClient::fail(int result)
{
    closeSocket();
    if (retries > 0) {
        --retries;
        plumaLog("RETRY connectServer:STATUS:%d RESULT:%d RETRY:%d\n", result, state, retries);
        state = 0;
        sleepMs(500);
        return InProgress;
    }
    return result;
}

int cPlumaDBClient::step()
{
    if (deadlinePassed(deadlineFrom(std::uint32_t(started), kExchangeTimeoutMs), clockReading()))
        return fail(Failed);
    switch (state) {
    case 0:
        if (socket.create() != 0)
            return fail(Failed);
        state = 1;
        connectRetries = 0;
        // Where the key schedule lives, never the key.
        plumaLog("KEY BLOCK ADDRESS:%lx THIS:%lx\n", (unsigned long)(std::uintptr_t)&aes, (unsigned long)(std::uintptr_t)this);
        aes.loadKey(key.data(), 128);
        [[fallthrough]];
    case 1: {
        const int r = socket.connect(address.data());
        if (r == 2)
            return InProgress;
        if (r != 0) {
            closeSocket();
            if (connectRetries >= 3)
                return fail(Failed);
            ++connectRetries;
            sleepMs(10);
            if (socket.create() != 0)
                return fail(Failed);
            sleepMs(10);
            return InProgress;
        }
        state = 2;
        [[fallthrough]];
    }
    case 2: {
        const std::size_t length = PlumaAes::encryptedLength(requestSize);
        std::memcpy(encryptedRequest.data(), plainRequest.data(), length);
        aes.encrypt(encryptedRequest.data(), requestSize);
        if (socket.send(encryptedRequest.data(), length) != long(length))
            return fail(Failed);
        state = 3;
        received = 0;
        headerDecrypted = false;
        return InProgress;
    }
    case 3: {
        if (!socket.readable())
            return InProgress;
        const long n = socket.receive(reinterpret_cast<char*>(receiveBuffer.data() + received), 1024 - received);
        if (n <= 0)
            return fail(ReceiveFailed);
        received += std::size_t(n);
        if (received >= 16 && !headerDecrypted) {
            std::memcpy(plainResponse.data(), receiveBuffer.data(), 16);
            aes.decrypt(plainResponse.data(), 16);
            responseCmd = CardServerPacket::u16(plainResponse.data() + CardServerPacket::Command);
            expectedSize = CardServerPacket::sizeFor(responseCmd);
            headerDecrypted = true;
        }
        if (!headerDecrypted || received < expectedSize)
            return InProgress;
        std::memcpy(plainResponse.data(), receiveBuffer.data(), received / 16 * 16);
        aes.decrypt(plainResponse.data(), received / 16 * 16);
        closeSocket();
        // An answer is taken by its command, result and length; servers need not echo the
        // request's identity (under ECB an echo proves nothing anyway).
        if (responseCmd == CardServerPacket::responseFor(requestCmd) &&
            !CardServerPacket::lengthMatches(plainResponse.data())) {
            plumaLog("DB ANSWER MISMATCH:%d\n", responseCmd);
            return fail(ReceiveFailed);
        }
        return CardServerPacket::u16(plainResponse.data() + CardServerPacket::Result) == 0 ? ResultZero : Received;
    }
    default: return fail(Failed);
    }
}

} // namespace pluma
