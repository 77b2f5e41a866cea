// The code table, and the two translation maps built from it on first use.
#include "PlumaErrorCode.h"

#include <map>

namespace pluma {

namespace {

struct Row {
    int library, reader;
    const char* text;
};

constexpr Row kRows[] = {
    {0, 0, "None Error."},
    {1, 3, "NFC R/W Initialize Fault."},
    {2, 4, "NFC R/W Firmware is Invalid."},
    {3, 6, "NFC R/W Firmware no need Update."},
    {4, 5, "NFC R/W Access Error."},
    {5, 7, "Card Detect Timeout."},
    {6, 8, "Incompatible Card Found."},
    {7, 9, "Two Cards Found."},
    {8, 10, "Server Name Resolve Failed"},
    {9, 11, "Server Access Timeout."},
    {10, 12, "Server Access Error."},
    {11, 13, "Invalid FalicaID."},
    {12, 14, "FelicaID Not Found."},
    {13, 15, "Cannot Regist FelicaID."},
    {14, 16, "Invalid PlumaID."},
    {15, 17, "PlumaID Not Found."},
    {16, 18, "Cannot Regist PlumaID."},
    {17, 19, "Not Detect Felica."},
    {18, 20, "Not Detect PlumaCard."},
    {19, 2, "Not Set BoardInfomation."},
    {20, 21, "Cannot Regist LogStatus."},
    {21, 22, "Allready Regist FelicaID."},
    {22, 23, "Allready Regist PlumaID."},
    {23, 24, "BAN SystemUserLock Status."},
    {24, 25, "BAN SystemLock Status."},
    {25, 26, "BAN UserLock Status."},
    {26, 27, "BAN Lock Status."},
    {27, 28, "SystemUserLock Status."},
    {28, 29, "SystemLock Status."},
    {29, 30, "UserLock Status."},
    {30, 31, "NFC R/W Firmup Error or Timeout."},
};

struct Maps {
    std::map<int, int> toReader, toLibrary;
    Maps()
    {
        for (const Row& r : kRows) {
            toReader[r.library] = r.reader;
            toLibrary[r.reader] = r.library;
        }
    }
};

const Maps& maps()
{
    static const Maps m; // built once, never changed
    return m;
}

} // namespace

int PlumaErrorCode::toReader(int libraryCode)
{
    const auto it = maps().toReader.find(libraryCode);
    return it == maps().toReader.end() ? 1 : it->second;
}

int PlumaErrorCode::toLibrary(int readerCode)
{
    const auto it = maps().toLibrary.find(readerCode);
    return it == maps().toLibrary.end() ? 31 : it->second;
}

const char* PlumaErrorCode::text(int readerCode)
{
    const int library = toLibrary(readerCode);
    return library == 31 ? nullptr : kRows[library].text;
}

const char* PlumaErrorCode::libraryText(int libraryCode)
{
    const int i = ((libraryCode % kLibraryCodes) + kLibraryCodes) % kLibraryCodes;
    return kRows[i].text;
}

} // namespace pluma
