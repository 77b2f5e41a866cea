// Test aid: installs malloc heaps into the library's slots for one test and runs assembled scripts.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "WeaverAssembler.h"
#include "quill_VML/common/QlkHeap.h"
#include "quill_VML/common/QlkServices.h"
#include "quill_VML/natives/InputModule.h"
#include "quill_VML/natives/SrpaModule.h"
#include "quill_VML/natives/WeaverCoreModule.h"
#include "quill_VML/natives/WvrModule.h"
#include "quill_VML/weaver/QlkNativeModuleSet.h"
#include "quill_VML/weaver/WeaverImage.h"
#include "quill_VML/weaver/WeaverParams.h"
#include "quill_VML/weaver/WeaverScript.h"

namespace quilltest {

// The slots are process-wide: each test starts from empty slots with fresh heaps and leaves them empty.
class HeapScope {
public:
    HeapScope()
    {
        quill::QlkServices::instance().reset();
        quill::QlkServices::instance().defaultHeap = &heap;
        quill::QlkServices::instance().stringHeap = &heap;
        quill::QlkServices::instance().currentHeap = &heap;
    }
    ~HeapScope() { quill::QlkServices::instance().reset(); }
    quill::QlkMallocHeap heap;
};

// A module that calls natives in turn, each with its arguments given as push instructions
// separated by '|'; every call leaves its result on the stack.
inline std::string nativeCallsScript(const std::vector<std::pair<unsigned, std::string>>& calls)
{
    std::ostringstream s;
    s << ".module main\n";
    for (const auto& [id, args] : calls) {
        std::vector<std::string> pushes;
        std::stringstream all(args);
        std::string one;
        while (std::getline(all, one, '|'))
            if (!one.empty())
                pushes.push_back(one);
        s << "OPEN\nALLOC " << pushes.size() << "\n";
        for (std::size_t i = 0; i < pushes.size(); ++i)
            s << pushes[i] << "\nARG " << i << "\n";
        s << "CALLN " << id << "\n";
    }
    s << "RETURN\n";
    return s.str();
}

// One assembled script with the core, Wvr, Srpa and input modules registered.
struct ScriptRun {
    explicit ScriptRun(const std::string& source, quill::InputModuleContext* input = nullptr)
        : inputModule(input ? input : &noInput)
    {
        std::vector<std::uint8_t> bytes;
        std::string error;
        bool assembled = wvasm::assemble(source, &bytes, &error);
        EXPECT_TRUE(assembled) << error;
        loaded = image.load(bytes.data(), bytes.size());
        EXPECT_EQ(loaded, quill::WeaverLoadStatus::kOk);
        natives.add(core);
        natives.add(wvr);
        natives.add(srpa);
        natives.add(inputModule);
        script = std::make_unique<quill::WeaverScript>(image, &natives, &params);
    }
    // Runs until the script leaves the running state (at most budget instructions a frame, frames frames).
    std::int32_t run(int frames = 1, int budget = 1000)
    {
        std::int32_t s = 0;
        for (int i = 0; i < frames; ++i)
            s = script->runFrame(budget);
        return s;
    }
    quill::QlVariant top() { return script->valueAsVariant(script->peek()); }

    quill::WeaverImage image;
    quill::WeaverLoadStatus loaded = quill::WeaverLoadStatus::kNotAnImage;
    quill::QlkNativeModuleSet natives;
    quill::WeaverCoreModule core;
    quill::WvrModule wvr;
    quill::SrpaModule srpa;
    quill::InputModuleContext noInput;
    quill::InputModule inputModule;
    quill::WeaverParams params;
    std::unique_ptr<quill::WeaverScript> script;
};

} // namespace quilltest
