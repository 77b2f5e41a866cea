// Tables and calls through handles, checked against the stock interpreter.
#include "TalcFixture.h"

#include <set>
#include <string>

namespace {

using talc::Object;
using talc::State;

// Exercises tables through handles: path reads, raw and handler-aware access, sizes, traversal,
// native functions and the table library. Scripts build the data and read back what the handles
// changed, so each side checks the other. The path test also runs equivalent Lua reads in the
// stock interpreter and compares the combined text.
const char* kData = "T = {a = {b = {10, 20, 'x'}, [20] = 'twenty', flag = true}, count = 3, list = {5, 6}}\n";

TEST_F(TalcTest, PathReadsMatchTheInterpreter)
{
    struct Case {
        const char* path;
        const char* expression; // the same read written in Lua
    };
    // Path parts that form a number become numeric keys, so both "20" and "2e1" reach T.a[20].
    // Where plain Lua would raise an error by indexing a missing value or a number, the path gives
    // nil, hence the literal nil expressions.
    const Case cases[] = {
        {"count", "T.count"},       {"a.b.2", "T.a.b[2]"},     {"a.b.3", "T.a.b[3]"},
        {"a.x.y", "nil"},           {"a.20", "T.a[20]"},       {"a.2e1", "T.a[20]"},
        {"a.flag", "T.a.flag"},     {"list.1", "T.list[1]"},   {"list.3", "T.list[3]"},
        {"a.b", "T.a.b"},           {"missing", "T.missing"},  {"a.b.1.z", "nil"},
        {"count.1", "nil"},
    };
    run(kData);
    std::string oracleScript = kData;
    for (const Case& c : cases)
        oracleScript += std::string("do local v = ") + c.expression + " print(type(v) .. ' ' .. (type(v) == 'table' and '' or tostring(v))) end\n";
    std::string oracle = runLuaInterpreter(oracleScript);
    ASSERT_FALSE(oracle.empty());
    std::string ours;
    Reports reports; // count.1 reads an index of a number
    for (const Case& c : cases) {
        Object v = global("T").getPath(c.path);
        // The type name is taken before asString, which would turn a number in the handle into a
        // string.
        std::string name = v.typeName();
        // Tables are compared by type alone, as their printed addresses differ between the two
        // processes.
        std::string text = v.isTable() ? "" : v.isBoolean() ? (v.toBoolean() ? "true" : "false")
                                        : v.isNil() ? "nil" : v.asString();
        ours += name + " " + text + "\n";
    }
    EXPECT_NE(reports.text().find("(((pLuaObj)->tt) == 5)"), std::string::npos);
    EXPECT_EQ(ours, oracle);
}

TEST_F(TalcTest, RawReadsIgnoreIndexHandlersAndLookupsUseThem)
{
    run("t = setmetatable({}, {__index = function(_, k) return 'via ' .. k end})");
    Object t = global("t");
    EXPECT_TRUE(t.get(1).isNil());
    // get skips the __index handler and finds nothing, while lookup runs it and receives 'via 1'.
    // The bracket operator below behaves like get.
    EXPECT_STREQ(t.lookup(1).toString(), "via 1");
    Object key(state);
    key.assignString(state, "k");
    EXPECT_TRUE(t.get(key).isNil());
    EXPECT_STREQ(t.lookup(key).toString(), "via k");
    EXPECT_TRUE(t["name"].isNil());
}

TEST_F(TalcTest, ReadingAMissingNameGivesNil)
{
    run("t = {count = 4}");
    EXPECT_EQ(global("t").get("count").toInteger(), 4);
    EXPECT_TRUE(global("t").get("a name no script ever used").isNil());
}

TEST_F(TalcTest, AssignmentsGoThroughNewindex)
{
    // The handler records each key and then stores it with rawset. It runs only for absent keys,
    // so the four first assignments give four log entries.
    run("log = {} t = setmetatable({}, {__newindex = function(t, k, v) log[#log + 1] = k; rawset(t, k, v) end})");
    Object t = global("t");
    t.set("name", "text");
    t.set(3, true);
    t.set("n", 5);
    t.set("x", 1.5);
    EXPECT_STREQ(t.get("name").toString(), "text");
    EXPECT_TRUE(t.get(3).isBoolean());
    EXPECT_EQ(global("log").getLength(), 4);
    // The cast selects the string overload, and a null string stores nil, which removes the field.
    t.set("name", static_cast<const char*>(nullptr));
    EXPECT_TRUE(t.get("name").isNil());
    t.erase(3);
    t.removeField("x");
    EXPECT_TRUE(t.get(3).isNil());
    EXPECT_TRUE(t.get("x").isNil());
    Object sub = t.createTable("sub", 0, 2);
    // The returned handle and the field t.sub are the same table, so the script sees this store.
    sub.set(1, "inner");
    run("inner = t.sub[1]");
    EXPECT_STREQ(global("inner").toString(), "inner");
}

TEST_F(TalcTest, LengthAndMaxIndex)
{
    struct Case {
        const char* script;
        std::int32_t length;
        std::int32_t maxIndex;
    };
    // The length counts all entries, the maximum index does not: {1, 2, nil, 4} has 3 entries but
    // index 4. An n field decides the maximum when present, truncated from 2.9 to 2; it also
    // counts as an entry.
    const Case cases[] = {
        {"v = {10, 20, 30, x = 1}", 4, 3},
        {"v = {}", 0, 0},
        {"v = {1, 2, nil, 4}", 3, 4},
        {"v = {n = 2.9, 1, 2, 3}", 4, 2},
        {"v = {[100] = 1, [7.5] = 2, [-3] = 3}", 3, 100},
    };
    for (const Case& c : cases) {
        run(c.script);
        Object v = global("v");
        EXPECT_EQ(v.getLength(), c.length) << c.script;
        v.push();
        EXPECT_EQ(talc::tableMaxIndex(L, -1), c.maxIndex) << c.script;
        lua_pop(L, 1);
    }
}

TEST_F(TalcTest, TraversalVisitsEveryEntryOnce)
{
    run("t = {'a', 'b', x = 'c', y = 'd'}");
    std::set<std::string> seen;
    Object t = global("t");
    for (talc::TableIterator it(t, true); !it.isEnd(); it.next())
        seen.insert(Object(it.value()).asString());
    EXPECT_EQ(seen, (std::set<std::string>{"a", "b", "c", "d"}));
    run("e = {}");
    Object e = global("e");
    talc::TableIterator empty(e, true);
    EXPECT_TRUE(empty.isEnd());
}

// The argument count is taken before anything is pushed, while the arguments still fill positions
// 1 to n. The value given to setFunction is found at upvalue 2, whereas setCClosure below numbers
// its upvalues from 1.
std::int32_t addAndCount(State* state)
{
    lua_State* L = state->_pLuaState;
    lua_Number sum = 0;
    int n = lua_gettop(L);
    for (int i = 1; i <= n; ++i)
        sum += lua_tonumber(L, i);
    lua_pushnumber(L, sum + lua_tonumber(L, lua_upvalueindex(2)));
    lua_pushinteger(L, n);
    return 2;
}

int upvalueEcho(lua_State* L)
{
    lua_pushvalue(L, lua_upvalueindex(1));
    lua_pushvalue(L, lua_upvalueindex(2));
    return 2;
}

TEST_F(TalcTest, NativeFunctionsReachScripts)
{
    Object globals = state->getGlobals();
    lua_pushnumber(L, 100);
    // The height is recorded without the pushed 100, because setFunction has to consume its
    // upvalue.
    int top = lua_gettop(L) - 1;
    globals.setFunction("add", addAndCount, 1);
    EXPECT_EQ(lua_gettop(L), top);
    run("s, n = add(1, 2, 3) only = add(4)");
    // 1 + 2 + 3 plus the upvalue 100 gives 106. For add(4) the sum is 104, and the second result
    // is dropped by the single assignment.
    EXPECT_EQ(global("s").toInteger(), 106);
    EXPECT_EQ(global("n").toInteger(), 3);
    EXPECT_EQ(global("only").toInteger(), 104);

    lua_pushstring(L, "first");
    lua_pushstring(L, "second");
    globals.setCClosure("echo", upvalueEcho, 2);
    run("a, b = echo()");
    EXPECT_STREQ(global("a").toString(), "first");
    EXPECT_STREQ(global("b").toString(), "second");
}

TEST_F(TalcTest, TableLibraryCalls)
{
    run("t = {'a', 'b'} s = {3, 1, 2} r = {'a', 'b'}");
    Object value(state);
    value.assignString(state, "v");
    Object t = global("t");
    // Inserting at 1 shifts the others up to v,a,b; the call without a position then appends,
    // giving v,a,b,v.
    t.insert(1, value);
    t.insert(value);
    run("joined = table.concat(t, ',')");
    EXPECT_STREQ(global("joined").toString(), "v,a,b,v");
    global("s").sort();
    run("sorted = table.concat(s, ',')");
    EXPECT_STREQ(global("sorted").toString(), "1,2,3");
    global("r").remove(1);
    run("rest = table.concat(r, ',')");
    EXPECT_STREQ(global("rest").toString(), "b");

    // A failing call leaves the stack as it was and reaches "_ALERT".
    run("function _ALERT(m) alerted = m end bad = {1, 'x', 2}");
    int top = lua_gettop(L);
    // Comparing a number with 'x' raises an error inside the sort. The call must catch it, pass
    // the message to _ALERT and leave nothing on the stack.
    global("bad").sort();
    EXPECT_EQ(lua_gettop(L), top);
    EXPECT_TRUE(global("alerted").isString());
}

} // namespace
