// Decoding jobs: copying or LZW-decompressing a loaded file into its data buffer, in cancellable chunks.
#include "pumice/Decoder_c.h"

#include "pumice/File.h"
#include "pumice/FileManager.h"

#include "objects/Lzw.h"

#include "flint/CriticalSection.h"

namespace pumice {

Decoder::Decoder(File* file) : _file(file)
{
    _job.function = &Decoder::run;
    _job.argument = this;
}

Decoder::~Decoder()
{
    // The job touches the decoder until it clears busy, even after it has
    // already set the request's final status.
    while (_busy.load())
        flint::sleep(1);
}

bool Decoder::start()
{
    FileManager* manager = FileManager::getInstance();
    if (_busy.load() || manager == nullptr || manager->getPool() == nullptr)
        return false;
    _source = static_cast<const std::uint8_t*>(_file->_load);
    _destination = static_cast<std::uint8_t*>(_file->_data);
    _sourceSize = _file->_layout.compressedSize;
    _destinationSize = _file->_layout.bufferSize;
    _decodingType = _file->_layout.decodingType;
    _prePassType = _file->_layout.prePassType;
    {
        flint::ScopedLock lock(manager->getDecodeLock());
        manager->jobStarted();
        _cancel.store(false);
    }
    _busy.store(true);
    _jobState.store(kJobQueued);
    manager->getPool()->enqueue(&_job);
    return true;
}

void Decoder::cancelAndWait()
{
    if (!_busy.load())
        return;
    if (FileManager* manager = FileManager::getInstance()) {
        flint::ScopedLock lock(manager->getDecodeLock());
        _cancel.store(true);
    } else {
        _cancel.store(true);
    }
    while (_busy.load())
        flint::sleep(1);
}

void Decoder::copy()
{
    _jobState.store(kJobRunning);
    ore::Platform::copyMemory(_destination, _source, _destinationSize);
    _jobState.store(kJobDone);
}

bool Decoder::shouldGiveUp(flint::WorkerThread* worker)
{
    FileManager* manager = FileManager::getInstance();
    if (worker != nullptr && worker->waitForStop(1))
        return true;
    return _cancel.load() || (manager != nullptr && manager->isCancelAll()) ||
           (worker != nullptr && (!worker->isRunnable() || worker->isCancelled()));
}

void Decoder::decodeLZW(flint::WorkerThread* worker)
{
    _jobState.store(kJobRunning);
    FileManager* manager = FileManager::getInstance();
    std::uint32_t chunk = manager != nullptr ? manager->getDecodeChunkSize() : FileManager::kDecodeChunkSize;
    obsidian::LzwMemorySource source(_source, _sourceSize);
    obsidian::LzwDecoder decoder;
    std::uint8_t header[obsidian::kLzwHeaderSize];
    // A bad header decodes nothing, so the size check below fails the job.
    bool good = decoder.start() && source.read(header, sizeof header) == sizeof header && obsidian::isLzwHeader(header);
    std::uint32_t total = 0;
    bool tooLong = false;
    while (good) {
        // Never ask for more than the buffer still holds; once it is full,
        // one more byte means the data are longer than the layout said.
        std::uint32_t space = _destinationSize - total;
        if (space == 0) {
            std::uint8_t probe;
            tooLong = decoder.read(&probe, 1, source) != 0;
            break;
        }
        std::uint32_t ask = space < chunk ? space : chunk;
        std::size_t got = decoder.read(_destination + total, ask, source);
        total += std::uint32_t(got);
        if (got < ask)
            break;
        if (shouldGiveUp(worker)) {
            _jobState.store(kJobCancelled);
            return;
        }
    }
    _jobState.store(!tooLong && total == _destinationSize ? kJobDone : kJobFailed);
}

void Decoder::run(void* argument, flint::WorkerThread* worker)
{
    auto* self = static_cast<Decoder*>(argument);
    File* file = self->_file;
    if (self->_prePassType != 0)
        self->_jobState.store(kJobFailed); // no volume of this system asks for one
    else if (self->_decodingType == kDecodingCopy)
        self->copy();
    else if (self->_decodingType == kDecodingLZW)
        self->decodeLZW(worker);
    else
        self->_jobState.store(kJobFailed);
    file->freeLoadBuffer();
    std::int32_t state = self->_jobState.load();
    file->_status.store(state == kJobDone ? (file->_callback != nullptr ? File::kSTATUS_POSTCALLBACK : File::kSTATUS_COMPLETE)
                        : state == kJobFailed ? File::kSTATUS_FAILED
                                              : File::kSTATUS_STOP);
    if (FileManager* manager = FileManager::getInstance()) {
        flint::ScopedLock lock(manager->getDecodeLock());
        manager->jobEnded();
        self->_cancel.store(false);
    }
    self->_busy.store(false);
}

} // namespace pumice
