// The relay console: standard output, the 64 x 48 screen in shared memory and the optional log file.
#pragma once

#include "com/ConsoleBase.h"
#include "com/Singleton.h"

namespace mb {
class FileLogger;
}

namespace mb::com {

class Console : public SingletonOf<Console> {
public:
    // Texts longer than this are cut when a format is expanded.
    static constexpr int LineMax = 255;

    Console();
    ~Console() override;

    // Written unchanged: the text is never used as a format again.
    void print(const char* text);
    void printf(const char* format, ...) __attribute__((format(printf, 2, 3)));

private:
    friend class SingletonOf<Console>;
    class Impl;
    RefPtr<ConsoleBase> m_base;
    RefPtr<Impl> m_impl;
};

// A PrintBase that forwards to the relay console (the packet dump's printer).
RefPtr<PrintBase> makeConsolePrinter();

}  // namespace mb::com
