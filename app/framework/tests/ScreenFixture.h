// Screen object tests: the screen sets built from their descriptions in memory, served by file name, and a reader of what each handle shows.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "GameLib/FileSource.h"
#include "GameLib/MicaHandle.h"
#include "GameLib/MicaPlayer.h"
#include "GameLib/ResourceLoader.h"
#include "GameLib/tests/HandleTestSupport.h"
#include "SetDescription.h"
#include "SetWriter.h"
#include "anim2d/Scene.h"
#include "objects/ObjectSystem.h"

namespace screen_test {

// Every set of the screen objects, compiled once per process.
class ScreenSets {
public:
    static const ScreenSets& get()
    {
        static const ScreenSets sets; // read-only after the first call
        return sets;
    }
    const std::vector<std::uint8_t>* find(const std::string& path) const
    {
        const std::string name = std::filesystem::path(path).filename().string();
        auto it = files.find(name);
        return it != files.end() ? &it->second : nullptr;
    }
    std::map<std::string, std::vector<std::uint8_t>> files;
    std::string error;

private:
    ScreenSets()
    {
        const std::filesystem::path dir = std::filesystem::path(MS_SOURCE_DIR) / "app/framework/screen/data";
        for (const auto& entry : std::filesystem::directory_iterator(dir)) {
            if (entry.path().extension() != ".mset")
                continue;
            std::ifstream in(entry.path());
            std::stringstream text;
            text << in.rdbuf();
            micaset::SetText set;
            std::vector<micaset::OutputFile> out;
            std::string why;
            if (!micaset::parseSet(text.str(), set, why) || !micaset::buildSet(set, out, why)) {
                error += entry.path().filename().string() + ": " + why + "\n";
                continue;
            }
            for (auto& f : out)
                files[f.name] = std::move(f.bytes);
        }
    }
};

// Reads finish at once from the compiled sets (and any a test adds), by file name; an unknown name fails.
class SetFileSource : public glb::FileSource {
public:
    class Read : public glb::FileRead {
    public:
        explicit Read(const SetFileSource& owner) : _owner(owner) {}
        bool start(const char* path) override
        {
            const auto* bytes = _owner.find(path);
            _state = bytes != nullptr ? State::kDone : State::kFailed;
            if (bytes != nullptr)
                _bytes = *bytes;
            return true;
        }
        State state() const override { return _state; }
        const void* data() const override { return _bytes.data(); }
        std::uint32_t size() const override { return std::uint32_t(_bytes.size()); }

    private:
        const SetFileSource& _owner;
        State _state = State::kWaiting;
        std::vector<std::uint8_t> _bytes;
    };
    glb::FileRead* makeRead() override { return new Read(*this); }

    const std::vector<std::uint8_t>* find(const std::string& path) const
    {
        auto it = extra.find(std::filesystem::path(path).filename().string());
        return it != extra.end() ? &it->second : ScreenSets::get().find(path);
    }
    // A set of a test's own, from its description text.
    bool addSet(const std::string& text)
    {
        micaset::SetText set;
        std::vector<micaset::OutputFile> out;
        std::string why;
        if (!micaset::parseSet(text, set, why) || !micaset::buildSet(set, out, why))
            return false;
        for (auto& f : out)
            extra[f.name] = std::move(f.bytes);
        return true;
    }
    std::map<std::string, std::vector<std::uint8_t>> extra;
};

// What a handle shows: read back from its player after the objects ran.
struct Shown {
    bool visible = false;
    std::int32_t anime = -1;
    float frame = 0.0f;
    std::set<std::int32_t> casts; // casts with a visible draw record
};

inline Shown shownBy(const glb::MicaHandle& handle)
{
    Shown s;
    const glb::MicaPlayer* p = handle.getPlayer();
    if (p == nullptr)
        return s;
    s.visible = p->isVisible();
    s.anime = p->getAnimBank();
    s.frame = p->getFrame();
    for (std::int32_t i = 0; i < p->getDrawRecordCount(); ++i) {
        const auto& r = p->getDrawRecords()[i];
        if (r.valid != 0 && r.visible != 0)
            s.casts.insert(r.castIndex);
    }
    return s;
}

inline std::string castText(const glb::MicaHandle& handle, std::int32_t cast)
{
    const glb::MicaPlayer* p = handle.getPlayer();
    const std::string* t = p != nullptr ? p->getCastText(0, cast) : nullptr;
    return t != nullptr ? *t : std::string();
}

// The renderer on a chosen backend with the loader reading the screen sets.
class ScreenTest : public glb_test::RendererTest {
protected:
    explicit ScreenTest(d3d9::Backend backend = d3d9::Backend::Null) : RendererTest(backend) {}
    void SetUp() override
    {
        // The scene records are read and written through the object library.
        obsidian::initialize(0);
        RendererTest::SetUp();
        if (IsSkipped())
            return;
        ASSERT_EQ(ScreenSets::get().error, "");
        ASSERT_TRUE(loader.init({5, 4096}));
        glb::setResourceLoader(&loader);
    }
    void TearDown() override
    {
        loader.shutdown();
        glb::setResourceLoader(nullptr);
        RendererTest::TearDown();
        obsidian::terminate();
    }
    // Runs the loader until ready (each read finishes on its first poll).
    template <class Ready> bool loadUntil(Ready ready)
    {
        for (int i = 0; i < 200; ++i) {
            if (ready())
                return true;
            loader.update();
        }
        return ready();
    }
    bool loadHandle(glb::MicaHandle& handle, const std::string& set, const std::string& scene)
    {
        const std::string root = "./Data/design/JPN/Common/mica/" + set + "/exp_data/";
        handle.load((root + "Root/" + scene + ".mcn").c_str(), (root + set + ".mcr").c_str(),
                    (root + set + ".tpo").c_str(), false);
        return loadUntil([&] { return handle.isReady() && handle.getPlayer() != nullptr; });
    }
    SetFileSource files;
    glb::ResourceLoader loader{&files};
};

} // namespace screen_test
