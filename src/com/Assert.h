// The mb assertion reporter: a failed check prints where it failed and stops.
#pragma once

#include "com/RefBase.h"

#include <string>

namespace mb {

// A handler turns assertion failures into calls; the program then goes on.
class AssertHandler : public RefBase {
public:
    virtual void report(const char* file, int line, const char* function, const char* text) = 0;
};

class Assert {
public:
    static Assert& getInstance();

    // With no handler this prints the failure and ends the process at once.
    void report(const char* file, int line, const char* function, const char* text);

    void setHandler(const RefPtr<AssertHandler>& handler) { m_handler = handler; }
    // When set, each failure is also written to <folder>/assert_<time>.txt.
    void setFolder(const std::string& folder) { m_folder = folder; }

private:
    Assert() = default;

    RefPtr<AssertHandler> m_handler;
    std::string m_folder;
    std::string m_prefix = "assert_";
};

}  // namespace mb

#define MB_ASSERT(expr)                                                                   \
    do {                                                                                  \
        if (!(expr))                                                                      \
            ::mb::Assert::getInstance().report(__FILE__, __LINE__, __PRETTY_FUNCTION__, #expr); \
    } while (0)

// Marks code that must never be reached.
#define MB_ASSERT_UNREACHABLE() \
    ::mb::Assert::getInstance().report(__FILE__, __LINE__, __PRETTY_FUNCTION__, "false")
