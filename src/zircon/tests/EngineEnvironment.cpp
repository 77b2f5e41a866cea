// Keeps the engine foundation started for the whole test run, as the program does, so that a framework's
// own start and release never end it and log captures work in every test whatever ran before.
#include <gtest/gtest.h>

#include "objects/ObjectSystem.h"

namespace {

class EngineEnvironment : public ::testing::Environment {
public:
    // With the library check on, a stream of a refused library version fails as the loaders expect.
    void SetUp() override { obsidian::initialize(obsidian::kInitCheckLibraries); }
    void TearDown() override { obsidian::terminate(); }
};

const ::testing::Environment* const g_engine = ::testing::AddGlobalTestEnvironment(new EngineEnvironment);

} // namespace
