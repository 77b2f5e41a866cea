// Tests of cloning: shallow copies share, deep copies clone owned records and re-point links.
#include "TestSchema.h"

#include "objects/ObjectSystem.h"

#include <gtest/gtest.h>

namespace {

class CloneTest : public testing::Test {
protected:
    void SetUp() override
    {
        obsidian::initialize(0);
        demo::events().clear();
    }
    void TearDown() override
    {
        while (obsidian::getStartCount() > 0)
            obsidian::terminate();
    }
};

template <typename T>
T* make()
{
    return static_cast<T*>(T::ensureClass()->create());
}

} // namespace

TEST_F(CloneTest, ShallowCloneOfADerivedRecordCopiesTheWholeChainThenCopyFromOnce)
{
    auto* leaf = make<demo::Leaf>();
    auto* shared = make<demo::Node>();
    leaf->_id = 99;
    leaf->_depth = 12;
    leaf->_name = "leaf";
    leaf->cache = 5;
    leaf->_tags.resize(2);
    leaf->_tags[1] = "second";
    leaf->_payload = shared;
    shared->addRef();
    leaf->_children.resize(1);
    leaf->_children.set(0, shared);
    demo::events().clear();

    auto* copy = static_cast<demo::Leaf*>(obsidian::Object::clone(leaf, false));
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->getClass(), demo::Leaf::ensureClass());
    EXPECT_EQ(copy->getRefCount(), 1);
    EXPECT_EQ(copy->_id, 99);
    EXPECT_EQ(copy->_depth, 12);
    EXPECT_STREQ(copy->_name.c_str(), "leaf");
    EXPECT_STREQ(copy->_tags[1].c_str(), "second");
    EXPECT_EQ(copy->cache, 5);
    EXPECT_EQ(copy->_payload, shared);       // shared ...
    EXPECT_EQ(copy->_children.get(0), shared);
    EXPECT_EQ(shared->getRefCount(), 5);     // ... with a reference per holder
    EXPECT_EQ(demo::events(), (std::vector<std::string>{"initialize demo::Leaf", "copyFrom"}));

    leaf->release();
    EXPECT_EQ(shared->getRefCount(), 3); // the copy's references keep it alive
    copy->release();
    EXPECT_EQ(shared->getRefCount(), 1);
    shared->release();
    EXPECT_EQ(obsidian::Object::clone(nullptr, true), nullptr);
}

TEST_F(CloneTest, DeepCloneOfNestedRecordsFixesLinksUp)
{
    // root owns a and b; a and b link to root as parent; a links to b; b
    // links to an outsider that is not part of the tree; a owns a payload.
    auto* root = make<demo::Node>();
    auto* a = make<demo::Node>();
    auto* b = make<demo::Leaf>();
    auto* outsider = make<demo::Node>();
    auto* payload = make<demo::Node>();
    root->_id = 1;
    a->_id = 2;
    b->_id = 3;
    payload->_id = 4;
    root->_children.resize(2);
    root->_children.set(0, a);
    root->_children.set(1, b);
    a->_parent = root;
    b->_parent = root;
    a->_links.resize(1);
    a->_links.set(0, b);
    b->_links.resize(2);
    b->_links.set(0, outsider);
    b->_links.set(1, a);
    a->_payload = payload; // takes the creator's reference
    a->release();
    b->release();

    auto* copy = static_cast<demo::Node*>(obsidian::Object::clone(root, true));
    ASSERT_NE(copy, nullptr);
    auto* ca = copy->_children.getAs<demo::Node>(0);
    auto* cb = copy->_children.getAs<demo::Leaf>(1);
    ASSERT_NE(ca, nullptr);
    ASSERT_NE(cb, nullptr);
    EXPECT_NE(ca, a);
    EXPECT_NE(cb, static_cast<demo::Node*>(b));
    EXPECT_EQ(ca->_id, 2);
    EXPECT_EQ(cb->getClass(), demo::Leaf::ensureClass());
    EXPECT_EQ(ca->getRefCount(), 1); // held by the copy only
    EXPECT_EQ(ca->_parent, copy);    // links point into the copy ...
    EXPECT_EQ(cb->_parent, copy);
    EXPECT_EQ(ca->_links.get(0), cb);
    EXPECT_EQ(cb->_links.get(1), ca);
    EXPECT_EQ(cb->_links.get(0), outsider); // ... unless their target was not cloned
    ASSERT_NE(ca->_payload, nullptr);
    EXPECT_NE(ca->_payload, payload);
    EXPECT_EQ(ca->_payload->_id, 4);
    EXPECT_EQ(payload->getRefCount(), 1);
    EXPECT_EQ(outsider->getRefCount(), 1); // plain links hold no references

    // The original is untouched.
    EXPECT_EQ(a->_parent, root);
    EXPECT_EQ(a->_links.get(0), b);

    // A second deep clone starts from a clean pair list.
    auto* again = static_cast<demo::Node*>(obsidian::Object::clone(a, true));
    EXPECT_EQ(again->_parent, root); // root was not cloned this time
    EXPECT_EQ(again->_links.get(0), b);
    again->release();

    root->release();
    copy->release();
    outsider->release();
}

TEST_F(CloneTest, CopyOfAReferenceArrayAddsAReferencePerElement)
{
    auto* source = make<demo::Node>();
    auto* element = make<demo::Node>();
    source->_children.resize(3);
    source->_children.set(0, element);
    source->_children.set(2, element);
    element->release();
    EXPECT_EQ(element->getRefCount(), 2);
    auto* destination = make<demo::Node>();
    auto* children = static_cast<obsidian::FieldObject*>(demo::Node::ensureClass()->findField("_children"));
    children->copyValue(destination, source);
    EXPECT_EQ(element->getRefCount(), 4);
    EXPECT_EQ(destination->_children.getArraySize(), 3);
    EXPECT_EQ(destination->_children.get(1), nullptr);
    source->release();
    EXPECT_EQ(element->getRefCount(), 2); // alive through the copy
    children->copyValue(destination, destination); // the same instance: nothing
    EXPECT_EQ(element->getRefCount(), 2);
    destination->release();
}
