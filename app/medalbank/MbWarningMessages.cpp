// Warning panels of the medal-bank window for front-end codes and card-reader errors, and the notices.
#include "medalbank/MbWarningMessages.h"

namespace app {

int32_t warningMessageOf(uint32_t code)
{
    // Codes 1 to 30; index 0 unused.
    static constexpr int8_t kByCode[31] = {-1, 4,  0,  0,  1,  7,  10, 10, 10, 10, 10, 10, 10, 10, 10, 10,
                                           2,  4,  5,  4,  5,  3,  12, 11, 6,  13, 8,  10, 10, 10, 10};
    if (code == 0)
        return -1;
    return code <= 30 ? kByCode[code] : 10;
}

int32_t readerWarningOf(uint32_t e, bool inUse)
{
    if (e == 0)
        return -1;
    if (e == 3)
        return 8;
    if (e == 8 || e == 9 || (e >= 13 && e <= 16) || (e >= 24 && e <= 30))
        return 2;
    if (e == 17)
        return inUse ? 7 : 0;
    if (e == 18 || e == 22 || e == 23 || e >= 32)
        return 0;
    return 10;  // 1, 2, 4 to 7, 10 to 12, 19 to 21 and 31
}

int32_t nextNotice(uint32_t index, uint32_t depositRefusal, uint32_t payRefusal)
{
    for (uint32_t i = index; i <= 6; ++i) {
        const bool holds = (i == 1 && payRefusal == 11) || (i == 3 && payRefusal == 12) ||
                           (i == 4 && (payRefusal == 14 || payRefusal == 15)) ||
                           (i == 6 && (depositRefusal == 8 || depositRefusal == 10));
        if (holds)
            return static_cast<int32_t>(i);
    }
    return -1;
}

}  // namespace app
