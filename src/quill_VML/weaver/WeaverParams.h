// The script-parameter area that the parameter natives read and write.
#pragma once

#include <cstdint>
#include <vector>

#include "quill_VML/common/QlVariant.h"

namespace quill {

class WeaverParams {
public:
    void initParams(std::int32_t n);
    void setParam(std::int32_t i, const QlVariant& v);
    QlVariant* getParam(std::int32_t i);
    std::uint16_t count() const { return static_cast<std::uint16_t>(_values.size()); }

private:
    std::vector<QlVariant> _values;
};

} // namespace quill
