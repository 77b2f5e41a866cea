// Tests of the log dispatcher: priority order, the ten-receiver limit, removal, results.
#include "basalt/CheckReport.h"
#include "basalt/LogCapture.h"
#include "basalt/LoggerList.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using oreUtil::ILogger;
using oreUtil::LoggerList;
using oreUtil::LoggerRegistry;

namespace {

// One delivered message. The text is copied, so it can be checked after the sender's buffer is
// gone.
struct Received {
    int logger;
    int level;
    std::string message;
};

// Receiver that appends to a log shared with the others in a test, so the order across receivers
// can be read from one vector. The log and the optional destruction counter belong to the test and
// must outlive the receiver.
class RecordingLogger : public ILogger {
public:
    RecordingLogger(std::uint32_t priority, int id, std::vector<Received>* log, bool result = true,
                    int* destroyed = nullptr)
        : ILogger(priority), _id(id), _log(log), _result(result), _destroyed(destroyed)
    {
    }
    ~RecordingLogger() override
    {
        if (_destroyed != nullptr)
            ++*_destroyed;
    }
    bool output(int level, const char* message) override
    {
        // The message is recorded before the preset result is returned, so a receiver set to fail
        // still shows that it was called.
        _log->push_back({_id, level, message});
        return _result;
    }
    bool outputWide(int, const char16_t*) override { return false; }

private:
    int _id;
    std::vector<Received>* _log;
    bool _result;
    int* _destroyed;
};

// A private list and registry per test, so the process-wide one stays clean.
struct Dispatcher {
    // The registry keeps a pointer to the list, so the list is declared first and destroyed last.
    // The list does not delete its receivers when it ends; each test removes what it added.
    LoggerList list;
    LoggerRegistry registry{&list};
};

std::vector<int> order(const std::vector<Received>& log)
{
    std::vector<int> ids;
    for (const Received& r : log)
        ids.push_back(r.logger);
    return ids;
}

} // namespace

TEST(LoggerListTest, ReceiversGetMessagesInAscendingPriorityStableForTies)
{
    Dispatcher d;
    std::vector<Received> log;
    ASSERT_TRUE(LoggerList::add(d.registry, new RecordingLogger(16, 1, &log), nullptr));
    ASSERT_TRUE(LoggerList::add(d.registry, new RecordingLogger(4, 2, &log), nullptr));
    ASSERT_TRUE(LoggerList::add(d.registry, new RecordingLogger(16, 3, &log), nullptr));
    // The table grows as 1, then 2 1, then 2 1 3, because the second 16 does not pass its equal.
    // This value would be negative as a signed number and would wrongly come first.
    ASSERT_TRUE(LoggerList::add(d.registry, new RecordingLogger(0xFFFFFFF0u, 4, &log), nullptr)); // unsigned order
    EXPECT_TRUE(d.list.dispatch(1, "msg"));
    EXPECT_EQ(order(log), (std::vector<int>{2, 1, 3, 4}));
    EXPECT_EQ(log[0].level, 1);
    EXPECT_EQ(log[0].message, "msg");
    // Each removal moves the rest down by one, so index 0 is the next receiver every time. A null
    // release makes remove delete it.
    for (int i = d.list.getCount(); i > 0; --i)
        LoggerList::remove(d.registry, d.list.getLogger(0));
}

TEST(LoggerListTest, AnEleventhReceiverIsRefused)
{
    Dispatcher d;
    std::vector<Received> log;
    int destroyed = 0;
    // Priorities fall from 10 to 1 as the ids rise, so each new receiver goes in at the front and
    // delivery runs from id 9 down to 0.
    for (int i = 0; i < 10; ++i)
        ASSERT_TRUE(LoggerList::add(d.registry, new RecordingLogger(10 - i, i, &log, true, &destroyed), nullptr));
    // A refused receiver stays with its caller, so this one can live on the stack. Its priority of
    // 0 would put it first, and its absence from the order below shows that it was not inserted.
    RecordingLogger extra(0, 99, &log);
    EXPECT_FALSE(LoggerList::add(d.registry, &extra, nullptr));
    EXPECT_EQ(d.list.getCount(), 10);
    d.list.dispatch(0, "x");
    EXPECT_EQ(order(log), (std::vector<int>{9, 8, 7, 6, 5, 4, 3, 2, 1, 0}));
    EXPECT_FALSE(LoggerList::add(d.registry, nullptr, nullptr));
    while (d.list.getCount() > 0)
        ASSERT_TRUE(LoggerList::remove(d.registry, d.list.getLogger(d.list.getCount() - 1)));
    EXPECT_EQ(destroyed, 10); // removal without a release function destroys
}

namespace {
// LoggerRelease is a plain function pointer with no context argument, so the released pointers are
// gathered in a global that the test clears before use.
std::vector<ILogger*> g_released;
void releaseLogger(ILogger* logger) { g_released.push_back(logger); }
} // namespace

TEST(LoggerListTest, RemovalCallsTheReleaseFunctionInsteadOfDestroying)
{
    Dispatcher d;
    std::vector<Received> log;
    int destroyed = 0;
    // Receivers on the stack must be added with a release function, since remove would otherwise
    // call delete on them.
    RecordingLogger a(1, 1, &log, true, &destroyed);
    RecordingLogger b(2, 2, &log, true, &destroyed);
    g_released.clear();
    ASSERT_TRUE(LoggerList::add(d.registry, &a, releaseLogger));
    ASSERT_TRUE(LoggerList::add(d.registry, &b, releaseLogger));
    EXPECT_TRUE(LoggerList::remove(d.registry, &a));
    EXPECT_EQ(g_released, std::vector<ILogger*>{&a});
    EXPECT_EQ(destroyed, 0);
    EXPECT_FALSE(LoggerList::remove(d.registry, &a)); // no longer registered
    EXPECT_FALSE(LoggerList::remove(d.registry, nullptr));
    EXPECT_EQ(d.list.getCount(), 1);
    EXPECT_EQ(d.list.getLogger(0), &b);
    // One receiver is left, so index 1 is past the count and gives null rather than a stale entry.
    EXPECT_EQ(d.list.getLogger(1), nullptr);
    d.list.dispatch(2, "after");
    EXPECT_EQ(order(log), std::vector<int>{2});
    EXPECT_TRUE(LoggerList::remove(d.registry, &b));
}

