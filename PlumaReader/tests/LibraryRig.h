// Test rig for the card library and the reader interface: the simulated reader as COM2 and a simulated card server.
#pragma once

#include "ReaderRig.h"

#include "BoardInitializer.h"
#include "DirectReader.h"
#include "PlumaLib.h"
#include "PlumaLibHolder.h"
#include "PlumaServiceSettings.h"
#include "cardserver/CardServerSim.h"

namespace rig {

const std::array<std::uint8_t, 4> kUid = {0x11, 0x22, 0x33, 0x44};
const std::array<std::uint8_t, 10> kCode = {0x12, 0x34, 0x56, 0x78, 0x90, 0x12, 0x34, 0x56, 0x78, 0x90};

class LibraryRig : public PortRig {
protected:
    void SetUp() override
    {
        PortRig::SetUp();
        startPorts();
        server = sim::CardServerSim::startOnFreePort(keys.serverKey);
        ASSERT_TRUE(server);
        pluma::PlumaServiceConfig config;
        config.keys = keys;
        config.serverHost = "127.0.0.1";
        config.serverPort = server->port();
        pluma::PlumaServiceSettings::set(config);
    }
    void TearDown() override
    {
        // The library's threads and drivers end before the ports go.
        pluma::DirectReader::releaseAll();
        pluma::PlumaLibHolder::release();
        pluma::BoardInitializer::release();
        server.reset();
        pluma::PlumaServiceSettings::set(pluma::PlumaServiceConfig());
        PortRig::TearDown();
    }
    sim::CardReaderSim::Card keyBCard(const std::array<std::uint8_t, 10>& code = kCode)
    {
        return sim::CardReaderSim::sectorKeyBCard(kUid, keys.sectorKeyB, {1, 2, 3, 4}, 1, code);
    }
    // Polls a request of the library until done.
    static bool finish(pluma::cPlumaLib& lib, int kind)
    {
        return waitFor([&] { return lib.poll(kind); }, 30000);
    }
    std::array<std::uint8_t, 3> led() { return reader->seen().ledColour; }

    std::unique_ptr<sim::CardServerSim> server;
};

} // namespace rig
