// The model-file loader: the container read in pieces or whole, the checks, and the resources built by kind.
#include "jasper/resource/TPOLoader.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <utility>

#include "basalt/CheckReport.h"
#include "basalt/LoggerList.h"
#include "jasper/Renderer.h"
#include "jasper/resource/Batch.h"
#include "jasper/resource/Buffer.h"
#include "jasper/resource/Image.h"
#include "jasper/resource/RecordValues.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/resource/State.h"
#include "jasper/resource/Texture.h"
#include "jasper/resource/VertexDeclaration.h"
#include "jasper/sync/SyncList.h"
#include "modeldata/Batch.h"
#include "modeldata/Buffer.h"
#include "modeldata/ChunkHeader.h"
#include "modeldata/Database.h"
#include "modeldata/Image.h"
#include "modeldata/State.h"
#include "modeldata/VertexDeclaration.h"
#include "objects/Serializer.h"
#include "win32/RegularFile.h"

namespace jasper::resource {

namespace {

// A resource of the file's own, outside the resource manager: created, filled from its record
// and named, or null (nothing left behind) when the record is refused.
template <class R, class... Args> R* buildLocal(const char* fullName, const char* name, Args&&... recordArgs)
{
    R* r = R::create();
    if (r == nullptr || !r->setFromRecord(std::forward<Args>(recordArgs)...)) {
        if (r != nullptr)
            r->release();
        return nullptr;
    }
    // Names are given last, so a refused record never reaches this step.
    r->setNames(fullName, name);
    return r;
}

constexpr const char* kPath = "src/jasper/resource/ModelLoader";
// 131072 bytes, the starting size of the scratch buffer in load(); larger tables and chunks make
// it grow.
constexpr std::uint32_t kReadBufferSize = 0x20000;

// Reports and returns, so the caller still has to fail or carry on by itself.
void failedCheck(const char* message, const char* expression, int line)
{
    ore::logFailedCheck("oreGfx", message, expression, kPath, line);
}

template <class R>
R* recordAt(const obsidian::ObjectVector& v, obsidian::s32 i)
{
    return v.getAs<R>(i);
}

} // namespace

// --- TPOData ---------------------------------------------------------------

TPOLoader::TPOData::~TPOData() { sync(); }

// Takes over the loader's database reference and bytes. The list comes by reference and is emptied
// here, but the database and the image come as plain pointers, so the caller must null its own
// copies afterwards. A database or image still held from an earlier call is given back at once,
// while buffers are added to those already waiting.
void TPOLoader::TPOData::take(topaz::Database* database, std::vector<std::uint8_t*>& buffers,
                              std::uint8_t* memoryImage)
{
    // Null means no change to the database: handOver() passes it to give away the bytes while the
    // loader keeps its database.
    if (database != nullptr) {
        if (_pDatabase != nullptr)
            _pDatabase->release();
        _pDatabase = database;
        _isDatabasePending = 1;
    }
    if (!buffers.empty() || memoryImage != nullptr) {
        _pBufferList.insert(_pBufferList.end(), buffers.begin(), buffers.end());
        buffers.clear();
        if (memoryImage != nullptr) {
            ore::Platform::deallocate(_pMemoryImage);
            _pMemoryImage = memoryImage;
        }
        _isBufferPending = 1;
    }
    // The resources built from these bytes upload at the sync point first;
    // the bytes go after them.
    if (sync::SyncList* list = sync::SyncList::getInstance())
        list->push(this);
    else
        sync();
}

// Runs at the sync point, from the destructor, or directly from take() when there is no sync list.
// It may therefore run more than once, so each pointer is nulled and the list emptied after use; a
// second run finds nothing to free.
void TPOLoader::TPOData::sync()
{
    // The database goes before the bytes, since its records can point into them through
    // _chunkData.
    if (_isDatabasePending != 0 && _pDatabase != nullptr) {
        _pDatabase->release();
        _pDatabase = nullptr;
    }
    _isDatabasePending = 0;
    if (_isBufferPending != 0 || _pMemoryImage != nullptr || !_pBufferList.empty()) {
        ore::Platform::deallocate(_pMemoryImage);
        _pMemoryImage = nullptr;
        for (std::uint8_t* b : _pBufferList)
            ore::Platform::deallocate(b);
        _pBufferList.clear();
        // Set only when this run had bytes to give back, not for a database alone.
        _isReleased = 1;
    }
    _isBufferPending = 0;
}

// --- TPOLoader -------------------------------------------------------------

TPOLoader::TPOLoader() : _pData(new TPOData) {}

// The order matters. Resources go first because they can hold a pointer to the reader and read the
// loader's bytes; then the reader is deleted, the billboard blocks are freed, and the rest is
// passed to _pData.
TPOLoader::~TPOLoader()
{
    releaseResources();
    delete _pReader;
    _pReader = nullptr;
    for (auto& [offset, block] : _billboardData)
        ore::Platform::deallocate(block);
    _billboardData.clear();
    _billboardSizes.clear();
    if (_pData != nullptr) {
        _pData->take(_pTopazDB, _pBufferList, _pMemoryImage);
        _pTopazDB = nullptr;
        _pMemoryImage = nullptr;
        // Not a plain delete: take() may have just put this object on the sync list, which still
        // has to reach it.
        _pData->deleteLater();
    }
}

// To be called before a load. The flag selects who owns the resources, and releaseResources()
// picks release() or releaseCommitRef() by its value at that moment, so it must not change while
// resources are held.
void TPOLoader::setLocalResource(bool local)
{
    if (_pTopazDB != nullptr)
        failedCheck("DB is already released.", "_pTopazDB == NULL", 1280);
    _isLocalResource = local ? 1 : 0;
}

// The kind is tested before it is used as an index. The lists hold no null entries, because a
// builder's result is checked before it is added, so null here means out of range.
Resource* TPOLoader::getResource(Kind kind, std::uint32_t index) const
{
    return kind < kKindCount && index < _lists[kind].size() ? _lists[kind][index] : nullptr;
}

// Starts a walk over one kind. The position is kept in the loader, so two walks over the same kind
// disturb each other, while walks over different kinds do not.
Resource* TPOLoader::getFirst(Kind kind)
{
    if (kind >= kKindCount)
        return nullptr;
    _walk[kind] = 0;
    return getResource(kind, 0);
}

Resource* TPOLoader::getNext(Kind kind)
{
    if (kind >= kKindCount || _walk[kind] >= _lists[kind].size())
        return nullptr;
    // The position moves first. With two entries, getFirst() gives entry 0, the next call entry 1,
    // and the one after moves to 2 and gives null; from then on the test above answers and the
    // position stays.
    return getResource(kind, ++_walk[kind]);
}

// The casts in these accessors hold because buildResources() puts each resource in the list of its
// own kind.
Image* TPOLoader::getFirstImage() { return static_cast<Image*>(getFirst(kImages)); }
Image* TPOLoader::getNextImage() { return static_cast<Image*>(getNext(kImages)); }
Texture* TPOLoader::getFirstTexture() { return static_cast<Texture*>(getFirst(kTextures)); }
Texture* TPOLoader::getNextTexture() { return static_cast<Texture*>(getNext(kTextures)); }
State* TPOLoader::getFirstState() { return static_cast<State*>(getFirst(kStates)); }
State* TPOLoader::getNextState() { return static_cast<State*>(getNext(kStates)); }
IndexedBatch* TPOLoader::getFirstBatch() { return static_cast<IndexedBatch*>(getFirst(kBatches)); }
IndexedBatch* TPOLoader::getNextBatch() { return static_cast<IndexedBatch*>(getNext(kBatches)); }

// The buffer needs room for alignedSize(size) bytes, not just size, as the callers here provide.
// The bytes asked for begin at *out, which need not be the start of the buffer, so callers have to
// read from there.
bool TPOLoader::readChecked(std::uint32_t offset, std::uint8_t* buffer, std::uint32_t size, const std::uint8_t** out)
{
    // A short or unreadable file fails the load; a read that stays "not
    // yet" is given up after the attempt limit instead of spinning.
    for (std::uint32_t attempt = 0; attempt < _readAttempts; ++attempt) {
        // Starts as a failure, so a null result with no reason given ends the loop and is not
        // tried again.
        SeparateReader::ReadResult result = SeparateReader::kReadFailed;
        std::uint8_t* data =
            SeparateReader::readAligned(_pReader, _pReader->readContext, offset, buffer, size, true, &result);
        if (data != nullptr) {
            *out = data;
            return true;
        }
        if (result == SeparateReader::kReadFailed)
            break;
        // Each "not yet" blocks the calling thread for at least a millisecond, so a limit of 1000
        // attempts can hold it for a second or longer.
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // With two ten-digit numbers the message has 45 characters, so it fits.
    char text[96];
    std::snprintf(text, sizeof text, "couldn't read %u bytes at %u.", unsigned(size), unsigned(offset));
    failedCheck(text, "read", 1314);
    return false;
}

// The common way out of a failed load, usable at any stage since each part may still be empty.
// Resources are released before the bytes they may read, and afterwards the loader holds no
// database, buffers or image. The reader object is kept for the next load.
void TPOLoader::failLoad()
{
    releaseResources();
    for (auto& [offset, block] : _billboardData)
        ore::Platform::deallocate(block);
    _billboardData.clear();
    _billboardSizes.clear();
    // With nothing to give back, _pData is not put on the sync list.
    if (_pTopazDB != nullptr || !_pBufferList.empty() || _pMemoryImage != nullptr) {
        _pData->take(_pTopazDB, _pBufferList, _pMemoryImage);
        _pTopazDB = nullptr;
        _pMemoryImage = nullptr;
    }
}

// Ends a successful build: the buffers and the image leave the loader, while the database stays
// for later lookups.
void TPOLoader::handOver(std::uint8_t* memoryImage)
{
    _pData->take(nullptr, _pBufferList, memoryImage);
    _pMemoryImage = nullptr;
}

// Reads the header, the chunk table and then chunk 0, which holds the serialized database, and
// builds the resources from it. With loadData the vertex and index bytes are read here too;
// otherwise those buffers get the reader and load later. The reader keeps the file argument, so it
// must stay usable while resources are still loading.
bool TPOLoader::load(SeparateReader::ReadFunction read, void* file, bool loadData)
{
    // Resources go before the database and the bytes they were built from.
    releaseResources();
    if (_pTopazDB != nullptr)
        releaseDatabase();
    // Resources loading in pieces keep a pointer to the reader: it lives as long as the loader.
    if (_pReader == nullptr)
        _pReader = new SeparateReader;
    _inPieces = true;
    _pReader->readFunction = read;
    _pReader->readContext = file;
    if (ResourceManager* manager = ResourceManager::getInstance())
        _pReader->separateSize = manager->getSeparateSize();
    if (!topaz::ensureClasses()) {
        failedCheck("the object system is not running.", "obsidian::ObjectSystem::getInstance()", 1330);
        failLoad();
        return false;
    }

    std::vector<std::uint8_t> buffer(SeparateReader::alignedSize(kReadBufferSize));
    // assign() drops the old contents and can move the storage, so a pointer from an earlier read
    // must not be used after a call that grows the buffer.
    auto fits = [&buffer](std::uint32_t n) {
        if (SeparateReader::alignedSize(n) > buffer.size())
            buffer.assign(SeparateReader::alignedSize(n), 0);
    };
    const std::uint8_t* bytes = nullptr;
    topaz::ChunkHeaderInfo info;
    if (!readChecked(0, buffer.data(), topaz::ChunkHeaderInfo::getHeaderSize(), &bytes) ||
        !info.createFromMemory(bytes)) {
        failLoad();
        return false;
    }
    const std::uint32_t chunks = info.getChunkNumber();
    // Zero is refused first because chunks - 1 is used below. The product is formed in 64 bits so
    // that it cannot wrap: with entries of 16 bytes, 0x10000001 chunks would come out as just 16
    // in 32 bits. Past this limit the 32-bit sums below could not be relied on.
    if (chunks == 0 || !topaz::ChunkHeaderInfo::isTableSizeValid(chunks) ||
        std::uint64_t(chunks) * topaz::ChunkEntry::kEntrySize > 0x7FFFFFFFu) {
        failedCheck("invalid chunk number.", "chunkNumber", 1350);
        failLoad();
        return false;
    }
    // The last entry first: a table longer than the file is refused before
    // room for all of it is made.
    const std::uint32_t lastEntry = topaz::ChunkHeaderInfo::getHeaderSize() + (chunks - 1) * topaz::ChunkEntry::kEntrySize;
    if (!readChecked(lastEntry, buffer.data(), topaz::ChunkEntry::kEntrySize, &bytes)) {
        failLoad();
        return false;
    }
    // Owned by this function until adoptChunkHeader(), so the failure exits before that point
    // delete it themselves.
    auto* header = new topaz::ChunkHeader;
    header->setInfo(info);
    const std::uint32_t tableSize = header->getChunkTableSize();
    fits(tableSize);
    if (header->getChunkNumber() != chunks ||
        !readChecked(topaz::ChunkHeaderInfo::getHeaderSize(), buffer.data(), tableSize, &bytes) ||
        !header->createChankFromMemory(bytes, tableSize, false)) {
        delete header;
        failLoad();
        return false;
    }
    const topaz::ChunkEntry* chunk0 = header->getChunk(0);
    fits(chunk0->getSize());
    // Stays null when either the read or the restore fails, so one test covers both.
    obsidian::Object* root = nullptr;
    if (readChecked(chunk0->getOffset(), buffer.data(), chunk0->getSize(), &bytes)) {
        obsidian::Serializer serializer;
        root = serializer.restoreFromMemory(bytes, chunk0->getSize(), obsidian::Serializer::kDetect);
    }
    // The class is checked before the static_cast below. An object of another class is released
    // here, since failLoad() does not know about it yet.
    if (root == nullptr || !root->isKindOf(topaz::Database::ensureClass())) {
        if (root != nullptr) {
            failedCheck("failed to dynamicCast.", "_pTopazDB", 1380);
            root->release();
        }
        delete header;
        failLoad();
        return false;
    }
    // From here on failLoad() gives the database back.
    _pTopazDB = static_cast<topaz::Database*>(root);
    const bool bound = _pTopazDB->resolveAddress(header);
    // Adopted before the result of resolveAddress() is tested, so the header has an owner on the
    // failure exit as well.
    _pTopazDB->adoptChunkHeader(header);
    if (!bound || !_pTopazDB->checkRecords()) {
        failLoad();
        return false;
    }
    // clear() alone keeps the capacity; shrink_to_fit() asks for the scratch memory back before
    // the large blocks are allocated.
    buffer.clear();
    buffer.shrink_to_fit();

    // Has to be set before buildResources(): the buffer builders use it to choose between the
    // reader and the bytes read here.
    _isDataLoaded = loadData ? 1 : 0;
    if (loadData) {
        auto keep = [this](std::uint32_t offset, std::uint64_t size, const std::uint8_t** data) {
            // An empty buffer succeeds with null data and no block.
            if (size == 0) {
                *data = nullptr;
                return true;
            }
            auto* block = static_cast<std::uint8_t*>(ore::Platform::allocate(SeparateReader::alignedSize(std::uint32_t(size))));
            if (block == nullptr)
                return false;
            // Listed before the read, so that failLoad() also frees the block of a read that
            // fails.
            _pBufferList.push_back(block);
            return readChecked(offset, block, std::uint32_t(size), data);
        };
        for (obsidian::s32 i = 0; i < _pTopazDB->_vertexBuffer.getArraySize(); ++i)
            if (auto* r = recordAt<topaz::VertexBuffer>(_pTopazDB->_vertexBuffer, i))
                if (!keep(r->_chunkOffset, r->_dataSize, &r->_chunkData)) {
                    failLoad();
                    return false;
                }
        for (obsidian::s32 i = 0; i < _pTopazDB->_indexBuffer.getArraySize(); ++i)
            if (auto* r = recordAt<topaz::IndexBuffer>(_pTopazDB->_indexBuffer, i))
                if (!keep(r->_chunkOffset, r->getDataBytes(), &r->_chunkData)) {
                    failLoad();
                    return false;
                }
    }
    // The billboard bytes come first, so they can already be had through billboardData() when
    // buildResources() calls onBuildResources().
    if (!readBillboardData() || !buildResources()) {
        failLoad();
        return false;
    }
    handOver(nullptr);
    return true;
}

// Reads the vertex and index bytes of billboard batches into blocks the loader keeps, because
// buildResources() makes no vertex buffer or batch for them. Without an active reader there is
// nothing to read, which counts as success.
bool TPOLoader::readBillboardData()
{
    if (activeReader() == nullptr)
        return true;
    std::map<std::uint32_t, std::uint32_t>& sizes = _billboardSizes;
    // One block per file offset. After 100 bytes were read at an offset, a request for 60 there
    // reuses the block, while one for 200 reads a new block and replaces the old.
    auto readOnce = [&](std::uint32_t offset, std::uint32_t size) {
        auto it = _billboardData.find(offset);
        if (it != _billboardData.end() && sizes[offset] >= size)
            return true;
        auto* block = static_cast<std::uint8_t*>(ore::Platform::allocate(SeparateReader::alignedSize(size)));
        const std::uint8_t* data = nullptr;
        if (block == nullptr || !readChecked(offset, block, size, &data)) {
            ore::Platform::deallocate(block);
            return false;
        }
        // memmove() and not memcpy(), since the data can lie inside this same block and overlap
        // its start.
        std::memmove(block, data, size); // the bytes asked for start the block
        // The old block is freed only after the new read has succeeded, so a failed read leaves
        // the map entry valid.
        if (it != _billboardData.end())
            ore::Platform::deallocate(it->second);
        _billboardData[offset] = block;
        sizes[offset] = size;
        return true;
    };
    for (obsidian::s32 i = 0; i < _pTopazDB->_batch.getArraySize(); ++i) {
        const auto* b = recordAt<topaz::Batch>(_pTopazDB->_batch, i);
        const topaz::VertexBuffer* v = b != nullptr ? b->getFirstVertexBuffer() : nullptr;
        if (v == nullptr || v->_billboardType == topaz::kBT_NONE)
            continue;
        if (!readOnce(v->_chunkOffset, v->_dataSize) ||
            !readOnce(b->_indexBuffer->_chunkOffset, std::uint32_t(b->_indexBuffer->getDataBytes())))
            return false;
    }
    return true;
}

// Null when the offset was not read or fewer bytes are held than asked for. The block still
// belongs to the loader and goes with releaseDatabase(), failLoad() or the destructor.
const std::uint8_t* TPOLoader::billboardData(std::uint32_t fileOffset, std::uint64_t size) const
{
    auto it = _billboardData.find(fileOffset);
    auto sized = _billboardSizes.find(fileOffset);
    return it != _billboardData.end() && sized != _billboardSizes.end() && sized->second >= size ? it->second
                                                                                                : nullptr;
}

// Builds from a complete file in memory. Without copy the caller's bytes are used in place and not
// taken over, so they must stay readable until the resources built from them have uploaded at the
// sync point.
bool TPOLoader::createFromMemory(const void* image, std::uint32_t size, bool copy)
{
    releaseResources();
    _inPieces = false;
    _isDataLoaded = 0;
    if (_pTopazDB != nullptr)
        releaseDatabase();
    const void* source = image;
    if (copy && image != nullptr) {
        // An empty image still asks for one byte, so that a null result can be taken as a failed
        // allocation.
        _pMemoryImage = static_cast<std::uint8_t*>(ore::Platform::allocate(size != 0 ? size : 1));
        if (_pMemoryImage == nullptr)
            return false;
        std::memcpy(_pMemoryImage, image, size);
        source = _pMemoryImage;
    }
    _pTopazDB = topaz::Database::createFromMemory(source, size, false);
    if (_pTopazDB == nullptr || !buildResources()) {
        failLoad();
        return false;
    }
    // The copy is handed over and not freed here, since uploads at the sync point still read it.
    handOver(_pMemoryImage);
    return true;
}

bool TPOLoader::loadFromFile(const char* path)
{
    // Earlier resources are gone even if the file cannot be opened; the earlier database stays
    // until createFromMemory() replaces it.
    releaseResources();
    std::FILE* f = win32::openRegularStream(path);
    if (f == nullptr) {
        oreUtil::logError("[oreGfx] couldn't open file.");
        return false;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    std::size_t n;
    while ((n = std::fread(chunk, 1, sizeof chunk, f)) != 0)
        bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(f);
    // The size is passed on as 32 bits, where a file of exactly 4 GiB would turn into 0.
    if (bytes.size() > 0xFFFFFFFFu)
        return false;
    // Copied, because the vector ends with this function while the bytes are needed until the sync
    // point.
    return createFromMemory(bytes.data(), std::uint32_t(bytes.size()), true);
}

bool TPOLoader::createFromDatabase(topaz::Database* database)
{
    // Refused before anything is released, so a null argument leaves the loader as it was.
    if (database == nullptr)
        return false;
    releaseResources();
    if (_pTopazDB != nullptr)
        releaseDatabase();
    _inPieces = false;
    _isDataLoaded = 0;
    // The loader takes a reference of its own, which it gives back later; the caller keeps and
    // releases its own.
    database->addRef();
    _pTopazDB = database;
    if (!_pTopazDB->checkRecords() || !buildResources()) {
        failLoad();
        return false;
    }
    handOver(nullptr);
    return true;
}

// Names are recorded only in local mode, where the find methods look here; otherwise they ask the
// manager. emplace() keeps the first resource if a key comes twice.
void TPOLoader::enter(Kind kind, Resource* resource, const std::string& key)
{
    _lists[kind].push_back(resource);
    if (_isLocalResource != 0)
        _names[kind].emplace(key, resource);
}

namespace {
// Returns false so that a build loop can report and fail in one statement. A name too long for the
// text is cut by snprintf().
bool notBuilt(const char* kind, const topaz::Resource& record)
{
    char text[640];
    std::snprintf(text, sizeof text, "couldn't build %s <%s>.", kind, record.getFullName());
    failedCheck(text, "resource", 1400);
    return false;
}
} // namespace

// Needs _pTopazDB to be set. The order of the loops matters because later kinds look up earlier
// ones: textures need images, states need textures, and batches need buffers and declarations. On
// failure, what was built so far stays in the lists, and the caller clears it with failLoad().
bool TPOLoader::buildResources()
{
    onBuildResources();
    topaz::Database& db = *_pTopazDB;
    // A record whose full name was built already (local mode) is skipped;
    // any other builder without a result fails the load.
    auto skip = [this](Kind kind, const topaz::Resource& r) {
        // In manager mode nothing is skipped, so a name that comes twice gives two list entries,
        // and releaseResources() gives back one reference for each.
        return _isLocalResource != 0 && _names[kind].count(r._fullName.c_str()) != 0;
    };
    std::map<const topaz::Image*, Image*> built;
    for (obsidian::s32 i = 0; i < db._image.getArraySize(); ++i) {
        auto* r = recordAt<topaz::Image>(db._image, i);
        if (r == nullptr || skip(kImages, *r))
            continue;
        Image* image = buildImage(r);
        if (image == nullptr)
            return notBuilt("image", *r);
        enter(kImages, image, r->_fullName.c_str());
        built[r] = image;
        if (_isLocalResource != 0)
            _imageFileNames.emplace(r->_fileName.c_str(), image);
        // Images wait for their data whenever a reader is active, even with loadData, because
        // load() reads only buffer bytes ahead.
        if (activeReader() != nullptr)
            _pendingList.push_back(image);
        // The manager is known to exist here: without one, buildImage() gives null in this mode
        // and the load has already failed. The test image enters only the list, so it is walked
        // and released like the others.
        if (_isTestMipMap != 0 && _isLocalResource == 0)
            if (Image* test = ResourceManager::getInstance()->createTestMipMapImage(imageValues(*r)))
                _lists[kImages].push_back(test);
    }
    for (obsidian::s32 i = 0; i < db._texture.getArraySize(); ++i) {
        auto* r = recordAt<topaz::Texture>(db._texture, i);
        if (r == nullptr || skip(kTextures, *r))
            continue;
        Texture* texture = buildTexture(r);
        if (texture == nullptr)
            return notBuilt("texture", *r);
        // A texture that already has its image is left alone, which also keeps the bias below from
        // being applied a second time to a shared texture.
        if (texture->getImage() == nullptr) {
            // The image built for the record, which may be another model's
            // image of the same file name; else the one of that full name.
            auto b = built.find(r->_image);
            texture->setImage(b != built.end() ? b->second : findImage(r->_image->_fullName.c_str()));
            // A bias of 0.0 becomes -0.3, which makes sampling choose more detailed mip levels.
            if (const Renderer* renderer = Renderer::getInstance(); renderer != nullptr && renderer->getMipBiasAdjust())
                texture->setMipLodBias(texture->getMipLodBias() - 0.3f);
        }
        if (_isTestMipMap != 0 && _isLocalResource == 0)
            if (Texture* test = ResourceManager::getInstance()->createTestMipMapTexture(textureValues(*r), r->getFullName(),
                                                                                      r->getName()))
                _lists[kTextures].push_back(test);
        enter(kTextures, texture, r->_fullName.c_str());
    }
    for (obsidian::s32 i = 0; i < db._state.getArraySize(); ++i) {
        auto* r = recordAt<topaz::State>(db._state, i);
        if (r == nullptr || skip(kStates, *r))
            continue;
        State* state = buildState(r);
        if (state == nullptr)
            return notBuilt("state", *r);
        const obsidian::s32 slots = r->_texture.getArraySize();
        // A count of zero marks a state whose slots are not filled yet; one that comes back from
        // the manager with slots keeps them. A texture that is not found is still set, as null, so
        // the slot numbers agree with the record.
        if (slots > 0 && state->getSyncTextureNumber() == 0) {
            state->setTextureNumber(std::uint32_t(slots));
            for (obsidian::s32 t = 0; t < slots; ++t)
                state->setTexture(std::uint32_t(t),
                                  findTexture(recordAt<topaz::Texture>(r->_texture, t)->_fullName.c_str()));
        }
        // Unlike the slots, missing textures are left out here, so the numbers can shift: of A, a
        // missing one and C, C gets index 1.
        if (state->getTextureRefNumber() == 0)
            for (obsidian::s32 t = 0; t < r->_textureRef.getArraySize(); ++t)
                if (Texture* texture = findTexture(recordAt<topaz::Texture>(r->_textureRef, t)->_fullName.c_str()))
                    state->addTextureRef(texture);
        enter(kStates, state, r->_fullName.c_str());
    }
    for (obsidian::s32 i = 0; i < db._vertexBuffer.getArraySize(); ++i) {
        auto* r = recordAt<topaz::VertexBuffer>(db._vertexBuffer, i);
        // Billboard vertex buffers are passed over, and the batch loop below passes over the
        // batches that use them.
        if (r == nullptr || r->_billboardType != topaz::kBT_NONE || skip(kVertexBuffers, *r))
            continue;
        VertexBuffer* buffer = buildVertexBuffer(r);
        if (buffer == nullptr)
            return notBuilt("buffer", *r);
        enter(kVertexBuffers, buffer, r->_fullName.c_str());
        // Waits only if the bytes are still to come; after loadData they are already in memory.
        if (activeReader() != nullptr && _isDataLoaded == 0)
            _pendingList.push_back(buffer);
    }
    for (obsidian::s32 i = 0; i < db._indexBuffer.getArraySize(); ++i) {
        auto* r = recordAt<topaz::IndexBuffer>(db._indexBuffer, i);
        if (r == nullptr || skip(kIndexBuffers, *r))
            continue;
        IndexBuffer* buffer = buildIndexBuffer(r);
        if (buffer == nullptr)
            return notBuilt("buffer", *r);
        enter(kIndexBuffers, buffer, r->_fullName.c_str());
        if (activeReader() != nullptr && _isDataLoaded == 0)
            _pendingList.push_back(buffer);
    }
    for (obsidian::s32 i = 0; i < db._vertexDeclaration.getArraySize(); ++i) {
        auto* r = recordAt<topaz::VertexDeclaration>(db._vertexDeclaration, i);
        if (r == nullptr || skip(kVertexDeclarations, *r))
            continue;
        VertexDeclaration* declaration = buildVertexDeclaration(r);
        if (declaration == nullptr)
            return notBuilt("vertex declaration", *r);
        enter(kVertexDeclarations, declaration, r->_fullName.c_str());
    }
    for (obsidian::s32 i = 0; i < db._batch.getArraySize(); ++i) {
        auto* r = recordAt<topaz::Batch>(db._batch, i);
        const topaz::VertexBuffer* v = r != nullptr ? r->getFirstVertexBuffer() : nullptr;
        // A null record also gives a null v, so this first test protects the use of *r in skip().
        // A batch without a vertex buffer is passed over and does not fail the load.
        if (v == nullptr || v->_billboardType != topaz::kBT_NONE || skip(kBatches, *r))
            continue;
        IndexedBatch* batch = buildBatch(r);
        if (batch == nullptr)
            return notBuilt("batch", *r);
        // No vertex buffer means a newly made batch; one that is already connected keeps its
        // buffers and declaration.
        if (batch->getVertexBuffer() == nullptr) {
            batch->setBuffers(findVertexBuffer(v->_fullName.c_str()), findIndexBuffer(r->_indexBuffer->_fullName.c_str()));
            batch->setVertexDeclaration(findVertexDeclaration(v->_vertexDeclaration));
        }
        enter(kBatches, batch, r->_fullName.c_str());
    }
    return true;
}

Image* TPOLoader::buildImage(topaz::Image* record)
{
    const ImageRecordValues values = imageValues(*record);
    // The builders share this pattern: the manager makes the resource, or buildLocal() does in
    // local mode. A missing manager gives null, which buildResources() turns into a failed load.
    if (_isLocalResource == 0) {
        ResourceManager* manager = ResourceManager::getInstance();
        return manager != nullptr ? manager->createImage(values, activeReader()) : nullptr;
    }
    Image* image = buildLocal<Image>(values.fullName.c_str(), values.name.c_str(), values, activeReader());
    // Set separately, since buildLocal() gives only the full name and the short name.
    if (image != nullptr)
        image->setFileName(values.fileName.c_str());
    return image;
}

Texture* TPOLoader::buildTexture(topaz::Texture* record)
{
    const TextureRecordValues values = textureValues(*record);
    if (_isLocalResource == 0) {
        ResourceManager* manager = ResourceManager::getInstance();
        return manager != nullptr ? manager->createTexture(values, record->getFullName(), record->getName())
                                  : nullptr;
    }
    return buildLocal<Texture>(record->getFullName(), record->getName(), values);
}

VertexBuffer* TPOLoader::buildVertexBuffer(topaz::VertexBuffer* record)
{
    const BufferRecordValues values = vertexBufferValues(*record);
    if (_isLocalResource == 0) {
        ResourceManager* manager = ResourceManager::getInstance();
        // No reader is passed once load() has read the bytes, as the record's _chunkData already
        // points to them.
        return manager != nullptr ? manager->createVertexBuffer(values, _isDataLoaded ? nullptr : activeReader()) : nullptr;
    }
    return buildLocal<VertexBuffer>(values.fullName.c_str(), values.name.c_str(), values,
                                    _isDataLoaded ? nullptr : activeReader());
}

IndexBuffer* TPOLoader::buildIndexBuffer(topaz::IndexBuffer* record)
{
    const BufferRecordValues values = indexBufferValues(*record);
    if (_isLocalResource == 0) {
        ResourceManager* manager = ResourceManager::getInstance();
        return manager != nullptr ? manager->createIndexBuffer(values, _isDataLoaded ? nullptr : activeReader()) : nullptr;
    }
    return buildLocal<IndexBuffer>(values.fullName.c_str(), values.name.c_str(), values,
                                   _isDataLoaded ? nullptr : activeReader());
}

VertexDeclaration* TPOLoader::buildVertexDeclaration(topaz::VertexDeclaration* record)
{
    const VertexDeclarationRecordValues values = declarationValues(*record);
    if (_isLocalResource == 0) {
        ResourceManager* manager = ResourceManager::getInstance();
        return manager != nullptr ? manager->createVertexDeclaration(values) : nullptr;
    }
    return buildLocal<VertexDeclaration>(values.fullName.c_str(), values.name.c_str(), values);
}

State* TPOLoader::buildState(topaz::State* record)
{
    const StateRecordValues values = stateValues(*record);
    if (_isLocalResource == 0) {
        ResourceManager* manager = ResourceManager::getInstance();
        return manager != nullptr ? manager->createState(values) : nullptr;
    }
    return buildLocal<State>(values.fullName.c_str(), values.name.c_str(), values);
}

IndexedBatch* TPOLoader::buildBatch(topaz::Batch* record)
{
    // Used without a null test: buildResources() calls this only for batches that have a first
    // vertex buffer.
    const topaz::VertexBuffer* v = record->getFirstVertexBuffer();
    // A named local, because batchValues() gets its address and it has to live as long as values
    // is in use.
    const VertexDeclarationRecordValues declaration = declarationValues(*v->_vertexDeclaration);
    const BatchRecordValues values = batchValues(*record, &declaration);
    if (_isLocalResource == 0) {
        ResourceManager* manager = ResourceManager::getInstance();
        return manager != nullptr ? manager->createIndexedBatch(values) : nullptr;
    }
    return buildLocal<IndexedBatch>(values.fullName.c_str(), values.name.c_str(), values);
}

template <class R>
R* TPOLoader::findLocal(Kind kind, const char* fullName) const
{
    // Null is looked up as an empty name, since a std::string cannot be made from a null pointer.
    // The cast relies on the caller passing the kind that belongs to R.
    auto it = _names[kind].find(fullName != nullptr ? fullName : "");
    return it != _names[kind].end() ? static_cast<R*>(it->second) : nullptr;
}

Image* TPOLoader::findImage(const char* fullName) const
{
    // The find methods follow one rule: local mode searches this loader's own names, otherwise the
    // manager is asked, and null means not found or no manager.
    if (_isLocalResource != 0)
        return findLocal<Image>(kImages, fullName);
    ResourceManager* m = ResourceManager::getInstance();
    return m != nullptr ? m->findImage(fullName) : nullptr;
}

Image* TPOLoader::findImageByFileName(const char* fileName) const
{
    if (_isLocalResource != 0) {
        // If several images share a file name, the first one built is found.
        auto it = _imageFileNames.find(fileName != nullptr ? fileName : "");
        return it != _imageFileNames.end() ? it->second : nullptr;
    }
    ResourceManager* m = ResourceManager::getInstance();
    return m != nullptr ? m->findImageByFileName(fileName) : nullptr;
}

Texture* TPOLoader::findTexture(const char* fullName) const
{
    if (_isLocalResource != 0)
        return findLocal<Texture>(kTextures, fullName);
    ResourceManager* m = ResourceManager::getInstance();
    return m != nullptr ? m->findTexture(fullName) : nullptr;
}

VertexBuffer* TPOLoader::findVertexBuffer(const char* fullName) const
{
    if (_isLocalResource != 0)
        return findLocal<VertexBuffer>(kVertexBuffers, fullName);
    ResourceManager* m = ResourceManager::getInstance();
    return m != nullptr ? m->findVertexBuffer(fullName) : nullptr;
}

IndexBuffer* TPOLoader::findIndexBuffer(const char* fullName) const
{
    if (_isLocalResource != 0)
        return findLocal<IndexBuffer>(kIndexBuffers, fullName);
    ResourceManager* m = ResourceManager::getInstance();
    return m != nullptr ? m->findIndexBuffer(fullName) : nullptr;
}

VertexDeclaration* TPOLoader::findVertexDeclaration(const topaz::VertexDeclaration* record) const
{
    if (record == nullptr)
        return nullptr;
    if (_isLocalResource != 0)
        return findLocal<VertexDeclaration>(kVertexDeclarations, record->getFullName());
    ResourceManager* m = ResourceManager::getInstance();
    // The manager is asked with the values of the declaration, while local mode goes by its full
    // name.
    return m != nullptr ? m->findVertexDeclaration(declarationValues(*record)) : nullptr;
}

State* TPOLoader::findState(const char* fullName) const
{
    if (_isLocalResource != 0)
        return findLocal<State>(kStates, fullName);
    ResourceManager* m = ResourceManager::getInstance();
    return m != nullptr ? m->findState(fullName) : nullptr;
}

IndexedBatch* TPOLoader::findBatch(const char* fullName) const
{
    if (_isLocalResource != 0)
        return findLocal<IndexedBatch>(kBatches, fullName);
    ResourceManager* m = ResourceManager::getInstance();
    return m != nullptr ? m->findIndexedBatch(fullName) : nullptr;
}

// Reaches only resources still waiting; those that getPendingState() found finished have left the
// list.
void TPOLoader::markPending()
{
    for (DynamicResource* r : _pendingList)
        r->requestCompleteLoad();
}

void TPOLoader::markPendingSecond()
{
    for (DynamicResource* r : _pendingList)
        r->requestFirstLevel();
}

// Gives 2 when nothing is waiting any more, 1 when each resource still waiting is in state 1, and
// 0 otherwise. States 2, 1, 1 give 1; states 2, 1, 0 give 0; an empty list gives 2 at once.
// Polling changes the list, as finished resources are dropped from it.
std::uint32_t TPOLoader::getPendingState()
{
    bool allUsable = true;
    for (auto it = _pendingList.begin(); it != _pendingList.end();) {
        const std::uint32_t state = (*it)->getLoadState();
        if (state == 2) {
            // erase() returns the next position, so the step at the end of the loop is skipped.
            it = _pendingList.erase(it);
            continue;
        }
        allUsable = allUsable && state == 1;
        ++it;
    }
    return _pendingList.empty() ? 2 : allUsable ? 1 : 0;
}

// The load methods call this after releaseResources(), so that no resource of theirs still needs
// the bytes.
void TPOLoader::releaseDatabase()
{
    if (_pTopazDB != nullptr) {
        // No image is passed, since handOver() or failLoad() has taken it by the end of a build.
        _pData->take(_pTopazDB, _pBufferList, nullptr);
        _pTopazDB = nullptr;
    }
    // These blocks are freed at once and not at the sync point, so pointers from billboardData()
    // end here.
    for (auto& [offset, block] : _billboardData)
        ore::Platform::deallocate(block);
    _billboardData.clear();
    _billboardSizes.clear();
}

// Gives back what the loader holds of its resources and empties the lists and name tables. With
// nothing loaded it does nothing, so the load methods, failLoad(), finish() and the destructor can
// call it freely.
void TPOLoader::releaseResources()
{
    ResourceManager* manager = ResourceManager::getInstance();
    sync::SyncList* list = sync::SyncList::getInstance();
    for (std::uint32_t k = 0; k < kKindCount; ++k) {
        for (Resource* r : _lists[k]) {
            // Taken off the loading list and the pending update, so nothing
            // reads the loader's bytes after they are given back.
            if (manager != nullptr && (k == kImages || k == kVertexBuffers || k == kIndexBuffers))
                manager->removeLoading(static_cast<DynamicResource*>(r));
            if (list != nullptr)
                list->removeUpdate(r);
            // Local resources were created by this loader and are released outright; shared ones
            // only lose the reference this loader held through the manager.
            if (_isLocalResource != 0)
                r->release();
            else
                r->releaseCommitRef();
        }
        _lists[k].clear();
        _names[k].clear();
    }
    _imageFileNames.clear();
    // Holds plain pointers to the resources just released, so it must be emptied before
    // getPendingState() or markPending() runs again.
    _pendingList.clear();
}

// Drops the resources early, while the database stays until the destructor or the next load. A
// second call does nothing.
void TPOLoader::finish()
{
    if (_isFinished != 0)
        return;
    releaseResources();
    _isFinished = 1;
    // Set directly, because sync() sets it only when it has bytes to give back.
    if (_pData != nullptr)
        _pData->_isReleased = 1;
}

} // namespace jasper::resource
