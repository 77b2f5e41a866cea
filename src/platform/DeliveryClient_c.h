// Private Part: the step machine the delivery server and fetcher clients share (open, busy, send, receive, check, close).
#pragma once

#include <cstdint>

#include "platform/Pcp.h"
#include "platform/PfCommon.h"

namespace pf {

constexpr std::uint32_t kDeliveryClose = 8;

struct DeliveryClient {
    std::uint32_t initialised;
    std::uint32_t ready;
    std::uint32_t state;
    std::int32_t nextState;
    std::uint32_t kind;
    PfResult result;
    PcpStream stream;
    std::uint16_t port;
    std::int32_t wait; // -1 blocking, 0 stepped
    char address[32];
    void* output;
};

using DeliveryCheck = PfResult (*)(DeliveryClient& c);

PfResult deliveryInit(DeliveryClient& c, std::uint16_t port, PfResult winsock, PfResult stream);
PfResult deliveryExit(DeliveryClient& c);
// One frame; the step's outcome (other than 0 and 1) goes to the result word.
PfResult deliveryUpdate(DeliveryClient& c, DeliveryCheck check);
// Runs a built request: blocking (mode 0) to its outcome, or opens it.
PfResult deliveryStart(DeliveryClient& c, DeliveryCheck check, std::uint32_t mode);
void deliveryClose(DeliveryClient& c);

// "result"/"code" check shared by both; codeLimit is the highest service code mapped to -(100 + code).
PfResult deliveryResultCheck(DeliveryClient& c, int codeLimit);
// An unsigned number with automatic base and nothing after it.
bool parseAuto(const char* text, std::uint32_t* out);

} // namespace pf
