// Private Part: what the platform-identification files share.
#pragma once

namespace pf {
int pfOemstringLoad(); // 1 once the SMBIOS strings are read
void resetOemstrings();
} // namespace pf
