// Whole medal-bank sessions on scripted server answers: deposit, pay, direct deposit, PIN failures,
// refusals, lost answers and the time-out.
#include "FakeRelay.h"

#include "mbsim/Bank.h"
#include "medalbank/Connection.h"
#include "medalbank/Core.h"
#include "medalbank/FrontEnd.h"
#include "medalbank/MbCallbacks.h"
#include "medalbank/Screens.h"
#include "medalbank/StructBackup.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

namespace {

using mbAppliBase::Connection;
using mbAppliBase::FrontEnd;
using mbtest::Reply;

constexpr uint32_t kUser = 5001;

class FrontEndTest : public ::testing::Test {
protected:
    // The private scope has to come first, before the relay and the front end attach to the shared
    // block. The script is in place before the first frame, so no request meets the relay's
    // default answer.
    void SetUp() override
    {
        mbtest::privateScope();
        relay = std::make_unique<mbtest::FakeRelay>();
        bank.setAccount(kUser, "1234", 500);
        relay->setScript([this](const std::vector<uint8_t>& request) { return answer(request); });
        fe = std::make_unique<FrontEnd>(4050700, 0, 0);
        mbAppliBase::setupFrontEnd(*fe, new app::MbPlumaCallback(5));
        records = new mbAppliBase::StructBackup(buffer, buffer + 40, nullptr);
        fe->setBackup(records);
        // Tests spend many 33 ms frames on one screen, so the operation time-out stays off unless
        // a test is about it.
        fe->operationTimeoutEnabled = false;
        // The link is up long before a player opens a session.
        for (int i = 0; i < 20 && mb::com::Core::getInstance()->linkState() != mb::com::Core::Running; ++i)
            frame();
        ASSERT_EQ(mb::com::Core::Running, mb::com::Core::getInstance()->linkState());
    }

    // Turns a request into the bank's answer, after two hooks the tests can set: holding one
    // command unanswered, and changing the balance just before an information answer. An answer
    // the bank marks as lost still carries its packet but raises the relay's error flag.
    Reply answer(const std::vector<uint8_t>& request)
    {
        const uint32_t cmdNo = mb::loadLe32(request.data());
        // The relay asks the script once per request, so clearing holdCommand later does not
        // release a request that is already held.
        if (cmdNo == holdCommand)
            return Reply{{}, 0, true};
        // Applied before the bank handles the request, so this very answer shows the new balance,
        // and then reset so that it happens once.
        if (cmdNo == 1000 && bumpNextInfo != 0) {
            bank.setAccount(kUser, "1234", bank.total(kUser) + bumpNextInfo);  // a late transfer shows up
            bumpNextInfo = 0;
        }
        sim::medalbank::Bank::Answer a = bank.handle(request);
        return Reply{a.packet, a.lost ? 1u : 0u};
    }

    // The defaults leave room for 4000 more medals (limit 5000, credit 1000), so in these tests a
    // pay is limited by the bank balance of 500 and not by the credit.
    void startSession(bool direct = false, uint32_t credit = 1000)
    {
        FrontEnd::Parameter p;
        p.creditMedals = credit;
        p.creditPerMedal = 1;
        p.creditLimitMedals = 5000;
        p.cardKind = 64;
        std::memcpy(p.cardCode, "00112233445566778899AABBCCDDEEFF", 32);
        fe->setParameter(p);
        fe->start(1300000000);
        fe->pinRetryLimit = 2;
        fe->setDirectDeposit(direct);
    }

    // The game runs before the relay, so a request posted in this update can be taken in the same
    // frame, while its answer is seen in a later update at the earliest.
    void frame()
    {
        fe->update(33, 0);
        relay->step();
    }

    // Looks before each frame, so a mode already reached costs no frame, and once more after the
    // last one. The default 400 frames are 13.2 s of game time, less than the 20 s request
    // time-out.
    bool runUntilMode(uint32_t mode, int frames = 400)
    {
        for (int i = 0; i < frames; ++i) {
            if (fe->getMode() == mode)
                return true;
            frame();
        }
        return fe->getMode() == mode;
    }

