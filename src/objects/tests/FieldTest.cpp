// Tests of the reflected fields: kinds, names, sizes, defaults, the class tree, store and restore.
#include "MemoryOperator.h"
#include "TestSchema.h"

#include "objects/ObjectSystem.h"

#include <gtest/gtest.h>

using obsidian::ClassObject;
using obsidian::FieldObject;
using obsidian::ObjectSystem;

namespace {

// Brings the object system up for one test and takes it down again, so classes and logged events
// don't carry over into the next.
class FieldTest : public testing::Test {
protected:
    void SetUp() override
    {
        obsidian::initialize(0);
        // The log is shared by the test records, so it is emptied here to let tests compare it
        // whole.
        demo::events().clear();
    }
    void TearDown() override
    {
        // The system counts its starts, so one terminate() would not be enough if a test had
        // started it again.
        while (obsidian::getStartCount() > 0)
            obsidian::terminate();
    }
    // Looks only among the fields Node declares itself and returns null for other names, so
    // inherited or misspelled names can't be used here.
    FieldObject* field(const char* name) { return demo::Node::ensureClass()->findField(name); }
    template <typename T>
    T& value(demo::Node* node, const char* name)
    {
        return *static_cast<obsidian::PrimitiveField<T>*>(field(name))->valueAddress(node);
    }
};

// The new node carries one reference that belongs to the caller, who must release it or hand it
// over.
demo::Node* newNode()
{
    return static_cast<demo::Node*>(demo::Node::ensureClass()->create());
}

} // namespace

TEST_F(FieldTest, CreateResetsEveryFieldAndRunsInitialize)
{
    demo::Node* node = newNode();
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(node->getRefCount(), 1);
    EXPECT_EQ(node->getClass(), demo::Node::ensureClass());
    // The test assigns none of these, so the values can only come from the defaults that create()
    // writes into the fields.
    EXPECT_EQ(node->_id, 7);
    EXPECT_EQ(node->_flags, 0x80u);
    EXPECT_EQ(node->_small, -3);
    EXPECT_EQ(node->_port, 8080);
    EXPECT_EQ(node->_weight, 1.5f);
    EXPECT_TRUE(node->_visible);
    EXPECT_STREQ(node->_name.c_str(), "node");
    EXPECT_EQ(node->_bytes.getCount(), 0);
    EXPECT_EQ(node->_parent, nullptr);
    EXPECT_EQ(node->_payload, nullptr);
    EXPECT_EQ(node->_children.getArraySize(), 0);
    EXPECT_TRUE(node->_children.isOwning());
    EXPECT_FALSE(node->_links.isOwning());
    // Comparing the whole log also proves that initialize ran exactly once.
    EXPECT_EQ(demo::events(), std::vector<std::string>{"initialize demo::Node"});

    // A derived record gets every level's fields.
    auto* leaf = static_cast<demo::Leaf*>(demo::Leaf::ensureClass()->create("file.cpp", 12));
    // _depth and _blend belong to Leaf but _id to Node, so the value 7 below shows that creation
    // resets the parent's fields as well.
    ASSERT_NE(leaf, nullptr);
    EXPECT_EQ(leaf->_id, 7);
    EXPECT_EQ(leaf->_depth, 3);
    EXPECT_EQ(leaf->_blend, demo::Blend::kBLEND_ADD);
    EXPECT_TRUE(leaf->isKindOf(demo::Node::ensureClass()));

    // The count goes from 1 to 2 and back to 1, which must not finalize the node.
    node->addRef();
    node->release();
    EXPECT_EQ(demo::events().size(), 2u); // still alive
    // The new id tells the two finalize events apart: the node logs 11, while the leaf still has
    // its default 7.
    node->_id = 11;
    node->release();
    leaf->release();
    EXPECT_EQ(demo::events(), (std::vector<std::string>{"initialize demo::Node", "initialize demo::Leaf",
                                                         "finalize 11", "finalize 7"}));
}

