// The result of a card read as the reader interface hands it out: card id, access code and account.
#pragma once

#include <cstdint>

#include "CardIdentity.h"
#include "com/RefBase.h"

namespace pluma {

// What the card library's result record carries into a result.
struct CardRecord {
    PlumaAccessCode accessCode = PlumaAccessCode::invalid();
    PlumaFeliCaId feliCa;
    std::int32_t accountId = -1;
    std::uint32_t flags = 0; // bit 0: FeliCa card
};

class Reader {
public:
    class Result;
    virtual ~Reader() = default;
    // readMode 1 normal (with card-server steps), 0 test (scan only).
    virtual bool start(std::uint8_t readMode, bool scanFlag) = 0;
    // Read state: 0 idle, 1 running, 2 paused for a registration, 3 done, 4 cancelled, 5 failed.
    virtual int poll() = 0;
    virtual bool cancel() = 0;
    virtual int getPendingKind() = 0;
    virtual void resume() = 0;
    virtual void getResult(mb::RefPtr<Result>& out) = 0;
    virtual int getLastError() = 0;

    class Result : public mb::RefBase {
    public:
        virtual bool isFeliCa() const = 0;
        virtual PlumaCardId getCardId() const = 0;
        virtual bool hasFeliCaAccessCode() const = 0;
        virtual bool hasAccount() const = 0;
        virtual PlumaAccessCode getAccessCode() const = 0;
        virtual std::int32_t getAccountId() const = 0;
    };
};

class ReaderResultImpl : public Reader::Result {
public:
    explicit ReaderResultImpl(const CardRecord& record);
    ReaderResultImpl(bool feliCa, const PlumaCardId& cardId, const PlumaAccessCode& accessCode, std::int32_t accountId);

    bool isFeliCa() const override { return feliCa; }
    PlumaCardId getCardId() const override { return cardId; }
    bool hasFeliCaAccessCode() const override { return feliCa && accessCode.isValid(); }
    bool hasAccount() const override { return accountId != -1; }
    PlumaAccessCode getAccessCode() const override { return accessCode; }
    std::int32_t getAccountId() const override { return accountId; }

private:
    bool feliCa;
    PlumaCardId cardId;
    PlumaAccessCode accessCode;
    std::int32_t accountId;
};

} // namespace pluma
