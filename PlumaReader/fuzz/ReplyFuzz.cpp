// Fuzz target: reader replies cut out of arbitrary reads, handed to a unit driver first walked into a read phase.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "FrameAssembler.h"
#include "PlumaDebugLog.h"
#include "PlumaNFCRW.h"
#include "ReaderFrame.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// A driver without a port sends nothing but still moves through its phases, so well-formed
// replies and card steps walk it to the wait where the fuzzed replies land. Most handlers
// (the FeliCa ones above all) ignore a reply that no phase waits for.
struct Walker {
    pluma::cPlumaNFCRW& driver;

    void reply(std::uint8_t command, const Bytes& data = {}, std::uint8_t status = 0)
    {
        driver.onReply(command, status, data.data(), data.size());
    }
    void step() { driver.cardStep(); }
    // A FeliCa response packet: LEN, response code, IDm, then the rest.
    void feliCa(std::uint8_t code, const Bytes& rest)
    {
        Bytes p = {std::uint8_t(10 + rest.size()), code, 1, 2, 3, 4, 5, 6, 7, 8};
        p.insert(p.end(), rest.begin(), rest.end());
        reply(0x71, p);
    }
    void detect(std::uint8_t type)
    {
        Bytes d = {1, type, std::uint8_t(type == 0x20 ? 16 : 4)};
        for (int i = 0; i < (type == 0x20 ? 16 : 4); ++i)
            d.push_back(std::uint8_t(i + 1));
        driver.startPolling();
        reply(0x40);
        reply(0x42, d);
    }
    // Waits for the polling response (27).
    void feliCaPolling()
    {
        detect(0x20);
        step();      // 23: stop polling
        reply(0x41); // 25
        step();      // 26
        step();      // 27
    }
    void feliCaLite() // to 29
    {
        feliCaPolling();
        Bytes rest(10, 0);
        rest[8] = 0x88;
        rest[9] = 0xB4;
        feliCa(0x01, rest);
        step();
    }
    void feliCaStandard() // to 37
    {
        feliCaPolling();
        feliCa(0x01, Bytes(10, 0));
        step();
    }
    void sectorSelected() // to 8 (key B authentication)
    {
        detect(0x10);
        step();      // 6: select
        reply(0x43); // 7
        step();      // 8
    }
};

void walk(pluma::cPlumaNFCRW& driver, std::uint8_t choice)
{
    Walker w{driver};
    switch (choice % 12) {
    case 0: break; // a fresh driver
    case 1: driver.startPolling(); break;
    case 2: w.feliCaPolling(); break;
    case 3: w.feliCaLite(); break; // 29: ID block read
    case 4: {                      // 31: challenge written
        w.feliCaLite();
        Bytes rest = {0, 0, 1};
        Bytes block(16, 0);
        block[9] = 0x2A;
        rest.insert(rest.end(), block.begin(), block.end());
        w.feliCa(0x07, rest);
        w.step();
        break;
    }
    case 5: { // 33: MAC read
        walk(driver, 4);
        w.feliCa(0x09, {0, 0});
        w.step();
        break;
    }
    case 6: w.feliCaStandard(); break; // 37: system codes
    case 7:                            // 39: Standard read
        w.feliCaStandard();
        w.feliCa(0x0D, {1, 0x8C, 0xA2});
        w.step();
        break;
    case 8: // 41: Mobile FeliCa check
        w.feliCaStandard();
        w.feliCa(0x0D, {0});
        w.step();
        break;
    case 9: // 10: key-B block 1
        w.sectorSelected();
        w.reply(0x55);
        w.step();
        break;
    case 10: // 12: key-B block 2
        walk(driver, 9);
        w.reply(0x52, Bytes(16, 1));
        w.step();
        break;
    case 11: // 17: key-A block 1
        w.sectorSelected();
        w.reply(0x55, {}, 1); // key B refused: detect again, then key A
        w.step();
        w.reply(0x42, {1, 0x10, 4, 1, 2, 3, 4});
        w.step();
        w.reply(0x43);
        w.step();
        w.reply(0x51);
        w.step();
        break;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    pluma::PlumaDebugLog::setFileName("/dev/null");
    pluma::PlumaKeySet keys;
    keys.issuers[0].present = true;
    pluma::cPlumaNFCRW driver(0, keys);
    // The first byte chooses the read phase, the second how the rest is cut into reads.
    if (size < 2)
        return 0;
    walk(driver, data[0]);
    const std::size_t chunk = 1 + data[1] % 64;
    pluma::FrameAssembler assembler(2);
    for (std::size_t pos = 2; pos < size; pos += chunk) {
        const std::size_t n = pos + chunk <= size ? chunk : size - pos;
        assembler.feed(data + pos, n, [&](const std::uint8_t* raw, std::size_t count) {
            pluma::ReaderFrame::Reply reply;
            if (pluma::ReaderFrame::decodeReply(raw, count, reply)) {
                driver.onReply(reply.command, reply.status, reply.data.data(), reply.data.size());
                driver.cardStep(); // the next phase's work, as the card library would run it
            }
        });
    }
    return 0;
}
