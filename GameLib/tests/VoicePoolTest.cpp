// The voice pool's bookkeeping over a scripted voice, and the platform voice that fails honestly.
#include "GameLib/VoicePool.h"

#include <gtest/gtest.h>

#include "GameLib/MultiMediaHandle.h"

#include <string>
#include <vector>

namespace {

TEST(MultiMediaHandle, VolumeLevelsAndRoutes)
{
    const struct {
        float volume;
        std::int32_t level;
    } levels[] = {{0.0f, -960}, {1.0f, 0}, {0.5f, -60}, {0.001f, -600}, {0.00001f, -960}, {2.0f, 0}, {-1.0f, -960}};
    for (const auto& l : levels)
        EXPECT_EQ(glb::volumeToLevel(l.volume), l.level) << l.volume;

    const struct {
        std::uint32_t layout;
        bool two;
        std::vector<std::uint32_t> pairs; // input, output, ...
    } routes[] = {{0, false, {0, 0, 0, 1}}, {0, true, {0, 0, 1, 1}}, {1, true, {0, 0, 1, 0}}, {2, false, {0, 1}},
                  {3, false, {0, 2, 0, 3}}, {3, true, {0, 2, 1, 3}}, {4, true, {0, 2, 1, 2}}, {7, false, {0, 5}},
                  {7, true, {0, 5, 1, 5}},  {8, true, {}}};
    for (const auto& r : routes) {
        glb::VoiceRoutes out;
        const bool ok = glb::routesOf(r.layout, r.two, out);
        EXPECT_EQ(ok, !r.pairs.empty()) << r.layout;
        std::vector<std::uint32_t> got;
        for (std::uint32_t i = 0; i < out.count; ++i) {
            got.push_back(out.input[i]);
            got.push_back(out.output[i]);
        }
        EXPECT_EQ(got, r.pairs) << r.layout << (r.two ? " two" : " one");
    }

    // No platform voice: it never starts and never reports playing.
    glb::MultiMediaHandle voice;
    EXPECT_FALSE(voice.create("a.wav", 0));
    EXPECT_FALSE(voice.start());
    EXPECT_FALSE(voice.isPlaying());
}

// A voice that plays whatever it is given, recording the calls.
std::vector<std::string>* gCalls = nullptr;
class ScriptedVoice : public glb::MultiMediaHandle {
public:
    bool create(const char* file, std::uint32_t) override { return log(std::string("create ") + file), true; }
    void reset() override { log("reset"); }
    void setLevel(std::int32_t level) override { log("level " + std::to_string(level)); }
    void setMode(std::uint8_t mode) override { log("mode " + std::to_string(mode)); }
    void setRoute(std::uint32_t i, std::uint32_t o, std::uint32_t) override
    {
        log("route " + std::to_string(i) + std::to_string(o));
    }
    bool start() override { return log("start"), playing = true; }
    void stop() override { log("stop"), playing = false; }
    bool isPlaying() const override { return playing; }
    bool playing = false;

private:
    static void log(const std::string& s)
    {
        if (gCalls != nullptr)
            gCalls->push_back(s);
    }
};

TEST(VoicePool, OneVoicePlaysOnceStopsAndFreesItsChannels)
{
    std::vector<std::string> calls;
    gCalls = &calls;
    glb::ChannelBudget budget;
    {
        glb::VoicePool pool(&budget, [] { return static_cast<glb::MultiMediaHandle*>(new ScriptedVoice); });
        ASSERT_TRUE(pool.init(1));
        EXPECT_EQ(budget.getInUse(), 1u);
        std::int32_t index = 5;
        glb::VoicePlayParams params;
        params.volume = 0.5f;
        params.mode = 3;
        params.layout = 3;
        params.twoChannel = 1;
        ASSERT_TRUE(pool.play("bell.wav", 0, &index, params));
        EXPECT_EQ(index, 0);
        EXPECT_EQ(calls, (std::vector<std::string>{"create bell.wav", "level -60", "reset", "mode 3", "route 02",
                                                   "route 13", "start"}));
        EXPECT_TRUE(pool.isVoicePlaying(0));
        std::int32_t second = 9;
        EXPECT_FALSE(pool.play("other.wav", 0, &second, params));
        EXPECT_EQ(second, -1);
        pool.setVoiceVolume(0, 1.5f);
        EXPECT_FLOAT_EQ(pool.getVolume(0), 1.0f);
        pool.stopVoice(0);
        EXPECT_FALSE(pool.isActive(0));
        EXPECT_FALSE(pool.isVoicePlaying(0));
        calls.clear();
        pool.stopVoice(0); // inactive: nothing
        pool.stopVoice(7); // outside: nothing
        EXPECT_TRUE(calls.empty());
        EXPECT_FALSE(pool.play(nullptr, 0, &index, params));
    }
    EXPECT_EQ(budget.getInUse(), 0u);
    gCalls = nullptr;
}

TEST(VoicePool, ThePlatformVoiceFailsSoNothingPlaysAndTheBudgetHolds)
{
    glb::ChannelBudget budget;
    glb::VoicePool pool(&budget);
    ASSERT_TRUE(pool.init(2));
    std::int32_t index = 3;
    EXPECT_FALSE(pool.play("movie.wav", 0, &index, {}));
    EXPECT_EQ(index, -1);
    EXPECT_FALSE(pool.isActive(0)); // the taken voice went free again
    EXPECT_FALSE(pool.isVoicePlaying(0));
    glb::VoicePool big(&budget);
    EXPECT_FALSE(big.init(31)); // 2 + 31 > 32
    EXPECT_TRUE(big.init(30));
    EXPECT_EQ(budget.getInUse(), 32u);
}

// The budget answers for what it cannot give or take back and leaves its count as it was.
TEST(VoicePool, TheBudgetRefusesMoreThanItHoldsEitherWay)
{
    glb::ChannelBudget budget;
    struct Step {
        bool reserve;
        std::uint32_t n;
        bool answer;
        std::uint32_t inUse;
    };
    const Step steps[] = {{true, 33, false, 0}, {true, 20, true, 20}, {false, 21, false, 20},
                          {true, 13, false, 20}, {true, 12, true, 32}, {false, 32, true, 0}, {false, 1, false, 0}};
    for (const Step& s : steps) {
        EXPECT_EQ(s.reserve ? budget.reserveVoiceChannels(s.n) : budget.returnVoiceChannels(s.n), s.answer)
            << (s.reserve ? "reserve " : "return ") << s.n;
        EXPECT_EQ(budget.getInUse(), s.inUse);
    }
}

TEST(VoicePool, APoolWithNoBudgetToReserveFromHasNoVoices)
{
    glb::VoicePool pool(nullptr);
    EXPECT_FALSE(pool.init(1));
    EXPECT_EQ(pool.getVoiceCount(), 0u);
    std::int32_t index = 4;
    EXPECT_FALSE(pool.play("bell.wav", 0, &index, {}));
    EXPECT_EQ(index, -1);
}

} // namespace