TEST(LoggerListTest, AFailingReceiverDoesNotStopTheOthers)
{
    Dispatcher d;
    std::vector<Received> log;
    RecordingLogger a(1, 1, &log), b(2, 2, &log, false), c(3, 3, &log);
    for (ILogger* l : {static_cast<ILogger*>(&a), static_cast<ILogger*>(&b), static_cast<ILogger*>(&c)})
        LoggerList::add(d.registry, l, releaseLogger);
    // The false result of the second receiver is kept although the third one succeeds afterwards.
    EXPECT_FALSE(d.list.dispatch(0, "err"));
    EXPECT_EQ(order(log), (std::vector<int>{1, 2, 3}));
    while (d.list.getCount() > 0)
        LoggerList::remove(d.registry, d.list.getLogger(0));
}

TEST(LoggerListTest, ThresholdDeliversLevelsUpToThree)
{
    Dispatcher d;
    std::vector<Received> log;
    // The receiver reports failure on purpose: a false dispatch then proves that it was called,
    // and a true one that the message was dropped.
    RecordingLogger a(1, 1, &log, false);
    LoggerList::add(d.registry, &a, releaseLogger);
    EXPECT_EQ(d.list.getThreshold(), 3);
    for (int level : {0, 1, 2, 3})
        EXPECT_FALSE(d.list.dispatch(level, "m"));
    EXPECT_TRUE(d.list.dispatch(4, "dropped")); // dropped counts as delivered
    EXPECT_EQ(log.size(), 4u);
    LoggerList::remove(d.registry, &a);
    EXPECT_TRUE(d.list.dispatch(0, "nobody")); // no receivers
}

TEST(LoggerListTest, DetachedRegistryRefusesAndDrops)
{
    Dispatcher d;
    std::vector<Received> log;
    RecordingLogger a(1, 1, &log);
    // Detaching clears only the current pointer. The registry remembers its list, which lets
    // attach restore it below.
    d.registry.detach();
    EXPECT_EQ(d.registry.getList(), nullptr);
    EXPECT_FALSE(LoggerList::add(d.registry, &a, releaseLogger));
    EXPECT_FALSE(LoggerList::remove(d.registry, &a));
    d.registry.attach();
    EXPECT_TRUE(LoggerList::add(d.registry, &a, releaseLogger));
    EXPECT_TRUE(LoggerList::remove(d.registry, &a));
}

TEST(LoggerListTest, ProcessListSendsAtTheThreeLevels)
{
    auto& registry = oreUtil::getLoggerList();
    ASSERT_NE(registry.getList(), nullptr);
    // With no receivers the dispatch loop has nothing that could fail, so the send counts as
    // delivered.
    EXPECT_TRUE(oreUtil::logInfo("no receivers yet"));
    std::vector<Received> log;
    RecordingLogger a(16, 1, &log);
    ASSERT_TRUE(LoggerList::add(registry, &a, releaseLogger));
    EXPECT_TRUE(oreUtil::logError("e"));
    EXPECT_TRUE(oreUtil::logWarning("w"));
    EXPECT_TRUE(oreUtil::logInfo("i"));
    EXPECT_TRUE(ore::logFailedCheck("oreGfx", "not found scene.", "scene != NULL", "src/jasper/Scene", 9));
    // Removal comes before the checks on the log, because a failing ASSERT leaves the test and
    // would leave the process-wide list pointing at a dead stack object.
    ASSERT_TRUE(LoggerList::remove(registry, &a));
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].level, 0);
    EXPECT_EQ(log[1].level, 1);
    EXPECT_EQ(log[2].level, 2);
    EXPECT_EQ(log[2].message, "i");
    // The failed check is the fourth message and travels at the error level, already built into
    // its three lines.
    EXPECT_EQ(log[3].level, 0);
    EXPECT_EQ(log[3].message, "[oreGfx] not found scene.\n      >   EXP  : scene != NULL\n"
                              "      >   FILE : src/jasper/Scene : 9");
}

// A capture reads what is logged while it lives whatever an earlier test left: after an engine
// end detached the list too, and the list is left as the capture found it.
TEST(LogCaptureTest, CapturesWhateverStateTheListWasLeftIn)
{
    // Runs once from an attached list and once from a detached one.
    for (const bool detachedBefore : {false, true}) {
        SCOPED_TRACE(detachedBefore);
        if (detachedBefore)
            oreUtil::getLoggerList().detach();
        {
            // The inner block ends the capture's life, so its destructor has run before the state
            // of the list is compared.
            oreUtil::LogCapture log;
            oreUtil::logError("[test] seen");
            EXPECT_TRUE(log.logger.saw("[test] seen"));
            EXPECT_EQ(log.logger.messages.size(), 1u);
        }
        EXPECT_EQ(oreUtil::getLoggerList().getList() == nullptr, detachedBefore);
        // Attaches again after the detached round, so later tests find the process-wide list in
        // place.
        oreUtil::getLoggerList().attach();
    }
}
