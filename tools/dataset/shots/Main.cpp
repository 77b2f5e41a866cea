// datasetshots OUTDIR [--objects] [LIST_FILE...]: draws every scene of the generated 2D animation sets headless
// on OpenGL into the cabinet's 1280 x 1024 main screen and saves each as OUTDIR/<set>-<scene>-<frame>.ppm, at
// its first frame and half-way through its first animation; with --objects also every shared screen object as
// OUTDIR/object-<class>.ppm. Each LIST_FILE is a set's file list as the data set generator writes it; run from
// the repository root (the paths are "./Data/...").
#include "ObjectShots.h"

#include "GameLib/FileSource.h"
#include "GameLib/MicaHandle.h"
#include "GameLib/MicaPlayer.h"
#include "GameLib/RenderTargetManager.h"
#include "GameLib/ResourceLoader.h"
#include "GameLib/SceneHandle.h"
#include "GameLib/ScreenContext.h"
#include "GameLib/Settings.h"
#include "zircon/ShaderEnvironment.h"
#include "beryl/resource/PixelFormat.h"
#include "d3d9/Backend.h"
#include "jasper/System.h"
#include "jasper/command/CopyBuffer.h"
#include "jasper/scene/SceneManager.h"
#include "zircon/cjasper/FrameworkScenes.h"
#include "objects/ObjectSystem.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;
using datasetshots::kHeight;
using datasetshots::kWidth;

