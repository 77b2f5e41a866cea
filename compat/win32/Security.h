// Security descriptors and access lists, as far as named objects use them.
#pragma once

#include "win32/Types.h"

// Only what decides who may open a named object: a descriptor whose access
// list grants the world access makes the object usable by every user
// (mode 0666 on Linux); anything else keeps it to its owner (0600).
struct SID;
using PSID = SID*;

struct ACL {
    BYTE AclRevision;
    BYTE Sbz1;
    WORD AclSize;
    WORD AceCount;
    WORD Sbz2;
    DWORD worldMask; // the rights granted to the world SID, accumulated by AddAccessAllowedAce
};
using PACL = ACL*;

struct SECURITY_DESCRIPTOR {
    BYTE Revision;
    BOOL daclPresent;
    PACL dacl;
};
using PSECURITY_DESCRIPTOR = void*;

struct SECURITY_ATTRIBUTES {
    DWORD nLength;
    LPVOID lpSecurityDescriptor;
    BOOL bInheritHandle;
};

struct SID_IDENTIFIER_AUTHORITY {
    BYTE Value[6];
};

constexpr DWORD SECURITY_DESCRIPTOR_REVISION = 1;
constexpr DWORD ACL_REVISION = 2;
constexpr DWORD SECURITY_WORLD_RID = 0;
constexpr DWORD SYNCHRONIZE = 0x00100000u;
constexpr DWORD MUTANT_QUERY_STATE = 0x0001u;
constexpr DWORD MUTEX_MODIFY_STATE = MUTANT_QUERY_STATE;
constexpr DWORD MUTEX_ALL_ACCESS = 0x001F0001u;
constexpr DWORD GENERIC_ALL = 0x10000000u;
#define SECURITY_WORLD_SID_AUTHORITY {{0, 0, 0, 0, 0, 1}}

BOOL InitializeSecurityDescriptor(PSECURITY_DESCRIPTOR descriptor, DWORD revision);
BOOL SetSecurityDescriptorDacl(PSECURITY_DESCRIPTOR descriptor, BOOL present, PACL acl, BOOL defaulted);
BOOL InitializeAcl(PACL acl, DWORD length, DWORD revision);
BOOL AddAccessAllowedAce(PACL acl, DWORD revision, DWORD mask, PSID sid);
BOOL AllocateAndInitializeSid(SID_IDENTIFIER_AUTHORITY* authority, BYTE count, DWORD a0, DWORD a1, DWORD a2,
                              DWORD a3, DWORD a4, DWORD a5, DWORD a6, DWORD a7, PSID* sid);
void* FreeSid(PSID sid);
DWORD GetLengthSid(PSID sid);

namespace win32 {
// True when the attributes let every user wait on and release the object.
bool grantsWorldAccess(const SECURITY_ATTRIBUTES* attributes);
} // namespace win32
