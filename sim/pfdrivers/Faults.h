// Failure injection for the file-backed device models: failed, short and torn transfers.
#pragma once

#include <cstdint>

namespace pfsim {

// One planned fault: it strikes on the (skip + 1)-th transfer of its kind
// from now. A torn write stores only the first `bytes` bytes and then the
// device loses power: every later request fails until restorePower().
struct Fault {
    enum class Kind { None, Fail, Short, Torn };
    Kind kind = Kind::None;
    std::uint32_t skip = 0;
    std::uint32_t bytes = 0;
};

class FaultPlan {
public:
    void planRead(Fault fault) { _read = fault; }
    void planWrite(Fault fault) { _write = fault; }
    void clear() { _read = _write = Fault{}; _powerLost = false; }
    bool powerLost() const { return _powerLost; }
    void losePower() { _powerLost = true; }
    void restorePower() { _powerLost = false; }

    // Called once per transfer: the fault that applies to it (None when none does).
    Fault nextRead() { return next(_read); }
    Fault nextWrite()
    {
        Fault f = next(_write);
        if (f.kind == Fault::Kind::Torn)
            _powerLost = true;
        return f;
    }

private:
    static Fault next(Fault& planned)
    {
        if (planned.kind == Fault::Kind::None)
            return {};
        if (planned.skip > 0) {
            --planned.skip;
            return {};
        }
        Fault f = planned;
        planned = Fault{};
        return f;
    }

    Fault _read;
    Fault _write;
    bool _powerLost = false;
};

} // namespace pfsim
