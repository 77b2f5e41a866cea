// The network-process client: the chain of setting queries on one connection, and the DHCP renewal.
#include "platform/PfNetwork.h"

#include <cstring>

#include "ServiceClient_c.h"
#include "win32/Socket.h"

namespace {

constexpr std::uint32_t kCloseState = 5;
enum Kind : std::uint32_t { kRenew0 = 7, kRenew1 = 8, kProperty0 = 9, kProperty1 = 10 };

constexpr pf::ServiceCodes kCodes = {"network", PF_NETWORK_PORT, PF_NETWORK_ERR_WINSOCK, PF_NETWORK_ERR_STREAM, -6,
                                     PF_NETWORK_ERR_OPEN, PF_NETWORK_ERR_EXCHANGE, PF_NETWORK_ERR_TIMEOUT,
                                     PF_NETWORK_ERR_UNKNOWN, kCloseState};

struct NetworkState {
    pf::ServiceClient client;
    PfNetworkProperty property[2];
    std::uint8_t valid[2];
    std::uint32_t interfaceNumber;
};
NetworkState s_network;

#define NETWORK_DEBUG(...)                                                 \
    do {                                                                   \
        if (s_network.client.debugLevel >= 1)                              \
            pfiDebugPrintf(__func__, __LINE__, __VA_ARGS__);               \
    } while (0)

std::uint32_t readAddress(pf::ServiceClient& c, const char* keyword)
{
    const char* text = pcpaGetCommand(&c.stream, keyword);
    if (text == nullptr || std::strcmp(text, "-") == 0)
        return 0;
    return inet_addr(text);
}

void addInterface(pf::ServiceClient& c, std::uint32_t n)
{
    if (n > 1) {
        NETWORK_DEBUG("Error: pfNetworkPcpAddCommandInterface EthIndex = %d\n", int(n));
        return;
    }
    pf::serviceAdd(c, "if", n == 0 ? "0" : "1");
}

void next(pf::ServiceClient& c, const char* query)
{
    pf::serviceSet(c, "request", query);
    addInterface(c, s_network.interfaceNumber);
    c.state = pf::kStateOpened;
}

// One step of the settings chain.
void pfNetworkRequestPropertySub(pf::ServiceClient& c, const char* response)
{
    PfNetworkProperty& p = s_network.property[s_network.interfaceNumber];
    if (std::strcmp(response, "query_dhcp_status") == 0) {
        std::int32_t status = -1;
        if (!pf::parseSigned(pcpaGetCommand(&c.stream, "dhcp_status"), &status))
            status = -1;
        switch (status) {
        case 0: p.flags &= ~1u; next(c, "query_nic_status"); return;
        case 3: p.flags |= 1u; next(c, "query_nic_status"); return;
        case 1:
        case 2: p.flags |= 1u; c.result = PF_NETWORK_ERR_DHCP; return;
        case 4: p.flags &= ~1u; c.result = PF_NETWORK_ERR_DHCP; return;
        default: c.result = PF_NETWORK_ERR_EXCHANGE; return;
        }
    }
    if (std::strcmp(response, "query_nic_status") == 0) {
        const char* status = pcpaGetCommand(&c.stream, "status");
        if (status == nullptr) {
            c.result = PF_NETWORK_ERR_EXCHANGE;
            return;
        }
        if (std::strcmp(status, "0") == 0) {
            next(c, "query_ip_address");
            return;
        }
        p.address = readAddress(c, "ip_address");
        p.subnetMask = readAddress(c, "subnetmask");
        p.gateway = readAddress(c, "gateway");
        p.primaryDns = readAddress(c, "primary_dns");
        p.secondaryDns = readAddress(c, "secondary_dns");
        s_network.valid[s_network.interfaceNumber] = 1;
        return;
    }
    struct Step {
        const char* response;
        const char* keyword;
        std::uint32_t PfNetworkProperty::*field;
        const char* next;
    };
    static constexpr Step kSteps[] = {
        {"query_ip_address", "ip_address", &PfNetworkProperty::address, "query_subnetmask"},
        {"query_subnetmask", "subnetmask", &PfNetworkProperty::subnetMask, "query_gateway"},
        {"query_gateway", "gateway", &PfNetworkProperty::gateway, "query_primary_dns"},
        {"query_primary_dns", "primary_dns", &PfNetworkProperty::primaryDns, "query_secondary_dns"},
        {"query_secondary_dns", "secondary_dns", &PfNetworkProperty::secondaryDns, nullptr},
    };
    for (const Step& step : kSteps) {
        if (std::strcmp(response, step.response) != 0)
            continue;
        p.*step.field = readAddress(c, step.keyword);
        if (step.next != nullptr) {
            next(c, step.next);
        } else {
            s_network.valid[s_network.interfaceNumber] = 1;
            c.result = PF_NETWORK_CHAIN_DONE;
        }
        return;
    }
    c.result = PF_NETWORK_ERR_EXCHANGE;
}

PfResult pfNetworkResponseCheck(pf::ServiceClient& c)
{
    c.state = kCloseState;
    const char* keyword = nullptr;
    const PfResult first = pf::serviceFirstKeyword(c, &keyword);
    if (first != PF_OK)
        return first;
    const char* response = pcpaGetCommand(&c.stream, "response");
    if (response == nullptr) {
        NETWORK_DEBUG("Error : No Response\n");
        return PF_NETWORK_ERR_EXCHANGE;
    }
    std::int32_t result = 0;
    if (!pf::parseSigned(pcpaGetCommand(&c.stream, "result"), &result))
        return -1;
    static constexpr PfResult kResults[] = {0, -11, -12, -13, -14, -15, -16, -18, -17};
    if (result < 0 || result > 8)
        return -1;
    if (kResults[result] != 0)
        return kResults[result];
    if (c.kind == kRenew0 || c.kind == kRenew1) {
        if (std::strcmp(response, "update_dhcp_status") != 0)
            c.result = PF_NETWORK_ERR_EXCHANGE;
        return PF_OK;
    }
    pfNetworkRequestPropertySub(c, response);
    return PF_OK;
}

constexpr pf::ServiceSteps kSteps = {pfNetworkResponseCheck, nullptr};

PfResult checkReady()
{
    if (!s_network.client.initialised)
        return PF_ERR_NOT_INIT;
    return s_network.client.state != pf::kStateClosed ? PF_BUSY : PF_OK;
}

} // namespace