    // The key is set once and three frames follow, giving the screen time to handle it before the
    // next key arrives.
    void press(uint32_t key)
    {
        fe->setKey(key);
        for (int i = 0; i < 3; ++i)
            frame();
    }

    void typeNumber(const char* digits)
    {
        for (const char* d = digits; *d; ++d)
            press(static_cast<uint32_t>(*d - '0'));
    }

    // From the opening to the amount screen of a deposit (16) or a pay (15).
    void openAmountScreen(uint32_t operationKey)
    {
        // Mode 5 takes the PIN, 4 the choice of operation, 6 the deposit amount and 7 the pay
        // amount. A failed ASSERT here leaves just this helper, so the calling test runs on from
        // whatever mode was reached.
        startSession();
        ASSERT_TRUE(runUntilMode(5));
        typeNumber("1234");
        press(FrontEnd::KeyOk);
        ASSERT_TRUE(runUntilMode(4));
        press(operationKey);
        ASSERT_TRUE(runUntilMode(operationKey == FrontEnd::KeyDeposit ? 6 : 7));
    }

    std::vector<uint32_t> sentCommands() const
    {
        std::vector<uint32_t> out;
        for (const auto& r : relay->requests)
            out.push_back(mb::loadLe32(r.data()));
        return out;
    }

