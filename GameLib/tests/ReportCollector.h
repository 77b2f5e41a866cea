// Test aid: the reports made while a collector lives, with the object system started for 2D animation data.
#pragma once

#include "basalt/Platform.h"
#include "objects/ObjectSystem.h"

#include <string>
#include <vector>

namespace glb_test {

class ReportCollector {
public:
    ReportCollector()
    {
        obsidian::initialize(obsidian::kInitCheckLibraries | obsidian::kInitCheckCrc);
        list().clear();
        _previous = ore::Platform::setReportHook(collect);
    }
    ~ReportCollector()
    {
        ore::Platform::setReportHook(_previous);
        obsidian::terminate();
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
