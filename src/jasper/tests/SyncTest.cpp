// The sync point's queues and overflow lists, deferred deletion, sync values and resource slots.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "RendererTestSupport.h"
#include "TestSupport.h"
#include "jasper/resource/Resource.h"
#include "jasper/sync/DelayDeleteObject.h"
#include "jasper/sync/SyncList.h"
#include "jasper/sync/SyncValue.h"
#include "math/Matrix44.h"
#include "math/Vector4.h"

using jasper::sync::CopySyncTemplate;
using jasper::sync::DelayDeleteList;
using jasper::sync::SyncList;

namespace {

// Drives SyncList and DelayDeleteList with small probe types that write down what happens to them.
// Recorder logs a copy, Counted logs an update, and Tracked counts its destruction and can queue a
// second object from its destructor. Requests collect in fixed slots, 1024 for copies and 512 for
// updates, and spill into an overflow list after that; a flush works through both. Further tests
// cover reference counting in resource slots and the number of shader registers that values take.
struct Recorder : jasper::sync::ISyncObject {
    Recorder(std::vector<int>* log, int id) : log(log), id(id) {}
    void sync() override { log->push_back(id); }
    std::vector<int>* log;
    int id;
};

// A null log makes a resource that fills a queue slot and leaves no trace when updated.
struct Counted : jasper::resource::Resource {
    explicit Counted(std::vector<int>* log = nullptr, int id = 0) : log(log), id(id) {}
    const char* getTypeName() const override { return "test::Counted"; }
    void update() override
    {
        if (log != nullptr)
            log->push_back(id);
    }
    std::vector<int>* log;
    int id;
};

// The destructor calls deleteLater on giveUp while the list is deleting this object, which tests
// queueing from inside a flush.
struct Tracked : jasper::sync::DelayDeleteObject {
    explicit Tracked(int* deaths, Tracked* giveUp = nullptr) : deaths(deaths), giveUp(giveUp) {}
    ~Tracked() override
    {
        ++*deaths;
        if (giveUp != nullptr)
            giveUp->deleteLater();
    }
    int* deaths;
    Tracked* giveUp;
};

} // namespace

TEST(JasperSync, ACopyRequestedTwiceIsMadeOnceWithTheLastValue)
{
    jasper_test::RendererLists lists;
    CopySyncTemplate<int> value;
    value.set(1);
    // The second set finds the copy already queued and just replaces the value.
    value.set(2);
    EXPECT_EQ(SyncList::getInstance()->getCopyCount(), 1u);
    EXPECT_EQ(value.getDraw(), 0);
    lists.frame();
    EXPECT_EQ(value.getDraw(), 2);
    EXPECT_FALSE(value.isCopyQueued());
}

TEST(JasperSync, OverflowingCopiesAndUpdatesRunAfterTheFixedSlots)
{
    jasper_test::RendererLists lists;
    SyncList* list = SyncList::getInstance();
    std::vector<int> copies;
    std::vector<std::unique_ptr<Recorder>> recorders;
    for (int i = 0; i < 1025; ++i)
        recorders.push_back(std::make_unique<Recorder>(&copies, i));
    // push returns the slot taken, 0 to 1023, until the fixed slots are full.
    for (int i = 0; i < 1024; ++i)
        EXPECT_EQ(list->push(recorders[std::size_t(i)].get()), std::uint32_t(i));
    EXPECT_FALSE(list->isCopyOverflow());
    list->push(recorders[1024].get()); // the 1025th goes to the overflow list
    EXPECT_TRUE(list->isCopyOverflow());
    EXPECT_EQ(list->getCopyOverflowCount(), 1u);

    std::vector<int> updates;
    std::vector<Counted*> resources;
    for (int i = 0; i < 513; ++i) {
        resources.push_back(new Counted(&updates, i));
        resources.back()->requestUpdate();
        // The creator's reference and the queue's; the flush gives the queue's back.
        EXPECT_EQ(resources.back()->getRefCount(), 2);
    }
    EXPECT_EQ(list->getUpdateCount(), 512u);
    EXPECT_EQ(list->getUpdateOverflowCount(), 1u);

    list->flush();
    ASSERT_EQ(copies.size(), 1025u);
    // The overflowed entry ran last, after ids 0 to 1023.
    EXPECT_EQ(copies.back(), 1024);
    ASSERT_EQ(updates.size(), 513u);
    EXPECT_EQ(updates.back(), 512);
    EXPECT_FALSE(list->isCopyOverflow());
    EXPECT_FALSE(list->isUpdateOverflow());
    for (Counted* r : resources) {
        EXPECT_EQ(r->getRefCount(), 1);
        EXPECT_TRUE(r->wasUpdatedOnce());
        EXPECT_FALSE(r->isUpdateRequested());
        r->release();
    }
}

