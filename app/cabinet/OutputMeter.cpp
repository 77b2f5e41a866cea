// Formatting of the meter log file, line by line.
#include "cabinet/OutputMeter.h"

#include "cabinet/BackupCommon.h"
#include "cabinet/BackupSettingVersion.h"
#include "cabinet/BackupSysMeter.h"
#include "cabinet/BackupUserAppli.h"
#include "cabinet/FileAccess.h"
#include "cabinet/LittleEndian.h"
#include "cabinet/SystemClock.h"
#include "cabinet/TitleBackupBlocks.h"
#include "framework/ErrorTable.h"
#include "win32/SystemTime.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>

namespace app {

namespace {

// Writes a text report of one title's meters, fourteen daily records and twenty trouble entries,
// taken from the backup blocks, which are only read. OutputMeter::output picks the title, finds
// its raw meter bytes and decodes them at fixed offsets as little-endian numbers. Each finished
// row goes through LineWriter, which appends it to a log named after the local time, so the rows
// stand in the order of the calls.
constexpr const char* kTitleTexts[TitleCount] = {
    "Zephyr PROGRESSIVE",
    "THE NOCTURNE \"ZR\"",
    "MOSAIC DE PICO \"ZR\"",
    "CHEERY! REGENT \"ZR\"",
    "DECA POKER \"ZR\"",
};

// Keeps a reference and a bare pointer, so the file access object and the name buffer must both
// outlive the writer.
class LineWriter {
public:
    LineWriter(FileAccess& files, const char* name) : files_(files), name_(name) {}

