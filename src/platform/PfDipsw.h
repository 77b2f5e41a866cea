// The DIP-switch module: the eight DIP switches and two push switches on the SMBus I/O expander.
#pragma once

#include <cstdint>

#include "platform/PfCommon.h"

constexpr PfResult PF_DIPSW_ERR_DEVICE = -5; // driver call, event or mutex failure; status byte not 0
constexpr PfResult PF_DIPSW_ERR_VERSION = -6;
constexpr PfResult PF_DIPSW_ERR_OUTSTANDING = -7; // a request is outstanding, or a response asked for the wrong kind
constexpr PfResult PF_DIPSW_ERR_NO_REQUEST = -8;
constexpr PfResult PF_DIPSW_ERR_LOCKED = -9; // the expander mutex is held by another process

// Push-switch bits of the results.
enum : std::uint8_t {
    PF_PUSHSW_1 = 0x01,
    PF_PUSHSW_2 = 0x02,
};

// How long one driver transaction may run before it is cancelled and fails
// with PF_DIPSW_ERR_DEVICE (a stuck driver must not stop the frame loop).
constexpr std::uint32_t PF_DIPSW_TRANSACTION_WAIT_MS = 1000;

extern "C" {
PfResult pfDipswInit(void);
PfResult pfDipswExit(void);
PfResult pfDipswGetDipsw(std::uint8_t* out);   // one bit per switch, 1 = closed
PfResult pfDipswGetPushsw(std::uint8_t* out);  // read at once
PfResult pfDipswRequestGetPushsw(void);        // starts an asynchronous read
PfResult pfDipswResponseGetPushsw(std::uint8_t* out, std::uint32_t timeoutMs); // 1 while still running
}