TEST_F(FieldTest, KindsSizesAndNames)
{
    // The rows must stay in Node's declaration order, because the loop walks the field list
    // alongside them. Size is the stored size and not the size in memory: a reference takes 2
    // bytes as an ObjectId, and 0 stands for kinds of variable length, such as strings and
    // vectors.
    const struct {
        const char* name;
        const char* typeName;
        obsidian::u32 size;
        ClassObject* kind;
        bool required;
    } cases[] = {
        {"_id", "s32", 4, obsidian::PrimitiveFieldAbstract::ensureClass(), false},
        {"_flags", "u32", 4, obsidian::PrimitiveFieldAbstract::ensureClass(), false},
        {"_small", "s16", 2, obsidian::PrimitiveFieldAbstract::ensureClass(), false},
        {"_port", "u16", 2, obsidian::PrimitiveFieldAbstract::ensureClass(), false},
        {"_weight", "float", 4, obsidian::PrimitiveFieldAbstract::ensureClass(), false},
        {"_visible", "bool", 1, obsidian::PrimitiveFieldAbstract::ensureClass(), false},
        {"_name", "String", 0, obsidian::PrimitiveFieldAbstract::ensureClass(), true},
        {"_bytes", "Vector", 0, obsidian::ArrayFieldAbstract::ensureClass(), false},
        {"_tags", "Vector", 0, obsidian::ArrayFieldAbstract::ensureClass(), false},
        {"_parent", "ObjectId", 2, obsidian::ObjectFieldAbstract::ensureClass(), false},
        {"_payload", "ObjectId", 2, obsidian::ObjectFieldAbstract::ensureClass(), false},
        {"_children", "ObjectVector", 0, obsidian::ObjectArrayFieldAbstract::ensureClass(), true},
        {"_links", "ObjectVector", 0, obsidian::ObjectArrayFieldAbstract::ensureClass(), false},
        {"_other", "ObjectId", 2, obsidian::ObjectFieldAbstract::ensureClass(), false},
    };
    // The fields hang in declaration order.
    FieldObject* f = demo::Node::ensureClass()->getFirstField();
    for (const auto& c : cases) {
        ASSERT_NE(f, nullptr);
        EXPECT_STREQ(f->getName(), c.name);
        EXPECT_STREQ(f->getTypeName(), c.typeName) << c.name;
        EXPECT_EQ(f->storageSize(), c.size) << c.name;
        // The test is isKindOf and not equality, because a field's own class sits further down,
        // below the abstract kind.
        EXPECT_TRUE(f->getClass()->isKindOf(c.kind)) << c.name;
        EXPECT_EQ(f->isRequired(), c.required) << c.name;
        EXPECT_EQ(f->getOwner(), demo::Node::ensureClass());
        f = f->getNext();
    }
    // The list must end right after the last row, so a field added to Node without a row here
    // fails the test.
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(demo::Node::ensureClass()->getFieldCount(), 14);
    // Code that needs a derived record's full set of fields has to walk up through the parent
    // classes too, since neither the count nor findField() includes them.
    EXPECT_EQ(demo::Leaf::ensureClass()->getFieldCount(), 2); // own fields only
    EXPECT_EQ(demo::Leaf::ensureClass()->findField("_id"), nullptr);

    auto* bytes = static_cast<obsidian::ArrayFieldAbstract*>(field("_bytes"));
    EXPECT_STREQ(bytes->getElementTypeName(), "u8");
    EXPECT_EQ(bytes->elementSize(), 1u);
    EXPECT_STREQ(static_cast<obsidian::ArrayFieldAbstract*>(field("_tags"))->getElementTypeName(), "String");
    auto* children = static_cast<obsidian::ObjectArrayFieldAbstract*>(field("_children"));
    // The element class name is the bare name from the declaration, without the namespace that
    // registered class names carry.
    EXPECT_STREQ(children->getElementClassName(), "Node");
    EXPECT_EQ(children->getElementClass(), demo::Node::ensureClass());
    EXPECT_TRUE(children->isOwner());
    auto* parent = static_cast<obsidian::ObjectFieldAbstract*>(field("_parent"));
    EXPECT_FALSE(parent->isOwner());
    EXPECT_EQ(parent->getTargetClass(), demo::Node::ensureClass()); // a class that refers to itself
    // Two classes that refer to each other resolve both ways, whichever was built first.
    auto* other = static_cast<obsidian::ObjectFieldAbstract*>(field("_other"));
    EXPECT_EQ(other->getTargetClass(), demo::Other::ensureClass());
    auto* back = static_cast<obsidian::ObjectFieldAbstract*>(demo::Other::ensureClass()->findField("_node"));
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->getTargetClass(), demo::Node::ensureClass());
}

