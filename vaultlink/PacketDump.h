// The relay console's dump of medal-bank packets; secrets are shown masked.
#pragma once

#include "com/ConsoleBase.h"

#include <cstdint>

namespace mb::com {

class PacketDump {
public:
    explicit PacketDump(const RefPtr<PrintBase>& printer) : m_printer(printer) {}

    // The header only.
    void header(bool send, const uint8_t* packet);
    // A request with its body; remembers its command for the response.
    void request(const uint8_t* packet);
    // A data-phase response with its body; size is the bytes received.
    void response(const uint8_t* packet, uint32_t size, const uint8_t* request);

private:
    void line(const char* format, ...) __attribute__((format(printf, 2, 3)));
    void headerLines(const char* direction, const uint8_t* packet);
    void number(const char* name, const uint8_t* field);
    void group(const char* name);
    void masked(const char* name);
    void time(const char* name, const uint8_t* field);
    void maskedId(const char* name, uint32_t bytes);
    void ignored(const char* name);
    void requestBody(const uint8_t* p);
    void responseBody(const uint8_t* p, uint32_t size, const uint8_t* request);

    RefPtr<PrintBase> m_printer;
    uint32_t m_lastRequestCmdNo = 0;
};

}  // namespace mb::com
