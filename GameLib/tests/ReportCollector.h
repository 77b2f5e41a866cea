// Test aid: the reports made while a collector lives, with the object system started for 2D animation data.
#pragma once

#include "basalt/LoggerList.h"
#include "basalt/Platform.h"
#include "objects/ObjectSystem.h"

#include <string>
#include <vector>

namespace glb_test {

class ReportCollector {
public:
    ReportCollector()
    {
        // The object system's start sets a hook of its own: the one before it is put back.
        _previous = ore::Platform::getReportHook();
        obsidian::initialize(obsidian::kInitCheckLibraries | obsidian::kInitCheckCrc);
        list().clear();
        ore::Platform::setReportHook(collect);
    }
    ~ReportCollector()
    {
        // The object system's end also detaches the engine log; later tests read it.
        obsidian::terminate();
        oreUtil::getLoggerList().attach();
        ore::Platform::setReportHook(_previous);
    }
    ReportCollector(const ReportCollector&) = delete;
    ReportCollector& operator=(const ReportCollector&) = delete;

    bool saw(const std::string& text) const
    {
        for (const std::string& r : list())
            if (r.find(text) != std::string::npos)
                return true;
        return false;
    }
    const std::vector<std::string>& reports() const { return list(); }

private:
    static std::vector<std::string>& list()
    {
        static std::vector<std::string> reports; // test aid: one test runs at a time
        return reports;
    }
    static int collect(unsigned, const char* message)
    {
        list().push_back(message);
        return 0;
    }
    ore::ReportHook _previous = nullptr;
};

} // namespace glb_test
