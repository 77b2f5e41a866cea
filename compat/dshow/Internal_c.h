// Pieces shared inside the media stand-in: the allocator, the file source and the stream bookkeeping.
#pragma once

#include <string>
#include <vector>

#include "dshow/DShow.h"
#include "dshow/FilterParts.h"

namespace dshow {

// A memory allocator whose GetBuffer blocks until a buffer is free or the allocator is decommitted.
IMemAllocator* createAllocator();

class SourceFilter;
// Opens the file with FFmpeg; null with the HRESULT in *result when it cannot be read or has no stream.
SourceFilter* createSourceFilter(const WCHAR* path, HRESULT* result);
IBaseFilter* asFilter(SourceFilter* source);
// An enumerator over the given pins (each held while it lives).
IEnumPins* createPinList(std::vector<IPin*> pins);
// Stream positions in 100-ns units.
REFERENCE_TIME sourceDuration(SourceFilter* source);
// The position the next streaming start begins at; a running stream is flushed and restarted there.
void sourceSeek(SourceFilter* source, REFERENCE_TIME position);

std::string toUtf8(const WCHAR* text);

// The bookkeeping behind waitForStreams: a streaming thread is counted from its start to its end.
void streamThreadStarted(); // by the starter, before the thread runs
void streamThreadRuns();    // first thing on the thread
void streamThreadEnded();   // last thing on the thread

} // namespace dshow
