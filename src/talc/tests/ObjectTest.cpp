// Value handles: life cycle, type tests, getters, conversions, metatables.
#include "TalcFixture.h"

#include <cstring>
#include <string>
#include <type_traits>
#include <utility>

namespace {

using talc::Object;
using talc::State;

// Checks value handles against the real interpreter: scripts set globals, handles read them back,
// and raw stack calls confirm what the handles report. The tests cover the difference between the
// to getters, which leave the value alone, and the as getters, which convert it inside the handle.
// They also show that a handle keeps its value alive by itself, independent of the stack slot or
// handle it came from. Failed checks are expected to be reported and to return a neutral value
// instead of stopping the program.
TEST_F(TalcTest, IntegerGettersTruncateTowardZero)
{
    struct Case {
        const char* script;
        std::int32_t integer;
    };
    // The large values wrap to 32 bits: 4294967295 has all low bits set and reads as -1, and
    // 3000000000 - 4294967296 gives -1294967296. Not-a-number reads as 0.
    const Case cases[] = {
        {"v = 2.9", 2},   {"v = -2.9", -2},  {"v = 2.5", 2},          {"v = -1", -1},
        {"v = 4294967295", -1}, {"v = 3000000000", -1294967296}, {"v = 0/0", 0},
    };
    for (const Case& c : cases) {
        run(c.script);
        Object v = global("v");
        EXPECT_TRUE(v.isInteger()) << c.script;
        EXPECT_EQ(v.toInteger(), c.integer) << c.script;
    }
}

TEST_F(TalcTest, TypeTestsAndNamesFollowTheTag)
{
    run("t = {}; f = print; s = 'x'; n = 1; b = false; u = newproxy()");
    Object light(state);
    light.assignLightUserData(state, this);
    EXPECT_STREQ(light.typeName(), "userdata");
    EXPECT_STREQ(global("u").typeName(), "userdata");
    EXPECT_TRUE(global("u").isUserData() && light.isUserData());
    EXPECT_STREQ(Object(state).typeName(), "nil");
    EXPECT_STREQ(global("t").typeName(), "table");
    EXPECT_TRUE(global("f").isCFunction());
    // The comma operator pushes the function first and then yields L, so index -1 names the pushed
    // value. It stays on the stack until the pop below.
    EXPECT_EQ(global("f").toCFunction(), lua_tocfunction((global("f").push(), L), -1));
    lua_pop(L, 1);
    run("function lf() end");
    EXPECT_TRUE(global("lf").isFunction());
    EXPECT_FALSE(global("lf").isCFunction());
    EXPECT_TRUE(global("b").isBoolean());
    EXPECT_FALSE(global("b").toBoolean());
    // Index 100 lies beyond the stack top, which gives the none tag and not nil.
    EXPECT_TRUE(Object(state, 100).isNone());
    EXPECT_STREQ(Object(state, 100).typeName(), "none");
}

TEST_F(TalcTest, FailedGetterChecksAreReportedAndGiveNeutralValues)
{
    run("t = {}");
    Reports reports;
    Object t = global("t");
    // A table is neither string nor number, so each getter fails its check, reports the expression
    // and still returns: null, 0 and 0.
    EXPECT_EQ(t.toString(), nullptr);
    EXPECT_EQ(t.toInteger(), 0);
    EXPECT_EQ(t.toStringLength(), 0u);
    std::string text = reports.text();
    EXPECT_NE(text.find("EXP  : _pState && isString()"), std::string::npos);
    EXPECT_NE(text.find("EXP  : _pState && isInteger()"), std::string::npos);
    EXPECT_NE(text.find("FILE : ..\\..\\src\\talc\\Object : "), std::string::npos);
}

TEST_F(TalcTest, ConversionsInPlace)
{
    Object n(state);
    n.assignNumber(state, 0.1);
    // asString replaces the number in the handle by its text, which is why the type is a string
    // afterwards and the length is the 3 characters of "0.1".
    EXPECT_STREQ(n.asString(), "0.1");
    EXPECT_EQ(n.type(), talc::kTypeString);
    EXPECT_EQ(n.asStringLength(), 3u);

    run("t = {} s1 = ' 12 ' s2 = '12x' s3 = '0x10'");
    Object t = global("t");
    // A table has no text form here: the result is null and the handle keeps the table.
    EXPECT_EQ(t.asString(), nullptr);
    EXPECT_TRUE(t.isTable());
    // Surrounding blanks are accepted, trailing letters are not. A failed conversion also gives 0,
    // so only isNumberConvertible tells '12x' from a real zero.
    EXPECT_EQ(global("s1").asNumber(), 12.0f);
    EXPECT_EQ(global("s2").asNumber(), 0.0f);
    EXPECT_TRUE(global("s1").isNumberConvertible());
    EXPECT_FALSE(global("s2").isNumberConvertible());
    EXPECT_TRUE(global("s1").isStringConvertible());
    EXPECT_FALSE(t.isStringConvertible());
}

// The binding's number forms hold whatever precision the interpreter computes in.
TEST_F(TalcTest, NumbersReadAsTheBindingsFloatAndFiveDigitText)
{
    static_assert(std::is_same_v<decltype(std::declval<Object>().asNumber()), float>);
    // Five significant digits decide the text. 123456 rounds to 1.2346e+05, and 100000 has six
    // digits before the point, so it takes the exponent form as well, while 12345 still fits.
    const struct {
        double number;
        const char* text;
    } cases[] = {
        {3, "3"},           {-2.5, "-2.5"},       {0.1, "0.1"},         {12345, "12345"},
        {123456, "1.2346e+05"}, {100000, "1e+05"}, {16777217, "1.6777e+07"}, {1.0 / 3, "0.33333"},
    };
    for (const auto& c : cases) {
        Object n(state);
        n.assignNumber(state, c.number);
        // The number must be read before asString. That call turns the handle into text, and 1/3
        // would then be read back from "0.33333".
        EXPECT_EQ(n.asNumber(), static_cast<float>(c.number)) << c.text;
        EXPECT_STREQ(n.asString(), c.text);
        EXPECT_EQ(n.asStringLength(), std::strlen(c.text));
    }
    run("third = 1 / 3  big = '16777217'");
    EXPECT_EQ(global("third").asNumber(), 1.0f / 3);
    // 16777217 is 2^24 + 1, which a float can't hold; it rounds to 16777216.
    EXPECT_EQ(global("big").asNumber(), 16777216.0f);
}

TEST_F(TalcTest, CopiesKeepValuesAliveThroughCollections)
{
    Object copy;
    {
        // The inner scope ends the first handle, so during the collections below only the copy
        // still refers to the table.
        Object original(state);
        original.assignNewTable(state, 0, 1);
        original.set("field", "alive");
        copy = original;
    }
    run("collectgarbage('collect'); collectgarbage('collect')");
    EXPECT_STREQ(copy.get("field").toString(), "alive");

    Object text(state);
    text.assignString(state, "a string nobody else holds");
    run("collectgarbage('collect')");
    EXPECT_STREQ(text.toString(), "a string nobody else holds");
    EXPECT_EQ(text.toStringLength(), 26u);

    // This copies despite the name of the variable: both handles hold the table until copy is
    // reset, and the reset must not disturb the other one.
    Object moved(copy);
    copy.reset();
    EXPECT_EQ(copy.state(), nullptr);
    EXPECT_TRUE(moved.isTable());
}

TEST_F(TalcTest, AssignmentsMoveHandlesBetweenStatesOfOneInterpreter)
{
    State* child = State::createThread(state);
    Object handle(state);
    // Assigning through the child rebinds a handle that was made for the parent. Copy assignment
    // below carries the source's state over in the same way.
    handle.assignString(child, "moved");
    EXPECT_EQ(handle.state(), child);
    Object other(state);
    other = handle;
    EXPECT_EQ(other.state(), child);
    EXPECT_STREQ(other.toString(), "moved");
    Object fromSlot(state);
    lua_pushinteger(L, 77);
    fromSlot = talc::StackSlot{state, lua_gettop(L)};
    // The slot is popped before the handle is read, which shows that the handle took the value and
    // doesn't refer to the stack position.
    lua_pop(L, 1);
    EXPECT_EQ(fromSlot.toInteger(), 77);
}

TEST_F(TalcTest, PushReturnsTheNewStackPosition)
{
    Object n(state);
    n.assignInteger(state, 5);
    int top = lua_gettop(L);
    // With top values on the stack before the push, the new one sits at top + 1, and the returned
    // slot can be used to build another handle.
    talc::StackSlot slot = n.push();
    EXPECT_EQ(slot.state, state);
    EXPECT_EQ(slot.index, top + 1);
    EXPECT_EQ(lua_tointeger(L, slot.index), 5);
    Object back(slot);
    EXPECT_EQ(back.toInteger(), 5);
    lua_settop(L, top);
}

TEST_F(TalcTest, BoxedPointersCarryTheirPointer)
{
    int target = 0;
    Object box = state->newPointer(&target);
    EXPECT_EQ(box.type(), talc::kTypeUserData);
    EXPECT_EQ(box.toUserData(), &target);
    EXPECT_EQ(box.toPointer(), &target);
    box.push();
    // The binding's toUserData returns the pointer stored in the box, whereas lua_touserdata
    // returns the address of the box's own memory.
    EXPECT_EQ(talc::toUserData(L, -1), &target);
    EXPECT_NE(lua_touserdata(L, -1), &target); // the stock call sees the payload
    lua_pop(L, 1);
    // An ordinary four-byte userdata is not mistaken for a box: its own payload address comes
    // back.
    void* payload = lua_newuserdata(L, 4);
    EXPECT_EQ(talc::toUserData(L, -1), payload);
    lua_pop(L, 1);
}

TEST_F(TalcTest, RegistryIntegerKeysReadDirectly)
{
    lua_pushstring(L, "one");
    lua_rawseti(L, LUA_REGISTRYINDEX, 1);
    // Index -40001 reaches the value stored under registry key 1 above.
    EXPECT_STREQ(Object(state, -40001).toString(), "one");
    EXPECT_TRUE(Object(state, -40002).isNil());
}

TEST_F(TalcTest, EqualityFollowsTheInterpreter)
{
    run("t = {} u = t s = '5' n = 5 m = 5");
    EXPECT_TRUE(Object::equal(global("t"), global("u")));
    // Number 5 and string '5' differ, since equality doesn't convert between types.
    EXPECT_FALSE(Object::equal(global("n"), global("s")));
    EXPECT_TRUE(Object::equal(global("n"), global("m")));
    run("mt = {__eq = function() return true end} a = setmetatable({}, mt) b = setmetatable({}, mt)");
    // a and b are distinct tables that share one __eq handler, so they are equal only if the
    // comparison calls it.
    EXPECT_TRUE(Object::equal(global("a"), global("b")));
}

TEST_F(TalcTest, TypeTablesServeValuesThatAreNotTables)
{
    // A key read through a string gives nil, not an error.
    run("ok, v = pcall(function() local s = 'x' return s.foo end)");
    EXPECT_TRUE(global("ok").toBoolean());
    EXPECT_TRUE(global("v").isNil());
    // The string library stays reachable through the string type table.
    run("up = ('abc'):upper()");
    EXPECT_STREQ(global("up").toString(), "ABC");

    run("function shout(s) return s .. '!' end");
    lua_newtable(L);
    global("shout").push();
    lua_setfield(L, -2, "shout");
    // The table on top of the stack becomes the one that string method calls search, so shout has
    // to be in it before this call or be added to the same table.
    talc::setTypeTable(L, talc::kTypeString);
    run("r = ('hey'):shout()");
    EXPECT_STREQ(global("r").toString(), "hey!");
    lua_pushnumber(L, 1);
    talc::setTypeTable(L, talc::kTypeString); // not a table: dropped
    run("r2 = ('x'):shout()");
    // The rejected number left the earlier table in force, so shout is still found.
    EXPECT_STREQ(global("r2").toString(), "x!");

    // Stores through a number land in the number type table.
    run("local n = 1; n.answer = 42; answer = (2).answer");
    EXPECT_EQ(global("answer").toInteger(), 42);
    Object number(state);
    number.assignNumber(state, 9);
    // The type table belongs to the type, not to one value: the field stored through 1 is read
    // here through 9.
    EXPECT_EQ(number.getMetatable().get("answer").toInteger(), 42);
}

TEST_F(TalcTest, MetatablesOfTablesAndSizes)
{
    run("t = {1, 2, 3} m = {}");
    Object t = global("t");
    EXPECT_TRUE(t.getMetatable().isNil());
    t.setMetatable(global("m"));
    EXPECT_TRUE(Object::equal(t.getMetatable(), global("m")));
    EXPECT_EQ(t.getN(), 3);
    // The table has no n field, yet the size set here overrides the three elements counted before.
    t.setN(7);
    EXPECT_EQ(t.getN(), 7);
    run("c = {n = 2, 'a', 'b', 'c'}");
    Object c = global("c");
    // An n field takes precedence over the three elements, and setN then writes the new size to
    // that field.
    EXPECT_EQ(c.getN(), 2);
    c.setN(1);
    EXPECT_EQ(c.get("n").toInteger(), 1);
}

TEST_F(TalcTest, NewTablesAndDetachedHandles)
{
    Object t(state);
    t.assignNewTable(state, 2, 3);
    EXPECT_TRUE(t.isTable());
    // The sizes 2 and 3 only reserve room; getLength counts entries, and there are none.
    EXPECT_EQ(t.getLength(), 0);
    Reports reports;
    Object detached;
    detached.assignNumber(nullptr, 1.0);
    EXPECT_EQ(detached.state(), nullptr);
    EXPECT_NE(reports.text().find("EXP  : pState"), std::string::npos);
}

} // namespace
