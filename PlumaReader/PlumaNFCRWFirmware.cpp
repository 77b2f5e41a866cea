// Unit driver: Intel HEX loading and the firmware update step machines of the unit and the LED board.
#include "PlumaNFCRW.h"

#include <cctype>
#include <cstdio>
#include <cstring>

#include "NFCBuf.h"
#include "PlumaClock.h"
#include "PlumaDebugLog.h"
#include "PlumaPortHolder.h"

namespace pluma {

namespace {

constexpr std::size_t kVersionOffset = 104; // the unit image's version texts start here

int hexValue(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    c = char(std::tolower((unsigned char)c));
    return c >= 'a' && c <= 'f' ? c - 'a' + 10 : -1;
}

// A NUL-terminated text of at most 63 characters starting at pos, inside the image.
bool imageText(const std::vector<std::uint8_t>& image, std::size_t pos, std::string& out, std::size_t& end)
{
    for (std::size_t i = pos; i < image.size() && i < pos + 64; ++i) {
        if (image[i] == 0) {
            out.assign(reinterpret_cast<const char*>(image.data() + pos), i - pos);
            end = i + 1;
            return !out.empty();
        }
    }
    return false;
}

// "615_30927_1_01.hex": minor "01", major "1": 0x11.
std::uint8_t ledVersionFromName(const std::string& path)
{
    std::string name = path.substr(path.find_last_of("/\\") == std::string::npos ? 0 : path.find_last_of("/\\") + 1);
    const std::size_t dot = name.rfind(".hex");
    if (dot == std::string::npos || dot < 4 || name[dot - 3] != '_')
        return 0;
    const int minor = std::atoi(name.substr(dot - 2, 2).c_str());
    std::size_t start = dot - 3;
    while (start > 0 && std::isdigit((unsigned char)name[start - 1]) && dot - 3 - start < 2)
        --start;
    const int major = std::atoi(name.substr(start, dot - 3 - start).c_str());
    return std::uint8_t(major * 16 + minor);
}

} // namespace

bool cPlumaNFCRW::loadHexFile(const std::string& path, bool boot, bool led)
{
    std::FILE* f = std::fopen(path.c_str(), "r");
    if (f == nullptr)
        return false;
    std::vector<std::string> lines;
    std::vector<std::uint8_t> image;
    char line[64];
    bool ok = true;
    while (ok && std::fgets(line, sizeof line, f) != nullptr) {
        std::size_t n = std::strlen(line);
        if (n == 0 || line[n - 1] != '\n') {
            ok = false; // no line end, or a line longer than the buffer
            break;
        }
        line[--n] = 0;
        if (n > 0 && line[n - 1] == '\r')
            line[--n] = 0;
        if (n > kMaxRecordChars || n < 11 || line[0] != ':' || (n - 1) % 2 != 0) {
            ok = false;
            break;
        }
        unsigned sum = 0;
        std::vector<std::uint8_t> bytes;
        for (std::size_t i = 1; i + 1 < n + 1 && ok; i += 2) {
            const int hi = hexValue(line[i]), lo = hexValue(line[i + 1]);
            if (hi < 0 || lo < 0)
                ok = false;
            else
                bytes.push_back(std::uint8_t(hi * 16 + lo));
        }
        for (std::uint8_t b : bytes)
            sum += b;
        if (!ok || (sum & 0xFF) != 0 || bytes.size() < 5) {
            ok = false;
            break;
        }
        image.insert(image.end(), bytes.begin() + 4, bytes.end() - 1); // data bytes, in file order
        lines.emplace_back(line, n);
        // The device holds no more: a longer file would be sent cut short.
        if (lines.size() > kMaxRecords)
            ok = false;
    }
    if (std::ferror(f))
        ok = false;
    std::fclose(f);
    if (!ok || lines.empty())
        return false;

    std::lock_guard<std::mutex> lock(mutex);
    if (led) {
        ledFile = ledVersionFromName(path);
    } else {
        std::string hardware, firmware;
        std::size_t end = 0;
        if (!imageText(image, kVersionOffset, hardware, end) || !imageText(image, end, firmware, end))
            return false;
        fileHardware = hardware;
        fileFirmware = firmware;
    }
    records = std::move(lines);
    nextRecord = 0;
    bootMode = boot;
    return true;
}

int cPlumaNFCRW::firmwareFail(const char* line)
{
    if (line != nullptr)
        plumaLog("%s", line);
    clearHeadRequester();
    isEnabled = false;
    fwStep = 12;
    return 2;
}

int cPlumaNFCRW::firmwareStep()
{
    std::lock_guard<std::mutex> lock(mutex);
    plumaLog("Mode = %d\n", fwStep);
    const bool late = deadlinePassedNow(stepDeadline);
    auto sendStep = [this](std::uint8_t command, const std::uint8_t* data, std::size_t length) {
        stepDeadline = deadlineAfter(kStepTimeoutMs);
        ++fwStep;
        send(command, length, data);
    };
    switch (fwStep) {
    case 0:
        if (records.empty())
            return firmwareFail("NO FIRMWARE IMAGE LOADED\n");
        nextRecord = 0;
        fwStep = bootMode ? (PlumaPortHolder::getInstance()->anyCommandIssued() ? 7 : 9) : 1;
        break;
    case 1: sendStep(0x62, nullptr, 0); break;
    case 3: sendStep(0x30, nullptr, 0); break;
    case 5: sendStep(0x32, nullptr, 0); break;
    case 7:
        plumaLog("HARD Version: Unit:%s\n              File:%s\n", unitHardware.c_str(), fileHardware.c_str());
        plumaLog("FIRM Version: Unit:%s\n              File:%s\n", unitFirmware.c_str(), fileFirmware.c_str());
        plumaLog("MODE:%d\n", bootMode ? 1 : 0);
        if (!bootMode && unitHardware == fileHardware && unitFirmware == fileFirmware) {
            plumaLog("## Firmware is up to date! ##\n");
            fwStep = 11;
            break;
        }
        sendStep(0x60, nullptr, 0);
        break;
    case 9: {
        const std::string& r = records[nextRecord];
        sendStep(0x61, reinterpret_cast<const std::uint8_t*>(r.data()), r.size());
        break;
    }
    case 2: case 4: case 6: case 8: case 10: {
        static constexpr const char* kLines[] = {"INSTANCE CLEAR1\n", "INSTANCE CLEAR2\n", "INSTANCE CLEAR3\n",
                                                 "INSTANCE CLEAR4\n", "INSTANCE CLEAR5\n"};
        if (late)
            return firmwareFail(kLines[fwStep / 2 - 1]);
        break;
    }
    case 11:
        return 1;
    case 12:
        return 2;
    case 13:
        return firmwareFail(nullptr); // a refused record
    default:
        break;
    }
    return 0;
}

int cPlumaNFCRW::ledFirmwareFail(const char* line)
{
    if (line != nullptr)
        plumaLog("%s", line);
    clearHeadRequester();
    isEnabled = false;
    ledStep = 10;
    return 2;
}

int cPlumaNFCRW::ledFirmwareStep()
{
    std::lock_guard<std::mutex> lock(mutex);
    plumaLog("Mode = %d\n", ledStep);
    const bool late = deadlinePassedNow(stepDeadline);
    auto sendStep = [this](std::uint8_t command, const std::uint8_t* data, std::size_t length) {
        stepDeadline = deadlineAfter(kStepTimeoutMs);
        ++ledStep;
        sendLed(command, data, length);
    };
    switch (ledStep) {
    case 0:
        if (records.empty())
            return ledFirmwareFail("NO LED FIRMWARE IMAGE LOADED\n");
        nextRecord = 0;
        plumaLog("LED FIRM Version Unit:0x%02x File:0x%02x\n", ledBoard ? ledBoardVersion : 0, ledFile);
        ledStep = bootMode ? (PlumaPortHolder::getInstance()->anyCommandIssued() ? 5 : 7) : 1;
        break;
    case 1: sendStep(0xF5, nullptr, 0); break;
    case 2:
        if (late)
            return ledFirmwareFail("INSTANCE CLEAR15\n");
        break;
    case 3: sendStep(0xF0, nullptr, 0); break;
    case 4:
        if (late) {
            if (!bootMode)
                return ledFirmwareFail("INSTANCE CLEAR16\n");
            plumaLog("TIME OUT GET LEDFIRM VER... FORCE NEXT SEQ.\n");
            clearHeadRequester();
            ledStep = 5;
        }
        break;
    case 5:
        if (!bootMode && ledBoard && ledBoardVersion == ledFile) {
            plumaLog("## LED Firmware is up to date! ##\n");
            ledStep = 9;
            break;
        }
        nextRecord = 0;
        sendStep(0xF4, nullptr, 0);
        break;
    case 6:
        if (late) {
            if (!bootMode)
                return ledFirmwareFail("INSTANCE CLEAR17\n");
            plumaLog("TIME OUT TO UPDATE MODE... FORCE NEXT SEQ.\n");
            clearHeadRequester();
            ledStep = 7;
        }
        break;
    case 7: {
        plumaLog("reqSendLEDFirmwareData %d/%d\n", int(nextRecord), int(records.size()));
        const std::string& r = records[nextRecord];
        sendStep(0xF3, reinterpret_cast<const std::uint8_t*>(r.data()), r.size());
        break;
    }
    case 8:
        // After the last record the board gets the whole step time to write it.
        if (late) {
            plumaLog("INSTANCE CLEAR18\n");
            clearHeadRequester();
            if (nextRecord < records.size())
                return ledFirmwareFail(nullptr);
            ledStep = 9;
        }
        break;
    case 9:
        ledBoardVersion = ledFile;
        return 1;
    case 10:
        return 2;
    case 11:
        return ledFirmwareFail(nullptr); // a refused record
    default:
        break;
    }
    return 0;
}

} // namespace pluma
