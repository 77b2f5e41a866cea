// Test rig: generated keys, a simulated reader mapped as COM2, the port layer and one unit driver.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <unistd.h>

#include "NFCBuf.h"
#include "PlumaDebugLog.h"
#include "PlumaKeys.h"
#include "PlumaNFCRW.h"
#include "PlumaPortHolder.h"
#include "cardreader/CardReaderSim.h"
#include "win32/Serial.h"

namespace rig {

inline std::mt19937_64& generator()
{
    static std::mt19937_64 g(std::random_device{}());
    return g;
}

template <std::size_t N>
std::array<std::uint8_t, N> randomBytes()
{
    std::array<std::uint8_t, N> a;
    for (auto& b : a)
        b = std::uint8_t(generator()());
    return a;
}

// A fresh key set for every test: nothing of the card system is built in.
inline pluma::PlumaKeySet generatedKeys()
{
    pluma::PlumaKeySet k;
    k.sectorKeyA = randomBytes<6>();
    k.sectorKeyB = {'K', 'E', 'Y', 'B', '0', '1'};
    k.liteMasterKey = randomBytes<24>();
    k.serverKey = randomBytes<16>();
    for (int i = 0; i < 3; ++i) {
        pluma::IssuerEntry& e = k.issuers[std::size_t(i)];
        e.present = true;
        e.tag = randomBytes<6>();
        e.key = randomBytes<56>();
        e.prefix = {'5', '0', char('1' + i)};
        for (int b = 0; b < 56; ++b)
            e.permutation[std::size_t(b)] = std::uint8_t(b);
        std::shuffle(e.permutation.begin(), e.permutation.end(), generator());
        e.addend = generator()() % 100000000000000000ull;
    }
    return k;
}

inline std::string hex(const std::uint8_t* p, std::size_t n)
{
    std::string s;
    char t[3];
    for (std::size_t i = 0; i < n; ++i) {
        std::snprintf(t, sizeof t, "%02x", p[i]);
        s += t;
    }
    return s;
}

inline std::vector<std::uint8_t> unhex(const std::string& s)
{
    std::vector<std::uint8_t> out;
    for (std::size_t i = 0; i + 1 < s.size(); i += 2)
        out.push_back(std::uint8_t(std::stoul(s.substr(i, 2), nullptr, 16)));
    return out;
}

// Runs the Python reference on the lines of input; one answer line each.
inline std::vector<std::string> reference(const std::vector<std::string>& requests)
{
    char in[] = "/tmp/pluma_ref_XXXXXX";
    int fd = mkstemp(in);
    std::string input;
    for (const auto& r : requests)
        input += r + "\n";
    EXPECT_EQ(write(fd, input.data(), input.size()), long(input.size()));
    close(fd);
    const std::string cmd = std::string("python3 ") + MS_SOURCE_DIR + "/PlumaReader/tests/cipher_reference.py < " + in;
    std::vector<std::string> out;
    if (FILE* p = popen(cmd.c_str(), "r")) {
        char line[512];
        while (std::fgets(line, sizeof line, p)) {
            std::string s(line);
            while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
                s.pop_back();
            out.push_back(s);
        }
        EXPECT_EQ(pclose(p), 0) << "the reference needs python3-cryptography";
    }
    unlink(in);
    return out;
}

inline std::string readFile(const std::string& path)
{
    std::ifstream f(path);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

// Calls step every few ms until it answers non-zero; 0 when it did not within limitMs.
inline int runUntilDone(const std::function<int()>& step, int limitMs = 30000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (std::chrono::steady_clock::now() < end) {
        const int r = step();
        if (r != 0)
            return r;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return 0;
}

inline bool waitFor(const std::function<bool()>& condition, int limitMs = 20000)
{
    const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(limitMs);
    while (std::chrono::steady_clock::now() < end) {
        if (condition())
            return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return false;
}

constexpr int kPort = 2;

// The trace of tests that set up no folder of their own goes to /tmp, never the working directory.
inline const std::string& defaultLog()
{
    static const std::string path = "/tmp/pluma_tests_" + std::to_string(getpid()) + ".log";
    return path;
}

class LogEnvironment : public ::testing::Environment {
public:
    void SetUp() override { pluma::PlumaDebugLog::setFileName(defaultLog()); }
    void TearDown() override
    {
        pluma::PlumaDebugLog::release();
        std::remove(defaultLog().c_str());
    }
};

// The port layer on a simulated reader, with the trace in a file of its own.
class PortRig : public ::testing::Test {
protected:
    void SetUp() override
    {
        char dir[] = "/tmp/pluma_rig_XXXXXX";
        folder = mkdtemp(dir);
        // A trace of its own from the first line: the one an earlier test opened is closed, so what
        // the test reads back does not depend on which tests ran before it.
        pluma::PlumaDebugLog::release();
        pluma::PlumaDebugLog::setFileName(folder + "/outputa.log");
        reader = std::make_unique<sim::CardReaderSim>();
        win32SetComDevicePath(kPort, reader->devicePath().c_str());
        keys = generatedKeys();
    }
    void TearDown() override
    {
        driver.reset();
        pluma::PlumaPortHolder::getInstance()->shutdown();
        pluma::PlumaPortHolder::release();
        reader.reset();
        win32SetComDevicePath(kPort, nullptr);
        pluma::PlumaDebugLog::release();
        std::remove((folder + "/outputa.log").c_str());
        std::remove((folder + "/outputa.log.1").c_str());
        rmdir(folder.c_str());
        pluma::PlumaDebugLog::setFileName(defaultLog());
    }
    void startPorts()
    {
        const int units[] = {kPort};
        ASSERT_EQ(pluma::PlumaPortHolder::getInstance()->initialize(units, 1, false), 0);
        ASSERT_EQ(pluma::PlumaPortHolder::getInstance()->openMask(), 1u << kPort);
    }
    void makeDriver()
    {
        startPorts();
        driver = std::make_unique<pluma::cPlumaNFCRW>(0, keys);
        ASSERT_TRUE(driver->bindPort(kPort));
    }
    pluma::cNFCBuf* queue() { return pluma::PlumaPortHolder::getInstance()->findBuffer(kPort); }
    std::string log() { return readFile(folder + "/outputa.log"); }
    int initialise() { return runUntilDone([this] { return driver->initStep(); }); }
    int read()
    {
        driver->startPolling();
        return runUntilDone([this] { return driver->cardStep(); });
    }

    std::string folder;
    std::unique_ptr<sim::CardReaderSim> reader;
    std::unique_ptr<pluma::cPlumaNFCRW> driver;
    pluma::PlumaKeySet keys;
};

} // namespace rig
