// The 2D animation viewer: every scene of a listed set, one shown at a time, stepped from the keyboard.
#include "framework/screen/ObjectMicaViewer.h"

#include <fstream>

#include "GameLib/ScreenContext.h"
#include "GameLib/Settings.h"
#include "framework/screen/MultiFrameMicaHandle.h"
#include "framework/screen/ScreenServices.h"

namespace app {
namespace {

// Reads a text list of files, builds one animation scene for each scene file that the list names,
// and lets the caller step through scenes, tracks and frames. The list supplies many scene files
// but a single crops file and a single model file, which the scenes share. One index, _current,
// selects the scene, its file name and its Record, so those three vectors must stay in step. The
// operations act on the current scene and keep its Record up to date, and draw() takes positions
// and the debug text from the records.
constexpr std::size_t kMaxLine = 255;

// The extension from the last point on, or empty without a point.
std::string extensionOf(const std::string& name)
{
    // The point is kept, and the last one counts: "a.b.mcn" gives ".mcn". The caller compares the
    // result exactly, so upper-case extensions do not match.
    const std::size_t dot = name.rfind('.');
    return dot == std::string::npos ? std::string() : name.substr(dot);
}

const char* errorText(std::uint32_t error)
{
    switch (error) {
    case ObjectMicaViewer::kNoFileList:
        return "No file list";
    case ObjectMicaViewer::kNoModelFile:
        return "No tpo file";
    case ObjectMicaViewer::kNoCropsFile:
        return "No mcr file";
    default:
        return "";
    }
}

} // namespace

ObjectMicaViewer::ObjectMicaViewer() = default;
ObjectMicaViewer::~ObjectMicaViewer() = default;

bool ObjectMicaViewer::load()
{
    // Without settings the path is empty, which loadFileList() turns into kNoFileList; load()
    // still succeeds, so that the error can be shown on screen.
    const glb::Settings* settings = glb::getSettingsObject();
    loadFileList(settings != nullptr ? settings->getStringValue("MicaViewDataPath") : std::string());
    return true;
}

// Everything from an earlier list is dropped before the new one is opened, so a failed load leaves
// no scenes behind. The text object is made first because draw() needs it to report the error.
void ObjectMicaViewer::loadFileList(const std::string& listFile)
{
    _text = makeDebugScreenText(2048);
    _scenes.clear();
    _records.clear();
    _sceneFiles.clear();
    _cropsFile.clear();
    _modelFile.clear();
    _sceneCount = 0;
    _current = 0;

    std::ifstream in(listFile);
    if (listFile.empty() || !in) {
        _error = kNoFileList;
        return;
    }
    std::string line;
    while (std::getline(in, line)) {
        // Only the line end is dropped: a last line without one keeps its
        // final character, and a list written with CR LF ends reads the same.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        // The cut comes before the extension test: a line whose extension lies beyond character
        // 255 is ignored like any unknown line.
        if (line.size() > kMaxLine)
            line.resize(kMaxLine);
        const std::string ext = extensionOf(line);
        if (ext == ".mcn") {
            // Scene files past kMaxScenes are skipped without an error.
            if (_sceneFiles.size() < kMaxScenes)
                _sceneFiles.push_back(line);
        } else if (ext == ".mcr") {
            // A later line replaces an earlier one, so the last crops file in the list is used;
            // the model file works the same way.
            _cropsFile = line;
        } else if (ext == ".tpo") {
            _modelFile = line;
        }
    }
    // The model file is tested first, so a list lacking both reports kNoModelFile. On either
    // return _scenes is still empty, and hasScene() keeps the operations inactive.
    if (_modelFile.empty()) {
        _error = kNoModelFile;
        return;
    }
    if (_cropsFile.empty()) {
        _error = kNoCropsFile;
        return;
    }
    _error = kNoError;
    _sceneCount = std::uint32_t(_sceneFiles.size());
    // One handle and one default Record are added per file, which keeps the indexes equal. A list
    // with no scene file passes without an error and gives zero scenes.
    for (const std::string& file : _sceneFiles) {
        auto handle = std::make_unique<MultiFrameMicaHandle>();
        handle->load(file.c_str(), _cropsFile.c_str(), _modelFile.c_str(), false);
        _scenes.push_back(std::move(handle));
        _records.push_back(Record{});
    }
}

bool ObjectMicaViewer::isReady()
{
    // With no scenes this is true at once, so a failed list does not hold up the start.
    for (const auto& scene : _scenes)
        if (!scene->isReady())
            return false;
    return true;
}

void ObjectMicaViewer::onStart()
{
    // Scenes are hidden before the first is shown, matching the records, whose visible flag starts
    // at 0.
    for (const auto& scene : _scenes)
        scene->setVisible(false);
    if (!hasScene())
        return;
    _scenes[0]->setVisible(true);
    _records[0].visible = 1;
}

void ObjectMicaViewer::update()
{
    // Hidden scenes and scenes other than the current one are advanced as well.
    for (const auto& scene : _scenes) {
        scene->applyAllTracks();
        scene->update();
    }
}

void ObjectMicaViewer::nextScene()
{
    // Wraps at the end: with 3 scenes, 2 goes to 0. Just the index moves; visibility and playback
    // stay as they were set.
    if (hasScene())
        _current = (_current + 1) % _sceneCount;
}

void ObjectMicaViewer::prevScene()
{
    // The count is added before 1 is taken off because the index is unsigned: with 3 scenes, 0
    // becomes (0 + 3 - 1) % 3 = 2.
    if (hasScene())
        _current = (_current + _sceneCount - 1) % _sceneCount;
}

void ObjectMicaViewer::nextBank()
{
    // The track count is the divisor below, so a scene without tracks has to leave here.
    if (!hasScene() || currentScene().trackCount() == 0)
        return;
    Record& r = currentRecord();
    r.track = (r.track + 1) % currentScene().trackCount();
    currentScene().selectTrack(r.track);
}

void ObjectMicaViewer::prevBank()
{
    if (!hasScene() || currentScene().trackCount() == 0)
        return;
    Record& r = currentRecord();
    const std::uint32_t count = currentScene().trackCount();
    r.track = (r.track + count - 1) % count;
    currentScene().selectTrack(r.track);
}

void ObjectMicaViewer::stepFrame(float by)
{
    if (!hasScene())
        return;
    MultiFrameMicaHandle& scene = currentScene();
    const std::uint32_t track = currentRecord().track;
    // The end frame itself can be reached. With an end of 10, stepping on from 10 gives 11 and
    // wraps to 0, and stepping back from 0 gives -1 and wraps to 10.
    const float end = scene.trackEndFrame(track);
    float frame = scene.trackFrame(track) + by;
    if (frame > end)
        frame = 0.0f;
    else if (frame < 0.0f)
        frame = end;
    scene.setTrackFrame(track, frame);
}

void ObjectMicaViewer::nextFrame() { stepFrame(1.0f); }
void ObjectMicaViewer::prevFrame() { stepFrame(-1.0f); }

void ObjectMicaViewer::playScene()
{
    if (!hasScene())
        return;
    currentRecord().playing = 1;
    currentScene().playTrack(currentRecord().track);
}

void ObjectMicaViewer::stopScene()
{
    if (!hasScene())
        return;
    currentRecord().playing = 0;
    currentScene().stopTrack(currentRecord().track);
}

void ObjectMicaViewer::setSceneVisible(bool on)
{
    if (!hasScene())
        return;
    // The Record keeps a copy of the flag because draw() prints it from there.
    currentRecord().visible = on ? 1 : 0;
    currentScene().setVisible(on);
}

void ObjectMicaViewer::setSceneLoop(bool on)
{
    if (!hasScene())
        return;
    currentRecord().loop = on ? 1 : 0;
    currentScene().setTrackLoop(currentRecord().track, on);
}

void ObjectMicaViewer::setScenePosition(float x, float y)
{
    if (!hasScene())
        return;
    // Stored only; draw() moves the scene by it at the next frame.
    currentRecord().x = x;
    currentRecord().y = y;
}

ObjectMicaViewer::Record ObjectMicaViewer::getSceneRecord() const
{
    return hasScene() ? _records[_current] : Record{};
}

void ObjectMicaViewer::draw(glb::SceneHandle* scene)
{
    for (std::size_t i = 0; i < _scenes.size(); ++i) {
        // The matrix is rebuilt from its reset state each frame, so the offset is applied once
        // instead of adding up.
        _scenes[i]->resetMatrix();
        _scenes[i]->translate(_records[i].x, _records[i].y);
        _scenes[i]->draw(scene);
    }
    // Scenes are drawn in any case; the text, error line included, appears only with the view
    // switched on.
    if (_view == 0 || !_text)
        return;
    ScreenText& text = *_text;
    const auto line = [&](float y, const std::string& s) { text.print(20.0f, y, s.c_str()); };
    if (_error != kNoError) {
        text.setColor(1.0f, 0.0f, 0.0f, 1.0f);
        line(20.0f, screenFormat("ERR = %s", errorText(_error)));
    }
    // Sets the colour back after the red error line, so the lines below are not red too.
    setWhite(text);
    const std::string mcn = hasScene() ? _sceneFiles[_current] : std::string();
    line(36.0f, screenFormat("MCN FILE = %s", mcn.c_str()));
    line(52.0f, screenFormat("MCR FILE = %s", _cropsFile.c_str()));
    line(68.0f, screenFormat("TPO FILE = %s", _modelFile.c_str()));
    // The index counts from 0 while the total is a count: the first of 3 scenes reads [0/3].
    line(84.0f, screenFormat("<7,8>scean = [%d/%d]", int(_current), int(_sceneCount)));
    if (hasScene()) {
        const MultiFrameMicaHandle& s = currentScene();
        const Record& r = _records[_current];
        line(100.0f, screenFormat("<4,5>     animebank no = [%d/%d]", int(r.track), int(s.trackCount())));
        line(116.0f, screenFormat("<1,2>     frame = [%.f/%.f]", double(s.trackFrame(r.track)),
                                  double(s.trackEndFrame(r.track))));
        line(132.0f, screenFormat("<arrow,c> base position = (%.f,%.f)", double(r.x), double(r.y)));
        line(148.0f, screenFormat("<9>       enableDraw = %d", int(r.visible)));
        line(164.0f, screenFormat("<6>       loop = %d", int(r.loop)));
        line(180.0f, screenFormat("<0>       anime = %d", int(r.playing)));
        line(196.0f, screenFormat("<v>       view = %d", int(_view)));
    }
    text.draw(scene);
}

bool ObjectMicaViewer::release()
{
    // Emptying _scenes makes hasScene() false, which stops the operations even though _sceneCount
    // keeps its value.
    _scenes.clear();
    _records.clear();
    _text.reset();
    return true;
}

} // namespace app
