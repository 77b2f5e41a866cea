// Vertex and index buffers, declarations and batches: staged uploads, range checks, loading in pieces, copies.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "RendererTestSupport.h"
#include "TestSupport.h"
#include "beryl/resource/Buffer.h"
#include "d3d9/D3D9.h"
#include "jasper/resource/Batch.h"
#include "jasper/resource/Buffer.h"
#include "jasper/resource/Records.h"
#include "jasper/resource/ResourceManager.h"
#include "jasper/resource/VertexDeclaration.h"

using jasper::resource::IndexBuffer;
using jasper::resource::ResourceManager;
using jasper::resource::VertexBuffer;
using jasper::sync::SyncList;

namespace {

// Exercises vertex and index buffers, vertex declarations and batches on a started device. Changes
// are staged first and reach the device when a frame runs the sync point, so the tests look at
// queue counts and reports before that call and at device contents after it. Resources made with
// create are given back with release, those made by ResourceManager with releaseCommitRef. The
// helper here reads a vertex buffer back through a read-only lock; it needs the device buffer to
// exist already and returns zeros if the lock fails.
std::vector<std::uint8_t> contents(VertexBuffer* buffer, std::uint32_t size)
{
    std::vector<std::uint8_t> bytes(size);
    void* data = nullptr;
    IDirect3DVertexBuffer9* device = buffer->getDeviceBuffer()->getBuffer();
    if (device->Lock(0, size, &data, D3DLOCK_READONLY) == D3D_OK) {
        std::memcpy(bytes.data(), data, size);
        device->Unlock();
    }
    return bytes;
}

} // namespace

TEST(JasperBuffer, StagedLocksUploadTheirRangeAtTheSyncPoint)
{
    jasper_test::StartedDevice device;
    jasper_test::RendererLists lists;
    std::vector<std::uint8_t> initial(64, 0x11);
    VertexBuffer* buffer = VertexBuffer::create();
    ASSERT_TRUE(buffer->initialize(initial.data(), 64, 1));
    EXPECT_FALSE(buffer->hasDeviceBuffer()); // made at the sync point
    lists.frame();
    ASSERT_TRUE(buffer->hasDeviceBuffer());
    EXPECT_EQ(contents(buffer, 64), initial);

    // Whole buffer with size 0.
    std::uint8_t* staging = buffer->lock(0, 0);
    ASSERT_NE(staging, nullptr);
    std::memset(staging, 0x22, 64);
    lists.frame();
    EXPECT_EQ(contents(buffer, 64), std::vector<std::uint8_t>(64, 0x22));

    // Two locks before the sync point: one upload, with the second range.
    staging = buffer->lock(0, 8);
    EXPECT_EQ(SyncList::getInstance()->getCopyCount(), 1u);
    staging = buffer->lock(16, 4);
    // Still 1: the buffer is already queued, so the second lock adds no entry.
    EXPECT_EQ(SyncList::getInstance()->getCopyCount(), 1u);
    // The returned pointer already includes the offset: writing at its start changes bytes 16 to
    // 19 of the buffer.
    std::memset(staging, 0x33, 4);
    lists.frame();
    std::vector<std::uint8_t> expected(64, 0x22);
    std::memset(&expected[16], 0x33, 4);
    EXPECT_EQ(contents(buffer, 64), expected);

    // A range past the end is refused and nothing is queued.
    jasper_test::LogCapture log;
    // 60 + 8 = 68 runs past the 64 bytes, while 56 + 8 = 64 further down just reaches the end and
    // is accepted.
    EXPECT_EQ(buffer->lock(60, 8), nullptr);
    EXPECT_EQ(SyncList::getInstance()->getCopyCount(), 0u);
    EXPECT_TRUE(log.logger.saw("[oreGfx] out of range.\n      >   EXP  : offset + size <= getBufferSize()"));
    EXPECT_NE(buffer->lock(56, 8), nullptr); // ending at the last byte is fine
    lists.frame();
    buffer->release();

    IndexBuffer* indices = IndexBuffer::create();
    const std::uint16_t data[6] = {0, 1, 2, 2, 1, 3};
    EXPECT_FALSE(indices->initialize(nullptr, 12, 1, true));
    EXPECT_TRUE(log.logger.saw("EXP  : pdata"));
    // The refused call above leaves the object usable, so the same buffer can still be
    // initialized. The size is in bytes: six indices of two bytes make 12.
    ASSERT_TRUE(indices->initialize(data, 12, 1, true));
    lists.frame();
    // Lock ranges of index buffers are in bytes too: 10 + 4 = 14 is past the 12 available, 10 + 2
    // = 12 fits and covers the last index.
    EXPECT_EQ(indices->lock(10, 4), nullptr);
    EXPECT_NE(indices->lock(10, 2), nullptr);
    lists.frame();
    indices->release();
    lists.frame();
}

