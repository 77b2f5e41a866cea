// The NIC check: phases that start the network client's settings and DHCP requests and keep their outcome.
#include "platform/PfNetProbe.h"

#include <cstring>

#include "platform/PfNetwork.h"

namespace {

NicProbeRecord* s_nic = nullptr;

void finish(NicProbeRecord* r, std::uint32_t check, std::int32_t clientResult)
{
    if (check == 1 || check == 2) {
        r->status[check - 1] = 3;
        r->outcome[check - 1] = NicProbeOutcome(clientResult);
    }
    r->requested = 0;
    r->phase = 2;
    r->step = 0;
}

std::int32_t clientResult() { return pfNetworkGetResult(); }
std::int32_t clientProperty(std::int32_t unused) { return pfNetworkRequestProperty(std::uint32_t(unused)); }
std::int32_t clientRenew(std::int32_t async) { return pfNetworkRequestRenewDhcp(std::uint32_t(async)); }
std::int32_t clientGetProperty(std::uint32_t out[6])
{
    PfNetworkProperty p{};
    const PfResult r = pfNetworkGetProperty(&p);
    if (r == PF_OK) {
        const std::uint32_t words[6] = {p.flags, p.address, p.subnetMask, p.gateway, p.primaryDns, p.secondaryDns};
        std::memcpy(out, words, sizeof words);
    }
    return r;
}
const NicProbeNetwork s_pfNetwork{clientResult, clientProperty, clientRenew, clientGetProperty};

} // namespace

extern "C" {

const NicProbeNetwork* nicProbePfNetwork(void) { return &s_pfNetwork; }

void NicProbeAttach(NicProbeRecord* record)
{
    s_nic = record;
    if (record != nullptr && record->phase == 0)
        record->phase = 1;
}

std::uint32_t NicProbeOutcome(std::int32_t r)
{
    switch (r) {
    case 0: return 1;
    case 2: return 2;
    case -3: return 10;
    case -5: return 8;
    case -6: case -7: case -8: case -9: return 7;
    case -10: return 9;
    case -11: case -19: return 11;
    case -12: return 6;
    case -13: return 3;
    case -14: case -15: case -16: return 5;
    case -17: return 4;
    default: return 12;
    }
}

std::int32_t NicProbeRequest(std::uint32_t check)
{
    if (s_nic == nullptr)
        return NIC_PROBE_NO_RECORD;
    if (s_nic->requested != 0)
        return NIC_PROBE_BUSY;
    if (check != 1 && check != 2)
        return NIC_PROBE_BAD_ARGUMENT;
    s_nic->requested = check;
    s_nic->status[check - 1] = 1;
    s_nic->outcome[check - 1] = 0;
    return NIC_PROBE_OK;
}

std::int32_t NicProbeGetStatus(std::uint32_t* check, std::uint32_t* status)
{
    if (s_nic == nullptr)
        return NIC_PROBE_NO_RECORD;
    if (check == nullptr || status == nullptr)
        return NIC_PROBE_BAD_ARGUMENT;
    if (*check == 0) {
        *check = s_nic->requested;
        *status = s_nic->requested != 0 ? s_nic->status[s_nic->requested - 1] : 0;
        return NIC_PROBE_OK;
    }
    if (*check > 2)
        return NIC_PROBE_BAD_ARGUMENT;
    *status = s_nic->status[*check - 1];
    return NIC_PROBE_OK;
}

std::int32_t NicProbeGetOutcome(std::uint32_t check, std::uint32_t* outcome)
{
    if (s_nic == nullptr)
        return NIC_PROBE_NO_RECORD;
    if (outcome == nullptr || (check != 1 && check != 2))
        return NIC_PROBE_BAD_ARGUMENT;
    *outcome = s_nic->outcome[check - 1];
    return NIC_PROBE_OK;
}

std::int32_t NicProbeGetProperty(std::uint32_t out[6], const NicProbeNetwork* network)
{
    if (s_nic == nullptr)
        return NIC_PROBE_NO_RECORD;
    if (out == nullptr || network == nullptr || network->getProperty == nullptr)
        return NIC_PROBE_BAD_ARGUMENT;
    const std::int32_t r = network->getProperty(out);
    return r == 0 ? NIC_PROBE_OK : std::int32_t(NicProbeOutcome(r));
}

std::uint32_t NicProbeGetState(void) { return s_nic != nullptr ? s_nic->lineState : 0; }

void NicProbeRunPhase(const NicProbeNetwork* network)
{
    NicProbeRecord* r = s_nic;
    if (r == nullptr || network == nullptr)
        return;
    switch (r->phase) {
    case 1:
        r->step = 0;
        r->phase = 2;
        break;
    case 2:
        if (r->step == 0)
            r->step = 3;
        else if (r->step == 3 && (r->requested == 1 || r->requested == 2)) {
            r->phase = 3;
            r->step = 0;
        }
        break;
    case 3:
        if (r->step == 0 || r->step == 1) {
            if (network->getResult() != 0) {
                r->step = 1; // the client is busy or has not closed yet
                break;
            }
            std::int32_t started = -19;
            if (r->requested == 1)
                started = network->requestProperty(0);
            else if (r->requested == 2)
                started = network->requestRenewDhcp(1);
            if (started == 0) {
                r->status[r->requested - 1] = 2;
                r->step = 2;
            } else {
                finish(r, r->requested, started);
            }
        } else if (r->step == 2) {
            const std::int32_t result = network->getResult();
            if (result != 1)
                finish(r, r->requested, result);
        }
        break;
    default:
        break;
    }
}

} // extern "C"
