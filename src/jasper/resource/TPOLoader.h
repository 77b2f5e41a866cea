// The model-file loader: reads a model file (whole or in pieces) and builds its graphics resources by kind.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "jasper/resource/DynamicResource.h"
#include "jasper/sync/DelayDeleteObject.h"

namespace topaz {
class Database;
class Image;
class Texture;
class VertexBuffer;
class IndexBuffer;
class VertexDeclaration;
class State;
class Batch;
} // namespace topaz

namespace jasper::resource {

class Resource;
class Image;
class Texture;
class VertexBuffer;
class IndexBuffer;
class VertexDeclaration;
class State;
class IndexedBatch;

class TPOLoader : public ore::Platform {
public:
    enum Kind : std::uint32_t {
        kImages = 0,
        kTextures,
        kVertexBuffers,
        kIndexBuffers,
        kVertexDeclarations,
        kStates,
        kBatches,
        kKindCount
    };

    // Carries the database and the file buffers to the draw side, where the
    // sync point releases them.
    class TPOData : public sync::ISyncObject {
    public:
        TPOData() = default;
        ~TPOData() override;
        void sync() override;
        void take(topaz::Database* database, std::vector<std::uint8_t*>& buffers, std::uint8_t* memoryImage);
        bool isReleased() const { return _isReleased != 0; }

    private:
        topaz::Database* _pDatabase = nullptr;
        std::vector<std::uint8_t*> _pBufferList;
        std::uint8_t* _pMemoryImage = nullptr;
        std::uint8_t _isDatabasePending = 0;
        std::uint8_t _isBufferPending = 0;
        std::uint8_t _isReleased = 0;
        friend class TPOLoader;
    };

    TPOLoader();
    virtual ~TPOLoader();
    TPOLoader(const TPOLoader&) = delete;
    TPOLoader& operator=(const TPOLoader&) = delete;

    virtual void onBuildResources() {}
    virtual Image* buildImage(topaz::Image* record);
    virtual Texture* buildTexture(topaz::Texture* record);
    virtual VertexBuffer* buildVertexBuffer(topaz::VertexBuffer* record);
    virtual IndexBuffer* buildIndexBuffer(topaz::IndexBuffer* record);
    virtual VertexDeclaration* buildVertexDeclaration(topaz::VertexDeclaration* record);
    virtual State* buildState(topaz::State* record);
    virtual IndexedBatch* buildBatch(topaz::Batch* record);
    // In pieces through read, from the open file: header, table, chunk 0,
    // then the data that loadData keeps in memory. False (with a report) for
    // a file that is short, fails a read or fails a check; nothing of it
    // stays built or registered then.
    virtual bool load(SeparateReader::ReadFunction read, void* file, bool loadData);
    virtual void finish();

    // A whole model file of size bytes; with copy the loader keeps its own copy.
    bool createFromMemory(const void* image, std::uint32_t size, bool copy);
    bool loadFromFile(const char* path);
    bool createFromDatabase(topaz::Database* database);

    // Before loading: 1 builds resources of this loader's own, 0 shares them
    // through the resource manager.
    void setLocalResource(bool local);
    bool isLocalResource() const { return _isLocalResource != 0; }
    // How often a read that is "not yet" is asked again (1 ms apart) before the load fails.
    void setReadAttempts(std::uint32_t attempts) { _readAttempts = attempts != 0 ? attempts : 1; }

    topaz::Database* getDatabase() const { return _pTopazDB; }
    std::uint32_t getResourceNumber(Kind kind) const { return std::uint32_t(_lists[kind].size()); }
    Resource* getResource(Kind kind, std::uint32_t index) const;

    Image* findImage(const char* fullName) const;
    Image* findImageByFileName(const char* fileName) const;
    Texture* findTexture(const char* fullName) const;
    VertexBuffer* findVertexBuffer(const char* fullName) const;
    IndexBuffer* findIndexBuffer(const char* fullName) const;
    VertexDeclaration* findVertexDeclaration(const topaz::VertexDeclaration* record) const;
    State* findState(const char* fullName) const;
    IndexedBatch* findBatch(const char* fullName) const;

    bool isReleased() const { return _pData != nullptr && _pData->isReleased(); }
    void markPending();
    void markPendingSecond();
    // 2 every pending resource is complete, 1 every one is usable, else 0.
    std::uint32_t getPendingState();

    void releaseDatabase();
    void releaseResources();

protected:
    // Billboard bytes of a chunk, read once per file offset while loading in
    // pieces; null unless at least size bytes were read there.
    const std::uint8_t* billboardData(std::uint32_t fileOffset, std::uint64_t size) const;
    bool hasReader() const { return activeReader() != nullptr; }
    SeparateReader* activeReader() const { return _inPieces ? _pReader : nullptr; }

    TPOData* _pData;
    topaz::Database* _pTopazDB = nullptr;

private:
    bool buildResources();
    bool readChecked(std::uint32_t offset, std::uint8_t* buffer, std::uint32_t size, const std::uint8_t** out);
    bool readBillboardData();
    void handOver(std::uint8_t* memoryImage);
    void failLoad();
    template <class R>
    R* findLocal(Kind kind, const char* fullName) const;
    void enter(Kind kind, Resource* resource, const std::string& key);

    SeparateReader* _pReader = nullptr;
    bool _inPieces = false;
    std::uint8_t _isDataLoaded = 0;
    std::vector<std::uint8_t*> _pBufferList;
    std::vector<Resource*> _lists[kKindCount];
    std::vector<DynamicResource*> _pendingList;
    std::map<std::uint32_t, std::uint8_t*> _billboardData;
    std::map<std::uint32_t, std::uint32_t> _billboardSizes;
    std::uint8_t* _pMemoryImage = nullptr;
    std::uint8_t _isTestMipMap = 0;
    std::uint8_t _isLocalResource = 0;
    std::map<std::string, Resource*> _names[kKindCount];
    std::map<std::string, Image*> _imageFileNames;
    std::uint8_t _isFinished = 0;
    std::uint32_t _readAttempts = 10000;
};

} // namespace jasper::resource
