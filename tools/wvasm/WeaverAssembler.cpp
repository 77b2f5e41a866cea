// The assembler: two passes over the statements, then the image laid out chunk by chunk.
#include "WeaverAssembler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <sstream>

namespace wvasm {

namespace {

// ORDER WEAVER-OPCODES: the machine's numbering, 0 to 46.
const char* const kMnemonics[] = {
    "ASSIGN", "NOT", "ADD", "SUB", "MUL", "DIV", "MOD", "NEG", "INC", "DEC",
    "SHL", "SHR", "BAND", "BOR", "LT", "GT", "EQ", "NE", "LE", "GE",
    "LAND", "LOR", "IF", "SWITCH", "WHILE", "LOOP", "GOTO", "RETURN", "WAIT", "CALL",
    "CALLN", "PUSHS", "PUSHI", "PUSHF", "PUSHX", "PUSHSTR",
    "LOCAL", "LOCALE", "GLOBAL", "GLOBALE", "OPEN", "CLOSE", "ALLOC", "ARG",
    "CLEAR", "BREAK", "LINE"};
// A mnemonic's place in the table is its opcode, so "ADD" is 2 and "LINE" is 46; inserting a name
// in the middle would renumber those behind it. The assertion below only ties the table's length
// to this count.
constexpr int kOpCount = 47;
static_assert(sizeof kMnemonics / sizeof kMnemonics[0] == kOpCount);

struct Symbol {
    std::string name;
    // Written to the image as given; only the total of global elements takes a 0 as 1.
    std::uint16_t elements;
};
struct Module {
    std::string name;
    // An index in code words, not a byte position.
    std::uint32_t start;
    std::vector<Symbol> locals;
};
// A code word still to be filled: a constant-pool index for a label, or a module index.
struct Fixup {
    // An index into code, where a 0 holds the place until the second pass.
    std::size_t word;
    std::string name;
    // Chooses the namespace that name is looked up in: modules when true, labels when false.
    bool module;
    // Kept because an unknown name is noticed only after the last line has been read.
    int line;
};

// Cuts a line at white space and stops at ';', except inside quotes. For example, PUSHSTR "a;b" ;
// note gives two tokens, and the second is "a;b" with its quotes.
std::vector<std::string> split(const std::string& line)
{
    std::vector<std::string> out;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && std::isspace(static_cast<unsigned char>(line[i])))
            ++i;
        if (i >= line.size() || line[i] == ';')
            break;
        if (line[i] == '"') {
            std::size_t end = line.find('"', i + 1);
            if (end == std::string::npos)
                end = line.size();
            // The quotes stay on the token so that PUSHSTR can tell a text from a bare word.
            out.push_back(line.substr(i, end - i + 1));
            i = end + 1;
            continue;
        }
        std::size_t start = i;
        while (i < line.size() && !std::isspace(static_cast<unsigned char>(line[i])) && line[i] != ';')
            ++i;
        out.push_back(line.substr(start, i - start));
    }
    return out;
}

// Accepts s only when all of it is a number, in base 0: 0x1F is 31 and 010 is 8. out is
// overwritten even when the result is false.
bool number(const std::string& s, long long* out)
{
    // strtoll would stop at the terminator of an empty string, and the test below would then
    // accept it as 0.
    if (s.empty())
        return false;
    char* end;
    *out = std::strtoll(s.c_str(), &end, 0);
    return *end == 0;
}

// Narrows to a 32-bit float and returns its bit pattern: 1.0 gives 0x3F800000.
std::uint32_t floatBits(double d)
{
    float f = static_cast<float>(d);
    std::uint32_t w;
    std::memcpy(&w, &f, 4);
    return w;
}

// Stores the low 16 bits, lowest byte first, into bytes that must already exist.
void put16(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    b[at] = static_cast<std::uint8_t>(v);
    b[at + 1] = static_cast<std::uint8_t>(v >> 8);
}
void put32(std::vector<std::uint8_t>& b, std::size_t at, std::uint32_t v)
{
    for (int k = 0; k < 4; ++k)
        b[at + static_cast<std::size_t>(k)] = static_cast<std::uint8_t>(v >> (8 * k));
}
// Rounds up to a multiple of four: 5 becomes 8, and 8 stays 8.
std::size_t align4(std::size_t n) { return (n + 3) & ~std::size_t(3); }

} // namespace

