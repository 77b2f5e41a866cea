/*
 * Registers the text table's record with the object library and defines how its variant values and
 * string groups are written and read. Each store has a restore that must make the matching calls
 * in the same order, since the stream is read back by position.
 */
#include "opal/TextTable.h"

#include "objects/PrimitiveOperator.h"

namespace opal {

OBSIDIAN_DEFINE_LIBRARY(Libopal)

OBSIDIAN_DEFINE_RECORD(opal, TextTable, Libopal)
{
    OBSIDIAN_ARRAY(_vecText, OpalText);
    OBSIDIAN_ARRAY(_vecDefaultData, DefaultData);
    OBSIDIAN_ARRAY(_vecTextData, TextData);
    OBSIDIAN_FIELD(_strName, String);
}

} // namespace opal

namespace obsidian {

const char* const* FieldType<opal::DefaultData>::names()
{
    static const char* const kNames[] = {"kTYPE_SIGNED_INTEGER", "kTYPE_UNSIGNED_INTEGER", "kTYPE_FLOAT",
                                         "kTYPE_STRING", "kTYPE_MAX", nullptr};
    return kNames;
}

void FieldType<opal::DefaultData>::store(PrimitiveOperator& op, const opal::DefaultData& v)
{
    // The type goes first because restore needs it to choose which value to read.
    op.storeEnum(names(), s32(v.type));
    switch (v.type) {
    case opal::kTYPE_SIGNED_INTEGER:
    // Both integer types share the signed field, so an unsigned 4294967295 travels as -1 with the
    // same bits.
    case opal::kTYPE_UNSIGNED_INTEGER: op.storeS32(v.i); break;
    case opal::kTYPE_FLOAT: op.storeFloat(v.f); break;
    case opal::kTYPE_STRING: op.storeText(String(v.s.c_str())); break;
    default: break; // no value follows a type outside the table
    }
}

void FieldType<opal::DefaultData>::restore(PrimitiveOperator& op, opal::DefaultData& v)
{
    s32 type = 0;
    op.restoreEnum(names(), &type);
    v.type = std::uint32_t(type);
    switch (v.type) {
    case opal::kTYPE_SIGNED_INTEGER:
    case opal::kTYPE_UNSIGNED_INTEGER: op.restoreS32(&v.i); break;
    case opal::kTYPE_FLOAT: op.restoreFloat(&v.f); break;
    case opal::kTYPE_STRING: {
        String text;
        op.restoreText(text);
        // Building a std::string from a null pointer is undefined, so a null text becomes an empty
        // one.
        v.s = text.c_str() != nullptr ? text.c_str() : "";
        break;
    }
    default: break;
    }
}

void FieldType<opal::TextData>::store(PrimitiveOperator& op, const opal::TextData& v)
{
    op.storeText(v.name);
    // The count has 16 bits, and the loop stops at the same limit so that count and pairs agree:
    // 70000 entries are written as 65535.
    op.storeU16(u16(v.entries.size() > 0xFFFF ? 0xFFFF : v.entries.size()));
    for (std::size_t i = 0; i < v.entries.size() && i < 0xFFFF; ++i) {
        op.storeText(v.entries[i].first);
        op.storeText(v.entries[i].second);
    }
}

void FieldType<opal::TextData>::restore(PrimitiveOperator& op, opal::TextData& v)
{
    op.restoreText(v.name);
    u16 count = 0;
    op.restoreU16(&count);
    // Replaces whatever the group held before, so restoring into a used object leaves no old pairs
    // behind.
    v.entries.assign(count, {});
    for (auto& e : v.entries) {
        op.restoreText(e.first);
        op.restoreText(e.second);
    }
}

} // namespace obsidian
