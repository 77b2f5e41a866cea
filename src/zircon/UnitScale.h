// The framework's global distance factor: world units per scene unit (10.0 unless the framework changes it).
#pragma once

namespace zircon {

// Read by the renderer's light scatter; written only by the framework.
inline float unitScale = 10.0f;

} // namespace zircon
