// The text library's reflected record: a named table of texts, default variable values and named groups of string pairs.
#pragma once

#include "objects/Object.h"
#include "objects/Schema.h"
#include "opal/FontStringParser.h"

#include <string>
#include <vector>

namespace opal {

// Version 0, and only streams of version 0 are accepted.
class Libopal : public ::obsidian::LibraryBase {
public:
    const char* getName() const override { return "opal"; }
    ::obsidian::u32 getVersion() const override { return 0; }
    // Tied to getVersion: if that number is raised and this test is not, the library refuses the
    // very version it reports.
    bool acceptsVersion(::obsidian::u32 v) const override { return v == 0; }
    ~Libopal() override;
    static Libopal* get();
    // Reads the pointer as it stands and never creates an instance.
    static Libopal* peek() { return s_instance; }

private:
    static Libopal* s_instance;
};

struct OpalText {
    obsidian::u32 number = 0;
    obsidian::String text;
};

// A tagged value: type tells which of the other members counts. Restoring writes the type and that
// one member, so the rest keep what they held before.
struct DefaultData {
    std::uint32_t type = kTYPE_SIGNED_INTEGER;
    std::int32_t i = 0; // the two integer types
    float f = 0.0f;
    std::string s;      // kTYPE_STRING: an owned copy
};

struct TextDataEntry {
    obsidian::String first;
    obsidian::String second;
};

struct TextData {
    obsidian::String name;
    std::vector<TextDataEntry> entries;
};

// The record definition in the source file lists these four members by name, so a renamed or
// removed member has to be changed there as well.
class TextTable : public obsidian::Object {
    OBSIDIAN_RECORD(TextTable, obsidian::Object)
public:
    obsidian::Vector<OpalText> _vecText;
    obsidian::Vector<DefaultData> _vecDefaultData;
    obsidian::Vector<TextData> _vecTextData;
    obsidian::String _strName;
};

} // namespace opal

// C++ needs a specialisation to be declared before anything instantiates the template for that
// type, which is why the three stand in the header beside their structs.
template <>
struct obsidian::FieldType<opal::OpalText> {
    static constexpr const char* kName = "opal::OpalText";
    static constexpr obsidian::u32 kStorageSize = 0;
    static obsidian::LibraryBase* library() { return opal::Libopal::get(); }
    static void store(PrimitiveOperator& op, const opal::OpalText& v)
    {
        op.storeU32(v.number);
        op.storeText(v.text);
    }
    static void restore(PrimitiveOperator& op, opal::OpalText& v)
    {
        // Number, then text, as store writes them; swapping the two on one side alone would
        // misread existing streams.
        op.restoreU32(&v.number);
        op.restoreText(v.text);
    }
};

template <>
struct obsidian::FieldType<opal::DefaultData> {
    static constexpr const char* kName = "opal::DefaultData";
    static constexpr obsidian::u32 kStorageSize = 0;
    static obsidian::LibraryBase* library() { return opal::Libopal::get(); }
    static const char* const* names();
    static void store(PrimitiveOperator& op, const opal::DefaultData& v);
    static void restore(PrimitiveOperator& op, opal::DefaultData& v);
};

// A group has no fixed length in the stream: the name comes first, then a count, then that many
// pairs of strings.
template <>
struct obsidian::FieldType<opal::TextData> {
    static constexpr const char* kName = "opal::TextData";
    static constexpr obsidian::u32 kStorageSize = 0;
    static obsidian::LibraryBase* library() { return opal::Libopal::get(); }
    static void store(PrimitiveOperator& op, const opal::TextData& v);
    static void restore(PrimitiveOperator& op, opal::TextData& v);
};
