// The simulated reader/writer: request decoding, the unit's and the LED board's commands, cards and faults.
#include "cardreader/CardReaderSim.h"

#include <algorithm>
#include <chrono>
#include <cstring>

namespace sim {

namespace {

void put(std::vector<std::uint8_t>& out, const std::uint8_t* p, std::size_t n) { out.insert(out.end(), p, p + n); }

} // namespace

CardReaderSim::Card CardReaderSim::sectorKeyBCard(std::array<std::uint8_t, 4> uid, std::array<std::uint8_t, 6> keyB,
                                                  std::array<std::uint8_t, 4> titleWord, std::uint8_t issuer,
                                                  std::array<std::uint8_t, 10> accessCode)
{
    Card c;
    c.kind = Card::SectorKeyB;
    c.uid = uid;
    c.keyB = keyB;
    std::memcpy(c.blocks[1].data(), titleWord.data(), 4);
    c.blocks[1][15] = issuer;
    std::memcpy(c.blocks[2].data() + 6, accessCode.data(), 10);
    return c;
}

CardReaderSim::Card CardReaderSim::sectorKeyACard(std::array<std::uint8_t, 4> uid, std::array<std::uint8_t, 6> keyA,
                                                  Block16 accessBlock)
{
    Card c;
    c.kind = Card::SectorKeyA;
    c.uid = uid;
    c.keyA = keyA;
    c.blocks[1] = accessBlock;
    return c;
}

CardReaderSim::Card CardReaderSim::feliCaLite(std::array<std::uint8_t, 8> idm, Block16 idBlock, Block16 accessBlock,
                                              const std::array<std::uint8_t, 24>& master)
{
    Card c;
    c.kind = Card::FeliCaLite;
    c.idm = idm;
    c.pmm = {0x00, 0xF1, 0x00, 0x00, 0x00, 0x01, 0x43, 0x00};
    c.idBlock = idBlock;
    c.accessBlock = accessBlock;
    c.cardKey = CardCrypto::personalise(master, idBlock);
    c.systemCodes = {0x88B4};
    return c;
}

CardReaderSim::Card CardReaderSim::feliCaStandard(std::array<std::uint8_t, 8> idm, Block16 accessBlock)
{
    Card c;
    c.kind = Card::FeliCaStandard;
    c.idm = idm;
    c.pmm = {0x01, 0x20, 0x22, 0x04, 0x27, 0x67, 0x77, 0xFF};
    c.accessBlock = accessBlock;
    c.systemCodes = {0xFE00, 0x8CA2, 0x0003};
    return c;
}

CardReaderSim::Card CardReaderSim::feliCaMobile(std::array<std::uint8_t, 8> idm)
{
    Card c;
    c.kind = Card::FeliCaMobile;
    c.idm = idm;
    c.pmm = {0x03, 0x01, 0x4B, 0x02, 0x4F, 0x49, 0x93, 0xFF};
    c.systemCodes = {0xFE00, 0x0003};
    return c;
}

CardReaderSim::Card CardReaderSim::unknownCard(std::array<std::uint8_t, 4> uid)
{
    Card c;
    c.kind = Card::Unknown;
    c.uid = uid;
    return c;
}

CardReaderSim::CardReaderSim(std::string linkPath) : line(std::move(linkPath))
{
    worker = std::thread([this] { run(); });
}

CardReaderSim::~CardReaderSim()
{
    stopping = true;
    worker.join();
}

void CardReaderSim::run()
{
    // Length counts address to sum: the frame is complete at length + 2 bytes.
    SyncFrameDecoder decoder(1, 2);
    std::uint8_t buf[512];
    while (!stopping) {
        if (held) {
            std::this_thread::sleep_for(std::chrono::microseconds(200));
            continue;
        }
        const long n = line.read(buf, sizeof buf, 2);
        for (long i = 0; i < n; ++i) {
            switch (decoder.feed(buf[i])) {
            case SyncFrameDecoder::Step::Broken: {
                std::lock_guard<std::mutex> lock(mutex);
                ++stats.badRequests;
                break;
            }
            case SyncFrameDecoder::Step::Complete: onFrame(decoder.frame()); break;
            case SyncFrameDecoder::Step::More: break;
            }
        }
    }
}

void CardReaderSim::onFrame(const std::vector<std::uint8_t>& f)
{
    std::lock_guard<std::mutex> lock(mutex);
    std::uint8_t sum = 0;
    for (std::size_t i = 1; i + 1 < f.size(); ++i)
        sum = std::uint8_t(sum + f[i]);
    if (f.size() < 7 || sum != f.back() || std::size_t(f[5]) + 7 != f.size()) {
        ++stats.badRequests;
        return;
    }
    stats.frames.push_back(f);
    const std::uint8_t address = f[2], sequence = f[3], command = f[4];
    const std::uint8_t* data = f.data() + 6;
    const std::size_t n = f[5];
    if (silenceTimes > 0) {
        --silenceTimes;
        return;
    }
    std::uint8_t status = 0;
    std::vector<std::uint8_t> out;
    if (refuseTimes > 0 && command == refuseCommand) {
        --refuseTimes;
        reply(address, sequence, command, refuseStatus, {});
        return;
    }
    bool answered;
    if (command >= 0x80) {
        if (address != std::uint8_t(8 + unitNumber) || !ledPresent)
            return; // no board there
        answered = answerLed(command, data, n, status, out);
    } else {
        if (address != unitNumber)
            return;
        answered = answer(address, command, data, n, status, out);
    }
    if (answered)
        reply(address, sequence, command, status, out);
}

CardReaderSim::Card* CardReaderSim::findSector(const std::uint8_t* uid)
{
    for (Card& c : field) {
        if ((c.kind == Card::SectorKeyA || c.kind == Card::SectorKeyB) && std::memcmp(c.uid.data(), uid, 4) == 0)
            return &c;
    }
    return nullptr;
}

bool CardReaderSim::answer(std::uint8_t, std::uint8_t command, const std::uint8_t* data, std::size_t n,
                           std::uint8_t& status, std::vector<std::uint8_t>& out)
{
    switch (command) {
    case 0x30: put(out, reinterpret_cast<const std::uint8_t*>(firmware.data()), firmware.size()); break;
    case 0x32: put(out, reinterpret_cast<const std::uint8_t*>(hardware.data()), hardware.size()); break;
    case 0x40:
        polling = true;
        ++stats.polls;
        break;
    case 0x41:
        polling = false;
        selected = nullptr;
        break;
    case 0x42: {
        if (!polling) {
            status = 1;
            break;
        }
        out.push_back(std::uint8_t(field.size()));
        for (const Card& c : field) {
            if (c.kind == Card::SectorKeyA || c.kind == Card::SectorKeyB) {
                out.insert(out.end(), {0x10, 4});
                put(out, c.uid.data(), 4);
            } else if (c.kind == Card::Unknown) {
                out.insert(out.end(), {c.detectType, 4});
                put(out, c.uid.data(), 4);
            } else {
                out.insert(out.end(), {0x20, 16});
                put(out, c.idm.data(), 8);
                put(out, c.pmm.data(), 8);
            }
        }
        break;
    }
    case 0x43:
        selected = n >= 4 ? findSector(data) : nullptr;
        authenticated = false;
        status = selected ? 0 : 1;
        break;
    case 0x44:
        selected = nullptr;
        authenticated = false;
        break;
    case 0x50:
    case 0x54:
        if (n != 6) {
            status = 2;
            break;
        }
        std::memcpy(command == 0x50 ? stats.keyA.data() : stats.keyB.data(), data, 6);
        break;
    case 0x51:
    case 0x55: {
        const bool keyA = command == 0x51;
        const bool match = selected && n >= 5 && std::memcmp(selected->uid.data(), data, 4) == 0 &&
                           ((keyA && selected->kind == Card::SectorKeyA && selected->keyA == stats.keyA) ||
                            (!keyA && selected->kind == Card::SectorKeyB && selected->keyB == stats.keyB));
        authenticated = match;
        status = match ? 0 : 1;
        break;
    }
    case 0x52:
        if (!selected || !authenticated || n < 5 || data[4] > 3) {
            status = 1;
            break;
        }
        put(out, selected->blocks[data[4]].data(), 16);
        break;
    case 0x60: stats.updaterMode = true; break;
    case 0x61:
        if (refuseIndex == stats.unitRecords.size()) {
            status = refuseIndexStatus;
            refuseIndex = SIZE_MAX;
            break;
        }
        stats.unitRecords.emplace_back(reinterpret_cast<const char*>(data), n);
        break;
    case 0x62: stats.updaterMode = false; break;
    case 0x71: answerFeliCa(data, n, status, out); break;
    default: status = 2; break;
    }
    return true;
}

bool CardReaderSim::answerLed(std::uint8_t command, const std::uint8_t* data, std::size_t n, std::uint8_t& status,
                              std::vector<std::uint8_t>& out)
{
    switch (command) {
    case 0x80: return false;
    case 0x81:
        if (n >= 3)
            std::memcpy(stats.ledColour.data(), data, 3);
        return false; // colours are not answered
    case 0xF0:
        put(out, reinterpret_cast<const std::uint8_t*>(ledInfo.data()), ledInfo.size());
        out.push_back(0xFF);
        out.push_back(ledVersion);
        return true;
    case 0xF2:
    case 0xF5: return true;
    case 0xF3:
        if (refuseIndex == stats.ledRecords.size()) {
            status = refuseIndexStatus;
            refuseIndex = SIZE_MAX;
            return true;
        }
        stats.ledRecords.emplace_back(reinterpret_cast<const char*>(data), n);
        return true;
    case 0xF4:
        stats.ledBootMode = true;
        return true;
    default:
        status = 2;
        return true;
    }
}

void CardReaderSim::answerFeliCa(const std::uint8_t* data, std::size_t n, std::uint8_t& status,
                                 std::vector<std::uint8_t>& out)
{
    // IDm of the addressed card, then the card's packet: LEN, code, IDm, parameters.
    if (n < 18 || data[8] != n - 8) {
        status = 1;
        return;
    }
    Card* card = nullptr;
    for (Card& c : field) {
        if (c.kind >= Card::FeliCaLite && c.kind <= Card::FeliCaMobile && std::memcmp(c.idm.data(), data, 8) == 0)
            card = &c;
    }
    if (card == nullptr) {
        status = 1;
        return;
    }
    const std::uint8_t* p = data + 8;
    const std::uint8_t code = p[1];
    const std::uint8_t* params = p + 10;
    const std::size_t np = n - 18;
    std::vector<std::uint8_t> r = {0, std::uint8_t(code + 1)};
    put(r, card->idm.data(), 8);
    auto serviceOk = [&](std::uint16_t want) {
        return np >= 3 && params[0] == 1 && (params[1] | params[2] << 8) == want;
    };
    switch (code) {
    case 0x00:
        put(r, card->pmm.data(), 8);
        if (np >= 3 && params[2] == 1) {
            r.push_back(std::uint8_t(card->systemCodes.front() >> 8));
            r.push_back(std::uint8_t(card->systemCodes.front()));
        }
        break;
    case 0x06: {
        const bool lite = card->kind == Card::FeliCaLite;
        const bool standard = card->kind == Card::FeliCaStandard;
        if (!serviceOk(0x000B) || np < 4 || np < 4 + std::size_t(params[3]) * 2 || (!lite && !standard)) {
            r.insert(r.end(), {0x01, 0xA6});
            break;
        }
        std::vector<std::uint8_t> blocks;
        bool bad = false;
        for (std::size_t i = 0; i < params[3]; ++i) {
            const std::uint8_t flags = params[4 + 2 * i], number = params[5 + 2 * i];
            if (flags != 0x80) {
                bad = true;
                continue;
            }
            if (lite && number == 0x82)
                put(blocks, card->idBlock.data(), 16);
            else if (lite && number == 0x0D)
                put(blocks, card->accessBlock.data(), 16);
            else if (lite && number == 0x81) {
                Block16 mac = CardCrypto::macBlock(card->cardKey, card->challenge, blocks.data(),
                                                   unsigned(blocks.size() / 16));
                put(blocks, mac.data(), 16);
            } else if (standard && number == 0)
                put(blocks, card->accessBlock.data(), 16);
            else
                bad = true;
        }
        if (bad) {
            r.insert(r.end(), {0x01, 0xA8});
            break;
        }
        r.insert(r.end(), {0x00, 0x00, std::uint8_t(blocks.size() / 16)});
        put(r, blocks.data(), blocks.size());
        break;
    }
    case 0x08:
        if (card->kind != Card::FeliCaLite || !serviceOk(0x0009) || np < 22 || params[3] != 1 || params[4] != 0x80 ||
            params[5] != 0x80) {
            r.insert(r.end(), {0x01, 0xA8});
            break;
        }
        std::memcpy(card->challenge.data(), params + 6, 16);
        r.insert(r.end(), {0x00, 0x00});
        break;
    case 0x0C:
        r.push_back(std::uint8_t(card->systemCodes.size()));
        for (std::uint16_t sc : card->systemCodes) {
            r.push_back(std::uint8_t(sc >> 8));
            r.push_back(std::uint8_t(sc));
        }
        break;
    case 0xA4: r.push_back(card->kind == Card::FeliCaMobile ? 0x00 : 0xFF); break;
    default: status = 1; return;
    }
    r[0] = std::uint8_t(r.size());
    out = r;
}

void CardReaderSim::reply(std::uint8_t address, std::uint8_t sequence, std::uint8_t command, std::uint8_t status,
                          const std::vector<std::uint8_t>& data)
{
    // sync, length, address, sequence, command, status, data length, data, sum
    std::vector<std::uint8_t> f(7 + data.size() + 1);
    const std::uint8_t head[7] = {kFrameSync, std::uint8_t(data.size() + 6), address, sequence, command, status,
                                  std::uint8_t(data.size())};
    std::copy(head, head + 7, f.begin());
    std::copy(data.begin(), data.end(), f.begin() + 7);
    std::uint8_t sum = syncFrameSum(f);
    if (badSumTimes > 0) {
        --badSumTimes;
        sum = std::uint8_t(sum ^ 0xA5);
    }
    f.back() = sum;
    // The length byte goes out as it is; escapes start at the address.
    const std::vector<std::uint8_t> wire = escapeSyncFrame(f, 2);
    line.write(wire.data(), wire.size());
}

void CardReaderSim::setCards(std::vector<Card> cards)
{
    std::lock_guard<std::mutex> lock(mutex);
    field = std::move(cards);
    selected = nullptr;
    authenticated = false;
}

void CardReaderSim::setVersions(const std::string& fw, const std::string& hw)
{
    std::lock_guard<std::mutex> lock(mutex);
    firmware = fw;
    hardware = hw;
}

void CardReaderSim::setLedBoard(bool present, const std::string& info, std::uint8_t version)
{
    std::lock_guard<std::mutex> lock(mutex);
    ledPresent = present;
    ledInfo = info;
    ledVersion = version;
}

void CardReaderSim::setUnit(std::uint8_t unit)
{
    std::lock_guard<std::mutex> lock(mutex);
    unitNumber = unit;
}

void CardReaderSim::silence(unsigned times)
{
    std::lock_guard<std::mutex> lock(mutex);
    silenceTimes = times;
}

void CardReaderSim::badSum(unsigned times)
{
    std::lock_guard<std::mutex> lock(mutex);
    badSumTimes = times;
}

void CardReaderSim::refuse(std::uint8_t command, std::uint8_t status, unsigned times)
{
    std::lock_guard<std::mutex> lock(mutex);
    refuseCommand = command;
    refuseStatus = status;
    refuseTimes = times;
}

void CardReaderSim::refuseRecord(std::size_t index, std::uint8_t status)
{
    std::lock_guard<std::mutex> lock(mutex);
    refuseIndex = index;
    refuseIndexStatus = status;
}

void CardReaderSim::hold(bool on) { held = on; }

void CardReaderSim::writeRaw(const std::vector<std::uint8_t>& bytes)
{
    std::lock_guard<std::mutex> lock(mutex);
    line.write(bytes.data(), bytes.size());
}

CardReaderSim::Seen CardReaderSim::seen()
{
    std::lock_guard<std::mutex> lock(mutex);
    return stats;
}

unsigned CardReaderSim::count(std::uint8_t command)
{
    std::lock_guard<std::mutex> lock(mutex);
    unsigned n = 0;
    for (const auto& f : stats.frames)
        n += f[4] == command ? 1 : 0;
    return n;
}

} // namespace sim
