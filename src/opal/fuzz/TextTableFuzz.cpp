// Fuzz target: text tables restored from any object stream, and every text, default and pair read back.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "basalt/Platform.h"
#include "objects/ObjectSystem.h"
#include "objects/Serializer.h"
#include "opal/TextTable.h"

namespace {
// Swallows the reports that malformed input causes, so they do not flood the fuzzer's output.
int quiet(unsigned, const char*) { return 0; }

// Walks the string up to its terminator, so its bytes are really read; a null string counts as 0.
std::size_t length(const obsidian::String& s) { return s.c_str() != nullptr ? std::strlen(s.c_str()) : 0; }
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The object system comes up before the table class is asked for, and both before the first
    // input.
    obsidian::initialize(0);
    ore::Platform::setReportHook(quiet);
    opal::TextTable::ensureClass();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An exact-size copy, so any read past the input is caught.
    const std::vector<std::uint8_t> bytes(data, data + size);
    obsidian::Object* root = nullptr;
    {
        // The inner block destroys the serializer before the table is read, so a table that still
        // leaned on it would show up.
        obsidian::Serializer serializer;
        root = serializer.restoreFromMemory(bytes.data(), std::uint32_t(bytes.size()));
    }
    // No root object means the stream was refused, which is a normal outcome.
    if (root == nullptr)
        return 0;
    // The stream chooses the root's class, so the cast needs this check.
    if (root->isKindOf(opal::TextTable::ensureClass())) {
        auto* table = static_cast<opal::TextTable*>(root);
        std::size_t total = length(table->_strName);
        for (std::int32_t i = 0; i < table->_vecText.getCount(); ++i)
            total += table->_vecText[i].number + length(table->_vecText[i].text);
        for (std::int32_t i = 0; i < table->_vecDefaultData.getCount(); ++i)
            total += table->_vecDefaultData[i].s.size() + std::size_t(table->_vecDefaultData[i].i);
        for (std::int32_t i = 0; i < table->_vecTextData.getCount(); ++i) {
            total += length(table->_vecTextData[i].name);
            for (const opal::TextDataEntry& e : table->_vecTextData[i].entries)
                total += length(e.first) + length(e.second);
        }
        (void)total;
    }
    // Runs for a root of whatever class, or each input would leak one.
    root->release();
    return 0;
}
