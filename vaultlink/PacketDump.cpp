// Console dump of medal-bank packets: header table, bodies by command, masked secrets.
#include "PacketDump.h"

#include "com/Endian.h"
#include "com/MbPacket.h"

#include <cstdarg>
#include <cstdio>
#include <initializer_list>

namespace mb::com {

using namespace mb::com::packet;

namespace {

// Turns little-endian packets into a two-column text table, one printed line at a time, with
// everything going out through line(). The header table comes first; for requests and data-phase
// responses a body follows, its layout chosen by a switch on the command number. request() stores
// that number and responseBody() selects by it, not by the number in the response, so a response
// must be dumped after its own request. header() leaves the stored number alone and may come in
// between.
constexpr const char* kSeparator = "----------------+---------------------\n";
// PIN codes, passwords and card ids never reach the console or the shared
// screen; they are shown as a fixed mask that tells nothing of their length.
constexpr const char* kMask = "xxxxxxxx";

// Fields are printed as the signed 32-bit values they were on the original target.
long asLong(const uint8_t* field)
{
    // The cast makes the sign visible: a field holding 0xFFFFFFFF prints as -1, not 4294967295.
    return static_cast<int32_t>(loadLe32(field));
}

}  // namespace

void PacketDump::line(const char* format, ...)
{
    // vsnprintf cuts longer text to 255 characters and still terminates it; a cut line loses its
    // newline too.
    char text[256];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    // Without a printer the dump is silent, so callers need no check of their own.
    if (m_printer)
        m_printer->print(text);
}

void PacketDump::number(const char* name, const uint8_t* field)
{
    line("%15s | %ld\n", name, asLong(field));
}

void PacketDump::group(const char* name)
{
    // The brackets are added first so that the padding in the next step counts them and the bar
    // stays in its column.
    char heading[64];
    std::snprintf(heading, sizeof heading, "<%s>", name);
    line("%-15s |\n", heading);
}

// Takes no field pointer, so the secret's bytes are never read here.
void PacketDump::masked(const char* name)
{
    line("%15s | \"%s\"\n", name, kMask);
}

// The eight bytes run from the smallest unit up, with the year as a 16-bit value at 6; byte 0 is
// not shown. For example 00 1E 0F 0A 05 03 E8 07 prints 2024/03/05 10:15:30.
void PacketDump::time(const char* name, const uint8_t* f)
{
    line("%15s | %4d/%02d/%02d %02d:%02d:%02d\n", name, loadLe16(f + 6), f[5], f[4], f[3], f[2], f[1]);
}

void PacketDump::maskedId(const char* name, uint32_t bytes)
{
    char text[128];
    int n = std::snprintf(text, sizeof text, "%15s | ", name);
    // Prints one "xx" per byte, so the length shows but no content. The margin of 4 holds a marker
    // and its terminator. A 16-byte id takes 18 + 16 * 3 = 66 characters; the newline comes with
    // the last marker, so with a name of up to 15 characters at most 36 bytes make a complete
    // line.
    for (uint32_t i = 0; i < bytes && n < static_cast<int>(sizeof text) - 4; ++i)
        n += std::snprintf(text + n, sizeof text - n, i + 1 < bytes ? "xx " : "xx\n");
    line("%s", text);
}

void PacketDump::ignored(const char* name)
{
    line("                | %s\n", name);
}

void PacketDump::headerLines(const char* direction, const uint8_t* p)
{
    line("%s:\n", direction);
    line("%s", kSeparator);
    number("cmdNo", p + MbPacketHeader::CmdNo);
    number("seqNo", p + MbPacketHeader::SeqNo);
    number("resCode", p + MbPacketHeader::ResCode);
    number("ngCode", p + MbPacketHeader::NgCode);
    line("%s", kSeparator);
}

void PacketDump::header(bool send, const uint8_t* packet)
{
    headerLines(send ? "[send]" : "[recv]", packet);
    line("\n");
}

void PacketDump::request(const uint8_t* packet)
{
    m_lastRequestCmdNo = loadLe32(packet);
    headerLines("[send]", packet);
    requestBody(packet);
    line("\n");
}

// size limits only the user records. The fixed fields are read without consulting it, so the
// packet must hold its command's whole fixed part.
void PacketDump::response(const uint8_t* packet, uint32_t size, const uint8_t* request)
{
    headerLines("[recv]", packet);
    responseBody(packet, size, request);
    line("\n");
}

// No length is passed: the packet must be as long as its command's request. Body fields start at
// offset 48.
void PacketDump::requestBody(const uint8_t* p)
{
    switch (loadLe32(p)) {
    case GetFuncOpt:
    case GetPayOpt:
        number("mbId", p + 48);
        number("opeUsrId", p + 52);
        break;
    case GetUsrData:
        number("mbId", p + 48);
        number("opeUsrId", p + 52);
        number("conditionCode", p + 56);
        number("usrId", p + 60);
        number("depositNum", p + 64);
        // Stands for the bytes from 68 up to startTime at 100, which are skipped.
        masked("pinCode");
        time("startTime", p + 100);
        time("endTime", p + 108);
        number("veinDataFlg", p + 116);
        maskedId("idm2", 16);
        break;
    case GetMedalUsePermission:
        number("mbId", p + 48);
        number("opeUsrId", p + 52);
        time("time", p + 56);
        number("type", p + 64);
        number("usrId", p + 68);
        number("regNum", p + 72);
        number("goldNum", p + 76);
        number("point", p + 80);
        break;
    case DepositAndPay:
        number("mbId", p + 48);
        number("opeUsrId", p + 52);
        number("usrId", p + 56);
        time("time", p + 60);
        group("reg");
        // In PacketComTest a 0 here ends the exchange after the answer header, with no data phase.
        number("type", p + 68);
        number("realNum", p + 72);
        number("regNum", p + 76);
        group("gold");
        number("type", p + 80);
        number("realNum", p + 84);
        number("regNum", p + 88);
        number("rate", p + 92);
        number("point", p + 96);
        number("price", p + 100);
        number("pointChangeCode", p + 104);
        break;
    case SetBankLog:
        number("mbId", p + 48);
        number("opeUsrId", p + 52);
        ignored("log");
        break;
    case SetBankLogTime:
        number("mbId", p + 48);
        number("opeUsrId", p + 52);
        time("time", p + 56);
        ignored("log");
        break;
    case LockOpe:
        number("mbId", p + 48);
        number("opeUsrId", p + 52);
        number("usrId", p + 56);
        number("type", p + 60);
        number("lockType", p + 64);
        break;
    default:
        break;  // 40010 shows no body
    }
}

void PacketDump::responseBody(const uint8_t* p, uint32_t size, const uint8_t* request)
{
    struct Group {
        const char* name;
        uint32_t offset;
        const char* fields[5];
    };
    // Prints consecutive 32-bit fields from the group's offset: "term" reads 72, 76 and 80. Unused
    // entries of fields are null and end the group early. Each group states its own offset because
    // gaps occur, such as the one between "term" and "holidayPay" at 88.
    auto groups = [this, p](std::initializer_list<Group> list) {
        for (const Group& g : list) {
            group(g.name);
            uint32_t offset = g.offset;
            for (const char* field : g.fields) {
                if (!field)
                    break;
                number(field, p + offset);
                offset += 4;
            }
        }
    };
    switch (m_lastRequestCmdNo) {
    case GetFuncOpt:
        groups({{"opt", 48, {"hour", "usrOpeTmout", "managerOpeTmout", "pinCodeRetryCount", "fingerprintRetryCount"}}});
        break;
    case GetPayOpt:
        groups({{"oncePay", 48, {"flg", "regMaxNum", "medalGameMaxNum"}},
                {"dayPay", 60, {"flg", "maxNum", "maxCount"}},
                {"term", 72, {"day", "checkType", "depositMaxNum"}},
                {"holidayPay", 88, {"flg", "startHour", "hour", "maxNum", "maxCount"}},
                {"saturdayPay", 108, {"flg", "startHour", "hour", "maxNum", "maxCount"}},
                {"pay", 128, {"flg", "startHour", "hour"}},
                {"age[0]", 148, {"flg", "startHour", "hour"}},
                {"age[1]", 160, {"flg", "startHour", "hour"}},
                {"age[2]", 172, {"flg", "startHour", "hour"}}});
        break;
    case GetUsrData: {
        number("registNum", p + UsrDataRegistNum);
        number("num", p + UsrDataNum);
        // The two counts are shown for any result, but records are read only after success.
        if (loadLe32(p + MbPacketHeader::ResCode) != ResSuccess)
            break;
        // The response is measured by the flag in its request; with a null request the plain form
        // is assumed.
        const bool vein = request && loadLe32(request + UsrDataVeinDataFlg) != 0;
        const uint32_t recordSize = vein ? UsrRecordVeinSize : UsrRecordSize;
        // Only records that were received are shown.
        const uint32_t num = loadLe32(p + UsrDataNum);
        // The comparison keeps the unsigned subtraction from wrapping, and the division drops a
        // partial record. With 300 bytes, records from 56 and 116 bytes each, 244 / 116 gives 2,
        // so a count of 5 still shows two.
        const uint32_t present = size > UsrDataRecords ? (size - UsrDataRecords) / recordSize : 0;
        // num comes from the server and may be huge; stopping at present also keeps i * recordSize
        // within size.
        for (uint32_t i = 0; i < num && i < present; ++i) {
            const uint8_t* r = p + UsrDataRecords + i * recordSize;
            if (vein) {
                // The vein-data form is carried, not interpreted.
                group("Vein");
                ignored("record(ignore)");
                continue;
            }
            group("NoVein");
            number("usrId", r + 0);
            number("groupId", r + 4);
            masked("pinCode");
            time("time", r + 40);
            number("effectiveDayFlg", r + 48);
            number("effectiveDay", r + 52);
            number("opeLockFlg", r + 56);
            masked("password");
        }
        break;
    }
    case GetMedalUsePermission:
        groups({{"once", 48, {"regNum", "goldNum", "goldRate", "totalNum"}},
                {"day", 64, {"regNum", "goldNum", "count"}},
                {"max", 76, {"regNum", "goldNum", "count", "point", "possiblePoint"}}});
        break;
    case DepositAndPay:
        number("totalNum", p + 48);
        number("effectiveDay", p + 52);
        time("invalidTime", p + 56);
        number("maxPayCount", p + 64);
        ignored("name(ignore)");
        break;
    default:
        break;  // 1111, 1112, 1600 and 40010 answer with a header only
    }
}

}  // namespace mb::com