TEST_F(FieldTest, ClassTreeOfAFieldAndPerFieldClassNames)
{
    // Runs from the most derived class to the root: the field's own class, the typed template, the
    // abstract kind, the field base and Object, whose parent is null.
    const char* chain[] = {"demo::_idField", "obsidian::PrimitiveField<s32>", "obsidian::PrimitiveFieldAbstract",
                           "obsidian::FieldObject", "obsidian::Object"};
    const ClassObject* c = field("_id")->getClass();
    for (const char* name : chain) {
        ASSERT_NE(c, nullptr);
        EXPECT_STREQ(c->getName(), name);
        c = c->getParent();
    }
    EXPECT_EQ(c, nullptr);
    EXPECT_STREQ(field("_tags")->getClass()->getParent()->getName(), "obsidian::ArrayField<obsidian::String>");
    EXPECT_STREQ(field("_name")->getClass()->getParent()->getName(), "obsidian::PrimitiveField<obsidian::String>");
    EXPECT_STREQ(field("_payload")->getClass()->getParent()->getName(), "obsidian::ObjectFieldAbstract");
    EXPECT_TRUE(field("_id")->getClass()->isConcrete());
    EXPECT_FALSE(field("_id")->getClass()->getParent()->isConcrete());
    // Only the per-field class at the bottom is concrete; asking an abstract one for an instance
    // gives null and not a half-built field.
    EXPECT_EQ(field("_id")->getClass()->getParent()->create(), nullptr);

    // Other's _id has a per-field class of the same name: only the first
    // registered is in the map and has an id, yet both work.
    FieldObject* otherId = demo::Other::ensureClass()->findField("_id");
    ASSERT_NE(otherId, nullptr);
    ClassObject* nodeIdClass = field("_id")->getClass();
    ClassObject* otherIdClass = otherId->getClass();
    EXPECT_STREQ(otherIdClass->getName(), "demo::_idField");
    EXPECT_NE(otherIdClass, nodeIdClass);
    ClassObject* mapped = ObjectSystem::getInstance()->findClass("demo::_idField");
    // Which of the two registered first depends on which record class was built first, so either
    // is accepted here and the checks below follow from the choice.
    ASSERT_TRUE(mapped == nodeIdClass || mapped == otherIdClass);
    EXPECT_EQ((mapped == nodeIdClass ? otherIdClass : nodeIdClass)->getId(), -1);
    EXPECT_GT(mapped->getId(), 0);
    auto* other = static_cast<demo::Other*>(demo::Other::ensureClass()->create());
    // The default is -1 and not Node's 7, so Other uses its own field class even if the name in
    // the map leads to Node's.
    EXPECT_EQ(other->_id, -1);
    other->release();
}

TEST_F(FieldTest, CastAcceptsOnlyKindsOfTheClass)
{
    demo::Node* node = newNode();
    auto* other = static_cast<demo::Other*>(demo::Other::ensureClass()->create());
    EXPECT_EQ(demo::Node::ensureClass()->cast(node), node);
    EXPECT_EQ(demo::Node::ensureClass()->cast(static_cast<obsidian::Object*>(other)), nullptr);
    // The check goes one way: a Leaf passes as a Node, but a plain Node is refused as a Leaf.
    EXPECT_EQ(demo::Leaf::ensureClass()->cast(node), nullptr);
    EXPECT_EQ(demo::Node::ensureClass()->cast(static_cast<obsidian::Object*>(nullptr)), nullptr);
    EXPECT_EQ(obsidian::Object::ensureClass()->cast(other), other);
    ClassObject* idClass = field("_id")->getClass();
    EXPECT_EQ(idClass->cast(field("_id")), field("_id"));
    // _flags is a primitive field too, yet it is refused, because the cast tests for the class
    // made for _id and not for the shared kind.
    EXPECT_EQ(idClass->cast(field("_flags")), nullptr);
    EXPECT_EQ(idClass->cast(node), nullptr);
    node->release();
    other->release();
}

