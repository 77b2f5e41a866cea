// A file source whose reads finish only when a test says so: loader tests step frames and complete chosen requests.
#pragma once

#include "GameLib/FileSource.h"

#include <map>
#include <string>
#include <vector>

namespace glb_test {

class FakeFileSource : public glb::FileSource {
public:
    class Read : public glb::FileRead {
    public:
        explicit Read(FakeFileSource* owner) : _owner(owner) {}
        ~Read() override { _owner->forget(this); }
        bool start(const char* path) override
        {
            _path = path;
            _owner->started.push_back(path);
            _owner->live[_path] = this;
            return true;
        }
        State state() const override { return _state; }
        const void* data() const override { return _bytes.data(); }
        std::uint32_t size() const override { return std::uint32_t(_bytes.size()); }

        std::string _path;
        State _state = State::kWaiting;
        std::vector<std::uint8_t> _bytes;

    private:
        FakeFileSource* _owner;
    };

    glb::FileRead* makeRead() override { return new Read(this); }

    // Finishes the running read of path with these bytes, or as failed.
    bool complete(const std::string& path, std::vector<std::uint8_t> bytes)
    {
        auto it = live.find(path);
        if (it == live.end())
            return false;
        it->second->_bytes = std::move(bytes);
        it->second->_state = glb::FileRead::State::kDone;
        return true;
    }
    bool fail(const std::string& path)
    {
        auto it = live.find(path);
        if (it == live.end())
            return false;
        it->second->_state = glb::FileRead::State::kFailed;
        return true;
    }
    bool isRunning(const std::string& path) const { return live.count(path) != 0; }

    std::vector<std::string> started; // every read started, in order
    std::map<std::string, Read*> live;

private:
    void forget(Read* read)
    {
        for (auto it = live.begin(); it != live.end(); ++it)
            if (it->second == read) {
                live.erase(it);
                return;
            }
    }
};

} // namespace glb_test
