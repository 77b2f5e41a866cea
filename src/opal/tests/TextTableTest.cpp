// Text tables through an object stream: texts, default values by type name, and named string pairs.
#include <gtest/gtest.h>

#include "objects/ObjectSystem.h"
#include "objects/Serializer.h"
#include "objects/StreamWriter.h"
#include "opal/TextTable.h"

using opal::TextTable;

namespace {
// Keeps the object system running for the length of a scope and shuts it down even when a fatal
// assertion leaves the test early. Inside that scope a table is filled, written to bytes by a
// stream writer, restored by a serializer and compared field by field with what went in.
struct ObjectSystemScope {
    ObjectSystemScope() { obsidian::initialize(0); }
    ~ObjectSystemScope()
    {
        // Terminates until the start count reaches zero, so nested starts are undone too.
        while (obsidian::getStartCount() > 0)
            obsidian::terminate();
    }
};
} // namespace

TEST(TextTable, RoundTripsThroughAStream)
{
    // Declared first and therefore destroyed last, after the writer and the serializer.
    ObjectSystemScope objects;
    obsidian::StreamWriter w;
    TextTable* t = w.create<TextTable>();
    ASSERT_NE(t, nullptr);
    t->_strName = "menu";
    t->_vecText.resize(3);
    EXPECT_EQ(t->_vecText.getCount(), 3);
    // Only the middle element is filled; its neighbours go through the stream with their default
    // values.
    t->_vecText[1].number = 7;
    t->_vecText[1].text = "\x82\xa0 coin";
    t->_vecDefaultData.resize(3);
    // The type tells which member carries the value: i, f or s.
    t->_vecDefaultData[0].type = opal::kTYPE_SIGNED_INTEGER;
    t->_vecDefaultData[0].i = -5;
    t->_vecDefaultData[1].type = opal::kTYPE_FLOAT;
    t->_vecDefaultData[1].f = 2.5f;
    t->_vecDefaultData[2].type = opal::kTYPE_STRING;
    t->_vecDefaultData[2].s = "credit";
    t->_vecTextData.resize(1);
    t->_vecTextData[0].name = "pairs";
    t->_vecTextData[0].entries = {{"a", "b"}, {"c", "d"}};
    const auto bytes = w.bytes();
    ASSERT_FALSE(bytes.empty());

    obsidian::Serializer s;
    obsidian::Object* root = s.restoreFromMemory(bytes.data(), std::uint32_t(bytes.size()));
    ASSERT_NE(root, nullptr);
    // Checked before the static_cast below, which does no check of its own.
    ASSERT_TRUE(root->isKindOf(TextTable::ensureClass()));
    auto* back = static_cast<TextTable*>(root);
    EXPECT_STREQ(back->_strName.c_str(), "menu");
    ASSERT_EQ(back->_vecText.getCount(), 3);
    EXPECT_EQ(back->_vecText[1].number, 7u);
    EXPECT_STREQ(back->_vecText[1].text.c_str(), "\x82\xa0 coin");
    ASSERT_EQ(back->_vecDefaultData.getCount(), 3);
    EXPECT_EQ(back->_vecDefaultData[0].i, -5);
    EXPECT_FLOAT_EQ(back->_vecDefaultData[1].f, 2.5f);
    EXPECT_EQ(back->_vecDefaultData[2].s, "credit");
    ASSERT_EQ(back->_vecTextData.getCount(), 1);
    ASSERT_EQ(back->_vecTextData[0].entries.size(), 2u);
    EXPECT_STREQ(back->_vecTextData[0].entries[1].second.c_str(), "d");
    // Gives up the restored object while the object system is still up; back is the same pointer
    // and needs no release.
    root->release();
}