TEST_F(FieldTest, ArrayFieldResizeAndElements)
{
    demo::Node* node = newNode();
    // The static cast checks nothing, so the template argument must match the declared element
    // type.
    auto* bytes = static_cast<obsidian::ArrayField<obsidian::u8>*>(field("_bytes"));
    bytes->resize(node, 5);
    EXPECT_EQ(bytes->count(node), 5);
    // The element is passed by address, so the variable must have exactly the element's type; the
    // address of an int would not do.
    const obsidian::u8 seven = 7;
    bytes->setElement(node, 4, &seven);
    EXPECT_EQ(*bytes->elementAddress(node, 4), 7);
    // Element 0 was not set, so its zero comes from resize().
    EXPECT_EQ(*bytes->elementAddress(node, 0), 0);
    bytes->resize(node, 0);
    EXPECT_EQ(bytes->count(node), 0);
    EXPECT_EQ(node->_bytes.data(), nullptr);
    auto* tags = static_cast<obsidian::ArrayField<obsidian::String>*>(field("_tags"));
    tags->resize(node, 3);
    EXPECT_TRUE(node->_tags[2].isEmpty()); // string elements start empty
    node->release();
}

TEST_F(FieldTest, ReferenceFieldsCountOwnedTargetsAndRefuseOtherClasses)
{
    demo::Node* node = newNode();
    demo::Node* target = newNode();
    auto* payload = static_cast<obsidian::ObjectFieldAbstract*>(field("_payload"));
    auto* parent = static_cast<obsidian::ObjectFieldAbstract*>(field("_parent"));
    // The target starts with the creator's reference, and the owning field adds its own, giving 2.
    payload->set(node, target);
    EXPECT_EQ(target->getRefCount(), 2);
    parent->set(node, target);
    EXPECT_EQ(target->getRefCount(), 2); // a plain link adds nothing
    EXPECT_EQ(payload->get(node), target);

    auto* other = static_cast<demo::Other*>(demo::Other::ensureClass()->create());
    // A refused set must leave the field as it was: the old target stays and keeps its reference.
    payload->set(node, other); // not a Node: refused
    EXPECT_EQ(node->_payload, target);
    auto* children = static_cast<obsidian::ObjectArrayFieldAbstract*>(field("_children"));
    children->resize(node, 2);
    children->set(node, 0, other);
    // The refused element stays null, as resize() left it.
    EXPECT_EQ(children->get(node, 0), nullptr);
    children->set(node, 1, target);
    // Three holders now: the creator, _payload and child 1. The _parent link is not among them.
    EXPECT_EQ(target->getRefCount(), 3);
    EXPECT_EQ(*children->elementAddress(node, 1), target);
    // Index 2 equals the count, so it is already out of range and gives null.
    EXPECT_EQ(children->elementAddress(node, 2), nullptr);

    // The count falls from 3 to 1. If the plain _parent link were released as well, the target
    // would be destroyed here, while the test still uses it.
    node->release(); // releases the owned payload and child references
    EXPECT_EQ(target->getRefCount(), 1);
    target->release();
    other->release();
}

