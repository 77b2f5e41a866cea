// Test aid: a test-made spangle kind with its factory and command registries, and images from the spangle writer.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "SpangleWriter.h"
#include "quill_VML/spangle/QlkSglDataControl.h"
#include "quill_VML/spangle/Spangle.h"

namespace quilltest {

// A kind that links itself under its parent and reports kind 2 (the tiny-data root kind).
class TestSpangle : public quill::Spangle {
public:
    using Spangle::Spangle;
    std::int32_t kindQuery() const override { return 2; }
    void sectionOp(std::int32_t a, std::int32_t v, std::int32_t) override { lastSection = a * 1000 + v; }
    std::int32_t lastSection = -1;
};

inline quill::Spangle* makeTestSpangle(quill::Spangle* parent, quill::QlkSglDataControl&, const quill::SpangleData& entry,
                                       const quill::SpangleCreation& creation)
{
    auto* s = new TestSpangle(&entry);
    s->number = creation.arg;
    s->variants.resize(4);
    if (parent)
        parent->addChild(s);
    return s;
}

// Installs the registries for one test: every type the writer's example uses makes a test spangle.
struct RegistryScope {
    RegistryScope() : factories(2500), commands(1300)
    {
        for (std::uint32_t type : {5u, 6u, 10014u})
            factories.add(type, reinterpret_cast<void*>(&makeTestSpangle));
        quill::factoryRegistry() = &factories;
        quill::commandRegistry() = &commands;
    }
    ~RegistryScope()
    {
        quill::factoryRegistry() = nullptr;
        quill::commandRegistry() = nullptr;
    }
    quill::SpangleRegistry factories, commands;
};

inline spanglewriter::Images writeImages(const std::string& description)
{
    spanglewriter::Images images;
    std::string error;
    EXPECT_TRUE(spanglewriter::write(description, &images, &error)) << error;
    return images;
}

// The writer's example: a cut (type 5, kind 7) with sections 10 and 11 and a child of type 10014, kind 8.
inline const char* kExample = R"(
entry 5 7 0x200 10 child=1 keys=4,9
section 10 1 0 -1 11
command 3 42 0 0 5 0
section 11 0 2 -1 -1
entry 10014 8 0 -1
group 600
ref 0 1
ref 1 2
ref 0 1
resource 1 2 3 4
resource 5 6 7 8
)";

} // namespace quilltest
