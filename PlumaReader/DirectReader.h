// A card read on one card library: unit check, scan and, for normal reads, the card-server lookups.
#pragma once

#include <cstdint>
#include <string>

#include "ReaderResult.h"

namespace pluma {

class DirectReader : public Reader {
public:
    static constexpr int UNIT_NUM = 4;
    // The instance of a library index, created on first call with this unit value (port in the
    // last decimal digit, reader number in the tens); an index of 4 or more is an assertion stop.
    static DirectReader* getInstance(int unit, int index);
    // Deletes every instance (each cancels its running read first).
    static void releaseAll();

    bool start(std::uint8_t readMode, bool scanFlag) override;
    int poll() override;
    bool cancel() override;
    int getPendingKind() override;
    void resume() override;
    void getResult(mb::RefPtr<Result>& out) override;
    int getLastError() override;
    virtual std::string getFirmwareVersion();
    virtual void setMode(int flag, int timeoutSeconds);

    class Impl;
    ~DirectReader() override;

private:
    DirectReader(int unit, int index);
    int unitValue;
    mb::RefPtr<Impl> impl;
};

} // namespace pluma