TEST(JasperBuffer, ARecordBufferLoadsInPieces)
{
    jasper_test::StartedDevice device;
    jasper_test::RendererLists lists;
    jasper_test::MemoryFile file;
    // The record's 5000 bytes of data start at offset 200, so the file ends exactly where they do.
    file.bytes.resize(5200);
    // Because 13 is odd, any 256 neighbouring bytes all differ, so data read from a slightly wrong
    // offset can't pass the comparison.
    for (std::size_t i = 0; i < file.bytes.size(); ++i)
        file.bytes[i] = std::uint8_t(i * 13 + 1);
    jasper::resource::SeparateReader reader = file.reader(4);
    jasper::resource::BufferRecordValues record;
    record.fullName = "model/vb0";
    record.name = "vb0";
    record.dataSize = 5000;
    record.fileOffset = 200;

    VertexBuffer* buffer = ResourceManager::getInstance()->createVertexBuffer(record, &reader);
    ASSERT_NE(buffer, nullptr);
    EXPECT_EQ(buffer->getLoadState(), 0u);
    ResourceManager::getInstance()->setSeparateParameter(4, 1);
    lists.frame(); // sync point makes the buffer and registers it; the first step reads 4,096 bytes
    ASSERT_EQ(file.calls.size(), 1u);
    EXPECT_EQ(file.calls[0], std::make_pair(200u, 4096u));
    lists.frame();
    ASSERT_EQ(file.calls.size(), 2u);
    // The second piece continues at 200 + 4096 = 4296 and takes only the rest, 5000 - 4096 = 904
    // bytes.
    EXPECT_EQ(file.calls[1], std::make_pair(4296u, 904u));
    EXPECT_EQ(buffer->getLoadState(), 2u);
    // A finished buffer has left the manager's loading list without any call from the test.
    EXPECT_EQ(ResourceManager::getInstance()->getLoadingCount(), 0u);
    std::vector<std::uint8_t> expected(file.bytes.begin() + 200, file.bytes.begin() + 5200);
    EXPECT_EQ(contents(buffer, 5000), expected);
    buffer->releaseCommitRef();

    // With the complete-load request one step loads everything.
    record.fullName = "model/vb1";
    buffer = ResourceManager::getInstance()->createVertexBuffer(record, &reader);
    buffer->requestCompleteLoad();
    // Only the sync point is run here, not a whole frame, because a frame would also make the
    // loading step that the test wants to make itself.
    SyncList::getInstance()->flush();
    bool levelDone = false, waiting = false;
    EXPECT_TRUE(buffer->stepLoad(&levelDone, &waiting));
    // The step was made outside the manager, so the buffer has to be taken off the loading list by
    // hand.
    ResourceManager::getInstance()->removeLoading(buffer);
    EXPECT_EQ(contents(buffer, 5000), expected);
    buffer->releaseCommitRef();

    // A file that ends early stops the load instead of retrying for ever.
    file.bytes.resize(3000);
    record.fullName = "model/vb2";
    buffer = ResourceManager::getInstance()->createVertexBuffer(record, &reader);
    // Twice the two frames that the complete file needed, so an endless retry would still show as
    // a loading buffer below.
    for (int i = 0; i < 4; ++i)
        lists.frame();
    EXPECT_TRUE(buffer->isLoadFailed());
    EXPECT_EQ(ResourceManager::getInstance()->getLoadingCount(), 0u);
    buffer->releaseCommitRef();
    lists.frame();
}

