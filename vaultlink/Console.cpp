// The relay console and its mirror in the relay area of the shared memory.
#include "Console.h"

#include "Core.h"
#include "Settings.h"
#include "ShmSys.h"
#include "com/FileLogger.h"
#include "shm/MedalBankShm.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace mb::com {

namespace medalbank = mb::shm::medalbank;

class Console::Impl : public RefBase {
public:
    char* screen = nullptr;
    RefPtr<FileLogger> logger;
};

Console::Console() : m_impl(new Impl)
{
    // The screen lies in the shared memory that Core owns, so creating the console also creates
    // Core if it does not exist yet.
    m_impl->screen = Core::getInstance()->getSys().consoleScreen();
    m_base = new ConsoleBase(medalbank::RelayArea::ConsoleColumns, medalbank::RelayArea::ConsoleRows,
                             m_impl->screen, RefPtr<PrintBase>());
    const Settings& s = settings();
    if (s.log) {
        FileLogger::Settings logSettings{};
        std::snprintf(logSettings.folder, sizeof logSettings.folder, "%s", s.folder);
        std::snprintf(logSettings.fileName, sizeof logSettings.fileName, "%s", "vaultlink.log");
        logSettings.maxNum = s.maxNum;
        logSettings.maxSize = s.maxSize;
        m_impl->logger = new FileLogger(logSettings);
        // A log that cannot be opened does not stop the console: the failure is reported on
        // standard output, and the screen and standard output go on working.
        if (!m_impl->logger->open()) {
            std::printf("cannot open log file %s\n", m_impl->logger->getPath().c_str());
            std::fflush(stdout);
        }
    }
}

Console::~Console() = default;

void Console::print(const char* text)
{
    m_base->write(text);
    std::fputs(text, stdout);
    // Flushed after every text, so output sent to a pipe or a file appears at once.
    std::fflush(stdout);
    if (m_impl->logger)
        m_impl->logger->write(text);
}

void Console::printf(const char* format, ...)
{
    // One byte more than LineMax for the terminator: an expansion of 300 characters keeps its
    // first 255.
    char text[LineMax + 1];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    print(text);
}

namespace {

class ConsolePrinter : public PrintBase {
public:
    void print(const char* text) override
    {
        // Looked up at each print instead of being stored: Core's constructor makes such a
        // printer, while the console itself needs Core.
        if (Console* console = Console::getInstance())
            console->print(text);
    }
};

}  // namespace

RefPtr<PrintBase> makeConsolePrinter()
{
    return RefPtr<PrintBase>(new ConsolePrinter);
}

}  // namespace mb::com