extern "C" {

PfResult pfNetworkInit(void)
{
    const PfResult r = pf::serviceInit(s_network.client, kCodes);
    if (r == PF_OK) {
        std::memset(s_network.property, 0, sizeof(s_network.property));
        std::memset(s_network.valid, 0, sizeof(s_network.valid));
    }
    return r;
}

PfResult pfNetworkExit(void)
{
    const PfResult r = pf::serviceExit(s_network.client);
    if (r == PF_OK) {
        std::memset(s_network.property, 0, sizeof(s_network.property));
        std::memset(s_network.valid, 0, sizeof(s_network.valid));
    }
    return r;
}

PfResult pfNetworkGetResult(void) { return s_network.client.initialised ? s_network.client.result : PF_ERR_NOT_INIT; }

PfResult pfNetworkUpdate(void) { return pf::serviceUpdate(s_network.client, kSteps); }

PfResult pfNetworkRequestRenewDhcpEth(std::uint32_t n, std::uint32_t async)
{
    const PfResult ready = checkReady();
    if (ready != PF_OK)
        return ready;
    pf::serviceSet(s_network.client, "request", "update_dhcp_status");
    addInterface(s_network.client, n);
    pf::serviceAdd(s_network.client, "status", "5");
    s_network.client.kind = n == 1 ? kRenew1 : kRenew0;
    return pf::serviceStart(s_network.client, kSteps, async);
}

PfResult pfNetworkRequestRenewDhcp(std::uint32_t async) { return pfNetworkRequestRenewDhcpEth(0, async); }

PfResult pfNetworkRequestPropertyEth(std::uint32_t n)
{
    const PfResult ready = checkReady();
    if (ready != PF_OK)
        return ready;
    if (n > 1)
        return PF_ERR_PARAM;
    std::memset(&s_network.property[n], 0, sizeof(PfNetworkProperty));
    s_network.valid[n] = 0;
    s_network.interfaceNumber = n;
    pf::serviceSet(s_network.client, "request", "query_dhcp_status");
    addInterface(s_network.client, n);
    s_network.client.kind = n == 0 ? kProperty0 : kProperty1;
    return pf::serviceOpen(s_network.client); // the chain always runs frame by frame
}

PfResult pfNetworkRequestProperty(std::uint32_t) { return pfNetworkRequestPropertyEth(0); }

PfResult pfNetworkGetProperty(PfNetworkProperty* out)
{
    if (!s_network.client.initialised)
        return PF_ERR_NOT_INIT;
    if (out == nullptr)
        return PF_ERR_PARAM;
    if (!s_network.valid[0])
        return PF_NETWORK_ERR_NOT_VALID;
    *out = s_network.property[0];
    return PF_OK;
}

} // extern "C"
