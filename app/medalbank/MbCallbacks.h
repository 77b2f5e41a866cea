// The game's callbacks of the medal-bank front end: card hook, key input and pending-transfer decision.
#pragma once

#include "medalbank/FrontEnd.h"

#include <cstdint>

namespace app {

// Modes 2 (card check) and 3 (card re-issue): passes the session on, or straight to a direct deposit.
class MbPlumaCallback : public mbAppliBase::FrontEnd::ModeCallback {
public:
    explicit MbPlumaCallback(uint32_t nextMode) : nextMode_(nextMode) {}
    bool enter(int32_t dtMs) override;
    uint32_t update(int32_t dtMs) override;
    bool exit(int32_t dtMs) override;

private:
    uint32_t requestStep();
    uint32_t nextMode_;
};

class MbInputCallback : public mbAppliBase::FrontEnd::InputCallback {
public:
    uint32_t fetchKey(uint32_t) override;
    bool pushKey(uint32_t code);
    void clear() { key_ = mbAppliBase::FrontEnd::KeyNone; }

private:
    uint32_t key_ = mbAppliBase::FrontEnd::KeyNone;
};

class MbErrorCallback : public mbAppliBase::FrontEnd::ErrorCallback {
public:
    explicit MbErrorCallback(mbAppliBase::FrontEnd* frontEnd) : frontEnd_(frontEnd) {}
    // The interrupted transfer is already in the pending record and the error logs.
    bool onPendingTransaction(int32_t) override { return true; }

private:
    mbAppliBase::FrontEnd* frontEnd_;
};

}  // namespace app
