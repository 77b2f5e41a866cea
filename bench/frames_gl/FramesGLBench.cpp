// Each title's busiest 2D scenes played on the OpenGL device at the cabinet's 1280 x 1024: the four scenes of
// the title's sets that draw the most fragments at their middle frame, drawn as one screen's layers in that
// order and played on frame by frame. Counters: fps (frames a second, the rasteriser's work waited for each
// frame) and fragments a frame (an occlusion query around each of 30 frames played before the timed ones). Shortcuts/0 draws every batch blended, as
// before the sprites marked their opaque batches and dropped covered quads; /1 as the program draws. Run from the
// repository root after ./scripts/build (the sets' file lists in build/dataset/sets, the paths "./Data/...");
// LP_NUM_THREADS and taskset choose the rasteriser's cores.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <benchmark/benchmark.h>

#include "GameLib/FileSource.h"
#include "GameLib/MicaHandle.h"
#include "GameLib/MicaPlayer.h"
#include "GameLib/MicaSprite.h"
#include "GameLib/RenderTargetManager.h"
#include "GameLib/ResourceLoader.h"
#include "GameLib/SceneHandle.h"
#include "GameLib/ScreenContext.h"
#include "GameLib/Settings.h"
#include "SpriteTestShaders.h"
#include "d3d9/Backend.h"
#include "jasper/System.h"
#include "jasper/scene/SceneManager.h"
#include "objects/ObjectSystem.h"
#include "zircon/ShaderEnvironment.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
constexpr std::uint32_t kWidth = 1280, kHeight = 1024;
constexpr std::size_t kLayers = 4;
const char* const kTitles[] = {"zephyr", "nocturne", "mosaicdepico", "regent", "decapoker"};

// Reads each file whole at once, from the working folder.
class DiskSource : public glb::FileSource {
    class Read : public glb::FileRead {
    public:
        bool start(const char* path) override
        {
            std::ifstream in(path, std::ios::binary);
            _bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            _state = in || !_bytes.empty() ? State::kDone : State::kFailed;
            return true;
        }
        State state() const override { return _state; }
        const void* data() const override { return _bytes.data(); }
        std::uint32_t size() const override { return std::uint32_t(_bytes.size()); }

    private:
        State _state = State::kWaiting;
        std::vector<std::uint8_t> _bytes;
    };

public:
    glb::FileRead* makeRead() override { return new Read; }
};

struct SceneFiles {
    std::string scene, crops, model;
};

// Every scene of the title's sets, from the data set generator's file lists.
std::vector<SceneFiles> titleScenes(const std::string& title)
{
    std::vector<SceneFiles> scenes;
    const fs::path lists = "build/dataset/sets";
    if (!fs::is_directory(lists))
        return scenes;
    for (const auto& entry : fs::directory_iterator(lists)) {
        if (entry.path().filename().string().rfind("app_titles_" + title + "_data_", 0) != 0)
            continue;
        std::ifstream in(entry.path());
        SceneFiles set;
        std::vector<std::string> files;
        for (std::string line; std::getline(in, line);) {
            const std::string ext = fs::path(line).extension().string();
            if (line.rfind("./Data/", 0) != 0)
                continue;
            if (ext == ".mcr")
                set.crops = line;
            else if (ext == ".tpo")
                set.model = line;
            else if (ext == ".mcn")
                files.push_back(line);
        }
        for (const std::string& f : files)
            scenes.push_back({f, set.crops, set.model});
    }
    std::sort(scenes.begin(), scenes.end(), [](const SceneFiles& a, const SceneFiles& b) { return a.scene < b.scene; });
    return scenes;
}

