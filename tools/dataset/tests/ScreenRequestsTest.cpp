// Every screen object, made by its class name, run through the state its screen shows it in against the
// generated data set: each file, 2D animation track and cast it asks for must be there, and each object must
// become ready.
#include "DataRequests.h"

#include "GameLib/MicaHandle.h"
#include "GameLib/ResourceLoader.h"
#include "GameLib/SceneHandle.h"
#include "HandleTestSupport.h"
#include "ObjectShots.h"
#include "ReportCollector.h"
#include "ScreenRecording.h"
#include "framework/GameDTI.h"
#include "framework/Factory.h"
#include "framework/GameObject.h"
#include "jade_jasper/JadeSystem.h"
#include "jade_jasper/Libjade.h"
#include "objects/ObjectSystem.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

namespace {

// Every track and cast request, and those the loaded set lacks.
class RequestRecorder final : public glb::MicaRequestLog {
public:
    // Registration lasts as long as the object: the constructor installs it as the one log and the
    // destructor clears the log to null, so a second recorder alive at the same time would replace
    // this one and later leave none.
    RequestRecorder() { glb::setMicaRequestLog(this); }
    ~RequestRecorder() override { glb::setMicaRequestLog(nullptr); }
    void request(const char* scene, const char* what, std::int32_t family, std::int32_t index, bool found) override
    {
        // A request reads like "scene what 3/7" for family 3, index 7; a negative family drops the
        // "3/" part. Equal lines merge in the set, so a request repeated in each frame and title
        // is reported once.
        std::string line = std::string(scene) + " " + what + " " +
                           (family >= 0 ? std::to_string(family) + "/" : std::string()) + std::to_string(index);
        (found ? asked : lacking).insert(std::move(line));
    }
    std::set<std::string> asked, lacking;
};

class ScreenRequestsTest : public glb_test::RendererTest {
protected:
    void SetUp() override
    {
        // A failed ASSERT in here makes gtest skip the test body but still run TearDown, so
        // TearDown has to cope with a set-up that stopped halfway.
        obsidian::initialize(0);
        RendererTest::SetUp();
        jade::ensureClasses();
        jade::jadeSystem::create(16, 10);
        ASSERT_TRUE(app::createGameFactories());
        ASSERT_TRUE(loader.init({5, 4096}));
        glb::setResourceLoader(&loader);
    }
    void TearDown() override
    {
        loader.shutdown();
        glb::setResourceLoader(nullptr);
        app::destroyGameFactories();
        jade::jadeSystem::destroy();
        RendererTest::TearDown();
        obsidian::terminate();
    }
    glb_test::ReportCollector reports;
    dataset_test::RecordingFileSource files;
    // The loader is given the address of files, so files must stay declared above it: members are
    // built in this order and destroyed in reverse.
    glb::ResourceLoader loader{&files};
};

TEST_F(ScreenRequestsTest, EveryScreenObjectFindsItsFilesTracksAndCasts)
{
    screen_test::RecordingServices services;
    RequestRecorder recorder;
    glb::SceneHandle scene(16, 64, 16, 16);
    // The callbacks capture services by reference, so a state that showScreenState asks for lands
    // in the same services object that the loop below changes.
    const datasetshots::ScreenStateHooks hooks{&services.errorManager,
                                               [&](std::uint8_t cause, std::uint32_t hundredths) {
                                                   services.payCause = cause;
                                                   services.payHundredths = hundredths;
                                               },
                                               [&] { services.touch = {true, 640, 512}; }};
    // Only the direct children of GameObject's type record are walked; a class derived from one of
    // them is not visited.
    std::vector<std::string> names;
    for (const app::GameDTIBase* r = app::GameObject::typeRecord().firstChild(); r; r = r->nextSibling())
        names.push_back(r->name());
    // A floor on the count, so that a type list that is short or empty fails here and does not
    // pass with little tested.
    ASSERT_GE(names.size(), 22u);
    // The frames and the help pages differ by the selected title: every object once for each.
    for (std::uint32_t game = 0; game < 5; ++game) {
        services.game = game;
        for (const std::string& name : names) {
            SCOPED_TRACE(name + " of title " + std::to_string(game));
            std::unique_ptr<app::GameObject> object(app::ObjectFactoryMap::createByName(name));
            ASSERT_NE(object, nullptr);
            ASSERT_TRUE(object->load());
            bool ready = false;
            // The object is asked first and the loader updated only after a "no", so one that is
            // ready at once needs no update. The assignment inside the condition keeps the last
            // answer for the check below.
            for (int i = 0; i < 50 && !(ready = object->isReady()); ++i)
                loader.update();
            EXPECT_TRUE(ready) << name << " never became ready on the data set";
            if (ready) {
                object->onStart();
                // A second and a half: the opening motions end and the later steps run.
                for (std::uint32_t frame = 0; frame < 45; ++frame) {
                    // The state is set before update, so the object sees it in the same frame.
                    datasetshots::showScreenState(name, *object, frame, hooks);
                    object->update();
                    object->draw(&scene);
                    // A touch made by the hook lasts for one update and draw; left set, it would
                    // carry over into the following frames and the next object.
                    services.touch = {};
                }
            }
            // Reached for an object that never became ready too, since that check is an EXPECT.
            // The loader gets one more update after the release, before the object itself is
            // destroyed at the end of the loop body.
            object->release();
            loader.update();
        }
    }
    EXPECT_FALSE(recorder.asked.empty()) << "the objects asked for no track or cast at all";
    for (const std::string& r : recorder.lacking)
        ADD_FAILURE() << "asked for but not in its set: " << r;
    // Copied into a set so that a file missed by several objects or titles gives one failure.
    for (const std::string& m : std::set<std::string>(files.missing.begin(), files.missing.end()))
        ADD_FAILURE() << "asked for but not in the data set: " << m;
    for (const std::string& r : reports.reports())
        ADD_FAILURE() << r;
}

} // namespace
