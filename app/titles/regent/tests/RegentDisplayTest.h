// Regent's display objects over the title's own sets, built from their descriptions in memory.
#pragma once

#include "../../zephyr/tests/ZephyrScreenFixture.h"

namespace regent_test {

class DisplayTest : public zephyr_test::DisplayTest {
protected:
    void useRegentSet(const std::string& name)
    {
        std::ifstream in(std::string(MS_SOURCE_DIR) + "/app/titles/regent/data/" + name + ".mset");
        std::stringstream text;
        text << in.rdbuf();
        ASSERT_FALSE(text.str().empty()) << name;
        ASSERT_TRUE(files.addSet(text.str())) << name;
    }
};

} // namespace regent_test