// Reads each file whole at once, from the working folder.
class DiskSource : public glb::FileSource {
    class Read : public glb::FileRead {
    public:
        // The whole read happens inside this call, so the state is already done or failed on
        // return. The return value is true even for a missing file; the failure is told through
        // state() alone.
        bool start(const char* path) override
        {
            std::ifstream in(path, std::ios::binary);
            _bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
            // Stream buffer iterators do not set the stream's end flag, so an empty file that
            // opened counts as done with size 0. A file that did not open leaves the stream failed
            // and no bytes, which gives kFailed.
            _state = in || !_bytes.empty() ? State::kDone : State::kFailed;
            if (_state == State::kFailed)
                std::fprintf(stderr, "datasetshots: cannot read %s\n", path);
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

using datasetshots::savePpm;

struct SetFiles {
    std::string name, crops, model;
    std::vector<std::string> scenes;
};

// Sorts the list's lines by extension. Scenes keep their list order, while a second crop or model
// line replaces the first. An unreadable list gives a set without scenes, so main draws nothing
// for it.
SetFiles readList(const std::string& listFile)
{
    SetFiles set;
    set.name = fs::path(listFile).stem().string();
    std::ifstream in(listFile);
    for (std::string line; std::getline(in, line);) {
        const std::string ext = fs::path(line).extension().string();
        // rfind with position 0 can match only at the start of the line, which makes this a prefix
        // test.
        if (line.rfind("./Data/", 0) != 0)
            continue;
        if (ext == ".mcr")
            set.crops = line;
        else if (ext == ".tpo")
            set.model = line;
        else if (ext == ".mcn")
            set.scenes.push_back(line);
    }
    // The model's stem wins over the list's own: a list sets.txt naming ./Data/a/menu.tpo gives
    // the name "menu".
    if (!set.model.empty())
        set.name = fs::path(set.model).stem().string();
    return set;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2) {
        std::fprintf(stderr, "usage: datasetshots OUTDIR [--objects] [LIST_FILE...]\n");
        return 2;
    }
    const fs::path outDir = argv[1];
    // The switch counts only straight after OUTDIR; further along it would be taken for a list
    // file.
    const bool objects = argc > 2 && std::string(argv[2]) == "--objects";
    const int firstList = objects ? 3 : 2;
    fs::create_directories(outDir);
    // The last argument 0 keeps a video driver already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    d3d9::setBackend(d3d9::Backend::GL);
    obsidian::initialize(obsidian::kInitCheckLibraries | obsidian::kInitCheckCrc);
    int failures = 0;
    {
        jasper::System system;
        jasper::SystemParameters parameters(1);
        parameters.setCreateWindow(true);
        parameters.setTitle("datasetshots");
        // The window can stay this small because the scene draws into its own kWidth x kHeight
        // target, not into the window.
        parameters.setSize(0, 64, 48);
        parameters.setPresentInterval(0);
        if (!system.start(parameters)) {
            std::fprintf(stderr, "datasetshots: no OpenGL 3.3 context here\n");
            return 1;
        }
        jasper::scene::SceneManager::create();
        // The program's shader environment: models take the shader manager's selection.
        zircon::ShaderEnvironment::create(nullptr);
        glb::Settings settings;
        // The process id keeps runs at the same time from sharing one settings file.
        const fs::path conf = fs::temp_directory_path() / ("datasetshots_" + std::to_string(::getpid()) + ".lua");
        // The stream is a temporary, closed at the end of this statement, so the text is fully
        // written before load reads it.
        std::ofstream(conf) << "Settings = { {'ScreenWidth', " << kWidth << "}, {'ScreenHeight', " << kHeight
                             << "}, {'MicaViewDataPath', './Data/design/JPN/MicaViewList.txt'} }\n";
        const bool settingsLoaded = settings.createState() && settings.load(conf.string().c_str());
        // Removed before the result is looked at, so a failed load leaves no file behind either.
        fs::remove(conf);
        if (!settingsLoaded)
            return 1;
        glb::setSettingsObject(&settings);
        glb::setCurrentScreen(0);
        {
            // Sprites and primitives take the shader manager's 2D shaders, as in the program.
            DiskSource files;
            // Keeps using files, which is declared first and so outlives it.
            glb::ResourceLoader loader(&files);
            // As many handles as the program allows: the objects hold hundreds at once.
            loader.init({5, 8192});
            glb::setResourceLoader(&loader);
            glb::RenderTargetManager targets(0);
            targets.initialize({142, 1});
            targets.createTarget(0, 0, 2, kWidth, kHeight, 0, false, 0);
            glb::setRenderTargetManager(0, &targets);
            {
                // Lives in an inner block so that it is destroyed before the targets it draws into
                // are released.
                glb::SceneHandle scene(16, 64, 16, 16);
                scene.configureClear(true, true, true, ore::Color32(0x10, 0x14, 0x20, 0xFF), 1.0f, 0);
                scene.setRenderTarget(0);
                scene.registerScene(10);
                for (int a = firstList; a < argc; ++a) {
                    const SetFiles set = readList(argv[a]);
                    for (const std::string& sceneFile : set.scenes) {
                        glb::MicaHandle mica;
                        mica.load(sceneFile.c_str(), set.crops.c_str(), set.model.c_str(), false);
                        // Each update moves the load on, and reads finish within start(), so a few
                        // rounds are tried instead of waiting on a clock. A scene still not ready
                        // is counted as a failure and the run goes on with the next.
                        for (int i = 0; i < 4 && !mica.isReady(); ++i)
                            loader.update();
                        const std::string stem = set.name + "-" + fs::path(sceneFile).stem().string();
                        if (!mica.isReady()) {
                            std::fprintf(stderr, "datasetshots: %s does not load\n", sceneFile.c_str());
                            ++failures;
                            continue;
                        }
                        mica.setAnime(0);
                        mica.setLoop(true);
                        mica.play();
                        // At least 1, so the second shot never shares frame 0 or its file name
                        // with the first: 31 frames give 0 and 15, a single frame gives 0 and 1.
                        const int half = std::max(1, int(mica.getFrameCount() / 2));
                        for (int shot : {0, half}) {
                            jasper::CopyBuffer buffer;
                            buffer.setup(kWidth, kHeight, beryl::kPF_A8R8G8B8);
                            // Shaders and buffers are made at the first sync points: a few frames first.
                            for (int i = 0; i < 4; ++i) {
                                // Set again in every pass, since the animation is playing and
                                // update() may move it on; all four passes then draw the same
                                // frame.
                                mica.setFrame(float(shot));
                                mica.update();
                                mica.draw(&scene);
                                // Asked for in the last pass only and before system.frame(), so
                                // the copy belongs to a frame drawn after the warm-up. The buffer
                                // is read once the loop has ended.
                                if (i == 3)
                                    scene.getScene()->requestCopyToBuffer(&buffer);
                                system.frame();
                                loader.update();
                            }
                            const std::string path = (outDir / (stem + "-" + std::to_string(shot) + ".ppm")).string();
                            // A buffer that is not done is never handed to savePpm; both cases
                            // count as one failure.
                            if (!buffer.isDone() || !savePpm(path, buffer)) {
                                std::fprintf(stderr, "datasetshots: no frame for %s\n", path.c_str());
                                ++failures;
                            } else {
                                std::printf("%s\n", path.c_str());
                            }
                        }
                    }
                }
                if (objects)
                    failures += datasetshots::shootObjects({[&] { system.frame(); }, &loader, &scene}, outDir);
                system.frame();
            }
            // Teardown runs against the order of creation, with frames run in between. Each global
            // pointer set above refers to a local object, so it has to be cleared before that
            // object goes out of scope.
            system.frame();
            glb::setRenderTargetManager(0, nullptr);
            targets.release();
            loader.shutdown();
            glb::setResourceLoader(nullptr);
            system.frame();
        }
        glb::setSettingsObject(nullptr);
        settings.destroyState();
        zircon::ShaderEnvironment::destroy();
        jasper::scene::SceneManager::destroy();
        system.frame();
    }
    // Comes after the block has closed, so system and the other locals are already destroyed here.
    obsidian::terminate();
    // The count is reduced to 0 or 1 because the system keeps only the low eight bits of an exit
    // status: 256 failures would read as success.
    return failures ? 1 : 0;
}
