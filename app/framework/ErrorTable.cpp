// Levels, codes and default texts of the 38 cabinet errors.
#include "framework/ErrorTable.h"

namespace app {

// Row 2 stands while the backup cannot be made durable: an error, so that the player and
// the attendant see why the selectors are shut and the hopper stands.
const ErrorTableRow ErrorTable[kErrorCount] = {
    {2, 90, "High CPU Temperature."},
    {0, 91, "Too High CPU Temperature."},
    {1, 3002, "Backup RAM Write Error."},
    {2, 3001, "Backup RAM Data Bad."},
    {2, 3003, "Soft Version Changed."},
    {2, 3004, "Soft Sub Version Changed."},
    {2, 3006, "Game Setting Changed."},
    {2, 3007, "Backup RAM Manual Clear."},
    {1, 3100, "I/O Board Communication Timeout."},
    {1, 3101, "I/O Board Communication Error01."},
    {1, 3102, "I/O Board Communication Error02."},
    {1, 3103, "I/O Board Communication Error03."},
    {1, 3104, "I/O Board Communication Error04."},
    {1, 3105, "I/O Board Communication Error05."},
    {1, 3106, "I/O Board Communication Error06."},
    {1, 3107, "I/O Board Communication Error07."},
    {1, 3108, "I/O Board Communication Error08."},
    {1, 3109, "I/O Board Internal Error."},
    {1, 3110, "Medal Selector Jam."},
    {1, 3111, "Coin Selector Jam."},
    {1, 3112, "Hopper Over Paid."},
    {1, 3113, "Hopper Runaway."},
    {1, 3114, "Hopper Empty/Jam."},
    {1, 3116, "Hopper Pulse Error."},
    {1, 3117, "Hopper Drive Timeout."},
    {1, 3200, "C/P Board Communication Timeout."},
    {1, 3201, "C/P Board Communication Error01."},
    {1, 3202, "C/P Board Communication Error02."},
    {1, 3203, "C/P Board Communication Error03."},
    {1, 3204, "C/P Board Communication Error04."},
    {1, 3205, "C/P Board Communication Error05."},
    {1, 3206, "C/P Board Communication Error06."},
    {1, 3207, "C/P Board Communication Error07."},
    {1, 3208, "C/P Board Communication Error08."},
    {1, 3300, "Touch Panel Communication Timeout."},
    {1, 3301, "Touch Panel Communication Error01."},
    {1, 8601, "MEDAL BANK DEPOSIT ERROR."},
    {1, 8602, "MEDAL BANK PAYOUT ERROR."},
};

} // namespace app
