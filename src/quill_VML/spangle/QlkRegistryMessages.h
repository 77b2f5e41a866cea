// The host messages of the registries: a missing spangle kind (1), command (2) or native binding (3).
#pragma once

namespace quill {

// Sends the code's text with "{ParamN}" replaced by each given text; nothing without a sink or for other codes.
void postMessage(int code, const char* p1, const char* p2 = nullptr, const char* p3 = nullptr, const char* p4 = nullptr);

} // namespace quill
