// One request/response exchange with the card server: connect, send the encrypted request, gather the answer.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "PlumaCipher.h"
#include "TCPSocket.h"

namespace pluma {

class cPlumaDBClient {
public:
    static constexpr std::uint32_t kExchangeTimeoutMs = 5000;
    // Step results.
    enum Step { Received = 0, Failed = 1, ReceiveFailed = 2, InProgress = 3, ResultZero = 4 };

    explicit cPlumaDBClient(const std::array<std::uint8_t, 16>& key);
    ~cPlumaDBClient();

    void setServerAddress(const std::uint8_t address[16]);
    // Takes a request (its plain bytes) and resets the exchange.
    void begin(const std::uint8_t* request, std::size_t size);
    int step();
    void closeSocket();

    const std::uint8_t* response() const { return plainResponse.data(); }
    std::uint16_t responseCommand() const { return responseCmd; }

private:
    int fail(int result);

    cTCPSocket socket{true};
    std::array<std::uint8_t, 16> address{};
    std::array<std::uint8_t, 16> key{};
    int state = 0;
    std::uint64_t started = 0;
    int retries = 0;
    int connectRetries = 0;
    std::size_t received = 0;
    std::array<std::uint8_t, 1024> plainResponse{}, plainRequest{}, receiveBuffer{}, encryptedRequest{};
    std::uint16_t requestCmd = 0;
    std::size_t requestSize = 0;
    std::uint16_t responseCmd = 0;
    std::size_t expectedSize = 0;
    bool headerDecrypted = false;
    PlumaAes aes;
};

} // namespace pluma