    // The implicit this counts as argument 1, so the format is argument 2 and its values start at
    // 3.
    __attribute__((format(printf, 2, 3))) void line(const char* format, ...)
    {
        char buffer[256];
        std::memset(buffer, 0, sizeof buffer);
        va_list args;
        va_start(args, format);
        // Text beyond 255 characters is cut here. The newline is the last character of a row, so a
        // cut row would lose it and run into the next one.
        std::vsnprintf(buffer, sizeof buffer, format, args);
        va_end(args);
        files_.append("log_meter\\", name_, buffer, std::strlen(buffer));
    }

private:
    FileAccess& files_;
    const char* name_;
};

// A ratio in percent, cut (not rounded) to two decimals.
double cutRatio(double numerator, double denominator)
{
    // With nothing bet or counted yet the ratio prints as 0.00 instead of infinity or NaN.
    if (denominator == 0.0)
        return 0.0;
    // Two of three gives 6666.67 before the floor and 66.66 after it, where %.2f alone would print
    // 66.67.
    return std::floor(numerator * 100.0 / denominator * 100.0) / 100.0;
}

} // namespace

void OutputMeter::output(bool keyFileFound, const BackupUserAppli& backup, FileAccess& files)
{
    if (!keyFileFound)
        return;
    std::uint32_t title = backup.settingVersion()->getSelectedGame();
    // An unknown selection falls back to title 0, which keeps the name table and the block index
    // in range.
    if (title >= TitleCount)
        title = 0;
    const std::uint8_t* meter = backup.getBlock(titleBlockIndex(title, TitleBlockMeter))->data();
    // The cast is not checked at run time: the block at this index has to be a BackupTitleSetting.
    const auto* setting = static_cast<const BackupTitleSetting*>(backup.getBlock(titleBlockIndex(title, TitleBlockSetting)));
    // Any nonzero flag becomes exactly 1, because the value later picks one record out of a pair.
    const std::uint32_t dateChange = backup.common()->data()[common_offset::DateChange] ? 1 : 0;

    SYSTEMTIME now{};
    getLocalTime(now);
    char name[64];
    std::snprintf(name, sizeof name, "%04d%02d%02d%02d%02d%02d.txt", now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute, now.wSecond);
    LineWriter out(files, name);

    // Both totals count hundredths of a medal: 12345 prints as 123.45. The medal in, out and
    // attendant counters further down print undivided.
    const std::uint64_t totalBet = le::get64(meter + 16), totalWin = le::get64(meter + 24);
    out.line("%s\n", "================================================================================");
    out.line("%s\n", "[GAME]");
    out.line("%s\n", kTitleTexts[title]);
    out.line("%s\n", "[INCOME DATA]");
    out.line("TOTAL BET MEDALS,%15llu.%02llu\n", (unsigned long long)(totalBet / 100), (unsigned long long)(totalBet % 100));
    out.line("TOTAL WIN MEDALS,%15llu.%02llu\n", (unsigned long long)(totalWin / 100), (unsigned long long)(totalWin % 100));
    // The unsigned difference wraps when more was won than bet, and the cast turns it back into a
    // negative number.
    const std::int64_t gain = std::int64_t(totalBet - totalWin);
    if (gain >= 0) {
        out.line("HOUSE GAIN MEDALS,%15lld.%02lld\n", (long long)(gain / 100), (long long)(gain % 100));
    } else {
        // Division truncates toward zero, so -250 gives q = -2 and r = 50, printed as -2.50. For
        // -50, q is 0 and carries no sign, so that case writes the minus itself.
        const long long q = gain / 100, r = -(gain % 100);
        if (q == 0)
            out.line("HOUSE GAIN MEDALS,-0.%02lld\n", r);
        else
            out.line("HOUSE GAIN MEDALS,%15lld.%02lld\n", q, r);
    }
    out.line("PAYOUT RATIO,%18.2f%%\n", cutRatio(double(totalWin), double(totalBet)));
    out.line("PAYOUT RATIO SETTING,%18.2f%%\n", double(setting->getPayoutRatioPercent()));
    out.line("MEDAL IN,%15llu\n", (unsigned long long)le::get64(meter + 32));
    out.line("MEDAL OUT,%15llu\n", (unsigned long long)le::get64(meter + 40));
    out.line("ATTENDANT OUT MEDALS,%15llu\n", (unsigned long long)le::get64(meter + 48));
    out.line("ATTENDANT OUT TIMES,%15llu\n", (unsigned long long)le::get64(meter + 56));
    out.line("PLAYED GAMES,%15llu\n", (unsigned long long)le::get64(meter + 64));
    out.line("PLAYED RATIO,%18.2f%%\n", cutRatio(double(le::get64(meter + 88)), double(le::get64(meter + 80))));
    out.line("COIN IN,%15llu\n", (unsigned long long)le::get32(meter + 96));
    out.line("SERVICE COIN IN,%15llu\n", (unsigned long long)le::get32(meter + 100));
    out.line("COIN TO MEDAL,%15llu\n", (unsigned long long)le::get32(meter + 104));
    // Three 32-bit counters come before this 64-bit one, so it starts at 108, which is not a
    // multiple of 8.
    out.line("MEDAL BANK IN,%15llu\n", (unsigned long long)le::get64(meter + 108));
    out.line("MEDAL BANK OUT,%15llu\n", (unsigned long long)le::get64(meter + 116));
    out.line("MEDAL BANK IN TIMES,%15llu\n", (unsigned long long)le::get32(meter + 124));
    out.line("MEDAL BANK OUT TIMES,%15llu\n", (unsigned long long)le::get32(meter + 128));
    out.line("%s\n", "[DAILY LOG]");
    // The percent signs are literal, so the text has to travel as a %s argument and not as the
    // format.
    out.line("%s\n", ",BET,WIN,P/O%,PLAY%");
    for (int k = 13; k >= 0; --k) {
        // Daily records are 24 bytes long and lie in interleaved pairs, with dateChange choosing
        // the same member of each pair. With dateChange 1 and k = 13 the record is number 27, at
        // offset 796.
        const std::uint8_t* day = meter + 148 + 24 * (dateChange + 2 * std::uint32_t(k));
        const std::uint32_t bet = le::get32(day + 8), win = le::get32(day + 12);
        char date[32];
        formatDate(date, sizeof date, std::int64_t(le::get64(day)));
        out.line("%s,%9lu.%02lu,%9lu.%02lu,%12.2f,%12.2f\n", date, (unsigned long)(bet / 100),
                 (unsigned long)(bet % 100), (unsigned long)(win / 100), (unsigned long)(win % 100),
                 cutRatio(double(win), double(bet)), cutRatio(double(le::get32(day + 20)), double(le::get32(day + 16))));
    }
    out.line("%s\n", "[TROUBLE LOG]");
    out.line("%s\n", ",CODE,NAME,DATE,TIME");
    for (std::uint32_t n = 1; n <= 20; ++n) {
        const TroubleLogEntry e = backup.sysMeter()->troubleLog(n - 1);
        // A zero time marks an empty entry, which still gets its number so that the list has
        // twenty rows.
        if (e.time == 0) {
            out.line("#%2lu\n", (unsigned long)n);
            continue;
        }
        char date[32], time[16];
        formatDate(date, sizeof date, e.time);
        formatTime(time, sizeof time, e.time);
        // An unknown row is replaced by 0 to keep the table index in range; the row then prints
        // code 0 and an empty name.
        const std::uint32_t row = e.row < kErrorCount ? e.row : 0;
        out.line("#%2lu,%4lu,%s,%s,%s\n", (unsigned long)n,
                 (unsigned long)(e.row < kErrorCount ? ErrorTable[row].code : 0),
                 e.row < kErrorCount ? ErrorTable[row].defaultText : "", date, time);
    }
}

} // namespace app