TEST_F(FieldTest, StoreAndRestoreThroughThePrimitiveOperator)
{
    demo::Node* node = newNode();
    // Four different bytes make the byte order visible in the output.
    node->_id = 0x01020304;
    node->_small = -2;
    node->_visible = true;
    node->_name = "ab";
    test::MemoryOperator op;
    // The operator appends values without names or markers, so this order fixes the layout and the
    // restoring loop must use the same one.
    for (const char* name : {"_id", "_small", "_visible", "_name", "_weight"})
        EXPECT_TRUE(static_cast<obsidian::PrimitiveFieldAbstract*>(field(name))->store(node, op)) << name;
    node->_bytes.resize(2);
    node->_bytes[0] = 0xAA;
    node->_bytes[1] = 0xBB;
    auto* bytes = static_cast<obsidian::ArrayFieldAbstract*>(field("_bytes"));
    // Writes just the element's value, 0xBB, with neither its index nor the array's count.
    EXPECT_TRUE(bytes->storeElement(node, 1, op));
    // Little-endian words, 0xFF for true, a u16 length counting the NUL.
    const std::vector<unsigned char> expected = {0x04, 0x03, 0x02, 0x01, 0xFE, 0xFF, 0xFF, 0x03, 0x00,
                                                 'a',  'b',  0x00, 0x00, 0x00, 0xC0, 0x3F, 0xBB};
    // For example, -2 as 16 bits is 0xFFFE, stored FE FF; "ab" has length 3 with its NUL, stored
    // 03 00 before the text; 1.5f is 0x3FC00000, stored 00 00 C0 3F.
    EXPECT_EQ(op.output(), expected);

    demo::Node* copy = newNode();
    // The restores below take 4 + 2 + 1 + 5 + 4 + 1 = 17 bytes, which is the whole input, so
    // nothing is left for the last attempt on _id.
    op.input = expected;
    for (const char* name : {"_id", "_small", "_visible", "_name", "_weight"})
        EXPECT_TRUE(static_cast<obsidian::PrimitiveFieldAbstract*>(field(name))->restore(copy, op)) << name;
    // The count was not stored, so the array must be given its size before an element can be
    // restored. What was element 1 of the source goes into element 0 here.
    bytes->resize(copy, 1);
    EXPECT_TRUE(bytes->restoreElement(copy, 0, op));
    EXPECT_EQ(copy->_id, 0x01020304);
    EXPECT_EQ(copy->_small, -2);
    EXPECT_STREQ(copy->_name.c_str(), "ab");
    EXPECT_EQ(copy->_weight, 1.5f);
    EXPECT_EQ(copy->_bytes[0], 0xBB);
    // An operator that reports an error makes the field report it.
    EXPECT_FALSE(static_cast<obsidian::PrimitiveFieldAbstract*>(field("_id"))->restore(copy, op));
    node->release();
    copy->release();
}

TEST_F(FieldTest, EnumerationFieldsStoreA32BitValue)
{
    FieldObject* blend = demo::Leaf::ensureClass()->findField("_blend");
    ASSERT_NE(blend, nullptr);
    // The type name is the bare enumeration name, whereas the class name below is qualified with
    // its namespace.
    EXPECT_STREQ(blend->getTypeName(), "Blend");
    EXPECT_EQ(blend->storageSize(), 4u);
    EXPECT_STREQ(blend->getClass()->getParent()->getName(), "obsidian::PrimitiveField<demo::Blend>");
    auto* leaf = static_cast<demo::Leaf*>(demo::Leaf::ensureClass()->create());
    test::MemoryOperator op;
    EXPECT_TRUE(static_cast<obsidian::PrimitiveFieldAbstract*>(blend)->store(leaf, op));
    // The leaf still has its default, kBLEND_ADD, which is stored as 1 in four little-endian
    // bytes.
    EXPECT_EQ(op.output(), (std::vector<unsigned char>{1, 0, 0, 0}));
    // Zero differs from the value the leaf holds, so the check below would fail if restore()
    // reported success without writing.
    op.input = {0, 0, 0, 0};
    EXPECT_TRUE(static_cast<obsidian::PrimitiveFieldAbstract*>(blend)->restore(leaf, op));
    EXPECT_EQ(leaf->_blend, demo::Blend::kBLEND_NONE);
    leaf->release();
}
