// Private Part: the BSD-socket side of the Winsock stand-in, under names that cannot meet the system's own.
#pragma once

#include <cstdint>

#include "win32/Types.h"

namespace win32::ws {

// Each returns -1 and stores the Winsock error (see lastError) on failure.
bool started();
void setStarted(int delta);
int lastError();
void setLastError(int error);

long long openSocket(int family, int type, int protocol);
int closeSocket(long long s);
int connectSocket(long long s, const void* address, int length);
int bindSocket(long long s, const void* address, int length);
int listenSocket(long long s, int backlog);
long long acceptSocket(long long s, void* address, int* length);
int sendSocket(long long s, const char* buffer, int length, int flags);
int recvSocket(long long s, char* buffer, int length, int flags);
int shutdownSocket(long long s, int how);
int setOption(long long s, int level, int name, const char* value, int length);
int socketName(long long s, void* address, int* length);
int setNonBlocking(long long s, bool on);

HANDLE createEvent();
bool closeEvent(HANDLE event);
int selectEvents(long long s, HANDLE event, long mask);
int enumEvents(long long s, HANDLE event, long* events, int* errors);

} // namespace win32::ws