// The device, the handle layer and one scene drawn into the main screen's target.
class Stage {
public:
    Stage()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        d3d9::setBackend(d3d9::Backend::GL);
        obsidian::initialize(obsidian::kInitCheckLibraries | obsidian::kInitCheckCrc);
        jasper::SystemParameters parameters(1);
        parameters.setCreateWindow(true);
        parameters.setTitle("bench_frames_gl");
        parameters.setSize(0, 64, 48);
        parameters.setPresentInterval(0);
        if (!_system.start(parameters))
            return;
        jasper::scene::SceneManager::create();
        zircon::ShaderEnvironment::create(nullptr);
        const fs::path conf = fs::temp_directory_path() / ("bench_frames_gl_" + std::to_string(::getpid()) + ".lua");
        std::ofstream(conf) << "Settings = { {'ScreenWidth', " << kWidth << "}, {'ScreenHeight', " << kHeight
                             << "} }\n";
        const bool loaded = _settings.createState() && _settings.load(conf.string().c_str());
        fs::remove(conf);
        if (!loaded)
            return;
        glb::setSettingsObject(&_settings);
        glb::setCurrentScreen(0);
        _shaders = std::make_unique<glb_test::SpriteTestShaders>();
        glb::setSpriteShaders(_shaders->shaders);
        _loader = std::make_unique<glb::ResourceLoader>(&_files);
        _loader->init({5, 1024});
        glb::setResourceLoader(_loader.get());
        _targets = std::make_unique<glb::RenderTargetManager>(0);
        _targets->initialize({142, 1});
        _targets->createTarget(0, 0, 2, kWidth, kHeight, 0, false, 0);
        glb::setRenderTargetManager(0, _targets.get());
        _scene = std::make_unique<glb::SceneHandle>(16, 64, 16, 16);
        _scene->configureClear(true, true, true, ore::Color32(0x10, 0x14, 0x20, 0xFF), 1.0f, 0);
        _scene->setRenderTarget(0);
        _scene->registerScene(10);
        glGenQueries(1, &_query);
        _ready = true;
    }
    ~Stage()
    {
        if (!_ready)
            return;
        glDeleteQueries(1, &_query);
        _scene.reset();
        _system.frame();
        glb::setRenderTargetManager(0, nullptr);
        _targets->release();
        _loader->shutdown();
        glb::setResourceLoader(nullptr);
        glb::setSpriteShaders({});
        _system.frame();
        glb::setSettingsObject(nullptr);
        _settings.destroyState();
        zircon::ShaderEnvironment::destroy();
        jasper::scene::SceneManager::destroy();
        _system.frame();
        obsidian::terminate();
    }
    bool ready() const { return _ready; }

    std::unique_ptr<glb::MicaHandle> load(const SceneFiles& f)
    {
        auto mica = std::make_unique<glb::MicaHandle>();
        mica->load(f.scene.c_str(), f.crops.c_str(), f.model.c_str(), false);
        for (int i = 0; i < 4 && !mica->isReady(); ++i)
            _loader->update();
        if (!mica->isReady())
            return nullptr;
        mica->setAnime(0);
        mica->setLoop(true);
        mica->play();
        return mica;
    }

    // One frame of the handles at their frames, waited for until the rasteriser finished; counted: the
    // fragments it drew (an occlusion query, which also keeps the rasteriser from dropping covered work).
    std::uint64_t frame(const std::vector<glb::MicaHandle*>& handles, bool counted)
    {
        for (glb::MicaHandle* h : handles) {
            h->update();
            h->draw(_scene.get());
        }
        GLuint64 fragments = 0;
        if (counted)
            glBeginQuery(GL_SAMPLES_PASSED, _query);
        _system.frame();
        if (counted) {
            glEndQuery(GL_SAMPLES_PASSED);
            glGetQueryObjectui64v(_query, GL_QUERY_RESULT, &fragments);
        } else {
            glFinish();
        }
        _loader->update();
        return fragments;
    }

private:
    jasper::System _system;
    glb::Settings _settings;
    DiskSource _files;
    std::unique_ptr<glb_test::SpriteTestShaders> _shaders;
    std::unique_ptr<glb::ResourceLoader> _loader;
    std::unique_ptr<glb::RenderTargetManager> _targets;
    std::unique_ptr<glb::SceneHandle> _scene;
    GLuint _query = 0;
    bool _ready = false;
};

Stage& stage()
{
    static Stage s;
    return s;
}

void playTitle(benchmark::State& state)
{
    const std::string title = kTitles[state.range(0)];
    const bool shortcuts = state.range(1) != 0;
    Stage& s = stage();
    if (!s.ready()) {
        state.SkipWithError("no OpenGL 3.3 context here");
        return;
    }
    std::vector<SceneFiles> files = titleScenes(title);
    if (files.empty()) {
        state.SkipWithError("no data set: run ./scripts/build and start from the repository root");
        return;
    }
    // The busiest scenes: fragments of each alone at its middle frame, blended as before.
    std::vector<std::pair<std::uint64_t, std::size_t>> busiest;
    for (std::size_t i = 0; i < files.size(); ++i) {
        std::unique_ptr<glb::MicaHandle> h = s.load(files[i]);
        if (!h)
            continue;
        h->getPlayer()->getSprite()->setOpaqueShortcuts(false);
        h->setFrame(float(std::max(1, int(h->getFrameCount() / 2))));
        std::uint64_t fragments = 0;
        for (int k = 0; k < 3; ++k) // shaders and buffers are made at the first sync points
            fragments = s.frame({h.get()}, true);
        busiest.push_back({fragments, i});
    }
    std::sort(busiest.begin(), busiest.end(), [](const auto& a, const auto& b) { return a.first > b.first; });
    busiest.resize(std::min(busiest.size(), kLayers));
    std::sort(busiest.begin(), busiest.end(), [](const auto& a, const auto& b) { return a.second < b.second; });
    std::vector<std::unique_ptr<glb::MicaHandle>> layers;
    std::vector<glb::MicaHandle*> handles;
    for (const auto& b : busiest) {
        layers.push_back(s.load(files[b.second]));
        layers.back()->getPlayer()->getSprite()->setOpaqueShortcuts(shortcuts);
        handles.push_back(layers.back().get());
    }
    // Fragments over the animations' first 30 frames, then the timed frames without the query.
    constexpr int kCounted = 30;
    std::uint64_t fragments = 0;
    for (int k = 0; k < 3; ++k)
        s.frame(handles, false);
    for (int k = 0; k < kCounted; ++k)
        fragments += s.frame(handles, true);
    for (auto _ : state)
        s.frame(handles, false);
    state.counters["fps"] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
    state.counters["fragments"] = double(fragments) / kCounted;
    state.counters["screens"] = double(fragments) / kCounted / (double(kWidth) * kHeight);
    state.SetLabel(title);
}

} // namespace

BENCHMARK(playTitle)
    ->ArgsProduct({{0, 1, 2, 3, 4}, {0, 1}})
    ->ArgNames({"title", "shortcuts"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
