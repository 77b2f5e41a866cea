// The load meter's sample rings and their text; the panel is drawn by the debug primitive layer when it is enabled.
#include "zircon/debug/FrameMeter.h"

#include <cstdio>

#include "jasper/System.h"

namespace zircon::debug {

FrameMeter::FrameMeter() = default;

FrameMeter::~FrameMeter() = default;

void FrameMeter::setTarget(jasper::System* target)
{
    _target = target;
    if (target == nullptr)
        return;
    const float w = float(target->getParameters().getWidth(0));
    const float h = float(target->getParameters().getHeight(0));
    _horizontalStep = (w / 2) / 127.0f;
    _verticalScale = (h / 2) / 150.0f;
    _horizontalScale = (w / 2) / 100.0f;
    _originX = w * 0.5f;
    _originY = h * 0.5f;
    _originZ = 0.0f;
}

void FrameMeter::step()
{
    if (!_enabled || _target == nullptr)
        return;
    jasper::DrawInfo info;
    _target->getDrawInfo(&info);
    record(info.drawTime, info.updateTime, info.frameInterval);
}

void FrameMeter::record(std::uint32_t drawMicroseconds, std::uint32_t updateMicroseconds,
                        std::uint32_t intervalMicroseconds)
{
    _gpu[_position] = drawMicroseconds / kMicrosecondsPerUnit;
    _cpu[_position] = updateMicroseconds / kMicrosecondsPerUnit;
    _total[_position] = intervalMicroseconds / kMicrosecondsPerUnit;
    _position = (_position + 1) % kSamples;
}

std::string FrameMeter::getText() const
{
    const std::uint32_t newest = kSamples - 1;
    char text[96];
    std::snprintf(text, sizeof text, "Total : %u%%\nCPU   : %u%%\nGPU   : %u%%\n", getTotal(newest), getCpu(newest),
                  getGpu(newest));
    return text;
}

} // namespace zircon::debug
