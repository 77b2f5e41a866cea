// Helpers of the renderer-system tests: DDS bytes built by hand, a memory reader and the renderer's lists.
#pragma once

#include <cstdint>
#include <cstring>
#include <vector>

#include "jasper/Renderer.h"
#include "jasper/resource/DynamicResource.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/sync/SyncList.h"

namespace jasper_test {

// Writes v low byte first over four bytes that must already exist: 124 becomes 7C 00 00 00. The
// vector is not grown, so at + 4 may not exceed its size.
inline void putWord(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
}

enum class DdsKind { ARGB32, L8Palette, A8, A8L8, DXT1 };

// A DDS file written from the format's documented layout (not through the
// project's writer); pixel(level, x, y) gives each pixel's bytes (low first).
template <class PixelFn>
std::vector<std::uint8_t> makeDds(DdsKind kind, std::uint32_t width, std::uint32_t height, std::uint32_t levels,
                                  PixelFn pixel, const std::uint8_t* palette = nullptr)
{
    // Four bytes of magic and a header of 124. The offsets below count from the start of the file,
    // and fields that are not written stay 0.
    std::vector<std::uint8_t> b(128, 0);
    b[0] = 'D', b[1] = 'D', b[2] = 'S', b[3] = ' ';
    putWord(b, 4, 124);
    // The mipmap flag is set only when there is more than one level; the caps word further down
    // follows the same rule.
    putWord(b, 8, 0x1007 | (levels > 1 ? 0x20000 : 0));
    putWord(b, 12, height);
    putWord(b, 16, width);
    putWord(b, 28, levels);
    putWord(b, 76, 32);
    // Bytes taken from each pixel value. ARGB32 keeps the 4; DXT1 never uses it, as its blocks are
    // written whole.
    std::uint32_t bytes = 4;
    switch (kind) {
    case DdsKind::ARGB32:
        putWord(b, 80, 0x41);
        putWord(b, 88, 32);
        putWord(b, 92, 0x00FF0000);
        putWord(b, 96, 0x0000FF00);
        putWord(b, 100, 0x000000FF);
        putWord(b, 104, 0xFF000000);
        break;
    case DdsKind::L8Palette:
        putWord(b, 80, 0x20);
        putWord(b, 88, 8);
        bytes = 1;
        break;
    case DdsKind::A8:
        putWord(b, 80, 0x21);
        putWord(b, 88, 8);
        bytes = 1;
        break;
    case DdsKind::A8L8:
        putWord(b, 80, 0x20);
        putWord(b, 88, 16);
        bytes = 2;
        break;
    case DdsKind::DXT1:
        putWord(b, 80, 0x4);
        // The letters DXT1 as a word: putWord stores the low byte first, so 0x44, the D, comes
        // first in the file.
        putWord(b, 84, 0x31545844u);
        break;
    }
    putWord(b, 108, 0x1000 | (levels > 1 ? 0x400008 : 0));
    // These three kinds carry 256 palette entries of 4 bytes before the pixels, all zero when no
    // palette is given. A palette that is given must have the full 1024 bytes.
    if (kind == DdsKind::L8Palette || kind == DdsKind::A8 || kind == DdsKind::A8L8) {
        std::vector<std::uint8_t> block(1024, 0);
        if (palette != nullptr)
            std::memcpy(block.data(), palette, 1024);
        b.insert(b.end(), block.begin(), block.end());
    }
    for (std::uint32_t l = 0; l < levels; ++l) {
        // Each level halves the size but stops at 1: 4 x 2 with three levels gives 4 x 2, 2 x 1
        // and 1 x 1.
        std::uint32_t w = std::max(1u, width >> l), h = std::max(1u, height >> l);
        if (kind == DdsKind::DXT1) {
            // Blocks cover 4 x 4 pixels and a partial one counts: 5 x 4 needs two. The pixel
            // function is not called for this kind.
            std::uint32_t blocks = ((w + 3) / 4) * ((h + 3) / 4);
            for (std::uint32_t i = 0; i < blocks; ++i) {
                // Both end colours are 0xF800, and the zero indices pick the first for all 16
                // pixels.
                std::uint8_t block[8] = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0}; // red
                b.insert(b.end(), block, block + 8);
            }
            continue;
        }
        for (std::uint32_t y = 0; y < h; ++y)
            for (std::uint32_t x = 0; x < w; ++x) {
                std::uint32_t v = pixel(l, x, y);
                for (std::uint32_t i = 0; i < bytes; ++i)
                    b.push_back(std::uint8_t(v >> (8 * i)));
            }
    }
    return b;
}