TEST(JasperSync, AResourceTakenOutOfTheQueueIsNotUpdatedAndReleasedOnce)
{
    jasper_test::RendererLists lists;
    std::vector<int> updates;
    Counted* first = new Counted(&updates, 1);
    first->requestUpdate();
    std::vector<Counted*> fill;
    // first and these 511 fill the 512 slots, so the next request overflows. Removal is thereby
    // tested on both kinds of storage.
    for (int i = 0; i < 511; ++i) {
        fill.push_back(new Counted);
        fill.back()->requestUpdate();
    }
    Counted* overflowed = new Counted(&updates, 2);
    overflowed->requestUpdate();
    SyncList::getInstance()->removeUpdate(first);
    SyncList::getInstance()->removeUpdate(overflowed);
    // Removal gives back the queue's reference at once. A second release in the flush would take
    // the test's own reference.
    EXPECT_EQ(first->getRefCount(), 1);
    EXPECT_EQ(overflowed->getRefCount(), 1);
    SyncList::getInstance()->flush();
    EXPECT_TRUE(updates.empty());
    EXPECT_FALSE(first->wasUpdatedOnce());
    first->release();
    overflowed->release();
    for (Counted* r : fill)
        r->release();
}

TEST(JasperSync, DeferredDeletionWaitsForTheFrameOrHappensAtOnce)
{
    int deaths = 0;
    // Without a renderer an object goes at once.
    (new Tracked(&deaths))->deleteLater();
    EXPECT_EQ(deaths, 1);

    jasper_test::RendererLists lists;
    (new Tracked(&deaths))->deleteLater();
    EXPECT_EQ(deaths, 1);
    EXPECT_EQ(DelayDeleteList::getInstance()->getPendingCount(), 1u);
    lists.frame();
    EXPECT_EQ(deaths, 2);

    // An object given up by a destructor outside a frame waits for the next flush.
    Tracked* inner = new Tracked(&deaths);
    (new Tracked(&deaths, inner))->deleteLater();
    lists.frame();
    // Just the outer object is gone: 2 + 1.
    EXPECT_EQ(deaths, 3);
    lists.frame();
    EXPECT_EQ(deaths, 4);

    // Terminate deletes everything still queued, including what it gives up meanwhile.
    inner = new Tracked(&deaths);
    (new Tracked(&deaths, inner))->deleteLater();
    DelayDeleteList::destroy();
    // Both objects went in one call: 4 + 2.
    EXPECT_EQ(deaths, 6);
    // Puts a list back, because lists is still in scope and ends after this line.
    DelayDeleteList::create();
}

TEST(JasperSync, ArrayRangesAndCountedSlots)
{
    jasper_test::LogCapture log;
    jasper::sync::SyncValueArrayTemplate<float> array;
    array.resize(6);
    // A register holds four floats, so 6 floats round up to 2 registers.
    EXPECT_EQ(array.getRegisterCount(), 2u);
    const float values[3] = {1, 2, 3};
    EXPECT_TRUE(array.set(values, 3, 3)); // start + num equal to the count
    // 3 + 4 = 7 is past the 6 elements. The call is refused, and the values from the call before
    // stay, as the reads below show.
    EXPECT_FALSE(array.set(values, 3, 4));
    EXPECT_TRUE(log.logger.saw("[oreGfx] out of range.\n      >   EXP  : start+num <= _ArraySize"));
    EXPECT_EQ(array.get()[3], 1.0f);
    EXPECT_EQ(array.get()[5], 3.0f);

    jasper::sync::SyncValueArrayTemplate<agate::Vector4> vectors;
    vectors.resize(5);
    EXPECT_EQ(vectors.getRegisterCount(), 5u);

    Counted* resource = new Counted;
    {
        jasper::sync::SyncResourceTemplate<Counted> slot;
        slot.setCounted(resource);
        // Setting the same resource again adds no second reference.
        slot.setCounted(resource);
        EXPECT_EQ(resource->getRefCount(), 2);
        // Switching to uncounted gives the slot's reference back, so from here the creator's
        // reference alone keeps the resource alive.
        slot.setUncounted(resource);
        EXPECT_EQ(resource->getRefCount(), 1);
        EXPECT_FALSE(slot.ownsReference());
        slot.setCounted(resource);
        EXPECT_EQ(resource->getRefCount(), 2);
    }
    EXPECT_EQ(resource->getRefCount(), 1); // the slot's reference went with it
    resource->release();
}

TEST(JasperSync, ValuesCountTheShaderRegistersTheyFill)
{
    jasper::sync::SyncValueTemplate<float> scalar;
    jasper::sync::SyncValueTemplate<agate::Vector4> vector;
    jasper::sync::SyncValueTemplateDTOnly<agate::Matrix44> matrix;
    // A scalar still takes a whole register.
    EXPECT_EQ(scalar.getRegisterCount(), 1u);
    EXPECT_EQ(vector.getRegisterCount(), 1u);
    EXPECT_EQ(matrix.getRegisterCount(), 4u); // all four rows reach the shader
}
