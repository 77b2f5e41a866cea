// Raw byte copy and fill, and the path operations of the library.
#pragma once

#include <cstddef>

#include "quill_VML/common/QlString.h"

namespace quill {

// Correct for overlapping ranges; returns the end of the destination.
void* copyBytes(void* destination, const void* source, std::size_t count);
void fillBytes(void* destination, int value, std::size_t count);
int lastSeparatorIndex(const QlString& path);
QlString fileNamePart(const char* path);

class QlkFileName : public QlkBase {
public:
    QlString path;
};

} // namespace quill
