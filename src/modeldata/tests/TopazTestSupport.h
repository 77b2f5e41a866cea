// Shared helper of the model data tests: the object system run for one test.
#pragma once

#include "basalt/LoggerList.h"
#include "basalt/Platform.h"
#include "objects/ObjectSystem.h"

namespace topaz_test {

// Its stop detaches the engine's logger list and its start replaced the
// report hook: both are put back, so later tests log as before.
struct ObjectSystemRun {
    ObjectSystemRun() : hook(ore::Platform::getReportHook()) { obsidian::initialize(0); }
    ~ObjectSystemRun()
    {
        obsidian::terminate();
        oreUtil::getLoggerList().attach();
        ore::Platform::setReportHook(hook);
    }
    ObjectSystemRun(const ObjectSystemRun&) = delete;
    ObjectSystemRun& operator=(const ObjectSystemRun&) = delete;
    ore::ReportHook hook;
};

} // namespace topaz_test
