// The standard screens of a medal-bank session (mode callbacks of the front end).
#pragma once

#include "medalbank/FrontEnd.h"

#include <cstdint>

namespace mbAppliBase {

// Mode 1: card check, lock, deposit and payout information, one after the other.
class InitCallback : public FrontEnd::ModeCallback {
public:
    InitCallback(uint32_t nextMode, bool userDataOnly) : nextMode_(nextMode), userDataOnly_(userDataOnly) {}
    bool enter(int32_t dtMs) override;
    uint32_t update(int32_t dtMs) override;
    bool exit(int32_t dtMs) override;

private:
    uint32_t permissionAnswered(bool deposit);
    uint32_t nextMode_;
    bool userDataOnly_;
};

// Mode 4: deposit, payout or cancel.
class SelectOperationCallback : public FrontEnd::ModeCallback {
public:
    SelectOperationCallback(uint32_t depositMode, uint32_t payMode) : depositMode_(depositMode), payMode_(payMode) {}
    bool enter(int32_t dtMs) override;
    uint32_t update(int32_t dtMs) override;
    bool exit(int32_t dtMs) override;

private:
    uint32_t depositMode_;
    uint32_t payMode_;
};

// Mode 5: the PIN, compared locally with the card-check answer's.
class EnterPasswordCallback : public FrontEnd::ModeCallback {
public:
    bool enter(int32_t dtMs) override;
    uint32_t update(int32_t dtMs) override;
    bool exit(int32_t dtMs) override;
    virtual bool isLongEnough() const;
    virtual bool canAppend() const;
    virtual const char* digits() const { return digits_; }
    bool isShowingDigits() const { return showDigits_; }
    uint32_t failures() const { return failures_; }

private:
    void redraw();
    uint32_t check();
    char digits_[16] = {};
    bool showDigits_ = false;
    uint32_t failures_ = 0;
};

// Modes 6 and 7: the amount, then the whole transfer with the server.
class NumericInputCallback : public FrontEnd::ModeCallback {
public:
    bool enter(int32_t dtMs) override;
    uint32_t update(int32_t dtMs) override;
    bool exit(int32_t dtMs) override;
    bool setAmount(int32_t n);
    bool appendKey(uint32_t digit);
    bool backSpace();
    void setMaximum();
    int32_t amount() const { return amount_; }
    uint32_t retries() const { return retries_; }

private:
    int32_t limit() const;
    void redraw();
    uint32_t requestStep();
    bool startTransfer();
    void record();
    void closeTransaction();
    int32_t amount_ = 0;
    uint32_t retries_ = 0;
};

// Modes 10 and 11: the medals counted over.
class CountUpCallback : public FrontEnd::ModeCallback {
public:
    bool enter(int32_t dtMs) override;
    uint32_t update(int32_t dtMs) override;
    bool exit(int32_t dtMs) override;

private:
    bool countStep(int32_t dtMs);
    uint32_t elapsedMs_ = 0;
    uint32_t finished_ = 0;
    uint32_t remaining_ = 0;
};

// Modes 12 and 13: the outcome until OK.
class ResultDispCallback : public FrontEnd::ModeCallback {
public:
    bool enter(int32_t dtMs) override;
    uint32_t update(int32_t dtMs) override;
    bool exit(int32_t dtMs) override;

private:
    uint32_t elapsedMs_ = 0;
};

// Modes 8, 9 and 14: a warning code; 9 and 14 unlock and end the session.
class WarningCallback : public FrontEnd::ModeCallback {
public:
    bool enter(int32_t dtMs) override;
    uint32_t update(int32_t dtMs) override;
    bool exit(int32_t dtMs) override;

private:
    uint32_t elapsedMs_ = 0;
};

}  // namespace mbAppliBase
