// Nocturne's backdrop and upper-screen title over the title's own sets: the current track, what is drawn, and when.
#include "../../zephyr/tests/ZephyrScreenFixture.h"

#include "nocturne/ObjectNCT_Background.h"
#include "nocturne/ObjectNCT_UpAdvertise.h"

namespace {

class NocturneScreenTest : public zephyr_test::DisplayTest {
protected:
    void useNocturneSet(const std::string& name)
    {
        std::ifstream in(std::string(MS_SOURCE_DIR) + "/app/titles/nocturne/data/" + name + ".mset");
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_FALSE(text.str().empty()) << name;
        ASSERT_TRUE(files.addSet(text.str())) << name;
    }
};

TEST_F(NocturneScreenTest, SidePanelsFollowTheBetLevelAndKeepTheirsForALevelOutsideOneToFive)
{
    useNocturneSet("Main");
    app::ObjectNCT_Background bg;
    start(bg);
    EXPECT_EQ(bg.sideTrack(), 4u) << "the family starts at level 5";
    EXPECT_EQ(frames(bg), 3) << "backdrop, side panel and explanation";
    struct Case {
        std::uint32_t level, track;
    } cases[] = {{1, 0}, {3, 2}, {0, 2}, {5, 4}, {6, 4}, {2, 1}, {0xFFFFFFFFu, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level));
        bg.setSideLevel(c.level);
        EXPECT_EQ(bg.sideTrack(), c.track);
        EXPECT_EQ(frames(bg), 3);
    }
}

TEST_F(NocturneScreenTest, ExplanationPanelsTakeTurnsEvery155Frames)
{
    useNocturneSet("Main");
    app::ObjectNCT_Background bg;
    start(bg);
    frames(bg, 154);
    EXPECT_EQ(bg.explanationTrack(), 0u);
    frames(bg);
    EXPECT_EQ(bg.explanationTrack(), 1u);
    frames(bg, 154);
    EXPECT_EQ(bg.explanationTrack(), 1u);
    frames(bg);
    EXPECT_EQ(bg.explanationTrack(), 0u);
}

TEST_F(NocturneScreenTest, UpperTitleWaitsForItsStartThenPlaysTheIntroOnceAndLoops)
{
    useNocturneSet("Nct_Title");
    app::ObjectNCT_UpAdvertise title;
    start(title);
    EXPECT_EQ(frames(title, 100), 0) << "nothing before the logo mode starts it";
    EXPECT_FALSE(title.isStarted());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE("start " + std::to_string(round));
        title.startTitle();
        EXPECT_EQ(title.phase(), 0);
        EXPECT_EQ(frames(title, 30), 1);
        EXPECT_EQ(title.phase(), 0) << "the intro is 60 frames";
        int n = 0;
        while (title.phase() == 0 && n++ < 200)
            frames(title);
        EXPECT_EQ(title.phase(), 1);
        EXPECT_GE(n, 25);
        frames(title, 400);
        EXPECT_EQ(title.phase(), 1) << "the loop does not go back to the intro";
        EXPECT_EQ(frames(title), 1);
    }
}

} // namespace
