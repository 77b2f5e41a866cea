// DDS reader and writer: header fields, format detection, the surface table, writing a file.
#include "beryl/util/dds.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "basalt/CheckReport.h"
#include "basalt/LoggerList.h"
#include "win32/RegularFile.h"

namespace beryl::util::dds {

namespace {

// Turns the first 128 bytes of a DDS file into a pixel format and a table of surface sizes and
// offsets, and builds such a header plus its pixel data for writing. On the reading side
// readHeader fetches the bytes, parseHeader decodes them and lays out the surfaces face by face
// with each face's mip levels together, and the getters look up that table. The writer keeps the
// header as raw bytes that its setters patch in place. Its setMipMap has to run before setSurface,
// because it sizes the table and fixes the level count used for indexing; write then emits the
// header and the surfaces in table order. Both sides keep pointers to pixel data owned by the
// caller, so that data must outlive their use of it.
constexpr const char* kSource = "src/beryl/util/dds";
constexpr std::uint32_t kMagic = 0x20534444u; // "DDS "

// Assembles the value byte by byte, lowest byte first, so the result depends neither on host byte
// order nor on the alignment of p. The caller must guarantee four readable bytes at offset.
std::uint32_t word(const std::uint8_t* p, std::uint32_t offset)
{
    return std::uint32_t(p[offset]) | std::uint32_t(p[offset + 1]) << 8 | std::uint32_t(p[offset + 2]) << 16 |
           std::uint32_t(p[offset + 3]) << 24;
}

constexpr std::uint32_t fourCC(char a, char b, char c, char d)
{
    // Going through uint8_t stops a negative char from sign-extending over the other bytes.
    // 'D','X','T','1' gives 0x31545844, the same value word() reads from those four bytes in a
    // file.
    return std::uint32_t(std::uint8_t(a)) | std::uint32_t(std::uint8_t(b)) << 8 | std::uint32_t(std::uint8_t(c)) << 16 |
           std::uint32_t(std::uint8_t(d)) << 24;
}

void warn(const char* what, const char* path)
{
    std::string line = std::string("[oreGfxApi] ") + what + "( " + path + " )";
    oreUtil::logWarning(line.c_str());
}

// Format and bits per pixel from the pixel-format block; false when unknown.
bool detectFormat(const std::uint8_t* h, std::uint32_t* format, std::uint32_t* bits)
{
    // The RGB flag is tested before the FOURCC and palette flags, so it wins when several are set.
    // On a false return the outputs are left as they were.
    std::uint32_t flags = word(h, 80), code = word(h, 84), count = word(h, 88), blue = word(h, 100);
    bool alpha = (flags & DDPF_ALPHAPIXELS) != 0;
    if (flags & DDPF_RGB) {
        switch (count) {
        // The blue mask separates layouts of equal depth: with alpha, 0x1F selects 5 and other
        // masks select 4. The 32-bit case works alike for pixels without alpha, where 0xFF selects
        // 2 and the rest fall to 16.
        case 16: *format = !alpha ? 0 : blue == 0x1F ? 5 : 4; break;
        case 24: *format = 3; break;
        case 32: *format = alpha ? 1 : blue == 0xFF ? 2 : 16; break;
        default: return false;
        }
        *bits = count;
        return true;
    }
    if (flags & DDPF_FOURCC) {
        // Maps codes to format numbers and bits per pixel. Codes 111 to 116 are compared as plain
        // numbers, not as four characters. The formats 48 to 52 are the ones isCompressed()
        // recognises, so the two must stay in step.
        struct {
            std::uint32_t code, format, bits;
        } const table[] = {{fourCC('D', 'X', 'T', '1'), 48, 4}, {fourCC('D', 'X', 'T', '2'), 49, 8},
                           {fourCC('D', 'X', 'T', '3'), 50, 8}, {fourCC('D', 'X', 'T', '4'), 51, 8},
                           {fourCC('D', 'X', 'T', '5'), 52, 8}, {111, 64, 16},
                           {112, 65, 32},                       {113, 66, 64},
                           {114, 80, 32},                       {115, 81, 64},
                           {116, 82, 128}};
        for (const auto& e : table) {
            if (e.code == code) {
                *format = e.format;
                *bits = e.bits;
                return true;
            }
        }
        return false;
    }
    if (flags & DDPF_PALETTEINDEXED8) {
        if (count == 8)
            *format = alpha ? 34 : 33;
        else if (count == 16)
            *format = 32;
        else
            return false;
        *bits = count;
        return true;
    }
    return false;
}

} // namespace

bool readHeader(const char* path, std::uint8_t buffer[kHeaderSize])
{
    std::FILE* f = win32::openRegularStream(path);
    if (f == nullptr) {
        // A null path is replaced here because warn() builds a std::string from it, which is
        // undefined for a null pointer.
        warn("failed to open file.", path ? path : "");
        return false;
    }
    // A file shorter than 128 bytes fails here, and buffer may then be partly overwritten. The
    // stream is closed before the result is tested, so both outcomes release it.
    bool ok = std::fread(buffer, 1, kHeaderSize, f) == kHeaderSize;
    std::fclose(f);
    if (!ok) {
        warn("failed to read data.", path);
        return false;
    }
    if (word(buffer, 0) != kMagic) {
        warn("It is not dds.", path);
        return false;
    }
    return true;
}

// Frees the table alone; the data pointers inside it refer to memory the reader does not own.
DDSFileReader::~DDSFileReader() { Platform::deallocate(_surfaces); }

bool DDSFileReader::allocateSurfaces(std::uint32_t count)
{
    // The old table is dropped and the members are reset before the new allocation, so a failed or
    // zero-sized request leaves an empty table rather than a dangling pointer. A count of 0 is a
    // success.
    Platform::deallocate(_surfaces);
    _surfaces = nullptr;
    _surfaceCount = 0;
    if (count == 0)
        return true;
    _surfaces = static_cast<Surface*>(Platform::allocate(sizeof(Surface) * count));
    if (_surfaces == nullptr)
        return false;
    // The allocator hands back raw storage, so each entry gets its default values here.
    for (std::uint32_t i = 0; i < count; ++i)
        _surfaces[i] = Surface{};
    _surfaceCount = count;
    return true;
}

// Gives the faces that are present consecutive positions, since absent faces take no room in the
// table. Mask 0x29 has faces 0, 3 and 5, which get positions 0, 1 and 2. Positions of absent faces
// are not reset, so check hasFace() before using one.
void DDSFileReader::setFaceMask(std::uint8_t mask)
{
    _faceMask = mask;
    _faceCount = 0;
    for (std::uint32_t face = 0; face < 6; ++face)
        if (mask & (1u << face))
            _facePosition[face] = std::uint8_t(_faceCount++);
}

std::uint32_t DDSFileReader::surfaceSize(std::uint32_t width, std::uint32_t height, std::uint32_t bits)
{
    // The product is formed in 64 bits because the bit count can exceed 32 bits when the byte
    // count does not: 16384 x 16384 at 32 bits is 2^33 bits but 2^30 bytes.
    return std::uint32_t(std::uint64_t(width) * height * bits / 8);
}

std::uint32_t DDSFileReader::compressedSurfaceSize(std::uint32_t width, std::uint32_t height, std::uint32_t bits)
{
    // Block formats store whole 4x4 blocks, so both sides are rounded up to a multiple of 4. A 5x5
    // level at 4 bits counts as 8x8 and takes 32 bytes; a 1x1 level still takes 8.
    return surfaceSize((width + 3) & ~3u, (height + 3) & ~3u, bits);
}

// Needs 128 readable bytes at data whatever dataSize says. Members are filled in as parsing
// proceeds, so after a false return the reader may hold a partial result and should not be
// queried.
bool DDSFileReader::parseHeader(const std::uint8_t* data, DDSFileReader* reader, std::uint32_t dataSize)
{
    if (data == nullptr || reader == nullptr || word(data, 0) != kMagic)
        return false;
    std::uint32_t format = 0, bits = 0;
    if (!detectFormat(data, &format, &bits))
        return false;
    std::uint32_t height = word(data, 12), width = word(data, 16);
    std::uint32_t levels = word(data, 28);
    // A level count of 0 means just the base level; DDSFileWriter leaves the field at 0 for a
    // single level.
    if (levels == 0)
        levels = 1;
    // A header can claim anything: keep sizes and counts to what a texture can be.
    if (width == 0 || height == 0 || width > 16384 || height > 16384 || levels > 15)
        return false;
    reader->_pixelFormat = format;
    reader->_bitsPerPixel = bits;
    std::uint32_t caps2 = word(data, 112);
    reader->_cube = (caps2 & 0x200) != 0;
    // Bits 10 to 15 hold one flag per cube face, so 0xFE00 yields mask 0x3F, all six. A plain
    // texture is treated as having face 0 alone, which lets the same loops serve both kinds.
    reader->setFaceMask(reader->_cube ? std::uint8_t((caps2 >> 10) & 0x3F) : std::uint8_t(1));
    if (reader->_faceCount == 0)
        return false;
    reader->_levelCount = levels;
    if (!reader->allocateSurfaces(reader->_faceCount * levels))
        return false;
    std::uint32_t offset = kHeaderSize;
    reader->_luminanceBlock = nullptr;
    // Formats 32 to 34 carry a 1024-byte block between header and pixels, so their first surface
    // starts at 1152 instead of 128.
    if (format >= 32 && format <= 34) {
        reader->_luminanceBlock = data + kHeaderSize;
        offset += kLuminanceBlockSize;
    }
    // isCompressed() reads _pixelFormat, which therefore has to be set before this point.
    bool compressed = reader->isCompressed();
    std::uint32_t index = 0;
    for (std::uint32_t face = 0; face < reader->_faceCount; ++face) {
        std::uint32_t w = width, h = height;
        for (std::uint32_t level = 0; level < levels; ++level, ++index) {
            Surface& s = reader->_surfaces[index];
            s.width = w;
            s.height = h;
            s.byteSize = compressed ? compressedSurfaceSize(w, h, bits) : surfaceSize(w, h, bits);
            s.fileOffset = offset;
            s.data = data + offset;
            // The sum is taken in 64 bits before offset advances, because a wrapped 32-bit offset
            // could pass the final size check.
            if (std::uint64_t(offset) + s.byteSize > 0xFFFFFFFFull)
                return false;
            offset += s.byteSize;
            // Each side halves, rounding down, and stops at 1 independently: 8x2 goes to 4x1, 2x1
            // and 1x1. The size restarts at full for the next face.
            w = w > 1 ? w / 2 : 1;
            h = h > 1 ? h / 2 : 1;
        }
    }
    return dataSize == 0 || offset <= dataSize;
}

bool DDSFileReader::checkLevel(std::int32_t level) const
{
    if (0 <= level && std::uint32_t(level) < getMipMapNum())
        return true;
    ore::logFailedCheck("oreGfxApi", "miplevel is out of range", "0 <= miplevel && miplevel < getMipMapNum()", kSource,
                        __LINE__);
    return false;
}

const DDSFileReader::Surface* DDSFileReader::surface(std::uint32_t face, std::int32_t level) const
{
    // A bad level is reported through checkLevel, while an absent face gives null silently.
    if (!checkLevel(level) || !hasFace(face))
        return nullptr;
    // The table is indexed by face position, not face number. With faces 0 and 3 present and 4
    // levels, face 3 level 1 is entry 1 * 4 + 1 = 5. The bound check covers readers built by hand,
    // where level count and table size are set separately.
    std::uint32_t index = _facePosition[face] * _levelCount + std::uint32_t(level);
    return index < _surfaceCount ? &_surfaces[index] : nullptr;
}

std::uint32_t DDSFileReader::getWidth(std::int32_t level) const
{
    // The first face occupies the start of the table, so the level is the index itself. The
    // _surfaceCount test covers a reader whose level count was set before any surfaces were
    // allocated. The other single-argument getters follow the same pattern.
    const Surface* s = checkLevel(level) && _surfaceCount ? &_surfaces[level] : nullptr;
    return s ? s->width : 0;
}
std::uint32_t DDSFileReader::getHeight(std::int32_t level) const
{
    const Surface* s = checkLevel(level) && _surfaceCount ? &_surfaces[level] : nullptr;
    return s ? s->height : 0;
}
const std::uint8_t* DDSFileReader::getData(std::int32_t level) const
{
    const Surface* s = checkLevel(level) && _surfaceCount ? &_surfaces[level] : nullptr;
    return s ? s->data : nullptr;
}
std::uint32_t DDSFileReader::getFileOffset(std::int32_t level) const
{
    const Surface* s = checkLevel(level) && _surfaceCount ? &_surfaces[level] : nullptr;
    return s ? s->fileOffset : 0;
}
std::uint32_t DDSFileReader::getByteSize(std::int32_t level) const
{
    const Surface* s = checkLevel(level) && _surfaceCount ? &_surfaces[level] : nullptr;
    return s ? s->byteSize : 0;
}
const std::uint8_t* DDSFileReader::getData(std::uint32_t face, std::int32_t level) const
{
    const Surface* s = surface(face, level);
    return s ? s->data : nullptr;
}
std::uint32_t DDSFileReader::getFileOffset(std::uint32_t face, std::int32_t level) const
{
    const Surface* s = surface(face, level);
    return s ? s->fileOffset : 0;
}
std::uint32_t DDSFileReader::getByteSize(std::uint32_t face, std::int32_t level) const
{
    const Surface* s = surface(face, level);
    return s ? s->byteSize : 0;
}

// Writer.

DDSFileWriter::DDSFileWriter()
{
    // These are the base values of the header; the later setters OR their bits into words 8 and
    // 108, keeping what is set here.
    putWord(0, kMagic);
    putWord(4, 124);
    putWord(8, 0x1007);
    putWord(76, 32);
    putWord(108, 0x1000);
}

DDSFileWriter::~DDSFileWriter() { Platform::deallocate(_surfaces); }

void DDSFileWriter::putWord(std::uint32_t offset, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        _header[offset + std::uint32_t(i)] = std::uint8_t(value >> (8 * i));
}

std::uint32_t DDSFileWriter::getWord(std::uint32_t offset) const { return word(_header, offset); }

void DDSFileWriter::setSize(std::uint32_t width, std::uint32_t height)
{
    // A zero side is reported and the previous size stays in the header.
    if (width == 0 || height == 0) {
        ore::logFailedCheck("oreGfxApi", "size is illegal.", "width != 0 && height != 0", kSource, __LINE__);
        return;
    }
    putWord(12, height);
    putWord(16, width);
}

void DDSFileWriter::setPixelFormat(std::uint32_t format)
{
    struct Entry {
        std::uint32_t format, bits, flags, r, g, b, a, fourCC, caps;
    };
    // The RGB rows mirror detectFormat, so a header written from one reads back as the same
    // format: row 16 has blue mask 0 and no alpha flag, which the reader maps to 16. The fourCC
    // rows have 0 bits, as the reader takes the depth from the code. A format not listed here
    // leaves the header unchanged.
    static constexpr Entry kTable[] = {
        {0, 16, 0x40, 0xF800, 0x07E0, 0x001F, 0, 0, 0},
        {1, 32, 0x41, 0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000, 0, 0x2},
        {2, 32, 0x40, 0x00FF0000, 0x0000FF00, 0x000000FF, 0, 0, 0},
        {3, 24, 0x40, 0x00FF0000, 0x0000FF00, 0x000000FF, 0, 0, 0},
        {4, 16, 0x41, 0x0F00, 0x00F0, 0x000F, 0xF000, 0, 0x2},
        {5, 16, 0x41, 0x7C00, 0x03E0, 0x001F, 0x8000, 0, 0x2},
        {16, 32, 0x40, 0x0000FFFF, 0xFFFF0000, 0, 0, 0, 0},
        {64, 0, 0x4, 0, 0, 0, 0, 111, 0},
        {65, 0, 0x4, 0, 0, 0, 0, 112, 0},
        {66, 0, 0x5, 0, 0, 0, 0, 113, 0x2},
        {80, 0, 0x4, 0, 0, 0, 0, 114, 0},
        {81, 0, 0x4, 0, 0, 0, 0, 115, 0},
        {82, 0, 0x5, 0, 0, 0, 0, 116, 0x2},
    };
    for (const Entry& e : kTable) {
        if (e.format != format)
            continue;
        _pixelFormat = format;
        putWord(88, e.bits);
        putWord(80, getWord(80) | e.flags);
        putWord(92, e.r);
        putWord(96, e.g);
        putWord(100, e.b);
        putWord(104, e.a);
        putWord(84, e.fourCC);
        putWord(108, getWord(108) | e.caps);
        return;
    }
}

void DDSFileWriter::setMipMapNumber(std::int32_t count)
{
    // Zero and negative counts are rejected before the existing table is touched.
    if (!(0 < count)) {
        ore::logFailedCheck("oreGfxApi", "Invalid argument. '0 < mipmapnum'", "0 < mipmapnum", kSource, __LINE__);
        return;
    }
    Platform::deallocate(_surfaces);
    _surfaces = static_cast<Entry*>(Platform::allocate(sizeof(Entry) * std::size_t(count)));
    // If allocation fails the count becomes 0, so setSurface finds no valid index and write loops
    // over nothing.
    _surfaceCount = _surfaces ? std::uint32_t(count) : 0;
    for (std::uint32_t i = 0; i < _surfaceCount; ++i)
        _surfaces[i] = Entry{};
}

void DDSFileWriter::setMipMap(std::uint32_t levels, bool cube)
{
    _cube = cube;
    // This overwrites the whole word, including face bits set by earlier setSurface calls, which
    // is another reason for setMipMap to come first.
    if (cube)
        putWord(112, 0x200);
    _levelCount = levels;
    // A cube always reserves six faces, so 3 levels need 18 entries; faces never supplied stay
    // empty and are skipped by write.
    setMipMapNumber(std::int32_t(cube ? levels * 6 : levels));
    if (levels >= 2) {
        putWord(8, getWord(8) | 0x20000);
        putWord(108, getWord(108) | 0x400008);
        putWord(28, levels);
    }
}

void DDSFileWriter::setSurface(std::uint32_t level, std::uint32_t face, const void* data, std::uint32_t size)
{
    // Marks the face as present, using the bit parseHeader later shifts down by 10: face 2 sets
    // 0x1000.
    putWord(112, getWord(112) | (0x400u << face));
    // Here the raw face number is the index, since the writer reserves room for all six: with 3
    // levels, face 2 level 1 is entry 7. The data pointer is stored, not the bytes, so it must
    // stay valid until write returns.
    std::uint32_t index = face * _levelCount + level;
    if (index < _surfaceCount)
        _surfaces[index] = Entry{data, size};
}

bool DDSFileWriter::write(const char* path) const
{
    std::FILE* f = path ? std::fopen(path, "wb") : nullptr;
    if (f == nullptr)
        return false;
    bool ok = std::fwrite(_header, 1, kHeaderSize, f) == kHeaderSize;
    for (std::uint32_t i = 0; ok && i < _surfaceCount; ++i) {
        if (_cube) {
            // Rounds i down to the first level of its face, so with 3 levels entry 7 looks at
            // entry 6. A face without a base level is left out entirely, even if smaller levels
            // were supplied.
            const Entry& first = _surfaces[(i / _levelCount) * _levelCount];
            if (first.data == nullptr || first.size == 0)
                continue;
        }
        if (_surfaces[i].data != nullptr && _surfaces[i].size != 0)
            ok = std::fwrite(_surfaces[i].data, 1, _surfaces[i].size, f) == _surfaces[i].size;
    }
    // fclose comes first in the expression so that the file is closed even after a failed write.
    // Its result counts too, because buffered data may fail to reach the disk only at that point.
    return std::fclose(f) == 0 && ok;
}

} // namespace beryl::util::dds
