// Keeps the engine foundation started for the whole test run, as the program does, so that a framework's
// own start and release never end it and log captures work in every test whatever ran before.
#include <gtest/gtest.h>

#include "objects/ObjectSystem.h"

namespace {

class EngineEnvironment : public ::testing::Environment {
public:
    void SetUp() override { obsidian::initialize(0); }
    void TearDown() override { obsidian::terminate(); }
};

const ::testing::Environment* const g_engine = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

} // namespace
