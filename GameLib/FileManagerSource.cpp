// The file manager as the resource loader's file source: each read is one file request at priority 50.
#include "GameLib/FileSource.h"

#include "pumice/File.h"

namespace glb {

namespace {

class FileManagerRead : public FileRead {
public:
    // The file request stops a read still queued or running before its buffer goes.
    ~FileManagerRead() override = default;
    bool start(const char* path) override
    {
        _started = _file.load(path, nullptr, nullptr, pumice::File::kDefaultPriority);
        _refused = !_started;
        return _started;
    }
    State state() const override
    {
        if (_refused)
            return State::kFailed; // a file that cannot be opened is never coming
        if (!_started)
            return State::kWaiting;
        switch (_file.getStatus()) {
        case pumice::File::kSTATUS_IDLE:
        case pumice::File::kSTATUS_COMPLETE:
            return State::kDone;
        case pumice::File::kSTATUS_STOP:
        case pumice::File::kSTATUS_FAILED:
            return State::kFailed;
        default:
            return State::kWaiting;
        }
    }
    const void* data() const override { return _file.getData(); }
    std::uint32_t size() const override { return _file.getDataSize(); }

private:
    pumice::File _file;
    bool _started = false;
    bool _refused = false;
};

class FileManagerSource : public FileSource {
public:
    FileRead* makeRead() override { return new FileManagerRead; }
};

} // namespace

FileSource* fileManagerSource()
{
    static FileManagerSource source; // stateless: one shared instance
    return &source;
}

} // namespace glb