TEST(JasperBuffer, DeclarationElementsAndRecords)
{
    jasper_test::StartedDevice device;
    jasper_test::RendererLists lists;
    jasper_test::LogCapture log;
    jasper::resource::VertexDeclaration* declaration = jasper::resource::VertexDeclaration::create();
    declaration->setElementNumber(2);
    declaration->addElement(0, 2, 0); // FLOAT3 position
    declaration->addElement(5, 1, 0); // FLOAT2 texture coordinate
    declaration->addElement(3, 2, 0);
    EXPECT_TRUE(log.logger.saw("EXP  : _ElementIndex < _ElementNumber"));
    // Three floats and two floats make 12 + 8 = 20 bytes; the third element was refused and adds
    // nothing.
    EXPECT_EQ(declaration->getVertexSize(), 20u);
    declaration->commit();
    EXPECT_TRUE(log.logger.saw("[oreGfx] Elements are not enough."));
    // Two elements make 1 the last valid index. Asking for 2 returns 0 and is reported.
    EXPECT_EQ(declaration->getUsage(2), 0u);
    EXPECT_TRUE(log.logger.saw("FILE : src/jasper/resource/VertexDeclaration : 168"));
    lists.frame();
    EXPECT_NE(declaration->getDeviceDeclaration()->getDeclaration(), nullptr);
    declaration->release();

    // Emptied so that the count of one message further down covers only what the record causes.
    log.logger.messages.clear();
    jasper::resource::VertexDeclarationRecordValues record;
    record.elements = {{0, 2, 0}, {1, 4, 0}, {11, 1, 0}};
    jasper::resource::VertexDeclaration* shared = ResourceManager::getInstance()->createVertexDeclaration(record);
    ASSERT_NE(shared, nullptr);
    // The record itself serves as the key, and the lookup returns the very same object.
    EXPECT_EQ(ResourceManager::getInstance()->findVertexDeclaration(record), shared);
    EXPECT_EQ(shared->getType(1), 8u); // the colour-typed blend weight becomes UBYTE4N
    // The record's usage 11 reads back as 10, the Direct3D number for colour, so record and device
    // numbering are not interchangeable.
    EXPECT_EQ(shared->getUsage(2), 10u);
    ASSERT_EQ(log.logger.messages.size(), 1u);
    // rfind with position 0 can match only at the start, so this checks the beginning of the
    // message and leaves the rest open.
    EXPECT_EQ(log.logger.messages[0].rfind("1 [oreGfx] VertexElementType was kVET_COLOR.", 0), 0u);
    shared->releaseCommitRef();
    lists.frame();
}

TEST(JasperBuffer, BatchesCopyTheirRangeOncePerSyncPoint)
{
    jasper_test::StartedDevice device;
    jasper_test::RendererLists lists;
    jasper_test::LogCapture log;
    jasper::resource::PrimitiveBatch* batch = ResourceManager::getInstance()->createPrimitiveBatch("fill");
    ASSERT_NE(batch, nullptr);
    batch->setPrimitiveType(4);
    batch->setStartVertex(1);
    batch->setStartVertex(2);
    batch->setStartVertex(3);
    batch->setVertexNumber(6);
    // Five setter calls, three of them with different values for one field, share a single queue
    // entry.
    EXPECT_EQ(SyncList::getInstance()->getCopyCount(), 1u);
    lists.frame();
    // Each triangle of a strip after the first needs one more vertex: 6 - 2 = 4.
    EXPECT_EQ(batch->getDeviceBatch()->getPrimitiveCount(), 4u); // a strip of 6 vertices
    batch->setVertexBuffer(nullptr);
    EXPECT_TRUE(log.logger.saw("FILE : src/jasper/resource/Batch : 313"));

    VertexBuffer* vb = VertexBuffer::create();
    batch->setVertexBuffer(vb);
    batch->setVertexBuffer(vb);
    // One reference is the test's own and one the batch's; setting the same buffer again takes no
    // third.
    EXPECT_EQ(vb->getRefCount(), 2);
    batch->releaseCommitRef();
    lists.frame();
    // The batch has given its reference back by the end of the frame, which leaves the test's.
    EXPECT_EQ(vb->getRefCount(), 1);
    vb->release();

    jasper::resource::VertexDeclarationRecordValues declaration;
    declaration.elements = {{0, 2, 0}};
    jasper::resource::BatchRecordValues record;
    record.fullName = "model/batch";
    record.primitiveType = 3;
    record.indexNumber = 9;
    record.vertexNumber = 5;
    record.endNumber = 4;
    record.firstVertexDeclaration = &declaration;
    jasper::resource::IndexedBatch* indexed = ResourceManager::getInstance()->createIndexedBatch(record);
    ASSERT_NE(indexed, nullptr);
    // This primitive type takes three indices each, 9 / 3 = 3. No frame ran in between, so a batch
    // made from a record has its device values at once.
    EXPECT_EQ(indexed->getDeviceBatch()->getPrimitiveCount(), 3u);
    EXPECT_FALSE(indexed->matchesRecord(record)); // no declaration yet
    jasper::resource::VertexDeclaration* decl = ResourceManager::getInstance()->createVertexDeclaration(declaration);
    indexed->setVertexDeclaration(decl);
    // Nothing but the declaration was missing: the batch now holds the one that the record's
    // elements describe.
    EXPECT_TRUE(indexed->matchesRecord(record));
    record.indexNumber = 12;
    // One differing field, 12 indices against 9, is enough to break the match.
    EXPECT_FALSE(indexed->matchesRecord(record));
    decl->releaseCommitRef();
    indexed->releaseCommitRef();
    lists.frame();
}