    // Members are destroyed in reverse order: the front end goes before the relay, and the relay,
    // whose script uses this fixture, before the bank.
    sim::medalbank::Bank bank;
    std::unique_ptr<mbtest::FakeRelay> relay;
    std::unique_ptr<FrontEnd> fe;
    uint8_t buffer[mbAppliBase::kRecordsBufferSize] = {};
    mbAppliBase::StructBackup* records = nullptr;
    // Command number the script leaves unanswered; 0 matches no command sent here and so holds
    // nothing.
    uint32_t holdCommand = 0;
    int64_t bumpNextInfo = 0;
};

// The 250 medals leave a credit of 1000 and raise the bank from 500 to 750. Afterwards the out
// total has counted them once, and neither a request amount nor a transaction entry is left that
// could be reported as interrupted.
TEST_F(FrontEndTest, DepositMovesCreditAndBankOnce)
{
    openAmountScreen(FrontEnd::KeyDeposit);
    EXPECT_EQ(1000, fe->getMaxDeposit());
    EXPECT_EQ(500u, fe->getBalance());
    typeNumber("250");
    press(FrontEnd::KeyOk);
    ASSERT_TRUE(runUntilMode(10));
    ASSERT_TRUE(runUntilMode(12));
    EXPECT_EQ(250u, fe->parameter()->movedShown);
    EXPECT_EQ(750u, fe->parameter()->bankShown);
    press(FrontEnd::KeyOk);
    ASSERT_TRUE(runUntilMode(15));
    EXPECT_EQ(750, bank.total(kUser));
    EXPECT_EQ(1u, bank.transfers());
    EXPECT_EQ(250u, records->getOutTotal());
    EXPECT_EQ(1u, records->getOutCount());
    EXPECT_EQ(0, records->getRequestAmount());
    EXPECT_EQ(0, records->countTransactions());  // the transaction entry was withdrawn
    // The single 1001 stands between two 1600 requests, so the transfer runs under the lock.
    EXPECT_EQ((std::vector<uint32_t>{400, 1600, 1000, 1000, 1600, 1001, 1600}), sentCommands());
}

// The mirror of the deposit: 500 - 100 leaves 400 in the bank, the amount is booked in the in
// total instead of the out total, and the result appears in mode 13 instead of 12.
TEST_F(FrontEndTest, PayMovesCreditAndBankOnce)
{
    openAmountScreen(FrontEnd::KeyPay);
    EXPECT_EQ(500, fe->getMaxPay());
    typeNumber("100");
    press(FrontEnd::KeyOk);
    ASSERT_TRUE(runUntilMode(13));
    press(FrontEnd::KeyOk);
    ASSERT_TRUE(runUntilMode(15));
    EXPECT_EQ(400, bank.total(kUser));
    EXPECT_EQ(100u, records->getInTotal());
    EXPECT_EQ(0u, records->getOutTotal());
}

// No PIN is typed and no operation key pressed before the amount screen, yet the operation is
// already 1, the deposit.
TEST_F(FrontEndTest, DirectDepositSkipsPinAndSelect)
{
    startSession(true);
    ASSERT_TRUE(runUntilMode(6));
    EXPECT_EQ(1u, fe->getOperation());
    typeNumber("30");
    press(FrontEnd::KeyOk);
    ASSERT_TRUE(runUntilMode(12));
    EXPECT_EQ(530, bank.total(kUser));
}

TEST_F(FrontEndTest, AmountKeysFollowTheLimit)
{
    openAmountScreen(FrontEnd::KeyPay);  // maxPay 500
    // The cast is unchecked and relies on mode 7 having a numeric input callback.
    auto* numeric = static_cast<mbAppliBase::NumericInputCallback*>(fe->getModeCallback(7));
    struct Step {
        uint32_t key;
        int32_t amount;
    };
    // A key that would pass the limit is ignored, not cut to the limit: 250 followed by 0 would be
    // 2500 and stays 250, and 25 followed by the double zero stays 25. The maximum key does go to
    // 500.
    for (const Step s : {Step{2, 2}, Step{5, 25}, Step{0, 250}, Step{0, 250}, Step{FrontEnd::KeyBackSpace, 25},
                         Step{FrontEnd::KeyDoubleZero, 25}, Step{FrontEnd::KeyMaximum, 500},
                         Step{FrontEnd::KeyClear, 0}, Step{3, 3}, Step{FrontEnd::KeyDoubleZero, 300}}) {
        press(s.key);
        EXPECT_EQ(s.amount, numeric->amount()) << "key " << s.key;
    }
    EXPECT_FALSE(numeric->setAmount(501));
    EXPECT_EQ(300, numeric->amount());
}

TEST_F(FrontEndTest, ZeroAmountEndsWithCode24WithoutRequest)
{
    openAmountScreen(FrontEnd::KeyDeposit);
    // Counted before OK, so the requests of the card check and the balance query are left out of
    // the comparison below.
    const size_t before = relay->requests.size();
    press(FrontEnd::KeyOk);
    ASSERT_TRUE(runUntilMode(9));
    EXPECT_EQ(24u, fe->getCode());
    frame();
    // Mode 9 starts the unlock: the only request after OK.
    ASSERT_EQ(before + 1, relay->requests.size());
    EXPECT_EQ(1600u, mb::loadLe32(relay->requests.back().data()));
}

TEST_F(FrontEndTest, PinFailuresEndTheSessionAfterTheAllowedRetries)
{
    startSession();
    ASSERT_TRUE(runUntilMode(5));
    struct Try {
        const char* digits;
        uint32_t code, mode;
    };
    // With a retry limit of 2, the first two wrong entries lead to mode 8, whose OK returns to the
    // PIN screen; the third leads to mode 9 and the end of the session.
    for (const Try t : {Try{"12", 17, 8}, Try{"123", 19, 8}, Try{"12345", 20, 9}}) {
        typeNumber(t.digits);
        press(FrontEnd::KeyOk);
        ASSERT_TRUE(runUntilMode(t.mode));
        EXPECT_EQ(t.code, fe->getCode()) << t.digits;
        if (t.mode == 8) {
            press(FrontEnd::KeyWarningOk);
            ASSERT_TRUE(runUntilMode(5));
        }
    }
    for (int i = 0; i < 10; ++i)
        frame();  // the unlock is answered
    press(FrontEnd::KeyWarningOk);
    ASSERT_TRUE(runUntilMode(15));
    EXPECT_EQ(0u, bank.transfers());
}

// A refusal is a definite answer: the server moved nothing, so the pending amount and the
// transaction entry are both cleared. A time-out, by contrast, keeps the entry.
TEST_F(FrontEndTest, RefusedDepositClosesTheTransactionWithCode26)
{
    openAmountScreen(FrontEnd::KeyDeposit);
    bank.refuseTransfers(1);
    typeNumber("40");
    press(FrontEnd::KeyOk);
    ASSERT_TRUE(runUntilMode(14));
    EXPECT_EQ(26u, fe->getCode());
    EXPECT_EQ(0u, records->getOutTotal());
    EXPECT_EQ(0, records->getRequestAmount());
    EXPECT_EQ(0, records->countTransactions());
    EXPECT_EQ(500, bank.total(kUser));
}

// The bank applies the pay but its answer is flagged as failed. The balance query that follows
// shows 400, the value expected after the pay, so the 100 is booked without a second 1001.
TEST_F(FrontEndTest, LostAnswerOfAnAppliedTransferIsRecordedOnce)
{
    openAmountScreen(FrontEnd::KeyPay);
    bank.loseTransferAnswers(1);
    typeNumber("100");
    press(FrontEnd::KeyOk);
    ASSERT_TRUE(runUntilMode(11));
    EXPECT_EQ(400, bank.total(kUser));
    EXPECT_EQ(1u, bank.transfers());
    EXPECT_EQ(100u, records->getInTotal());
    EXPECT_EQ(1u, records->getInCount());
    const std::vector<uint32_t> sent = sentCommands();
    // lock, pay (answer lost), payout information, card check, unlock.
    EXPECT_EQ((std::vector<uint32_t>{1600, 1001, 1000, 400, 1600}), std::vector<uint32_t>(sent.end() - 5, sent.end()));
}

// A transfer the server applied late (its balance already past the expected value) is not sent again.
TEST_F(FrontEndTest, LostAnswerWithBalancePastTheExpectedValueIsNotRepeated)
{
    openAmountScreen(FrontEnd::KeyDeposit);
    bank.loseTransferAnswers(1);
    // The deposit should bring 600, but the query shows 605. The records still count the 100 that
    // was requested, not the difference of 105.
    bumpNextInfo = 5;  // something else reached the account meanwhile
    typeNumber("100");
    press(FrontEnd::KeyOk);
    ASSERT_TRUE(runUntilMode(10));
    EXPECT_EQ(1u, bank.transfers());
    EXPECT_EQ(605, bank.total(kUser));
    EXPECT_EQ(100u, records->getOutTotal());
}

TEST_F(FrontEndTest, TransferLostThreeTimesGivesCode26AfterThreeSendings)
{
    openAmountScreen(FrontEnd::KeyPay);
    typeNumber("100");
    // Refused at the server and reported lost by the relay: the balance never shows it.
    relay->setScript([this](const std::vector<uint8_t>& request) {
        Reply r = answer(request);
        if (mb::loadLe32(request.data()) == 1001)
            r.errorFlag = 1;
        return r;
    });
    bank.refuseTransfers(3);
    press(FrontEnd::KeyOk);
    ASSERT_TRUE(runUntilMode(14));
    EXPECT_EQ(26u, fe->getCode());
    const std::vector<uint32_t> sent = sentCommands();
    EXPECT_EQ(3, std::count(sent.begin(), sent.end(), 1001u));
    EXPECT_EQ(0u, records->getInTotal());
    EXPECT_EQ(500, bank.total(kUser));
}

// The held request gets no answer, so the outcome is unknown and the transaction entry has to
// outlive the warning's start. At 33 ms per frame the 20 s take about 607 frames, more than
// runUntilMode's default of 400.
TEST_F(FrontEndTest, TransferTimeOutLeavesItPendingForTheErrorWarning)
{
    openAmountScreen(FrontEnd::KeyDeposit);
    holdCommand = 1001;
    typeNumber("50");
    press(FrontEnd::KeyOk);
    ASSERT_TRUE(runUntilMode(14, 800));  // 20 s at 33 ms per frame
    EXPECT_EQ(26u, fe->getCode());
    EXPECT_EQ(1, records->countTransactions());  // left for the interrupted-transfer report
    holdCommand = 0;
    frame();  // the warning's enter
    frame();  // its first update settles the pending amount
    EXPECT_EQ(0, records->getRequestAmount());  // no error callback: the amount is forgotten
    press(FrontEnd::KeyWarningOk);
    ASSERT_TRUE(runUntilMode(15));
    EXPECT_EQ(0u, records->getOutTotal());
}

TEST_F(FrontEndTest, CancelOnTheOperationSelectUnlocksAndEnds)
{
    startSession();
    ASSERT_TRUE(runUntilMode(5));
    typeNumber("1234");
    press(FrontEnd::KeyOk);
    ASSERT_TRUE(runUntilMode(4));
    press(FrontEnd::KeyCancel);
    ASSERT_TRUE(runUntilMode(15));
    EXPECT_EQ(1600u, mb::loadLe32(relay->requests.back().data()));
    EXPECT_EQ(0u, mb::loadLe32(relay->requests.back().data() + 60));  // unlock
}

TEST_F(FrontEndTest, OperationTimeOutEndsAnArmedScreenWithCode25)
{
    // Switched on again after SetUp turned it off. With no key pressed on the PIN screen, 3000 ms
    // pass in about 91 frames.
    fe->operationTimeoutEnabled = true;
    fe->operationTimeoutMs = 3000;
    startSession();
    ASSERT_TRUE(runUntilMode(5));
    ASSERT_TRUE(runUntilMode(9));
    EXPECT_EQ(25u, fe->getCode());
}

// The session ended on a refusal: the bank is off the game screen only until the server answers again.
TEST_F(FrontEndTest, RefusalTakesTheBankOffUntilTheServersNextAnswer)
{
    // Returns how many calls passed before the status appeared, or -1 if it never did. The loop
    // steps the relay but never calls update, so checkServerStatus alone has to drive the link
    // here.
    auto checkUntil = [&](uint32_t status, int calls) {
        for (int i = 0; i < calls; ++i) {
            if (fe->checkServerStatus(0, false) == status)
                return i;
            relay->step();
        }
        return -1;
    };
    ASSERT_GE(checkUntil(2, 400), 0);
    openAmountScreen(FrontEnd::KeyDeposit);
    bank.refuseTransfers(1);
    typeNumber("40");
    press(FrontEnd::KeyOk);
    ASSERT_TRUE(runUntilMode(14));
    for (int i = 0; i < 10; ++i)
        frame();  // the unlock is answered
    press(FrontEnd::KeyWarningOk);
    ASSERT_TRUE(runUntilMode(15));
    fe->close();
    EXPECT_EQ(4u, fe->getServerStatus());
    // Index of the first request sent after the close, which must be the command 100 query.
    const size_t before = relay->requests.size();
    // A few calls for the query's way through the link, far below the 5400 of a regular retry.
    EXPECT_GE(checkUntil(2, 100), 0);
    ASSERT_GT(relay->requests.size(), before);
    EXPECT_EQ(100u, mb::loadLe32(relay->requests[before].data()));
}

TEST_F(FrontEndTest, PresetWarningOpensOnTheWarning)
{
    startSession();
    // Set after startSession, which hands over new parameters, and picked up by the second start.
    // The session then opens in mode 14 without asking for a PIN.
    fe->parameter()->presetWarning = 16;
    fe->start(1300000000);
    ASSERT_TRUE(runUntilMode(14));
    EXPECT_EQ(16u, fe->getCode());
}

// The credit room caps a pay: 5000 - 4990 leaves 10 of the 100 asked for. With the credit at 5010
// the room would be -10, which becomes 0, and checkPay reports 6.
TEST(FrontEndLimits, MaxPayAndCheckPayFollowTheCreditRoom)
{
    mbtest::privateScope();
    FrontEnd fe(4050700, 0, 0);
    FrontEnd::Parameter p;
    p.creditLimitMedals = 5000;
    p.creditMedals = 4990;
    fe.setParameter(p);
    fe.setMaxPay(100);
    EXPECT_EQ(10, fe.getMaxPay());
    fe.parameter()->creditMedals = 5010;
    fe.setMaxPay(100);
    EXPECT_EQ(0, fe.getMaxPay());
    EXPECT_EQ(6u, fe.checkPay());
    // The PIN is cut to 15 characters, so the last three of these 18 are dropped.
    fe.setPin("0123456789ABCDEFGH");
    EXPECT_STREQ("0123456789ABCDE", fe.getPin());
}

TEST(FrontEndLimits, FirstServerCheckFollowsTheSettingId)
{
    mbtest::privateScope();
    // The sum gives 4050700, the id the other tests use. The cap of 1000 calls below ends the loop
    // if the countdown never drops below zero.
    FrontEnd fe((7 + 40500) * 100, 0, 0);
    int calls = 0;
    while (fe.getStatusCountdown() >= 0 && calls < 1000) {
        fe.checkServerStatus(0, false);
        ++calls;
    }
    EXPECT_EQ(106, calls);
}

// Counts its own deletions in an int owned by the test, which must outlive the front end. Its
// update returns the current mode, so it never causes a mode change.
struct CountedCallback : FrontEnd::ModeCallback {
    explicit CountedCallback(int& deleted) : deleted_(deleted) {}
    ~CountedCallback() override { ++deleted_; }
    bool enter(int32_t) override { return true; }
    uint32_t update(int32_t) override { return frontEnd->getMode(); }
    bool exit(int32_t) override { return true; }
    int& deleted_;
};

TEST(FrontEndLimits, SharedModeCallbackIsDeletedOnce)
{
    mbtest::privateScope();
    int first = 0, second = 0;
    {
        FrontEnd fe(4050700, 0, 0);
        auto* shared = new CountedCallback(first);
        for (uint32_t m : {8u, 9u, 14u})
            fe.setModeCallback(m, shared);
        // Replacing the callback of mode 8 deletes the shared object, so modes 9 and 14 must be
        // emptied too or they would point at freed memory.
        fe.setModeCallback(8, new CountedCallback(second));
        EXPECT_EQ(1, first);
        EXPECT_EQ(nullptr, fe.getModeCallback(9));
        EXPECT_EQ(nullptr, fe.getModeCallback(14));
        // Shared by two modes when the front end is destroyed at the end of the block; the count
        // must rise from 1 to 2, not to 3.
        auto* again = new CountedCallback(first);
        fe.setModeCallback(9, again);
        fe.setModeCallback(14, again);
    }
    EXPECT_EQ(2, first);
    EXPECT_EQ(1, second);
}

TEST(FrontEndLimits, ClockAdvancesOnWholeSecondsOfUpdates)
{
    mbtest::privateScope();
    FrontEnd fe(4050700, 0, 0);
    fe.start(1000);
    fe.update(33, 0);
    EXPECT_EQ(1000u, fe.getTime());
    // Starts at 1 because one update has already run: 30 x 33 = 990 ms is still short of a second,
    // and the 31st update reaches 1023 ms.
    for (int i = 1; i < 30; ++i)
        fe.update(33, 0);  // elapsed 990 ms
    EXPECT_EQ(1000u, fe.getTime());
    fe.update(33, 0);
    EXPECT_EQ(1001u, fe.getTime());
}

}  // namespace
