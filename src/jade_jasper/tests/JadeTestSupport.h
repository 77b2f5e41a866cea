// Shared helper of the animation tests: the object system and the animation system run for one test.
#pragma once

#include <cstdio>
#include <string>

#include "AnimFixture.h"
#include "basalt/LoggerList.h"
#include "basalt/Platform.h"
#include "jade_jasper/AnimDatabase.h"
#include "jade_jasper/JadeSystem.h"
#include "objects/ObjectSystem.h"

namespace jade_test {

// The object system's stop detaches the logger list and its start replaced
// the report hook: both are put back, so later tests log as before.
struct JadeRun {
    explicit JadeRun(std::uint32_t capacity = 8) : hook(ore::Platform::getReportHook())
    {
        obsidian::initialize(0);
        jade::ensureClasses();
        system = jade::jadeSystem::create(capacity, 10);
    }
    ~JadeRun()
    {
        jade::jadeSystem::destroy();
        obsidian::terminate();
        oreUtil::getLoggerList().attach();
        ore::Platform::setReportHook(hook);
    }
    JadeRun(const JadeRun&) = delete;
    JadeRun& operator=(const JadeRun&) = delete;
    ore::ReportHook hook;
    jade::jadeSystem* system;
};

inline jade::AnimDatabase* load(const animfixture::Bytes& bytes, std::uint32_t id = 0)
{
    return jade::createAnimDatabase(bytes.data(), bytes.size(), id);
}

inline std::string run(const std::string& command)
{
    std::string out;
    if (std::FILE* p = popen(command.c_str(), "r")) {
        char buf[4096];
        std::size_t n;
        while ((n = std::fread(buf, 1, sizeof buf, p)) > 0)
            out.append(buf, n);
        pclose(p);
    }
    return out;
}

} // namespace jade_test
