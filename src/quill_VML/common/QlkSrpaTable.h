// A loaded Srpa parameter table: rows of typed words, with string overrides kept beside the pool.
#pragma once

#include <cstdint>
#include <vector>

#include "quill_VML/common/QlString.h"

namespace quill {

// The block's addresses are byte offsets into it: the string pool, the row
// directory (u32 row count, one row offset per row; a row is an s32 count and
// one word per parameter) and the type bytes (one per row-area word; none = -1).
class QlkSrpaTable : public QlkBase {
public:
    static constexpr std::uint32_t kNoType = 0x80000000u;
    QlkSrpaTable(std::vector<std::uint8_t> block, std::uint32_t strings, std::uint32_t rows, std::int64_t types);
    ~QlkSrpaTable() override;
    void setUnusable(bool unusable) { flags = unusable ? (flags | 2) : (flags & ~2u); }

    std::uint32_t getRowNum() const;
    std::uint32_t getParamNum(std::uint32_t row) const;
    std::uint32_t getParamType(std::uint32_t row, std::int32_t p) const;
    std::int32_t getParamS32(std::uint32_t row, std::int32_t p, std::int32_t fallback) const;
    float getParamF32(std::uint32_t row, std::int32_t p, float fallback) const;
    const char* getParamStr(std::uint32_t row, std::int32_t p) const;
    int setParamS32(std::uint32_t row, std::int32_t p, std::int32_t value);
    int setParamF32(std::uint32_t row, std::int32_t p, float value);
    int setParamStr(std::uint32_t row, std::int32_t p, const char* text);

private:
    // Offset of the parameter's word when usable, in range and (type bytes absent or) of the code; else -1.
    std::int64_t wordAt(std::uint32_t row, std::int32_t p, int code) const;
    std::int64_t rowOffset(std::uint32_t row) const;
    std::uint32_t read(std::int64_t offset) const;
    void write(std::int64_t offset, std::uint32_t value);

    struct Override {
        std::uint32_t row;
        std::int32_t parameter;
        char* text;
        Override* next;
    };
    std::vector<std::uint8_t> _block;
    std::uint32_t _strings, _rows;
    std::int64_t _types;
    Override* _overrides = nullptr;
};

} // namespace quill
