// The Sgl and Vlm natives through the machine: a script on a spangle of a small tree calls one native a row.
#include "ScriptTestSupport.h"

#include <cmath>
#include <cstring>
#include <functional>

#include "quill_VML/common/QlkHostServices.h"
#include "quill_VML/natives/SglModule.h"
#include "quill_VML/natives/VlmModule.h"
#include "quill_VML/spangle/QlkSglDataControl.h"
#include "quill_VML/spangle/Spangle.h"
#include "quill_VML/spangle/SpangleCommands.h"
#include "quill_VML/weaver/WeaverRandom.h"

namespace {

using namespace quill;

// A spangle that writes every operation the natives reach into one log.
struct Probe : Spangle {
    // The log is borrowed and shared by the probes of a tree, so the order of its entries is the
    // order of calls across spangles. It must outlive them.
    Probe(const SpangleData* d, std::string* log, const char* name) : Spangle(d), log(log), name(name) {}
    // An entry reads as name, operation, numbers and a semicolon, for example "a.int 1 5;". The
    // tables compare whole logs, so one extra or missing call fails a row.
    void note(const std::string& what, std::initializer_list<std::int32_t> words)
    {
        *log += name + "." + what;
        for (std::int32_t w : words)
            *log += " " + std::to_string(w);
        *log += ";";
    }
    // The last number is the script's native id: 7 after 0x330A has set it, -1 otherwise. Under
    // the children the native passes a count of 1 even when the script asked for 3; on the parent
    // it passes the 3 through.
    void make(std::int32_t d, std::int32_t n, std::int32_t a, std::int32_t b, std::int32_t id) override
    {
        note("make", {d, n, a, b, id});
    }
    // The spangle argument is left unnamed and out of the log, since a pointer would not compare
    // as text.
    void changeSection(Spangle*, std::int32_t kind, std::int32_t id, std::int32_t nativeId) override
    {
        note("changeSection", {kind, id, nativeId});
    }
    void receiveInt(std::int32_t key, std::int32_t v) override { note("int", {key, v}); }
    // Scaled to hundredths to fit the integer log, so 1.5 is written as 150 and further decimals
    // are cut off.
    void receiveFloat(std::int32_t key, float v) override { note("float", {key, std::int32_t(v * 100)}); }
    void setMomList(std::int32_t a, std::int32_t b) override { note("momList", {a, b}); }
    void motion(std::int32_t a, std::int32_t c, std::int32_t d, std::int32_t b, std::int32_t e) override
    {
        note("motion", {a, c, d, b, e});
    }
    void state(std::int32_t v, std::int32_t arg, std::int32_t on) override { note("state", {v, arg, on}); }
    // Overridden to leave a trace in the result as well as in the log: the extra 100 in x shows
    // that a caller used this matrix and not the spangle's own.
    void componentMatrix(float* out, const float* in, std::int32_t component) override
    {
        note("componentMatrix", {component});
        // memmove allows out and in to be the same matrix.
        std::memmove(out, in, 16 * sizeof(float));
        out[12] += 100.0f;
    }
    std::string* log;
    std::string name;
};

// The length of 10 gives the motion rows their numbers: frame 25 becomes 15, still past the end
// because the length comes off once, and -3 becomes 7.
struct Motion : SpangleMotionComponent {
    Motion() { length = 10.0f; }
};

// root (no data) -> me (kind 7, sections 10 and 11) -> a (kind 8, at (3, 4, 0)), b (kind 9);
// root -> sibling (kind 8) after me.
struct SglTree {
    // The log and the data blocks are declared ahead of root, so they are destroyed after the
    // spangles that point to them.
    SglTree()
    {
        meData.kind = 7;
        meData.sections.resize(2);
        meData.sections[0].id = 10, meData.sections[1].id = 11;
        aData.kind = 8, bData.kind = 9, siblingData.kind = 8;
        // The tree is held through root alone; the other four are plain pointers for the rows to
        // use, and are handed over by addChild.
        root = std::make_unique<Probe>(nullptr, &log, "root");
        me = new Probe(&meData, &log, "me");
        a = new Probe(&aData, &log, "a");
        b = new Probe(&bData, &log, "b");
        sibling = new Probe(&siblingData, &log, "sibling");
        // The order of adding matters to rows that take the first match or compare the log, where
        // a comes before b.
        root->addChild(me);
        root->addChild(sibling);
        me->addChild(a);
        me->addChild(b);
        // An index, not an id: entry 1 is the section with id 11, which the section id row
        // expects.
        me->section = 1;
        // The text row writes parameter 3, so index 3 must exist.
        me->variants.resize(4);
        // Elements 12 to 14 hold the translation. With 3 and 4 the distance from the spangle at
        // the origin is the square root of 9 + 16, which is 5.
        a->matrixPtr()[12] = 3.0f, a->matrixPtr()[13] = 4.0f, a->matrixPtr()[14] = 0.0f;
        auto texture = std::make_unique<SpangleTextureComponent>();
        // Four frames put frame 2 inside the texture and frame 9 outside it.
        texture->frameCount = 4;
        me->components.push_back(std::move(texture));
        me->components.push_back(std::make_unique<Motion>());
    }
    // Looked up anew by kind at each call. The result is dereferenced unchecked, so a row that
    // clears the components must not call this or motionFrame.
    SpangleTextureComponent& texture() { return *static_cast<SpangleTextureComponent*>(me->findComponent(300, 0)); }
    float motionFrame() { return static_cast<Motion*>(me->findComponent(400, 0))->frame; }
    std::string log;
    SpangleData meData, aData, bData, siblingData;
    std::unique_ptr<Probe> root;
    Probe *me, *a, *b, *sibling;
};

// One row of the table: the calls to make, the number expected on top of the stack, a hook that
// alters the tree beforehand and one that inspects it afterwards.
struct NativeRow {
    using Prepare = std::function<void(SglTree&)>;
    using Check = std::function<void(SglTree&, quilltest::ScriptRun&)>;
    // The defaults let a row stop after its result. A null pointer given for a hook makes an empty
    // std::function, which runRow skips.
    NativeRow(const char* name, std::vector<std::pair<unsigned, std::string>> calls, double result,
              Prepare prepare = {}, Check check = {}, bool withoutSpangle = false)
        : name(name), calls(std::move(calls)), result(result), prepare(std::move(prepare)), check(std::move(check)),
          withoutSpangle(withoutSpangle)
    {
    }
    const char* name;
    std::vector<std::pair<unsigned, std::string>> calls;
    double result;  // of the last call: an integer, or a float for the float natives
    Prepare prepare;
    Check check;
    // Runs the script with no spangle at all, to pin down what a native answers then.
    bool withoutSpangle;
};

// The stack value is a 32-bit word with a type tag. The tag decides the reading: the same bits
// 0xFFFFFFFF are -1 as an integer but 4294967295 when tagged unsigned.
double topNumber(quilltest::ScriptRun& run)
{
    WeaverValue v = run.script->peek();
    if (v.type == kVariantFloat) {
        float f;
        std::memcpy(&f, &v.value, 4);
        return f;
    }
    return v.type == kVariantUInt ? double(v.value) : double(std::int32_t(v.value));
}

void runRow(const NativeRow& row)
{
    SCOPED_TRACE(row.name);
    // Comes before the tree, so the heap slots are filled while the tree is built and stay so
    // until it is gone.
    quilltest::HeapScope heaps;
    SglTree tree;
    // Has to run before the script does, as it sets up the state that the natives will find.
    if (row.prepare)
        row.prepare(tree);
    quilltest::ScriptRun run(quilltest::nativeCallsScript(row.calls));
    SglModule sgl;
    VlmModule vlm;
    // The script was given the address of this module set when it was built, so modules added now
    // are still found when it runs.
    run.natives.add(sgl);
    run.natives.add(vlm);
    run.script->spangle = row.withoutSpangle ? nullptr : tree.me;
    // Stops the row here if the script did not end, for instance on an unknown native, because the
    // stack then holds no result to compare.
    ASSERT_EQ(run.run(), kWeaverEnded);
    // One comparison serves integers and floats alike; the tolerance is far below the gap between
    // two integers.
    EXPECT_NEAR(topNumber(run), row.result, 1e-5);
    if (row.check)
        row.check(tree, run);
}

const float* m(SglTree& t) { return t.me->matrixPtr(); }
// Compares three of a row's four floats. Rows begin at elements 0, 4 and 8, and the translation at
// 12.
void expectRow(const float* p, float x, float y, float z)
{
    EXPECT_NEAR(p[0], x, 1e-6);
    EXPECT_NEAR(p[1], y, 1e-6);
    EXPECT_NEAR(p[2], z, 1e-6);
}

TEST(SglNatives, Table)
{
    // Two full turns come off 720.5 and leave 0.5 degrees. In 16-bit angle units that is 65536 *
    // 0.5 / 360 = 91.02, cut to 91. The same functions supply the expected numbers, so the check
    // does not depend on how finely they resolve an angle.
    const float c91 = cos16(91), s91 = sin16(91);
    // A result belongs to the last call of its row; earlier calls prepare the ground. In the own
    // axes row, for example, scaling x by 2 makes row 0 (2, 0, 0), so translating by (1, 1) lands
    // on 2 * 1 in x and 1 in y.
    const NativeRow rows[] = {
        {"rotate 90 about z turns row 0 into row 1", {{0x330E, "PUSHF 0|PUSHF 0|PUSHF 90"}}, 0, nullptr,
         [](SglTree& t, auto&) {
             // The matrix starts as identity, so after a quarter turn about z the x axis points
             // along y and the y axis along minus x.
             expectRow(m(t), 0, 1, 0);
             expectRow(m(t) + 4, -1, 0, 0);
             expectRow(m(t) + 8, 0, 0, 1);
         }},
        {"rotate 720.5 is half a degree about x", {{0x330E, "PUSHF 720.5"}}, 0, nullptr,
         [=](SglTree& t, auto&) {
             expectRow(m(t), 1, 0, 0);
             expectRow(m(t) + 4, 0, c91, s91);
             expectRow(m(t) + 8, 0, -s91, c91);
         }},
        {"rotate -90 is not reduced", {{0x330E, "PUSHF -90"}}, 0, nullptr,
         [](SglTree& t, auto&) {
             // The turn about x goes the other way for a negative angle: row 1 ends on minus z.
             expectRow(m(t) + 4, 0, 0, -1);
             expectRow(m(t) + 8, 0, 1, 0);
         }},
        {"rotate turns the auxiliary matrix too", {{0x330E, "PUSHF 0|PUSHF 0|PUSHF 90"}}, 0,
         [](SglTree& t) {
             // A spangle has no auxiliary matrix to begin with. It gets a copy of the main one, so
             // the same turn must give the same row 0 in both.
             t.me->auxMatrix = std::make_unique<float[]>(16);
             std::memcpy(t.me->auxMatrix.get(), t.me->matrixPtr(), 16 * sizeof(float));
         },
         [](SglTree& t, auto&) {
             expectRow(t.me->auxMatrix.get(), 0, 1, 0);
             EXPECT_TRUE(t.me->flags & 0x20000);
         }},
        {"scale", {{0x330F, "PUSHF 2|PUSHF 3"}}, 0, nullptr,
         [](SglTree& t, auto&) {
             expectRow(m(t), 2, 0, 0);
             expectRow(m(t) + 4, 0, 3, 0);
             expectRow(m(t) + 8, 0, 0, 1);
             EXPECT_FALSE(t.me->flags & 0x20000) << "no auxiliary matrix";
         }},
        {"translate along the spangle's own axes", {{0x330F, "PUSHF 2"}, {0x330D, "PUSHF 1|PUSHF 1"}}, 0, nullptr,
         [](SglTree& t, auto&) { expectRow(m(t) + 12, 2, 1, 0); }},
        {"set translate", {{0x330C, "PUSHF 5|PUSHF 6|PUSHF 7"}}, 0, nullptr,
         [](SglTree& t, auto&) { expectRow(m(t) + 12, 5, 6, 7); }},
        {"get translate y", {{0x330C, "PUSHF 5|PUSHF 6"}, {0x3312, ""}}, 6.0},
        {"get translate z without spangle", {{0x3313, ""}}, 0.0, nullptr, nullptr, true},
        {"motion frame past the end subtracts once", {{0x331E, "PUSHF 25"}}, 15.0, nullptr,
         [](SglTree& t, auto&) { EXPECT_FLOAT_EQ(t.motionFrame(), 15.0f); }},
        {"motion frame below zero adds once", {{0x331E, "PUSHF -3"}}, 7.0},
        {"motion frame without a motion", {{0x331E, "PUSHF 4"}}, 0.0, [](SglTree& t) { t.me->components.clear(); }},
        {"section id of the spangle", {{0x3303, ""}}, 11},
        {"section id of a target without data", {{0x3303, "PUSHI 4"}}, -1},
        {"section id without a target", {{0x3303, "PUSHI 0|PUSHI 99"}}, -1},
        {"section count", {{0x3305, ""}}, 2},
        {"section count of the child of kind 9", {{0x3305, "PUSHI 0|PUSHI 9"}}, 0},
        {"child count", {{0x3304, ""}}, 2},
        {"child count of kind 9", {{0x3304, "PUSHI 9"}}, 1},
        {"make count and number", {{0x3306, ""}, {0x3307, ""}}, 2, [](SglTree& t) { t.me->makeCount = 5, t.me->makeNumber = 2; },
         [](SglTree&, quilltest::ScriptRun& run) {
             // Each call leaves its result on the stack, so the number from the second call is
             // taken off to reach the count from the first.
             run.script->pop();
             EXPECT_EQ(std::int32_t(run.script->pop().value), 5);
         }},
        {"make under each child, whatever the count", {{0x330A, "PUSHI 7"}, {0x3300, "PUSHI 5|PUSHI 3|PUSHI 0"}}, 0, nullptr,
         [](SglTree& t, auto&) { EXPECT_EQ(t.log, "a.make 5 1 0 -1 7;b.make 5 1 0 -1 7;"); }},
        {"make on the parent with the count", {{0x3300, "PUSHI 5|PUSHI 3|PUSHI 4|PUSHI 8|PUSHI 9"}}, 0, nullptr,
         [](SglTree& t, auto&) { EXPECT_EQ(t.log, "root.make 5 3 9 8 -1;"); }},
        {"make past which 4 does nothing", {{0x3300, "PUSHI 5|PUSHI 3|PUSHI 5"}}, 0, nullptr,
         [](SglTree& t, auto&) { EXPECT_EQ(t.log, ""); }},
        {"erase the first of a kind among the siblings", {{0x3301, "PUSHI 8|PUSHI 1"}}, 0, nullptr,
         [](SglTree& t, auto&) {
             // Both a and the sibling are of kind 8, yet the search stays among the caller's
             // children. Erasing sets a flag and leaves the spangle in place, which is why it can
             // still be inspected here.
             EXPECT_TRUE(t.a->flags & Spangle::kErased);
             EXPECT_FALSE(t.sibling->flags & Spangle::kErased);
         }},
        {"mom list through the kind's own change", {{0x3302, "PUSHI 11|PUSHI 0"}}, 0, nullptr,
         [](SglTree& t, auto&) { EXPECT_EQ(t.log, "a.changeSection -1 11 -1;"); }},
        {"mom list of the parent's children of a kind", {{0x3302, "PUSHI 10|PUSHI 1|PUSHI 7|PUSHI 0"}}, 0,
         [](SglTree& t) { t.me->section = 1; },
         [](SglTree& t, auto&) { EXPECT_EQ(t.me->section, 0); }},
        {"coordinate without a target still answers 1", {{0x3308, "PUSHI 99|PUSHI 0"}}, 1, nullptr,
         [](SglTree& t, auto&) { EXPECT_EQ(t.me->linked, nullptr); }},
        {"coordinate with kind below 0 saves the matrix", {{0x3308, "PUSHI -1"}}, 1, nullptr,
         [](SglTree& t, auto&) { EXPECT_TRUE(t.me->flags & Spangle::kMatrixSaved); }},
        {"coordinate follows a target, translation only", {{0x3308, "PUSHI 8|PUSHI 0|PUSHI 2|PUSHI 1"}}, 1,
         [](SglTree& t) { t.a->matrixPtr()[0] = 5.0f; },
         [](SglTree& t, auto&) {
             // The link is kept on both sides: the follower stores its target, and the target is
             // flagged as being followed.
             EXPECT_EQ(t.me->linked, t.a);
             EXPECT_TRUE(t.a->flags & Spangle::kLinkedFrom);
             EXPECT_EQ(t.log, "a.componentMatrix 2;");
             // The target's row 0 was changed to 5 beforehand. The 1 here shows that the rotation
             // and scale part was not copied, while the 103 below is the target's 3 plus the 100
             // added by the probe.
             expectRow(m(t), 1, 0, 0);
             expectRow(m(t) + 12, 103, 4, 0);
         }},
        {"time rate", {{0x3309, "PUSHF 0.5"}}, 0, nullptr, [](SglTree& t, auto&) { EXPECT_FLOAT_EQ(t.me->timeRate, 0.5f); }},
        {"native id set and reset", {{0x330A, "PUSHI 7"}, {0x330B, ""}}, 0, nullptr,
         [](SglTree&, quilltest::ScriptRun& run) { EXPECT_EQ(run.script->nativeId, -1); }},
        {"position of the spangle itself", {{0x3310, "PUSHI 3|PUSHI -1|PUSHF 1|PUSHF 2|PUSHF 3"}}, 0, nullptr,
         [](SglTree& t, auto&) {
             // There is no offset matrix until the native makes one. The assertion leaves the
             // lambda before a null pointer would be read.
             ASSERT_TRUE(t.me->offsetMatrix);
             expectRow(t.me->offsetMatrix.get() + 12, 1, 2, 3);
         }},
        {"position of every spangle of a kind under the target", {{0x3310, "PUSHI 0|PUSHI 8|PUSHF 1|PUSHF 2|PUSHF 3"}}, 0,
         nullptr,
         [](SglTree& t, auto&) {
             // The target is the caller and the kind is 8, so a is reached. The sibling has that
             // kind too but hangs under root, and the caller itself is of another kind.
             ASSERT_TRUE(t.a->offsetMatrix);
             expectRow(t.a->offsetMatrix.get() + 12, 1, 2, 3);
             EXPECT_FALSE(t.sibling->offsetMatrix) << "outside the target's subtree";
             EXPECT_FALSE(t.me->offsetMatrix);
         }},
        {"distance to a child", {{0x3314, "PUSHI 0|PUSHI 8"}}, 5.0},
        {"distance without a target", {{0x3314, "PUSHI 0|PUSHI 99"}}, -1.0},
        {"distance without a spangle", {{0x3314, "PUSHI 0|PUSHI 8"}}, -1.0, nullptr, nullptr, true},
        {"texture frame", {{0x3315, "PUSHI 2"}}, 0, nullptr, [](SglTree& t, auto&) { EXPECT_EQ(t.texture().selected, 2); }},
        {"texture frame outside the texture", {{0x3315, "PUSHI 9"}}, 0, nullptr,
         [](SglTree& t, auto&) { EXPECT_EQ(t.texture().selected, 0); }},
        {"texture surface changes nothing", {{0x3316, "PUSHI 2"}}, 0, nullptr,
         [](SglTree& t, auto&) {
             // The values of an untouched texture component: frame 0, no own coordinates and a
             // right edge of 1.
             EXPECT_EQ(t.texture().selected, 0);
             EXPECT_EQ(t.texture().uvSet, 0u);
             EXPECT_FLOAT_EQ(t.texture().u1, 1.0f);
         }},
        {"texture coordinates", {{0x3317, "PUSHF 0.25|PUSHF 0.5|PUSHF 0.75|PUSHF 1"}}, 0, nullptr,
         [](SglTree& t, auto&) {
             // The four arguments are u0, v0, u1 and v1 in that order, so the second is v0 and the
             // third u1. Setting them also turns on uvSet.
             EXPECT_FLOAT_EQ(t.texture().v0, 0.5f);
             EXPECT_FLOAT_EQ(t.texture().u1, 0.75f);
             EXPECT_EQ(t.texture().uvSet, 1u);
         }},
        {"parameter by kind: integer, float, text",
         {{0x3318, "PUSHI 1|PUSHI 5|PUSHI 0|PUSHI 8"}, {0x3318, "PUSHI 2|PUSHF 1.5|PUSHI 0|PUSHI 8"},
          {0x3318, "PUSHI 3|PUSHSTR \"hi\""}},
         0, nullptr,
         [](SglTree& t, auto&) {
             // The first two calls name the child of kind 8 and arrive at its receive methods. The
             // third names no target, so the text lands in the caller's own variant 3.
             EXPECT_EQ(t.log, "a.int 1 5;a.float 2 150;");
             EXPECT_STREQ(t.me->variants[3].toText(), "hi");
         }},
        {"tiny data on the root", {{0x331A, "PUSHI 9|PUSHI 4|PUSHI 5"}, {0x331B, "PUSHI 9|PUSHI 1"}}, 5, nullptr,
         [](SglTree& t, auto&) {
             // Starts at 0, so a lookup that fills in nothing cannot pass as the expected 4. The
             // script ran on a child, yet the data is found on the root. Asking with index 1 gave
             // the second number, 5.
             std::int32_t a = 0;
             EXPECT_TRUE(t.root->getIntParam(9, &a, nullptr, nullptr));
             EXPECT_EQ(a, 4);
         }},
        {"float tiny data", {{0x331A, "PUSHI 9|PUSHF 1.5|PUSHF 2.5"}, {0x331C, "PUSHI 9"}}, 1.5},
        {"absent tiny data", {{0x331B, "PUSHI 3"}}, 0},
        {"signal without a script list", {{0x331D, "PUSHI 3"}}, 0},
    };
    // Each row gets its own heaps, tree and script, so no row depends on what another has changed.
    for (const NativeRow& row : rows)
        runRow(row);
}

TEST(SglNatives, ArbiterSignalReachesTheListedOwners)
{
    SpangleData cutData;
    // Type 5 is what makes the data that of a cut, here and in the rows for the Vlm natives.
    cutData.typeId = 5;
    Spangle cut(&cutData);
    auto* child = new Spangle;
    // Marks the child as one that carries a script, so that signals are posted to it.
    child->script.flags = 4;
    cut.addChild(child);
    std::vector<Spangle*> list = {&cut};
    // The list is process-wide and points at a local vector. It must be set before the row runs
    // and cleared before the vector goes.
    scriptList() = &list;
    NativeRow row{"signal", {{0x331D, "PUSHI 3"}}, 0, nullptr, nullptr};
    // The script runs on a tree of its own that is not in the list, so what arrives below can have
    // come through the list alone.
    runRow(row);
    scriptList() = nullptr;
    // The signal shows up twice: posted to the script of the child, and kept on the cut as its
    // message value.
    EXPECT_EQ(child->script.posts, std::vector<std::int32_t>{3});
    EXPECT_EQ(cut.script.messageValue, 3);
}

// A cut (keys 4 and 9 in its child list) holding the caller, a script-carrying child with key 3,
// and a resource server.
struct CutTree {
    CutTree()
    {
        // The keys 4 and 9 are the ones that the erase and stream rows name; 5 is missing from the
        // list on purpose, as the unknown key.
        cutData.typeId = 5, cutData.childKeys = {4, 9};
        serverData.typeId = 6, watchedData.kind = 0;
        // The cut owns the caller and the server through addChild; the two members below are
        // borrowed pointers into that tree.
        cut = std::make_unique<Probe>(&cutData, &log, "cut");
        caller = new Probe(nullptr, &log, "caller");
        server = new Probe(&serverData, &log, "server");
        cut->addChild(caller);
        cut->addChild(server);
        // Both children carry scripts but differ in key, 3 against 8, so a row can tell which of
        // them a native picked.
        caller->script.flags = 4, caller->script.key = 3;
        server->script.flags = 4, server->script.key = 8;
        // The watch list takes a plain pointer to a member of this struct, so erasing the watched
        // spangle may flag it but must not free it.
        caller->script.watch.push_back(&watched);
        cut->resources = &holder;
    }
    std::string log;
    SpangleData cutData, serverData, watchedData;
    std::unique_ptr<Probe> cut;
    Probe *caller, *server;
    Spangle watched{&watchedData};
    QlkResourceHolder holder;
};

struct VlmRow {
    const char* name;
    std::vector<std::pair<unsigned, std::string>> calls;
    std::int64_t result;
    // Whether the script runs on the resource server, which force play and attach insist on, or on
    // the ordinary caller.
    bool fromServer;
    std::function<void(CutTree&)> check;
};

// Runs one row in either of two settings. In the normal one the caller or server sits in a cut and
// the row's own result and check count; in the other the same calls come from a spangle with no
// cut above it.
void runVlm(const VlmRow& row, bool outsideACut = false)
{
    SCOPED_TRACE(row.name);
    quilltest::HeapScope heaps;
    CutTree tree;
    // Outside a cut: the caller's parent has data that is no cut.
    SpangleData other;
    // Any type but 5 would do; with 6 the parent has data, so the natives must look at the type
    // and not merely at whether data exists.
    other.typeId = 6;
    Spangle outside(&other);
    // Given the same data as the ordinary caller, so the parent's type is what sets the two
    // settings apart.
    Spangle* lone = new Spangle(tree.caller->data);
    outside.addChild(lone);
    quilltest::ScriptRun run(quilltest::nativeCallsScript(row.calls));
    VlmModule vlm;
    run.natives.add(vlm);
    // Being outside a cut takes precedence, so rows meant for the server run from the lone spangle
    // too.
    run.script->spangle = outsideACut ? lone : row.fromServer ? tree.server : tree.caller;
    ASSERT_EQ(run.run(), kWeaverEnded);
    WeaverValue v = run.script->peek();
    // Widened to 64 bits by type, so an unsigned result keeps its value and a signed one its sign.
    // Outside a cut the answer is 0, except for 0x3201, which reports -1 as there is no last
    // signal.
    EXPECT_EQ(std::int64_t(v.type == kVariantUInt ? std::int64_t(v.value) : std::int32_t(v.value)),
              outsideACut ? (row.calls.back().first == 0x3201 ? -1 : 0) : row.result);
    // The row's own check describes the effects inside a cut, so here it gives way to an empty
    // log: no probe of the cut tree was reached.
    if (outsideACut)
        EXPECT_EQ(tree.log, "");
    else if (row.check)
        row.check(tree);
}

// Kept at namespace scope because two tests walk it, once inside a cut and once outside.
const VlmRow kVlmRows[] = {
    {"the last signal is the one sent", {{0x3200, "PUSHI 7"}, {0x3201, ""}}, 7, false,
     [](CutTree& t) { EXPECT_EQ(t.server->script.posts, std::vector<std::int32_t>{7}); }},
    {"mom list on the cut", {{0x3202, "PUSHI 1|PUSHI 2"}}, 0, false, [](CutTree& t) { EXPECT_EQ(t.log, "cut.momList 1 2;"); }},
    {"motion to the cut's children", {{0x3204, "PUSHI 4|PUSHI 2"}}, 0, false,
     [](CutTree& t) { EXPECT_EQ(t.log, "caller.motion 4 1 0 2 -1;server.motion 4 1 0 2 -1;"); }},
    {"state to the cut's children", {{0x3205, "PUSHI 5"}}, 0, false,
     [](CutTree& t) { EXPECT_EQ(t.log, "caller.state 5 -1 0;server.state 5 -1 0;"); }},
    {"force play on the server", {{0x3206, "PUSHI 9"}}, 0, true,
     [](CutTree& t) {
         // An untouched script has event -1, as the refused row after this one shows, so 1 means
         // that an event was started.
         EXPECT_EQ(t.server->script.event, 1);
         EXPECT_EQ(t.server->script.eventState, 6);
     }},
    {"force play needs the server", {{0x3206, "PUSHI 9"}}, 0, false, [](CutTree& t) { EXPECT_EQ(t.caller->script.event, -1); }},
    {"erase cut by its key", {{0x3207, "PUSHI 4"}}, 0, false,
     [](CutTree& t) {
         // The entry leaves the watch list and the spangle is flagged as erased; both have to
         // happen.
         EXPECT_TRUE(t.caller->script.watch.empty());
         EXPECT_TRUE(t.watched.flags & Spangle::kErased);
     }},
    {"attach under the resource directory",
     {{0x3208, "PUSHSTR \"d/\""}, {0x3209, "PUSHI 3|PUSHSTR \"art/tex/reel.dds\"|PUSHI 9"}}, 0, true,
     [](CutTree& t) {
         // The folders in the given name are dropped and the resource directory is put in front:
         // "art/tex/reel.dds" becomes "d/reel.dds". The null check comes first because the string
         // comparison needs a name.
         ASSERT_NE(t.holder.attachedName(9), nullptr);
         EXPECT_STREQ(t.holder.attachedName(9), "d/reel.dds");
     }},
    {"attach needs the server", {{0x3209, "PUSHI 3|PUSHSTR \"reel.dds\"|PUSHI 9"}}, 0, false,
     [](CutTree& t) { EXPECT_EQ(t.holder.attachmentCount(), 0); }},
    {"reading while attached", {{0x3209, "PUSHI 3|PUSHSTR \"reel.dds\"|PUSHI 9"}, {0x320A, "PUSHI 9"}}, 1, true, nullptr},
    {"reading done", {{0x320A, "PUSHI 9"}}, 0, true, nullptr},
    {"stream cut with an unknown key", {{0x320B, "PUSHI 3|PUSHI 5"}}, 0, false,
     [](CutTree& t) { EXPECT_EQ(t.caller->script.event, -1); }},
    {"stream cut to the child with the stream key", {{0x320B, "PUSHI 3|PUSHI 9"}}, 1, false,
     [](CutTree& t) {
         // The 3 selects the child by its script key and 9 is a key that the cut lists, so the
         // caller is started and the server left alone.
         EXPECT_EQ(t.caller->script.event, 1);
         EXPECT_EQ(t.server->script.event, -1);
     }},
    {"preload cut 0 is refused", {{0x320C, "PUSHI 0"}}, 0, false, [](CutTree& t) { EXPECT_TRUE(t.cut->script.values.empty()); }},
    {"preload cut", {{0x320C, "PUSHI 3"}}, 1, false,
     [](CutTree& t) { EXPECT_EQ(t.cut->script.values, std::vector<std::int32_t>{3}); }},
    {"preload cuts cleared", {{0x320C, "PUSHI 3"}, {0x320D, ""}}, 1, false,
     [](CutTree& t) { EXPECT_TRUE(t.cut->script.values.empty()); }},
    {"route id", {{0x320E, "PUSHI 12"}}, 1, false, [](CutTree& t) { EXPECT_EQ(t.cut->script.scriptValue, 12); }},
};

TEST(VlmNatives, Table)
{
    for (const VlmRow& row : kVlmRows)
        runVlm(row);
}

TEST(VlmNatives, OutsideACutEveryNativeAnswersZeroAndChangesNothing)
{
    // The same rows as above, so a native added to the table is tested in both settings.
    for (const VlmRow& row : kVlmRows)
        runVlm(row, true);
}

} // namespace