// The first pass turns statements into code words, pooled constants, strings and symbols, and
// notes a fixup for each name used as a target. The second resolves the fixups, and only then are
// sizes fixed and the image laid out. image is first touched after the last check, so a failed
// call leaves it as it was.
bool assemble(const std::string& source, std::vector<std::uint8_t>* image, std::string* error)
{
    std::vector<std::uint16_t> code;
    std::vector<std::uint32_t> constants;
    std::map<std::string, std::uint32_t> labels;
    std::vector<Fixup> fixups;
    std::vector<std::string> strings;
    std::vector<Symbol> globals;
    std::vector<Module> modules;
    std::string scriptName;
    // Maps a value to its place in constants. Only the 32-bit pattern counts, so PUSHF 1.0, PUSHI
    // 0x3F800000 and a label target of equal value share one constant.
    std::map<std::uint32_t, std::uint16_t> constantIndex;

    auto fail = [&](int line, const std::string& what) {
        *error = "line " + std::to_string(line) + ": " + what;
        return false;
    };
    auto addConstant = [&](std::uint32_t v) -> std::uint16_t {
        auto it = constantIndex.find(v);
        if (it != constantIndex.end())
            return it->second;
        constants.push_back(v);
        return constantIndex[v] = static_cast<std::uint16_t>(constants.size() - 1);
    };

    std::istringstream in(source);
    std::string text;
    int lineNo = 0;
    while (std::getline(in, text)) {
        ++lineNo;
        std::vector<std::string> t = split(text);
        if (t.empty())
            continue;
        // A label must stand alone on its line. It marks the index of the next code word and is
        // not tied to a module; defining the same name again replaces the earlier target.
        if (t[0].back() == ':' && t.size() == 1) {
            labels[t[0].substr(0, t[0].size() - 1)] = static_cast<std::uint32_t>(code.size());
            continue;
        }
        long long n = 0;
        if (t[0] == ".name") {
            scriptName = t.size() > 1 ? t[1] : "";
            continue;
        }
        if (t[0] == ".global" || t[0] == ".local") {
            if (t.size() < 2)
                return fail(lineNo, "symbol needs a name");
            long long elements = 1;
            if (t.size() > 2 && !number(t[2], &elements))
                return fail(lineNo, "bad element count");
            Symbol s{t[1], static_cast<std::uint16_t>(elements)};
            // A local goes to the latest .module, so its line must follow that module's line.
            if (t[0] == ".global")
                globals.push_back(s);
            else if (modules.empty())
                return fail(lineNo, ".local outside a module");
            else
                modules.back().locals.push_back(s);
            continue;
        }
        if (t[0] == ".module") {
            if (t.size() < 2)
                return fail(lineNo, "module needs a name");
            // The module starts at the next word to be emitted; code before the first .module
            // belongs to no module's start.
            modules.push_back(Module{t[1], static_cast<std::uint32_t>(code.size()), {}});
            continue;
        }
        if (t[0] == ".word") {
            if (t.size() < 2 || !number(t[1], &n))
                return fail(lineNo, "bad word");
            code.push_back(static_cast<std::uint16_t>(n));
            continue;
        }
        // Names must match exactly, including case.
        int op = -1;
        for (int i = 0; i < kOpCount; ++i)
            if (t[0] == kMnemonics[i])
                op = i;
        if (op < 0)
            return fail(lineNo, "unknown mnemonic " + t[0]);
        // The opcode goes out before its operands are checked; on an error the whole code vector
        // is dropped with the call.
        code.push_back(static_cast<std::uint16_t>(op));
        const std::string mnemonic = t[0];
        // An operand written #n puts n itself into the code, past the constant pool: PUSHI #3
        // refers to constant number 3, while PUSHI 3 refers to whichever constant holds the value
        // 3.
        auto raw = [&](const std::string& s, std::uint16_t* w) {
            if (s.size() > 1 && s[0] == '#' && number(s.substr(1), &n)) {
                *w = static_cast<std::uint16_t>(n);
                return true;
            }
            return false;
        };
        // A label operand: a name (fixed up later) or a literal target.
        auto labelOperand = [&](const std::string& s) {
            std::uint16_t w;
            if (raw(s, &w)) {
                code.push_back(w);
            } else if (number(s, &n)) {
                // Jump targets go through the constant pool, so the code word holds the index of
                // the constant and not the target itself.
                code.push_back(addConstant(static_cast<std::uint32_t>(n)));
            } else {
                // The position is taken before the placeholder is pushed, so it names the
                // placeholder's own word.
                fixups.push_back(Fixup{code.size(), s, false, lineNo});
                code.push_back(0);
            }
        };
        // Here 5 and #5 give the same word. On false nothing has been added to the code, which
        // lets CALL try the operand as a name.
        auto plainOperand = [&](const std::string& s) {
            std::uint16_t w;
            if (raw(s, &w)) {
                code.push_back(w);
                return true;
            }
            if (!number(s, &n))
                return false;
            code.push_back(static_cast<std::uint16_t>(n));
            return true;
        };
        // Mnemonics not listed below keep 0 and take no operand; SWITCH varies in length and is
        // handled apart.
        std::size_t want = 0;
        if (mnemonic == "IF" || mnemonic == "WHILE")
            want = 2;
        else if (mnemonic == "LOOP" || mnemonic == "GOTO" || mnemonic == "CALL" || mnemonic == "CALLN" ||
                 mnemonic == "PUSHS" || mnemonic == "PUSHI" || mnemonic == "PUSHF" || mnemonic == "PUSHX" ||
                 mnemonic == "PUSHSTR" || mnemonic == "LOCAL" || mnemonic == "LOCALE" || mnemonic == "GLOBAL" ||
                 mnemonic == "GLOBALE" || mnemonic == "ALLOC" || mnemonic == "ARG" || mnemonic == "BREAK" ||
                 mnemonic == "LINE")
            want = 1;
        if (mnemonic == "SWITCH") {
            // The size is tested first because t.size() - 3 is unsigned and would wrap for a
            // shorter line.
            if (t.size() < 3 || (t.size() - 3) % 2)
                return fail(lineNo, "SWITCH end default [value label]...");
            labelOperand(t[1]);
            labelOperand(t[2]);
            // The number of cases goes before the pairs. SWITCH end other 1 one 2 two has 7
            // tokens, so the count is (7 - 3) / 2 = 2, and the statement takes 8 words with its
            // opcode.
            code.push_back(static_cast<std::uint16_t>((t.size() - 3) / 2));
            for (std::size_t i = 3; i < t.size(); i += 2) {
                if (!plainOperand(t[i]))
                    return fail(lineNo, "bad case value");
                labelOperand(t[i + 1]);
            }
            continue;
        }
        if (t.size() - 1 != want)
            return fail(lineNo, mnemonic + " takes " + std::to_string(want) + " operand(s)");
        if (want == 0)
            continue;
        const std::string& a = t[1];
        std::uint16_t w;
        if (mnemonic == "IF" || mnemonic == "WHILE") {
            labelOperand(t[1]);
            labelOperand(t[2]);
        } else if (mnemonic == "LOOP" || mnemonic == "GOTO") {
            labelOperand(a);
        } else if (mnemonic == "PUSHI" || mnemonic == "PUSHF" || mnemonic == "PUSHX") {
            if (raw(a, &w)) {
                code.push_back(w);
                continue;
            }
            double d = std::strtod(a.c_str(), nullptr);
            std::uint32_t v;
            if (mnemonic == "PUSHI") {
                if (!number(a, &n))
                    return fail(lineNo, "bad integer");
                v = static_cast<std::uint32_t>(n);
            } else if (mnemonic == "PUSHF") {
                v = floatBits(d);
            } else {
                // Fixed point with 12 fraction bits, rounded to nearest: 1.5 becomes 6144, and
                // -0.5 becomes -2048, stored as 0xFFFFF800.
                v = static_cast<std::uint32_t>(static_cast<std::int32_t>(std::lround(d * 4096.0)));
            }
            code.push_back(addConstant(v));
        } else if (mnemonic == "PUSHSTR") {
            if (raw(a, &w)) {
                code.push_back(w);
                continue;
            }
            if (a.size() < 2 || a[0] != '"')
                return fail(lineNo, "PUSHSTR needs a quoted text");
            std::string s = a.substr(1, a.size() - 2);
            // Equal texts share one entry, and the code word is that entry's index.
            auto it = std::find(strings.begin(), strings.end(), s);
            if (it == strings.end()) {
                strings.push_back(s);
                // push_back may move the elements, so the iterator is taken anew.
                it = strings.end() - 1;
            }
            code.push_back(static_cast<std::uint16_t>(it - strings.begin()));
        } else if (mnemonic == "CALL") {
            // A number is used directly as the module's index. A name waits for the second pass,
            // as its module may come later in the script.
            if (!plainOperand(a)) {
                fixups.push_back(Fixup{code.size(), a, true, lineNo});
                code.push_back(0);
            }
        } else if (!plainOperand(a)) {
            return fail(lineNo, "bad operand " + a);
        }
    }
    if (modules.empty())
        return fail(lineNo, "no module");
    // This must run before the layout: resolving a label can add a constant, and the table sizes
    // are taken from the vectors below.
    for (const Fixup& f : fixups) {
        if (f.module) {
            auto it = std::find_if(modules.begin(), modules.end(), [&](const Module& m) { return m.name == f.name; });
            if (it == modules.end())
                return fail(f.line, "unknown module " + f.name);
            code[f.word] = static_cast<std::uint16_t>(it - modules.begin());
        } else {
            auto it = labels.find(f.name);
            if (it == labels.end())
                return fail(f.line, "unknown label " + f.name);
            // A label at word 12 puts the value 12 in the pool, and the code word receives the
            // index of that constant.
            code[f.word] = addConstant(it->second);
        }
    }

    // ---- layout --------------------------------------------------------
    std::uint32_t globalCount = 0;
    // Sums elements rather than symbols, with a count of 0 taken as 1.
    for (const Symbol& s : globals)
        globalCount += s.elements ? s.elements : 1;
    const std::size_t wvrs = 0, wvrsHeader = 32, wvrsData = 32 + 12 * 4;
    const std::size_t directory = wvrs + wvrsHeader + 32;
    std::vector<std::size_t> pointerWords;  // byte positions of offset words, listed in POF0

    // The data chunk's content, laid out relative to its own start first.
    std::vector<std::uint8_t> data;
    // Returns the start of a table within data and pads its end to four bytes: three code words
    // take 6 bytes, and the next table starts at 8. The order of the calls below is the order in
    // the image.
    auto reserve = [&](std::size_t bytes) {
        std::size_t at = data.size();
        data.resize(align4(at + bytes));
        return at;
    };
    std::size_t codeAt = reserve(code.size() * 2);
    std::size_t constAt = reserve(constants.size() * 4);
    std::size_t strTabAt = reserve(strings.size() * 4);
    // A module record takes 16 bytes: name offset at 0, locals offset at 4, start at 8, number of
    // locals at 12.
    std::size_t modAt = reserve(modules.size() * 16);
    // A symbol record, global or local, takes 8 bytes: name offset at 0 and element count at 4.
    std::size_t globAt = reserve(globals.size() * 8);
    std::vector<std::size_t> localAt;
    for (const Module& m : modules)
        localAt.push_back(reserve(m.locals.size() * 8));
    std::size_t poolAt = data.size();
    std::vector<std::uint32_t> stringOffsets;
    for (const std::string& s : strings) {
        // String offsets count from the start of the pool: "ab" and "c" get 0 and 3, as each text
        // is followed by a zero byte.
        stringOffsets.push_back(static_cast<std::uint32_t>(data.size() - poolAt));
        data.insert(data.end(), s.begin(), s.end());
        data.push_back(0);
    }
    // Taken before the padding, so it covers just the texts and their end bytes.
    std::size_t poolSize = data.size() - poolAt;
    data.resize(align4(data.size()));
    std::vector<std::pair<std::size_t, std::string>> names;  // (data position of the pointer word, text)
    for (std::size_t i = 0; i < modules.size(); ++i) {
        names.push_back({modAt + 16 * i, modules[i].name});
        for (std::size_t k = 0; k < modules[i].locals.size(); ++k)
            names.push_back({localAt[i] + 8 * k, modules[i].locals[k].name});
    }
    for (std::size_t g = 0; g < globals.size(); ++g)
        names.push_back({globAt + 8 * g, globals[g].name});

    // The pointer list's size depends only on the count of words and their gaps;
    // every gap fits a 30-bit code, so reserve 4 bytes a word.
    std::size_t pointerCount = names.size() + 1 + modules.size();  // names, the script name, local tables
    std::size_t pof = wvrs + wvrsHeader + wvrsData;
    // Room for the length word, four bytes per pointer and the end byte. One module without
    // symbols has 3 pointers, so 4 + 12 + 1 = 17 is rounded up to 20.
    std::size_t pofData = align4(4 + pointerCount * 4 + 1);
    std::size_t dat = pof + 12 + pofData;
    std::size_t base = dat + 12;
    // Everything up to here has a fixed size, so positions can now be counted from the image's
    // start by adding base.
    std::size_t scriptNameAt = base + data.size();
    std::size_t eofc = align4(scriptNameAt + scriptName.size() + 1);

    std::vector<std::uint8_t>& b = *image;
    // Drops what the caller's vector held and zeroes the image, so gaps, padding and unset fields
    // read as 0.
    b.assign(eofc + 12, 0);
    std::memcpy(&b[wvrs], "WVRS", 4);
    put32(b, wvrs + 4, static_cast<std::uint32_t>(wvrsData));
    put32(b, wvrs + 8, static_cast<std::uint32_t>(wvrsHeader));
    std::size_t headerAt = wvrs + wvrsHeader;
    put16(b, headerAt + 24, static_cast<std::uint32_t>(modules.size()));
    put16(b, headerAt + 26, globalCount);
    // Positions here count from the image's start. Of the twelve words only the last, the script
    // name's position, is listed for relocation.
    const std::uint32_t fields[] = {
        static_cast<std::uint32_t>(base + codeAt), static_cast<std::uint32_t>(code.size()),
        static_cast<std::uint32_t>(base + constAt), static_cast<std::uint32_t>(constants.size()),
        static_cast<std::uint32_t>(base + strTabAt), static_cast<std::uint32_t>(strings.size()),
        static_cast<std::uint32_t>(base + poolAt), static_cast<std::uint32_t>(poolSize),
        static_cast<std::uint32_t>(base + modAt), static_cast<std::uint32_t>(base + globAt),
        static_cast<std::uint32_t>(globals.size()), static_cast<std::uint32_t>(scriptNameAt)};
    for (std::size_t i = 0; i < 12; ++i)
        put32(b, directory + 4 * i, fields[i]);
    pointerWords.push_back(directory + 44);

    std::memcpy(&b[dat], "WDAT", 4);
    put32(b, dat + 4, static_cast<std::uint32_t>(eofc - base));
    put32(b, dat + 8, 12);
    for (std::size_t i = 0; i < code.size(); ++i)
        put16(b, base + codeAt + 2 * i, code[i]);
    for (std::size_t i = 0; i < constants.size(); ++i)
        put32(b, base + constAt + 4 * i, constants[i]);
    for (std::size_t i = 0; i < strings.size(); ++i)
        put32(b, base + strTabAt + 4 * i, stringOffsets[i]);
    // The pool is the one part copied out of data; the tables there only measured space, and their
    // words are stored straight into the image.
    std::memcpy(&b[base + poolAt], data.data() + poolAt, poolSize);
    for (std::size_t i = 0; i < modules.size(); ++i) {
        // Stored and listed even for a module without locals, which matches the one pointer per
        // module counted in pointerCount.
        put32(b, base + modAt + 16 * i + 4, static_cast<std::uint32_t>(base + localAt[i]));
        pointerWords.push_back(base + modAt + 16 * i + 4);
        put32(b, base + modAt + 16 * i + 8, modules[i].start);
        put16(b, base + modAt + 16 * i + 12, static_cast<std::uint32_t>(modules[i].locals.size()));
        for (std::size_t k = 0; k < modules[i].locals.size(); ++k)
            put16(b, base + localAt[i] + 8 * k + 4, modules[i].locals[k].elements);
    }
    for (std::size_t g = 0; g < globals.size(); ++g)
        put16(b, base + globAt + 8 * g + 4, globals[g].elements);
    // The names follow the script name, at the image's tail, each pointer word listed for relocation.
    std::vector<std::uint8_t> tail;
    std::memcpy(&b[scriptNameAt], scriptName.c_str(), scriptName.size() + 1);
    for (const auto& [at, text] : names) {
        // The last 12 bytes of b are cut off below and the tail put in their place, so a name's
        // position is counted from there. b must keep its size during this loop.
        std::size_t textAt = b.size() - 12 + tail.size();
        tail.insert(tail.end(), text.begin(), text.end());
        tail.push_back(0);
        put32(b, base + at, static_cast<std::uint32_t>(textAt));
        pointerWords.push_back(base + at);
    }
    // The data chunk grows over the names; "EOFC" closes the image.
    std::size_t namesAt = b.size() - 12;
    b.resize(namesAt);
    b.insert(b.end(), tail.begin(), tail.end());
    b.resize(align4(b.size()));
    // Replaces the size stored earlier, which did not yet include the names.
    put32(b, dat + 4, static_cast<std::uint32_t>(b.size() - base));
    std::size_t end = b.size();
    b.resize(end + 12, 0);
    std::memcpy(&b[end], "EOFC", 4);

    std::memcpy(&b[pof], "POF0", 4);
    put32(b, pof + 4, static_cast<std::uint32_t>(pofData));
    put32(b, pof + 8, 12);
    // The gaps below are unsigned, so positions must ascend; the locals offsets were listed before
    // the name offsets that lie between them.
    std::sort(pointerWords.begin(), pointerWords.end());
    std::size_t at = pof + 12 + 4;
    std::size_t position = 0;
    for (std::size_t p : pointerWords) {
        // The same gap coding as in the Spangle images. The script name's word at 108 comes first,
        // giving 27 and the byte 0x5B. With one module, no symbols and two code words, the
        // module's name word at 160 adds 13, coded 0x4D, and its locals word at 164 adds 1, coded
        // 0x41.
        std::uint32_t v = static_cast<std::uint32_t>((p - position) / 4);
        position = p;
        // One byte holds gaps up to 63 words; a gap of 100 takes two bytes, 80 64, highest first.
        if (v < 0x40) {
            b[at++] = static_cast<std::uint8_t>(0x40 | v);
        } else if (v < 0x4000) {
            b[at++] = static_cast<std::uint8_t>(0x80 | v >> 8);
            b[at++] = static_cast<std::uint8_t>(v);
        } else {
            b[at++] = static_cast<std::uint8_t>(0xC0 | v >> 24);
            b[at++] = static_cast<std::uint8_t>(v >> 16);
            b[at++] = static_cast<std::uint8_t>(v >> 8);
            b[at++] = static_cast<std::uint8_t>(v);
        }
    }
    // Counts its own four bytes as well. The three codes of that example give 4 + 3 + 1 = 8, and
    // the rest of the reserved 20 bytes stays zero.
    put32(b, pof + 12, static_cast<std::uint32_t>(at - (pof + 12) + 1));  // the zero end byte counted
    return true;
}

} // namespace wvasm
