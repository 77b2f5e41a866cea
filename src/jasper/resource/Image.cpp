// Images: device textures from records (whole or in pieces), DDS data, targets and dynamic copies.
#include "jasper/resource/Image.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <thread>
#include <vector>

#include "basalt/CheckReport.h"
#include "beryl/Device.h"
#include "beryl/resource/PixelFormat.h"
#include "beryl/resource/Texture.h"
#include "beryl/util/dds.h"
#include "jasper/resource/ResourceManager.h"
#include "win32/RegularFile.h"

namespace jasper::resource {

namespace {

// Turns several kinds of source into one device texture and tracks which of its pixels are known
// to be opaque. The setters for records, memory, targets and dynamic images store their source and
// call update, which drops the old texture and builds the new one. A record loaded in pieces first
// gets a texture from its header; repeated stepLoad calls then fill it from the smallest level up.
// Dynamic images keep an update-side copy, from which upload moves the marked levels and faces to
// the device. A lock or a new texture discards what was known about opacity.
const char* const kSourcePath = "src/jasper/resource/Image";
// One read brings the header and the palette block that may follow it, so the palette needs no
// second read.
constexpr std::uint32_t kHeaderBlock = beryl::util::dds::kHeaderSize + beryl::util::dds::kLuminanceBlockSize;
// A read of the set-up that keeps answering "not yet" gives up once this much time has passed.
// The bound is in time, not in tries: on a machine so busy that each wait for the reader thread
// costs a whole time slice, a count of tries stretches without end. A calm machine answers in
// well under a tenth of this.
constexpr std::chrono::milliseconds kSetupReadBound{2000};
// The waits between tries start short and double up to the longest: the reader thread usually
// answers within a try or two, and a long wait still looks again every few milliseconds.
constexpr std::chrono::microseconds kFirstSetupPause{50}, kLongestSetupPause{4000};

// Clearing the lowest set bit leaves zero for a power of two: 8 & 7 is 0, but 12 & 11 is 8. Zero
// itself is excluded.
bool isPowerOfTwo(std::uint32_t n) { return n != 0 && (n & (n - 1)) == 0; }

// A level keeps at least one pixel per side: size 20 at level 5 shifts to 0 and becomes 1.
std::uint32_t levelDimension(std::uint32_t size, std::uint32_t level) { return std::max(1u, size >> level); }

// Reads the window at offset during the set-up: retried while the reader is
// not done yet (bounded in time), stopped at once when it failed.
std::uint8_t* readForSetup(SeparateReader& reader, std::uint32_t offset, std::uint8_t* destination,
                           std::uint32_t size)
{
    // The deadline is tested after a try, so at least one read is made.
    const auto end = std::chrono::steady_clock::now() + kSetupReadBound;
    std::chrono::microseconds pause = kFirstSetupPause;
    for (;;) {
        SeparateReader::ReadResult result;
        std::uint8_t* data =
            SeparateReader::readAligned(&reader, reader.readContext, offset, destination, size, true, &result);
        if (data != nullptr)
            return data;
        if (result == SeparateReader::kReadFailed || std::chrono::steady_clock::now() >= end)
            return nullptr;
        std::this_thread::sleep_for(pause);
        // The pauses run 50, 100, 200 and so on to 3200 microseconds, then stay at 4000.
        pause = std::min(2 * pause, kLongestSetupPause);
    }
}

// Whether pixels of a level's rows all have alpha 255: 32-bit data with alpha in its fourth byte,
// formats without alpha always; other formats are not known to be opaque.
bool withoutAlpha(std::uint32_t format, std::uint32_t bits)
{
    return format == beryl::kPF_X8R8G8B8 || format == beryl::kPF_R5G6B5 || format == beryl::kPF_R8G8B8 ||
           (format != beryl::kPF_A8R8G8B8 && bits == 24);
}

bool opaqueRows(std::uint32_t format, std::uint32_t bits, const std::uint8_t* data, std::size_t bytes)
{
    if (withoutAlpha(format, bits))
        return true;
    if (format != beryl::kPF_A8R8G8B8 || bits != 32)
        return false;
    // Alpha is read from bytes 3, 7, 11 and so on, and the first value below 255 ends the walk.
    for (std::size_t i = 3; i < bytes; i += 4)
        if (data[i] != 0xFF)
            return false;
    return true;
}

// The same for a whole DDS file in memory, every face and level.
bool opaqueDDS(const void* data, std::uint32_t size)
{
    beryl::util::dds::DDSFileReader reader;
    // Compressed and palette data are not decoded here and count as not opaque.
    if (data == nullptr || !beryl::util::dds::DDSFileReader::parseHeader(static_cast<const std::uint8_t*>(data),
                                                                         &reader, size) ||
        reader.isCompressed() || reader.getLuminanceBlock() != nullptr)
        return false;
    // A header that gives no mip count still has its base level.
    const std::uint32_t levels = std::max(1u, reader.getMipMapNum());
    for (std::uint32_t face = 0; face < 6; ++face) {
        if (!reader.isCubeMap() && face > 0)
            break;
        // A cube file may hold fewer than six faces; those it lacks have no pixels to check.
        if (reader.isCubeMap() && !reader.hasFace(face))
            continue;
        for (std::uint32_t l = 0; l < levels; ++l) {
            const std::uint8_t* level = reader.getData(face, std::int32_t(l));
            if (level == nullptr ||
                !opaqueRows(reader.getPixelFormat(), reader.getBitsPerPixel(), level,
                            reader.getByteSize(face, std::int32_t(l))))
                return false;
        }
    }
    return true;
}

} // namespace

// State of one load in pieces, kept from setUpInPieces until freeLoading. level counts down from
// the smallest level, and -1 means done. partial is set while a level is too large for one step;
// row and offsetInLevel then tell how far that level has come.
struct Image::Loading {
    std::uint8_t header[kHeaderBlock] = {};
    beryl::util::dds::DDSFileReader dds;
    std::int32_t level = 0;
    std::uint32_t face = 0;
    std::uint32_t row = 0, rowsPerStep = 0, offsetInLevel = 0;
    // Target size of one read in bytes; set-up raises it to at least one row, or one row of blocks
    // for compressed data.
    std::uint32_t step = 0;
    SeparateReader reader;
    std::uint32_t fileOffset = 0;
    std::uint8_t* partial = nullptr;
    std::uint32_t partialSize = 0;
    std::uint8_t palette[1024] = {};
    bool hasPalette = false;
    std::uint32_t format = 0, bits = 0;
    bool compressed = false;

