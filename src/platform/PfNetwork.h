// The network-process client: the first interface's address settings and DHCP renewal.
#pragma once

#include <cstdint>

#include "platform/PfCommon.h"

// One interface's settings; addresses in network byte order, 0 when not given.
struct PfNetworkProperty {
    std::uint32_t flags; // bit 0: DHCP
    std::uint32_t address;
    std::uint32_t subnetMask;
    std::uint32_t gateway;
    std::uint32_t primaryDns;
    std::uint32_t secondaryDns;
};

constexpr PfResult PF_NETWORK_CHAIN_DONE = 2; // result word after a chain read setting by setting
constexpr PfResult PF_NETWORK_ERR_NOT_VALID = -5;
constexpr PfResult PF_NETWORK_ERR_EXCHANGE = -6;
constexpr PfResult PF_NETWORK_ERR_OPEN = -7;
constexpr PfResult PF_NETWORK_ERR_TIMEOUT = -9;
constexpr PfResult PF_NETWORK_ERR_DHCP = -10;
constexpr PfResult PF_NETWORK_ERR_UNKNOWN = -19;
constexpr PfResult PF_NETWORK_ERR_STREAM = -20;
constexpr PfResult PF_NETWORK_ERR_WINSOCK = -21;

constexpr std::uint16_t PF_NETWORK_PORT = 40104;

extern "C" {
PfResult pfNetworkInit(void);
PfResult pfNetworkExit(void);
PfResult pfNetworkGetResult(void);
PfResult pfNetworkUpdate(void);
PfResult pfNetworkRequestRenewDhcpEth(std::uint32_t interfaceNumber, std::uint32_t async);
PfResult pfNetworkRequestRenewDhcp(std::uint32_t async);
PfResult pfNetworkRequestPropertyEth(std::uint32_t interfaceNumber);
PfResult pfNetworkRequestProperty(std::uint32_t unused);
PfResult pfNetworkGetProperty(PfNetworkProperty* out);
}
