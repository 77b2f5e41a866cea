// The one owner of the card library of each reader unit (index 0 to 3).
#pragma once

#include <array>
#include <memory>

namespace pluma {

class cPlumaLib;

class PlumaLibHolder {
public:
    static constexpr int kUnits = 4;
    // Built on first use: four libraries with a 30-second time-out, in index order.
    static PlumaLibHolder* getInstance();
    // Destroys the libraries in reverse order (their threads end first); the next getInstance builds anew.
    static void release();

    cPlumaLib* get(int index);

    virtual ~PlumaLibHolder();

private:
    PlumaLibHolder();
    std::array<std::unique_ptr<cPlumaLib>, kUnits> libs;
};

} // namespace pluma
