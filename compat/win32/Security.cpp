// Security descriptors reduced to the one question Linux can answer: world access or not.
#include "win32/Security.h"

#include <cstring>

// Builds security descriptors, access lists and SIDs in memory and boils them down to whether
// everyone may use an object. A caller makes a SID, sets up an access list, adds grants to it and
// hangs it on a descriptor; grantsWorldAccess then reads the result. Single entries are not kept:
// a grant raises the list's count, and its rights are remembered when they go to the world SID.
// The descriptor stores a pointer to the list, so the list must outlive it.
struct SID {
    BYTE authority[6];
    BYTE count;
    DWORD rid[8];
};

BOOL InitializeSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor, DWORD revision)
{
    if (descriptor == nullptr || revision != SECURITY_DESCRIPTOR_REVISION) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto* sd = static_cast<SECURITY_DESCRIPTOR*>(descriptor);
    sd->Revision = BYTE(revision);
    // A fresh descriptor has no access list, which grantsWorldAccess reads as no world access;
    // that differs from a list that is present but null.
    sd->daclPresent = FALSE;
    sd->dacl = nullptr;
    return TRUE;
}

BOOL SetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR descriptor, BOOL present, PACL acl, BOOL)
{
    if (descriptor == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    auto* sd = static_cast<SECURITY_DESCRIPTOR*>(descriptor);
    sd->daclPresent = present;
    sd->dacl = acl;
    return TRUE;
}

BOOL InitializeAcl(PACL acl, DWORD length, DWORD revision)
{
    if (acl == nullptr || length < sizeof(ACL) || revision != ACL_REVISION) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Clearing the header also zeroes worldMask and AceCount, so a reused list forgets its former
    // grants.
    std::memset(acl, 0, sizeof(ACL));
    acl->AclRevision = BYTE(revision);
    acl->AclSize = WORD(length);
    return TRUE;
}

// Matches the world authority with exactly one sub-authority, so a longer SID under the same
// authority does not count as everyone.
static bool isWorldSid(const SID* sid)
{
    static constexpr BYTE kWorld[6] = {0, 0, 0, 0, 0, 1};
    return sid != nullptr && std::memcmp(sid->authority, kWorld, 6) == 0 && sid->count == 1 &&
           sid->rid[0] == SECURITY_WORLD_RID;
}

BOOL AddAccessAllowedAce(PACL acl, DWORD, DWORD mask, PSID sid)
{
    if (acl == nullptr || sid == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    ++acl->AceCount;
    // Rights add up over calls, so SYNCHRONIZE and MUTEX_MODIFY_STATE may come from two separate
    // entries.
    if (isWorldSid(sid))
        acl->worldMask |= mask;
    return TRUE;
}

BOOL AllocateAndInitializeSid(SID_IDENTIFIER_AUTHORITY* authority, BYTE count, DWORD a0, DWORD a1, DWORD a2,
                              DWORD a3, DWORD a4, DWORD a5, DWORD a6, DWORD a7, PSID* sid)
{
    if (authority == nullptr || sid == nullptr || count == 0 || count > 8) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // The caller owns the new SID and gives it back through FreeSid, which deletes it.
    SID* s = new SID{};
    std::memcpy(s->authority, authority->Value, 6);
    s->count = count;
    const DWORD rids[8] = {a0, a1, a2, a3, a4, a5, a6, a7};
    // All eight values are copied whatever count says; count alone tells how many are valid.
    std::memcpy(s->rid, rids, sizeof(rids));
    *sid = s;
    return TRUE;
}

void* FreeSid(PSID sid)
{
    delete sid;
    return nullptr;
}

// Eight bytes of header and four for each sub-authority: the world SID, with one, takes 12.
DWORD GetLengthSid(PSID sid) { return sid == nullptr ? 0 : DWORD(8 + 4 * sid->count); }

namespace win32 {

bool grantsWorldAccess(const SECURITY_ATTRIBUTES* attributes)
{
    if (attributes == nullptr || attributes->lpSecurityDescriptor == nullptr)
        return false;
    const auto* sd = static_cast<const SECURITY_DESCRIPTOR*>(attributes->lpSecurityDescriptor);
    if (!sd->daclPresent)
        return false;
    if (sd->dacl == nullptr)
        return true; // a present but null access list lets everyone in
    constexpr DWORD kNeeded = SYNCHRONIZE | MUTEX_MODIFY_STATE;
    // Waiting and releasing are both needed, so SYNCHRONIZE alone is refused, while
    // MUTEX_ALL_ACCESS holds both bits and passes.
    return (sd->dacl->worldMask & kNeeded) == kNeeded || (sd->dacl->worldMask & GENERIC_ALL) != 0;
}

} // namespace win32