// A model file in memory: answers reads as the reader thread would, can be
// made to fail for good or to stay "not yet".
struct MemoryFile {
    std::vector<std::uint8_t> bytes;
    std::uint32_t reads = 0;
    std::uint64_t bytesRead = 0;
    bool neverReady = false;
    bool padTail = false; // sector reads may run past the end of the file
    std::vector<std::pair<std::uint32_t, std::uint32_t>> calls;

    // A static function, since the reader takes a plain function pointer; the file comes back
    // through context. The call is counted and logged before the early returns, so failed and
    // unready reads show up in reads and calls, but not in bytesRead.
    static jasper::resource::SeparateReader::ReadResult read(void* context, std::uint32_t offset, void* destination,
                                                              std::uint32_t count, bool)
    {
        auto* file = static_cast<MemoryFile*>(context);
        ++file->reads;
        file->calls.emplace_back(offset, count);
        if (file->neverReady)
            return jasper::resource::SeparateReader::kReadNotYet;
        // The sum is made in 64 bits so that a large offset plus count cannot wrap round and pass.
        // An offset at or beyond the end fails even with padTail.
        if (offset >= file->bytes.size() || (!file->padTail && std::uint64_t(offset) + count > file->bytes.size()))
            return jasper::resource::SeparateReader::kReadFailed;
        // With padTail, a read of 32 bytes at offset 90 of a 100-byte file copies 10 and zeroes
        // the other 22. bytesRead still grows by the full 32.
        std::uint32_t n = std::min<std::uint32_t>(count, std::uint32_t(file->bytes.size() - offset));
        std::memcpy(destination, file->bytes.data() + offset, n);
        std::memset(static_cast<std::uint8_t*>(destination) + n, 0, count - n);
        file->bytesRead += count;
        return jasper::resource::SeparateReader::kReadReady;
    }

    jasper::resource::SeparateReader reader(std::uint32_t separateKilobytes)
    {
        jasper::resource::SeparateReader r;
        r.readFunction = &MemoryFile::read;
        // The reader keeps a bare pointer to this object, so the MemoryFile must stay in place for
        // as long as the reader is used.
        r.readContext = this;
        r.separateSize = separateKilobytes;
        return r;
    }
};

// The renderer's lists without a System (the update side outside any frame).
struct RendererLists {
    explicit RendererLists(bool keepShaders = true)
    {
        jasper::Renderer::create(nullptr);
        jasper::resource::ResourceManager::create(keepShaders);
        jasper::sync::SyncList::create();
        jasper::sync::DelayDeleteList::create();
    }
    ~RendererLists()
    {
        // Not the plain reverse of the creation order: the delayed-deletion list outlasts the sync
        // list and the resource manager, so it is still there while those two are taken down.
        jasper::sync::SyncList::destroy();
        jasper::resource::ResourceManager::destroy();
        jasper::sync::DelayDeleteList::destroy();
        jasper::Renderer::destroy();
    }
    // The sync point and the deletions of one frame.
    void frame()
    {
        // Deletions come last, so an object handed to deleteLater before this call still exists
        // while the sync list and the loading step run.
        jasper::sync::SyncList::getInstance()->flush();
        jasper::resource::ResourceManager::getInstance()->updateLoading();
        jasper::sync::DelayDeleteList::getInstance()->flush();
    }
};

} // namespace jasper_test