    ~Loading() { ore::Platform::deallocate(partial); }
    std::uint32_t levelWidth(std::int32_t l) const
    {
        // Compressed levels are stored in blocks of 4 x 4, so a 2 x 1 level still takes a full
        // block.
        std::uint32_t w = dds.getWidth(l);
        return compressed ? std::max(4u, w) : w;
    }
    std::uint32_t levelRows(std::int32_t l) const
    {
        std::uint32_t h = dds.getHeight(l);
        return compressed ? std::max(4u, h) : h;
    }
    // Counts one pixel row even for compressed data: at 4 bits, a level 8 wide has 4 bytes per row
    // and 16 per row of blocks.
    std::uint32_t rowBytes(std::int32_t l) const { return bits * levelWidth(l) / 8; }
    std::uint32_t levelBytes(std::int32_t l) const { return rowBytes(l) * levelRows(l); }
};

Image* Image::create() { return new Image; }

Image::~Image()
{
    // The manager was given this image for its load, so it is told to drop it before the load
    // state goes.
    if (_loading != nullptr) {
        unregisterLoading();
        freeLoading();
    }
    deallocate(_memory);
    releaseDeviceTexture();
}

bool Image::isTypeName(const char* name) { return name != nullptr && std::strcmp(name, kTypeName) == 0; }

void Image::freeLoading()
{
    delete _loading;
    _loading = nullptr;
}

// With 10 levels, a first loaded level of 10 means that none is there yet (0), and 7 means that
// the small ones are usable (1). Without a load state nothing more will come, which is also the
// case after a failed load.
std::uint32_t Image::getLoadState() const
{
    if (_loading == nullptr)
        return 2;
    return _firstLoadedLevel != _levels ? 1 : 0;
}

bool Image::setFromRecord(const ImageRecordValues& record, SeparateReader* reader)
{
    _kind = reader != nullptr ? kKindRecordInPieces : kKindRecord;
    _record = record;
    _hasRecord = true;
    _reader = reader;
    _width = record.width;
    _height = record.height;
    _levels = record.maxMipmapLevel != 0 ? record.maxMipmapLevel : 1;
    // A value equal to the level count means that no level is loaded yet; getLoadState and
    // stepLoad test for this.
    if (reader != nullptr)
        _firstLoadedLevel = _levels;
    // A copy left from use as a dynamic image does not belong to the new source.
    freeBuffer();
    update();
    // A record whose data could not be read makes no image; a device that
    // refused the texture leaves the image without one (the device reports).
    return !isLoadFailed();
}

bool Image::setTestMipMap(const ImageRecordValues& record)
{
    // Set before setFromRecord, because update reads the flag and clears it within that call.
    _testMipMap = 1;
    return setFromRecord(record, nullptr);
}

bool Image::createFromMemory(const void* data, std::uint32_t size)
{
    if (data == nullptr || size < beryl::util::dds::kHeaderSize)
        return false;
    // The header is parsed before the old copy is dropped, so data it refuses leaves the image as
    // it was.
    beryl::util::dds::DDSFileReader reader;
    if (!beryl::util::dds::DDSFileReader::parseHeader(static_cast<const std::uint8_t*>(data), &reader, size))
        return false;
    deallocate(_memory);
    _memory = static_cast<std::uint8_t*>(allocate(size));
    if (_memory == nullptr)
        return false;
    // update builds from this copy and frees it straight afterwards, so the caller's data is not
    // needed after the return.
    std::memcpy(_memory, data, size);
    _memorySize = size;
    _kind = kKindMemory;
    _width = reader.getWidth(0);
    _height = reader.getHeight(0);
    _bits = reader.getBitsPerPixel();
    _levels = std::max(1u, reader.getMipMapNum());
    freeBuffer();
    update();
    return _texture != nullptr;
}

// Starts a map with one bit per 8 x 8 block, 0 until a see-through pixel is noted. A 100 x 50
// image has 13 columns and 7 rows, so 91 bits in two 64-bit words.
void Image::startBlockMap(std::uint32_t width, std::uint32_t height)
{
    _blocksReady = false;
    _mapWidth = width;
    _mapHeight = height;
    _blockColumns = (width + 7) / 8;
    _seeThroughBlocks.assign((std::size_t(_blockColumns) * ((height + 7) / 8) + 63) / 64, 0);
}

// Asks first whether the whole file is opaque, as no map is needed then. Otherwise a map is built
// just for a flat 32-bit image with alpha and a single level, because the map describes the pixels
// of one level.
void Image::noteWholeDDS(const void* data, std::uint32_t size)
{
    _opaque = opaqueDDS(data, size);
    beryl::util::dds::DDSFileReader reader;
    if (_opaque || !beryl::util::dds::DDSFileReader::parseHeader(static_cast<const std::uint8_t*>(data), &reader,
                                                                   size) ||
        reader.isCubeMap() || reader.getMipMapNum() > 1 || reader.getPixelFormat() != beryl::kPF_A8R8G8B8 ||
        reader.getBitsPerPixel() != 32 || reader.getData(0) == nullptr)
        return;
    startBlockMap(reader.getWidth(0), reader.getHeight(0));
    noteBlockRows(reader.getData(0), 0, reader.getWidth(0), reader.getHeight(0));
    // Stored after the map is filled. The release pairs with the acquire in isOpaqueRegion, so a
    // reader that sees true also sees the bits.
    _blocksReady.store(true, std::memory_order_release);
}

// Sets the bit of each block that has a pixel with alpha below 255 and clears none, so the rows
// can come in bands. width is the row length of the source; columns beyond the map are skipped.
// With 13 block columns, pixel (19, 10) sets bit 13 + 2 = 15.
void Image::noteBlockRows(const std::uint8_t* argb, std::uint32_t y, std::uint32_t width, std::uint32_t rows)
{
    const std::uint32_t used = std::min(width, _mapWidth);
    for (std::uint32_t r = 0; r < rows && y + r < _mapHeight; ++r) {
        const std::uint8_t* row = argb + std::size_t(r) * width * 4;
        const std::size_t blockRow = std::size_t((y + r) / 8) * _blockColumns;
        for (std::uint32_t x = 0; x < used; ++x)
            if (row[4 * x + 3] != 0xFF) {
                const std::size_t bit = blockRow + x / 8;
                _seeThroughBlocks[bit / 64] |= std::uint64_t(1) << (bit % 64);
            }
    }
}

// Both corners are inclusive. False also stands for not known: a reversed area, one outside the
// map, or a map not yet published.
bool Image::isOpaqueRegion(std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1) const
{
    if (isOpaque())
        return true;
    if (!_blocksReady.load(std::memory_order_acquire) || x0 < 0 || y0 < 0 || x1 < x0 || y1 < y0 ||
        std::uint32_t(x1) >= _mapWidth || std::uint32_t(y1) >= _mapHeight)
        return false;
    // Each row of blocks is a run of bits, read a word at a time.
    for (std::uint32_t by = std::uint32_t(y0) / 8; by <= std::uint32_t(y1) / 8; ++by) {
        // Blocks touched in part count whole, so a see-through pixel just outside the area can
        // also give false.
        const std::size_t first = std::size_t(by) * _blockColumns + std::uint32_t(x0) / 8;
        const std::size_t last = std::size_t(by) * _blockColumns + std::uint32_t(x1) / 8;
        for (std::size_t word = first / 64; word <= last / 64; ++word) {
            std::uint64_t bits = _seeThroughBlocks[word];
            // For bits 60 to 66, the first word keeps bits 60 to 63 and the second keeps 0 to 2.
            if (word == first / 64)
                bits &= ~std::uint64_t(0) << (first % 64);
            // A last bit of 63 needs no mask, and the shift by 64 that it would ask for is
            // undefined.
            if (word == last / 64 && last % 64 != 63)
                bits &= (std::uint64_t(1) << (last % 64 + 1)) - 1;
            if (bits != 0)
                return false;
        }
    }
    return true;
}

bool Image::createFromFile(const char* path)
{
    std::FILE* fp = win32::openRegularStream(path);
    if (fp == nullptr) {
        ore::logFailedCheck("oreGfx", "couldn't open file.", "fp != NULL", kSourcePath, 487);
        return false;
    }
    std::vector<std::uint8_t> bytes;
    std::uint8_t chunk[65536];
    // Reads until nothing more comes, so no file size is needed. An empty file ends with size 0,
    // which createFromMemory refuses.
    for (std::size_t n; (n = std::fread(chunk, 1, sizeof chunk, fp)) > 0;)
        bytes.insert(bytes.end(), chunk, chunk + n);
    std::fclose(fp);
    return createFromMemory(bytes.data(), std::uint32_t(bytes.size()));
}

bool Image::createRenderTarget(std::uint32_t width, std::uint32_t height, std::uint32_t format,
                               bool autoGenerateMipMaps)
{
    _kind = kKindRenderTarget;
    // Cleared so that an image that was a cube before becomes flat.
    _cube = 0;
    _width = width;
    _height = height;
    _requestedFormat = _format = format;
    _autoMipMaps = autoGenerateMipMaps;
    _levels = 1;
    update();
    return true;
}

bool Image::createRenderTargetCube(std::uint32_t edge, std::uint32_t format, bool autoGenerateMipMaps)
{
    createRenderTarget(edge, edge, format, autoGenerateMipMaps);
    // Set after the shared set-up, which clears it; the second update then replaces the flat
    // target with a cube.
    _cube = 1;
    update();
    return true;
}

bool Image::createDynamic(std::uint32_t width, std::uint32_t height, std::uint32_t levels, std::uint32_t format,
                          bool directUpdate)
{
    _kind = kKindDynamic;
    _cubeLayout = _cube = 0;
    _width = width;
    _height = height;
    _requestedLevels = _levels = std::max(1u, levels);
    _requestedFormat = _format = format;
    // getLevelSize reads _bits, so it must be set before the sizes are added up.
    _bits = beryl::getBitsPerPixel(format);
    _directUpdateRequest = directUpdate;
    std::uint32_t total = 0;
    // A 4 x 4 image at 32 bits with three levels needs 64 + 16 + 4 = 84 bytes.
    for (std::uint32_t l = 0; l < _levels; ++l)
        total += getLevelSize(l);
    setBuffer(1, nullptr, total);
    update();
    return true;
}

bool Image::createDynamicCube(std::uint32_t edge, std::uint32_t levels, std::uint32_t format, bool directUpdate)
{
    _kind = kKindDynamic;
    // _cube picks the kind of device texture, and _cubeLayout the arrangement of six faces per
    // level that bufferOffset and upload follow.
    _cubeLayout = _cube = 1;
    _width = _height = edge;
    _requestedLevels = _levels = std::max(1u, levels);
    _requestedFormat = _format = format;
    _bits = beryl::getBitsPerPixel(format);
    _directUpdateRequest = directUpdate;
    // Each level is counted for six faces, so edge 4 at 32 bits with three levels needs 6 * 84 =
    // 504 bytes.
    std::uint32_t total = 0;
    for (std::uint32_t l = 0; l < _levels; ++l)
        total += getLevelSize(l) * 6;
    setBuffer(1, nullptr, total);
    update();
    return true;
}

// Rebuilds the device texture from the source that the last setter stored. Record and memory
// sources are used up here, so a later call does not read their data again.
void Image::update()
{
    // Comes first because it also clears the opacity notes, which the cases below fill anew.
    releaseDeviceTexture();
    beryl::Device* device = beryl::Device::getInstance();
    switch (_kind) {
    case kKindRecord: {
        // The checker is a switch of the whole device, so its state is saved here and put back
        // once this texture is made.
        bool checker = device != nullptr && device->getMipChecker();
        if (device != nullptr && _testMipMap)
            device->setMipChecker(true);
        if (_hasRecord && _record.data != nullptr) {
            _texture = beryl::resource::Texture::createFromMemory(_record.data, _record.dataSize, 0, 0);
            if (_texture != nullptr)
                noteWholeDDS(_record.data, _record.dataSize);
        }
        else if (_hasRecord)
            setLoadFailed(); // the loader attached no data to the record
        if (device != nullptr)
            device->setMipChecker(checker);
        _testMipMap = 0;
        _hasRecord = false;
        break;
    }
    case kKindRecordInPieces:
        if (_hasRecord)
            setUpInPieces();
        _hasRecord = false;
        // Returns past the common ending, as the set-up takes size and levels from the texture
        // itself.
        return;
    case kKindMemory:
        if (_memory != nullptr) {
            _texture = beryl::resource::Texture::createFromMemory(_memory, _memorySize, 0, 0);
            if (_texture != nullptr)
                noteWholeDDS(_memory, _memorySize);
        }
        deallocate(_memory);
        _memory = nullptr;
        _memorySize = 0;
        break;
    case kKindRenderTarget:
        if (_cube) {
            auto* cube = new beryl::resource::TextureCube;
            if (cube->createRenderTarget(_width, _requestedFormat, 1, _autoMipMaps))
                _texture = cube;
            else
                delete cube;
        } else {
            auto* flat = new beryl::resource::Texture2D;
            if (flat->createRenderTarget(_width, _height, _requestedFormat, 1, _autoMipMaps))
                _texture = flat;
            else
                delete flat;
        }
        break;
    case kKindDynamic: {
        // A changed request takes effect only with a new texture: upload chooses region updates or
        // locks by _directUpdate, which has to match the usage chosen here.
        _directUpdate = _directUpdateRequest;
        const std::uint32_t usage = _directUpdate ? 0u : 1u;
        if (!_cube) {
            auto* flat = new beryl::resource::Texture2D;
            if (flat->createEmptyTexture(_width, _height, _requestedLevels, _requestedFormat, usage, 0))
                _texture = flat;
            else
                delete flat;
        } else {
            // A cube has no empty creation of its own: a target of the same format.
            auto* cube = new beryl::resource::TextureCube;
            if (cube->createRenderTarget(_width, _requestedFormat, _requestedLevels, false))
                _texture = cube;
            else
                delete cube;
        }
        break;
    }
    default:
        break;
    }
    // The values of the texture that was made replace the requested ones; without a texture the
    // requested ones stay.
    if (_texture != nullptr) {
        _width = _texture->getWidth();
        _height = _texture->getHeight();
        _bits = _texture->getBitsPerPixel();
        _levels = _texture->getMipLevels();
    }
}

// Reads the file in one go and creates the finished texture. No load state is made, so
// getLoadState reports the image as complete at once.
bool Image::readWhole(std::uint8_t* header)
{
    (void)header;
    // Copying a reader leaves the cache fields empty, and the shared record never comes to point
    // at the local buffer below.
    SeparateReader reader = *_reader;
    std::vector<std::uint8_t> buffer(SeparateReader::alignedSize(_record.dataSize));
    std::uint8_t* data = readForSetup(reader, _record.fileOffset, buffer.data(), _record.dataSize);
    if (data == nullptr)
        return false;
    // data points into the local buffer, so the texture has to be made before this method returns.
    _texture = beryl::resource::Texture::createFromMemory(data, _record.dataSize, 0, 0);
    if (_texture == nullptr)
        return false;
    noteWholeDDS(data, _record.dataSize);
    _firstLoadedLevel = 0;
    _levels = _texture->getMipLevels();
    _width = _texture->getWidth();
    _height = _texture->getHeight();
    _bits = _texture->getBitsPerPixel();
    return true;
}

// Reads the header, decides whether the file can come in pieces, and then either loads it whole or
// prepares the state that stepLoad works through. Its failures set the load-failed flag, from
// which setFromRecord takes its result.
void Image::setUpInPieces()
{
    freeLoading();
    if (_reader == nullptr || _reader->readFunction == nullptr) {
        setLoadFailed();
        return;
    }
    SeparateReader headerReader = *_reader;
    std::vector<std::uint8_t> headerBuffer(SeparateReader::alignedSize(kHeaderBlock));
    std::uint8_t* header = readForSetup(headerReader, _record.fileOffset, headerBuffer.data(), kHeaderBlock);
    beryl::util::dds::DDSFileReader probe;
    if (header == nullptr || !beryl::util::dds::DDSFileReader::parseHeader(header, &probe)) {
        // A file that cannot be read fails the load instead of waiting for ever.
        setLoadFailed();
        return;
    }
    const std::uint32_t w0 = probe.getWidth(0), h0 = probe.getHeight(0);
    bool pieces = true;
    // Halving other sizes leaves widths that are no multiple of 4: 100 gives 50, then 25, which is
    // stored as 7 blocks or 28 pixels, while levelWidth would count 25.
    if (probe.isCompressed() && (!isPowerOfTwo(w0) || !isPowerOfTwo(h0))) {
        ore::logCheckWarning("oreGfx", "This Texture can't createBySeparate. TextureSize should be Involution of two.",
                             "!ddsfr.isDXTFormat()", kSourcePath, 799);
        pieces = false;
    }
    beryl::Device* device = beryl::Device::getInstance();
    const bool checker = device != nullptr && device->getMipChecker();
    if (device != nullptr && _testMipMap)
        device->setMipChecker(true);

    // With the checker on, the texture is made from the complete data through createFromMemory, as
    // for a plain record.
    if (!pieces || _testMipMap || checker) {
        if (!readWhole(header))
            setLoadFailed();
    } else {
        // Made from the header alone; the pixels follow through convertAndCopy.
        _texture = beryl::resource::Texture::createFromDDSHeader(header, 0, 0);
        if (_texture == nullptr) {
            setLoadFailed();
        } else {
            _loading = new Loading;
            std::memcpy(_loading->header, header, kHeaderBlock);
            // Parsed again from the kept copy, since the first header lies in a buffer that ends
            // with this method.
            beryl::util::dds::DDSFileReader::parseHeader(_loading->header, &_loading->dds);
            _loading->format = _loading->dds.getPixelFormat();
            _loading->bits = _loading->dds.getBitsPerPixel();
            _loading->compressed = _loading->dds.isCompressed();
            _levels = _texture->getMipLevels();
            _width = _texture->getWidth();
            _height = _texture->getHeight();
            _bits = _texture->getBitsPerPixel();
            _firstLoadedLevel = _levels;
            // Loading starts at the smallest level, so a coarse image is usable early.
            _loading->level = std::int32_t(_levels) - 1;
            _loading->reader = *_reader;
            std::uint32_t rowBytes = _loading->rowBytes(0);
            std::uint32_t minimum = rowBytes;
            if (_loading->compressed) {
                // A step must hold at least one row of blocks, which is four pixel rows.
                minimum = 4 * rowBytes;
                std::uint32_t small = 0;
                // Levels with a side of 4 or less are summed so that one step can hold them all
                // together.
                for (std::uint32_t l = 0; l < _levels; ++l)
                    if (_loading->dds.getWidth(std::int32_t(l)) <= 4 || _loading->dds.getHeight(std::int32_t(l)) <= 4)
                        small += _loading->levelBytes(std::int32_t(l));
                minimum = std::max(minimum, small);
            }
            // separateSize 1024 gives a step of 1048576 bytes, unless the minimum is larger.
            _loading->step = std::max(_loading->reader.separateSize * 1024, minimum);
            _loading->fileOffset = _record.fileOffset;
            if (_loading->dds.getLuminanceBlock() != nullptr) {
                std::memcpy(_loading->palette, _loading->dds.getLuminanceBlock(), sizeof _loading->palette);
                _loading->hasPalette = true;
            }
            // Opaque until a row with alpha below 255 comes (rows are checked as they are copied).
            const Loading& l = *_loading;
            // Formats whose alpha convertAndCopy cannot judge, compressed ones among them, start
            // as not opaque.
            _opaque = !l.compressed && (withoutAlpha(l.format, l.bits) ||
                                        (l.format == beryl::kPF_A8R8G8B8 && l.bits == 32) ||
                                        l.format == beryl::kPF_A8L8 || (l.hasPalette && l.format == beryl::kPF_L8));
            // A map is started for a single flat level whose pixels are 32-bit by the time they
            // are checked; formats without alpha need none.
            if (_opaque && _levels == 1 && !l.dds.isCubeMap() && !withoutAlpha(l.format, l.bits))
                startBlockMap(_width, _height);
            // Done last, when the load state is complete, because the manager may ask for steps
            // from here on.
            registerLoading();
        }
    }
    if (device != nullptr)
        device->setMipChecker(checker);
    _testMipMap = 0;
}

// Turns file rows into the texture's pixel layout, updates the opacity notes and copies the rows
// to the device. width and rows are stored sizes, which for compressed levels can exceed the real
// ones. Opacity is judged on the converted pixels, so alpha from the palette counts too.
bool Image::convertAndCopy(const std::uint8_t* data, std::uint32_t level, std::uint32_t face, std::uint32_t y,
                           std::uint32_t width, std::uint32_t rows)
{
    const Loading& s = *_loading;
    std::uint32_t size = s.rowBytes(std::int32_t(level)) * rows;
    std::vector<std::uint8_t> converted;
    const std::uint32_t pixels = width * rows;
    // Only 8-bit index data goes through the palette; A8 stays 8-bit, A8L8
    // widens to the 32-bit texture it was created as.
    if (s.hasPalette && s.format == beryl::kPF_L8) {
        converted.resize(std::size_t(pixels) * 4);
        for (std::uint32_t i = 0; i < pixels; ++i) {
            // The first and third bytes of an entry change places: 10, 20, 30, 255 becomes 30, 20,
            // 10, 255.
            const std::uint8_t* entry = s.palette + data[i] * 4;
            converted[i * 4 + 0] = entry[2];
            converted[i * 4 + 1] = entry[1];
            converted[i * 4 + 2] = entry[0];
            converted[i * 4 + 3] = entry[3];
        }
    } else if (s.format == beryl::kPF_A8L8) {
        converted.resize(std::size_t(pixels) * 4);
        for (std::uint32_t i = 0; i < pixels; ++i) {
            // Luminance fills the three colour bytes: the pair 128, 64 becomes 128, 128, 128, 64.
            std::uint8_t l = data[i * 2], a = data[i * 2 + 1];
            converted[i * 4 + 0] = l;
            converted[i * 4 + 1] = l;
            converted[i * 4 + 2] = l;
            converted[i * 4 + 3] = a;
        }
    } else if (s.bits == 24) {
        // Three-byte pixels gain a full alpha byte, so 100 pixels grow from 300 to 400 bytes.
        converted.resize(std::size_t(pixels) * 4);
        for (std::uint32_t i = 0; i < pixels; ++i) {
            std::memcpy(&converted[i * 4], data + i * 3, 3);
            converted[i * 4 + 3] = 0xFF;
        }
    }
    const std::uint8_t* source = converted.empty() ? data : converted.data();
    // The size goes to the device together with source, so it has to follow the widened data.
    if (!converted.empty())
        size = std::uint32_t(converted.size());
    // The map describes the base level and is empty unless the set-up started one.
    if (!_seeThroughBlocks.empty() && level == 0 && face == 0)
        noteBlockRows(source, y, width, rows);
    // Once a see-through row has cleared the flag, later rows skip the check; nothing in this
    // method sets it back to true.
    if (_opaque.load(std::memory_order_relaxed)) {
        const bool opaque = converted.empty() ? opaqueRows(s.format, s.bits, source, size)
                                              : opaqueRows(beryl::kPF_A8R8G8B8, 32, source, size);
        if (!opaque)
            _opaque = false;
    }
    const std::uint32_t realWidth = std::min(width, levelDimension(_width, level));
    // Uncompressed regions are clipped to the level: 64 rows at y 480 of a level 500 high copy 20,
    // and a y past the end gives 0 instead of a wrapped number. Compressed ones keep whole blocks.
    const std::uint32_t realRows = std::min(rows, levelDimension(_height, level) > y ? levelDimension(_height, level) - y : 0u);
    if (_texture->getKind() == beryl::resource::Texture::kKindCube)
        static_cast<beryl::resource::TextureCube*>(_texture)->updateRegion(source, size, face, level, 0, y,
                                                                            s.compressed ? width : realWidth,
                                                                            s.compressed ? rows : realRows);
    else
        static_cast<beryl::resource::Texture2D*>(_texture)->updateRegion(source, size, level, 0, y,
                                                                          s.compressed ? width : realWidth,
                                                                          s.compressed ? rows : realRows);
    return true;
}

// Does one step of the load and returns true when no more will come, be it complete or failed.
// Levels that fit in a step are read together, a larger one in bands of rows through partial. A
// flat 1024 x 1024 image at 32 bits with 11 levels and a step of 1048576 bytes takes levels 10 to
// 2 first, then level 1, then level 0 in four bands.
bool Image::stepLoad(bool* levelDone, bool* waiting)
{
    *levelDone = false;
    if (_loading == nullptr)
        return true;
    const bool urgent = isCompleteLoadRequested() || isFirstLevelRequested();
    const bool cube = _texture->getKind() == beryl::resource::Texture::kKindCube;
    Loading& s = *_loading;
    // One pass makes a step; a request for the complete image or for a first level keeps the loop
    // going.
    for (;;) {
        if (s.partial == nullptr) {
            const std::int32_t current = s.level;
            if (s.levelBytes(current) <= s.step) {
                // Adds larger levels while the sum stays within the step. Neighbouring levels of a
                // face lie next to each other in a DDS file, so one read covers them.
                std::uint32_t count = 1, total = s.levelBytes(current);
                while (current - std::int32_t(count) >= 0 &&
                       total + s.levelBytes(current - std::int32_t(count)) <= s.step) {
                    total += s.levelBytes(current - std::int32_t(count));
                    ++count;
                }
                // Larger levels have lower numbers and come first in the file, so the read starts
                // there: current 10 and count 9 give 2.
                const std::int32_t first = current - std::int32_t(count) + 1;
                std::vector<std::uint8_t> buffer(SeparateReader::alignedSize(total));
                SeparateReader::ReadResult result;
                const std::uint32_t offset = s.dds.getFileOffset(s.face, first);
                std::uint8_t* data = SeparateReader::readAligned(&s.reader, s.reader.readContext, s.fileOffset + offset,
                                                                 buffer.data(), total, urgent, &result);
                if (result == SeparateReader::kReadFailed)
                    break;
                *waiting = data == nullptr;
                if (data == nullptr)
                    return false;
                for (std::int32_t l = first; l <= first + std::int32_t(count) - 1; ++l) {
                    convertAndCopy(data, std::uint32_t(l), s.face, 0, s.levelWidth(l), s.levelRows(l));
                    data += s.levelBytes(l);
                }
                // A cube reads the same group of levels for each of its six faces before level
                // moves on, so a level counts as loaded only when every face has it.
                if (!cube) {
                    s.level = first - 1;
                    _firstLoadedLevel = std::uint32_t(first);
                    *levelDone = true;
                } else if (++s.face == 6) {
                    s.face = 0;
                    s.level = first - 1;
                    _firstLoadedLevel = std::uint32_t(first);
                    *levelDone = true;
                }
                s.row = s.offsetInLevel = 0;
            } else {
                const std::uint32_t rowBytes = s.rowBytes(current);
                // Rounded up so that at least one row is read: rows of 3000 bytes and a step of
                // 1048576 give 350.
                s.rowsPerStep = (s.step + rowBytes - 1) / rowBytes;
                // A row of blocks cannot be split, so the count goes up to a multiple of four: 350
                // becomes 352.
                if (s.compressed)
                    s.rowsPerStep = (s.rowsPerStep + 3) / 4 * 4;
                s.partialSize = SeparateReader::alignedSize(s.rowsPerStep * rowBytes);
                s.partial = static_cast<std::uint8_t*>(allocate(s.partialSize));
                s.row = s.offsetInLevel = 0;
            }
        }
        if (s.partial != nullptr) {
            const std::int32_t current = s.level;
            const std::uint32_t height = s.levelRows(current);
            // The last band may be shorter: 1000 rows at 350 per step give 350, 350 and 300.
            const std::uint32_t rows = std::min(s.rowsPerStep, height - s.row);
            const std::uint32_t bytes = s.rowBytes(current) * rows;
            SeparateReader::ReadResult result;
            const std::uint32_t offset = s.dds.getFileOffset(s.face, current) + s.offsetInLevel;
            std::uint8_t* data = SeparateReader::readAligned(&s.reader, s.reader.readContext, s.fileOffset + offset,
                                                             s.partial, bytes, urgent, &result);
            if (result == SeparateReader::kReadFailed)
                break;
            *waiting = data == nullptr;
            // Row and offset stay as they were, so the next call asks for the same window again.
            if (data == nullptr)
                return false;
            // DXT rows are copied in whole block rows of four pixel rows.
            convertAndCopy(data, std::uint32_t(current), s.face, s.row, s.levelWidth(current), rows);
            s.row += rows;
            s.offsetInLevel += bytes;
            if (s.row >= height) {
                bool levelFinished = true;
                if (cube) {
                    // The next face starts at its first row and reuses partial, because its bands
                    // have the same size.
                    s.row = s.offsetInLevel = 0;
                    if (++s.face < 6)
                        levelFinished = false;
                    else
                        s.face = 0;
                }
                if (levelFinished) {
                    // Freed with the level, as the next one may have longer rows or fit in a step
                    // without it.
                    deallocate(s.partial);
                    s.partial = nullptr;
                    s.level = current - 1;
                    _firstLoadedLevel = std::uint32_t(current);
                    *levelDone = true;
                }
            }
        }
        // The block map is published only when all rows are in, since a later row could still mark
        // blocks.
        if (s.level < 0) {
            freeLoading();
            if (!_seeThroughBlocks.empty())
                _blocksReady.store(true, std::memory_order_release);
            return true;
        }
        if (isCompleteLoadRequested())
            continue;
        // A first-level request is met as soon as some level is in; until then the loop goes on.
        if (isFirstLevelRequested() && !*levelDone && _firstLoadedLevel == _levels)
            continue;
        // Reached after a step that read data. The early return for a pending read keeps the
        // request, and with it the urgency of the next try.
        clearFirstLevelRequest();
        return false;
    }
    // A read that failed for good ends the load with the levels loaded so far.
    setLoadFailed();
    // Without the load state getLoadState reports 2, so the image no longer looks as if more
    // levels were coming.
    freeLoading();
    return true;
}

// Levels follow one another and, in a cube, the six faces lie side by side within each level. For
// a cube of edge 4 at 32 bits, level 1 of face 2 starts at 6 * 64 + 2 * 16 = 416.
std::uint32_t Image::bufferOffset(std::uint32_t level, std::uint32_t face) const
{
    std::uint32_t offset = 0;
    for (std::uint32_t l = 0; l < level; ++l)
        offset += getLevelSize(l) * (_cubeLayout ? 6 : 1);
    return offset + (_cubeLayout ? face * getLevelSize(level) : 0);
}

void Image::upload()
{
    LockInfo& info = _lockInfo.getDraw();
    std::uint8_t* buffer = getBuffer();
    if (buffer == nullptr || _texture == nullptr) {
        // The queue flag is lowered even when there is no texture to fill, or beginUpload would
        // not queue again.
        endUpload();
        return;
    }
    const std::uint32_t pixelBytes = _bits / 8;
    auto copyRows = [](std::uint8_t* target, std::size_t targetPitch, const std::uint8_t* source,
                       std::size_t sourcePitch, std::size_t rowSize, std::uint32_t rows) {
        // With no padding on either side all rows go in one copy.
        if (targetPitch == rowSize && sourcePitch == rowSize) {
            std::memcpy(target, source, rowSize * rows);
            return;
        }
        for (std::uint32_t r = 0; r < rows; ++r)
            std::memcpy(target + r * targetPitch, source + r * sourcePitch, rowSize);
    };
    // The rectangle's rows one after another: in place when they span the level's width, else
    // gathered into a buffer the image keeps for its next updates.
    auto packedRows = [&](const std::uint8_t* level, std::uint32_t width, std::uint32_t left, std::uint32_t top,
                          std::uint32_t rw, std::uint32_t rh) -> const std::uint8_t* {
        const std::size_t pitch = std::size_t(width) * pixelBytes, rowSize = std::size_t(rw) * pixelBytes;
        // In a level 64 wide at 4 bytes per pixel, left 8 and top 2 start at 2 * 256 + 32 = 544.
        const std::uint8_t* first = level + std::size_t(top) * pitch + std::size_t(left) * pixelBytes;
        if (rw == width)
            return first;
        // Grows when needed and is not shrunk here, so repeated updates of the same size allocate
        // nothing.
        if (_uploadRows.size() < rowSize * rh)
            _uploadRows.resize(rowSize * rh);
        copyRows(_uploadRows.data(), rowSize, first, pitch, rowSize, rh);
        return _uploadRows.data();
    };
    if (_cubeLayout) {
        // Cube faces are filled through region updates of the device cube.
        auto* cube = static_cast<beryl::resource::TextureCube*>(_texture);
        for (std::uint32_t f = 0; f < 6; ++f) {
            // One bit per face and one per level tell what to copy; unmarked parts keep their
            // device contents.
            if ((info.faceMask & (1u << f)) == 0)
                continue;
            for (std::uint32_t l = 0; l < _levels; ++l) {
                if ((info.levelMask & (1u << l)) == 0)
                    continue;
                const std::uint8_t* source = buffer + bufferOffset(l, f);
                const std::uint32_t w = getLevelWidth(l), h = getLevelHeight(l);
                // The rectangle is taken in each marked level's own pixels and is not scaled from
                // level to level.
                if (info.rect) {
                    const std::uint32_t rw = info.right - info.left, rh = info.bottom - info.top;
                    cube->updateRegion(packedRows(source, w, info.left, info.top, rw, rh), rw * rh * pixelBytes, f, l,
                                       info.left, info.top, rw, rh);
                } else {
                    cube->updateRegion(source, getLevelSize(l), f, l, 0, 0, w, h);
                }
            }
        }
        endUpload();
    } else {
        auto* flat = static_cast<beryl::resource::Texture2D*>(_texture);
        for (std::uint32_t l = 0; l < _levels; ++l) {
            if ((info.levelMask & (1u << l)) == 0)
                continue;
            const std::uint8_t* source = buffer + bufferOffset(l, 0);
            const std::uint32_t w = getLevelWidth(l), h = getLevelHeight(l);
            const std::uint32_t left = info.rect ? info.left : 0, top = info.rect ? info.top : 0;
            const std::uint32_t rw = info.rect ? info.right - info.left : w;
            const std::uint32_t rh = info.rect ? info.bottom - info.top : h;
            // Rows of the rectangle start at the rectangle's place in the level's copy.
            if (_directUpdate) {
                flat->updateRegion(packedRows(source, w, left, top, rw, rh), rw * rh * pixelBytes, l, left, top, rw,
                                   rh);
            } else {
                beryl::resource::Texture2D::LockResult locked =
                    info.rect ? flat->lockRect(l, std::int32_t(left), std::int32_t(top), std::int32_t(left + rw),
                                               std::int32_t(top + rh), 0)
                              : flat->lock(l, 0);
                // A lock that gives no memory skips both the copy and the unlock that belongs to
                // it.
                if (locked.data != nullptr) {
                    copyRows(static_cast<std::uint8_t*>(locked.data), std::size_t(locked.pitch),
                             source + (std::size_t(top) * w + left) * pixelBytes, std::size_t(w) * pixelBytes,
                             std::size_t(rw) * pixelBytes, rh);
                    flat->unlock();
                }
            }
            endUpload();
        }
        endUpload();
    }
    // Emptied so that the next upload copies just what is marked from then on.
    info.levelMask = info.faceMask = 0;
}

// Takes over or borrows a texture made elsewhere. A borrowed one is not deleted by the image, so
// its owner must keep it alive while the image uses it; the depth texture of a multisampled buffer
// is lent this way. Null empties the image and gives false.
bool Image::setDeviceTexture(beryl::resource::Texture* texture, bool takeOwnership)
{
    releaseDeviceTexture();
    _texture = texture;
    _borrowed = !takeOwnership;
    freeBuffer();
    if (texture == nullptr) {
        _width = _height = _bits = _levels = 0;
        _firstLoadedLevel = 0;
        return false;
    }
    _width = texture->getWidth();
    _height = texture->getHeight();
    _bits = texture->getBitsPerPixel();
    _levels = texture->getMipLevels();
    _firstLoadedLevel = 0;
    return true;
}

void Image::releaseDeviceTexture()
{
    _opaque = false;
    // isOpaqueRegion tests this flag before it reads the map, so the flag goes down before the
    // bits are dropped.
    _blocksReady = false;
    _seeThroughBlocks.clear();
    // A borrowed texture is left to its owner; the pointer is reset either way, so a second call
    // deletes nothing.
    if (_texture != nullptr && !_borrowed)
        delete _texture;
    _texture = nullptr;
    _borrowed = false;
}

// The caller may write other alpha values through the returned pointer, so the opacity notes are
// dropped first, and unlock does not bring them back. A cube or an image without a texture gives a
// default result.
Image::LockResult Image::lock(std::uint32_t level)
{
    _opaque = false;
    _blocksReady = false;
    if (_texture == nullptr || _texture->getKind() != beryl::resource::Texture::kKind2D)
        return {};
    beryl::resource::Texture2D::LockResult r = static_cast<beryl::resource::Texture2D*>(_texture)->lock(level, 0);
    return LockResult{r.data, r.pitch};
}

Image::LockResult Image::lockRect(std::uint32_t level, std::uint32_t left, std::uint32_t top, std::uint32_t right,
                                  std::uint32_t bottom)
{
    // A write to part of a level can change alpha as well, so the notes for the whole image go
    // here too.
    _opaque = false;
    _blocksReady = false;
    if (_texture == nullptr || _texture->getKind() != beryl::resource::Texture::kKind2D)
        return {};
    beryl::resource::Texture2D::LockResult r = static_cast<beryl::resource::Texture2D*>(_texture)->lockRect(
        level, std::int32_t(left), std::int32_t(top), std::int32_t(right), std::int32_t(bottom), 1);
    return LockResult{r.data, r.pitch};
}

void Image::unlock()
{
    // Tests the same conditions as the locks, so a call after a lock refused for want of a 2D
    // texture does nothing.
    if (_texture != nullptr && _texture->getKind() == beryl::resource::Texture::kKind2D)
        static_cast<beryl::resource::Texture2D*>(_texture)->unlock();
}

std::uint32_t Image::getLevelWidth(std::uint32_t level) const { return levelDimension(_width, level); }
std::uint32_t Image::getLevelHeight(std::uint32_t level) const { return levelDimension(_height, level); }
// Multiplied out before the division, which keeps formats with less than a byte per pixel right: 4
// bits at 8 x 8 give 32 bytes.
std::uint32_t Image::getLevelSize(std::uint32_t level) const
{
    return _bits * getLevelWidth(level) * getLevelHeight(level) / 8;
}
std::uint32_t Image::getDeviceTextureKind() const { return _texture != nullptr ? _texture->getKind() : 0; }

void Image::registerTexture(Texture* texture) { _textures.insert(texture); }

std::uint32_t Image::unregisterTexture(Texture* texture)
{
    auto found = _textures.find(texture);
    if (found == _textures.end())
        return 0;
    // Erasing invalidates an iterator at this entry, so a walk that stands on it is moved on
    // first.
    if (_walk == found)
        ++_walk;
    _textures.erase(found);
    return 1;
}

// The position is kept in the image, so one walk can run at a time and a new call starts it over.
Texture* Image::getFirstTexture()
{
    _walk = _textures.begin();
    return _walk != _textures.end() ? *_walk : nullptr;
}

Texture* Image::getNextTexture()
{
    // The end must not be advanced, so it is tested first; once there, further calls keep giving
    // null.
    if (_walk == _textures.end() || ++_walk == _textures.end())
        return nullptr;
    return *_walk;
}

} // namespace jasper::resource
