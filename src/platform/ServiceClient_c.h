// Private Part: the pattern every platform service client follows (one stream, a small state machine, blocking or per-frame).
#pragma once

#include <cstdint>

#include "platform/Pcp.h"
#include "platform/PfCommon.h"

namespace pf {

// The steps below are each module's own steps run on that module's client and
// codes: pfMasterOpen, pfMasterOpenEx, pfMasterBusy, pfMasterSendRequest,
// pfMasterRecvResponse and pfMasterSendAndRecvEx of the master client
// (pfMaster), pfStorageOpenEx and pfStorageSendAndRecvEx of the storage client
// (pfStorage), pfNetworkOpen, pfNetworkOpenEx, pfNetworkBusy,
// pfNetworkSendRequest, pfNetworkRecvResponse and pfNetworkSendAndRecvEx of
// the network client (pfNetwork) are serviceOpen, serviceOpenEx, serviceBusy,
// serviceSendRequest, serviceRecvResponse and serviceSendAndRecvEx.

// States every client uses; each module adds its close state (and the master its binary steps).
enum ServiceState : std::uint32_t {
    kStateClosed = 0,
    kStateBusy = 1,     // a PCP operation runs; nextState says what follows
    kStateOpened = 2,   // request to send
    kStateSent = 3,     // response to read
    kStateReceived = 4, // response to check
};

using PfServiceState = ServiceState;

// A module's constants.
struct ServiceCodes {
    const char* name;          // for messages
    std::uint16_t port;
    PfResult winsock;          // W
    PfResult stream;           // S
    PfResult open;             // non-blocking open failed
    PfResult openEx;           // blocking open failed
    PfResult exchange;         // X
    PfResult connectTimeout;   // T
    PfResult unknownRequest;
    std::uint32_t closeState;  // C
};

// Bounds of the blocking open's retries of a service that connects but sends
// no prompt in time: a stuck service must not stop the caller for ever.
constexpr int kOpenExRetries = 3;
constexpr std::uint32_t kOpenExTotalMs = 150000;

// Whether the blocking open tries again after attempt (0-based) ended with
// apiResult, elapsedMs after the first attempt began.
bool openExShouldRetry(int attempt, std::int32_t apiResult, std::uint32_t elapsedMs);

struct ServiceClient {
    std::uint32_t initialised;
    std::uint32_t state;
    std::int32_t nextState;
    std::uint32_t kind;
    PfResult result;
    PcpStream stream;
    const ServiceCodes* codes;
    int debugLevel;
};

// A service's port on this machine: its own number plus the offset in the
// environment variable MS_PCP_PORT_OFFSET (0 when unset), so that test runs
// and a simulated platform can live beside each other.
std::uint16_t servicePort(std::uint16_t port);

PfResult serviceInit(ServiceClient& c, const ServiceCodes& codes);
PfResult serviceExit(ServiceClient& c);
PfResult serviceOpen(ServiceClient& c);
PfResult serviceOpenEx(ServiceClient& c);
PfResult serviceSendRequest(ServiceClient& c);
PfResult serviceRecvResponse(ServiceClient& c);
PfResult serviceSendAndRecvEx(ServiceClient& c);
PfResult serviceBusy(ServiceClient& c);
void serviceClose(ServiceClient& c);

// The module's own steps: the response check, and (for states beyond 4 other
// than the close state) any extra step; each returns a PfResult.
struct ServiceSteps {
    PfResult (*check)(ServiceClient& c);
    PfResult (*extra)(ServiceClient& c, bool blocking); // may be null
};

// One frame of the non-blocking exchange.
PfResult serviceUpdate(ServiceClient& c, const ServiceSteps& steps);
// The whole exchange in one call (request already built).
PfResult serviceBlockingExchange(ServiceClient& c, const ServiceSteps& steps);
// Starts a request: asynchronous opens and returns, blocking runs to the end.
PfResult serviceStart(ServiceClient& c, const ServiceSteps& steps, std::uint32_t async);

// Keyword 0 checks common to every client: X when absent, the unknown-request
// code when it begins with '?', else 0 with *keyword set.
PfResult serviceFirstKeyword(ServiceClient& c, const char** keyword);
// Request building that reports (and otherwise ignores) a packet that does not fit.
void serviceSet(ServiceClient& c, const char* keyword, const char* value);
void serviceAdd(ServiceClient& c, const char* keyword, const char* value);

// Parses an unsigned decimal number with nothing after it.
bool parseUnsigned(const char* text, std::uint32_t* out);
// Parses a signed decimal number with nothing after it.
bool parseSigned(const char* text, std::int32_t* out);

} // namespace pf
