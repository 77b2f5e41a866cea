// Lays out entries, sections, commands, resource groups and records; every offset word is listed in "POF0".
#include "SpangleWriter.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <sstream>

namespace spanglewriter {

namespace {

// Turns a line-based description into two little-endian chunk images and a set that holds both.
// write first collects the statements into entries and resource words, then passes a fill function
// to chunked for each image. Fill functions reserve space and store words through Image, which
// also remembers where offsets were stored; chunked turns those positions into the "POF0" list
// once the data is complete. A parse error returns before the output is touched. kVersion is the
// first word of both images' data.
constexpr std::uint32_t kVersion = 0x77cfdf9e;

// Becomes a 40-byte record: type, value and the floats fill bytes 0 to 23, and the word at 36
// links to the section's next command.
struct Command {
    std::uint32_t type, value;
    float f[4];
};
// Becomes a 32-byte record; the offset of the first command goes at 20 and the command count at
// 24.
struct Section {
    std::uint32_t id, flags;
    std::int32_t mode, belongs, next;
    std::vector<Command> commands;
};
// Becomes a 20-byte record: key at 0, offset of the refs at 8, their count at 12, link to the
// entry's next group at 16.
struct Group {
    std::uint32_t key;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> refs;
};
// Becomes a 96-byte record. child and next are indices in the order of the entry statements, and a
// negative one means there is none.
struct Entry {
    std::uint32_t type = 0, kind = 0, flags = 0;
    std::int32_t defaultSection = -1, child = -1, next = -1;
    std::uint32_t resident[2] = {0, 0};
    std::vector<std::int32_t> keys;
    std::vector<Section> sections;
    std::vector<Group> groups;
};

// A growing image: words at byte positions, with the positions of offset words kept for "POF0".
struct Image {
    std::vector<std::uint8_t> b;
    // Kept in the order the offsets were stored, which is not ascending; chunked sorts them before
    // use.
    std::vector<std::size_t> pointers;
    // Returns a position and not an address, because a later reserve may move the vector's
    // storage. The new bytes are zero, so a field that is not stored afterwards reads as 0.
    std::size_t reserve(std::size_t n)
    {
        std::size_t at = b.size();
        b.resize(at + n, 0);
        return at;
    }
    // Overwrites four bytes that must already be reserved, lowest byte first: 0x0000AC44 is stored
    // as 44 AC 00 00.
    void put(std::size_t at, std::uint32_t v)
    {
        for (int k = 0; k < 4; ++k)
            b[at + k] = static_cast<std::uint8_t>(v >> (8 * k));
    }
    void putFloat(std::size_t at, float f)
    {
        std::uint32_t v;
        std::memcpy(&v, &f, 4);
        put(at, v);
    }
    // Stores target as a distance from the image's start. An offset stored with plain put would be
    // missing from "POF0".
    void pointer(std::size_t at, std::size_t target)
    {
        put(at, static_cast<std::uint32_t>(target));
        pointers.push_back(at);
    }
};

// Chunk header, data laid out by fill, then "POF0" and "EOFC".
template <typename Fill> std::vector<std::uint8_t> chunked(const char tag[4], Fill fill)
{
    Image img;
    img.reserve(32);  // header 12, the flags word at 12, the further-data word at 20
    std::memcpy(img.b.data(), tag, 4);
    img.put(8, 32);
    fill(img);
    // Padding comes before the size is taken, so the stored size is a multiple of four and "POF0"
    // starts on a word boundary.
    img.b.resize((img.b.size() + 3) & ~std::size_t(3));
    img.put(4, static_cast<std::uint32_t>(img.b.size() - 32));
    std::size_t pof = img.reserve(12);
    std::memcpy(&img.b[pof], "POF0", 4);
    img.put(pof + 8, 12);
    // The first four bytes are room for the list's own length, filled in once the codes are known.
    std::vector<std::uint8_t> list(4);
    // The codes hold unsigned gaps between neighbours, so the positions must ascend. An entry, for
    // instance, stores its offset at 80 before the ones at 32 and 16.
    std::sort(img.pointers.begin(), img.pointers.end());
    std::size_t position = 0;
    for (std::size_t p : img.pointers) {
        // Gaps are counted in words, the first one from the image's start. In an entry image the
        // block's offset at 36 gives 9, coded 0x49; if the next is the first entry's section
        // offset at 64, its gap is 7, coded 0x47.
        std::uint32_t v = static_cast<std::uint32_t>((p - position) / 4);
        position = p;
        // The top two bits of a code's first byte tell its length: 01 for one byte, 10 for two, 11
        // for four.
        if (v < 0x40) {
            list.push_back(static_cast<std::uint8_t>(0x40 | v));
        } else if (v < 0x4000) {
            // Codes are stored highest byte first, unlike the image's words: a gap of 0x123
            // becomes 81 23.
            list.push_back(static_cast<std::uint8_t>(0x80 | v >> 8));
            list.push_back(static_cast<std::uint8_t>(v));
        } else {
            list.push_back(static_cast<std::uint8_t>(0xC0 | v >> 24));
            list.push_back(static_cast<std::uint8_t>(v >> 16));
            list.push_back(static_cast<std::uint8_t>(v >> 8));
            list.push_back(static_cast<std::uint8_t>(v));
        }
    }
    // A zero byte ends the list. It cannot be mistaken for a code, since the first byte of a code
    // has at least one of its top two bits set.
    list.push_back(0);
    // Counts the length word, the codes and the end byte but not the padding. With a single short
    // code that is 4 + 1 + 1 = 6, while the chunk's size word below gets the padded 8.
    std::uint32_t length = static_cast<std::uint32_t>(list.size());
    std::memcpy(list.data(), &length, 4);
    list.resize((list.size() + 3) & ~std::size_t(3));
    img.put(pof + 4, static_cast<std::uint32_t>(list.size()));
    img.b.insert(img.b.end(), list.begin(), list.end());
    std::size_t end = img.reserve(12);
    std::memcpy(&img.b[end], "EOFC", 4);
    return img.b;
}

// Base 0 lets items be decimal, 0x hexadecimal or octal with a leading 0. Empty text gives an
// empty list, and an empty item between two commas counts as 0.
std::vector<std::int32_t> numberList(const std::string& text)
{
    std::vector<std::int32_t> v;
    std::stringstream in(text);
    std::string item;
    while (std::getline(in, item, ','))
        v.push_back(static_cast<std::int32_t>(std::strtol(item.c_str(), nullptr, 0)));
    return v;
}

} // namespace

// Statements attach by order: a section or group belongs to the latest entry, a command to that
// entry's latest section, a ref to its latest group. Hence the checks for an empty list before
// back() is used.
bool write(const std::string& description, Images* out, std::string* error)
{
    std::vector<Entry> entries;
    std::vector<std::uint32_t> resources;
    std::istringstream lines(description);
    std::string line;
    int number = 0;
    while (std::getline(lines, line)) {
        // Counted before blank and comment lines are skipped, so messages give the line as
        // numbered in the description.
        ++number;
        if (auto hash = line.find('#'); hash != std::string::npos)
            line.resize(hash);
        std::istringstream in(line);
        std::string word;
        if (!(in >> word))
            continue;
        std::vector<std::string> rest;
        for (std::string w; in >> w;)
            rest.push_back(w);
        // A missing operand reads as 0. Parsing in 64 bits lets both -1 and 0xFFFFFFFF end up as
        // the same 32-bit word.
        auto num = [&](std::size_t k) { return k < rest.size() ? std::strtoll(rest[k].c_str(), nullptr, 0) : 0; };
        auto fail = [&](const char* why) {
            *error = "line " + std::to_string(number) + ": " + why;
            return false;
        };
        if (word == "entry") {
            if (rest.size() < 4)
                return fail("entry needs type, kind, flags and default section");
            Entry e;
            e.type = std::uint32_t(num(0)), e.kind = std::uint32_t(num(1)), e.flags = std::uint32_t(num(2));
            e.defaultSection = std::int32_t(num(3));
            for (std::size_t k = 4; k < rest.size(); ++k) {
                auto eq = rest[k].find('=');
                // Without '=' the whole word is the key and the value is empty, so a bare "keys"
                // gives an empty key list.
                std::string key = rest[k].substr(0, eq), value = eq == std::string::npos ? "" : rest[k].substr(eq + 1);
                auto list = numberList(value);
                // A known option with the wrong number of values matches no branch and ends in the
                // error below, as "resident=1" does.
                if (key == "child" && !list.empty())
                    e.child = list[0];
                else if (key == "next" && !list.empty())
                    e.next = list[0];
                else if (key == "resident" && list.size() == 2)
                    e.resident[0] = std::uint32_t(list[0]), e.resident[1] = std::uint32_t(list[1]);
                else if (key == "keys")
                    e.keys = list;
                else
                    return fail("unknown entry option");
            }
            entries.push_back(std::move(e));
        } else if (word == "section") {
            if (entries.empty() || rest.size() != 5)
                return fail("section needs an entry and five numbers");
            entries.back().sections.push_back({std::uint32_t(num(0)), std::uint32_t(num(1)), std::int32_t(num(2)),
                                               std::int32_t(num(3)), std::int32_t(num(4)), {}});
        } else if (word == "command") {
            if (entries.empty() || entries.back().sections.empty() || rest.size() != 6)
                return fail("command needs a section and six numbers");
            Command c{std::uint32_t(num(0)), std::uint32_t(num(1)), {}};
            for (int k = 0; k < 4; ++k)
                c.f[k] = std::strtof(rest[std::size_t(2 + k)].c_str(), nullptr);
            entries.back().sections.back().commands.push_back(c);
        } else if (word == "group") {
            if (entries.empty() || rest.size() != 1)
                return fail("group needs an entry and a key");
            entries.back().groups.push_back({std::uint32_t(num(0)), {}});
        } else if (word == "ref") {
            if (entries.empty() || entries.back().groups.empty() || rest.size() != 2)
                return fail("ref needs a group, an index and a value");
            entries.back().groups.back().refs.push_back({std::uint32_t(num(0)), std::uint32_t(num(1))});
        } else if (word == "resource") {
            if (rest.size() != 4)
                return fail("resource needs four words");
            // Resources are kept as one flat run of words, four to a resource, which is why the
            // count stored later is the size divided by 4.
            for (std::size_t k = 0; k < 4; ++k)
                resources.push_back(std::uint32_t(num(k)));
        } else {
            return fail("unknown statement");
        }
    }

    out->entries = chunked("BRNC", [&](Image& img) {
        std::size_t block = img.reserve(16);
        img.put(block, kVersion);
        img.put(block + 12, std::uint32_t(entries.size()));
        // All entry records are reserved in one run before any is filled, so the position of a
        // later entry is already known. With the records starting at 48, child=2 gives 48 + 2 * 96
        // = 240.
        std::size_t base = img.reserve(96 * entries.size());
        img.pointer(block + 4, base);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            const Entry& e = entries[i];
            std::size_t at = base + 96 * i;
            img.put(at, e.type), img.put(at + 4, e.kind), img.put(at + 8, e.flags);
            img.put(at + 12, std::uint32_t(e.defaultSection));
            img.put(at + 20, std::uint32_t(e.sections.size()));
            img.put(at + 24, e.resident[0]), img.put(at + 28, e.resident[1]);
            img.put(at + 36, std::uint32_t(e.keys.size()));
            // Without a child the word stays 0 and is not listed as an offset; the same holds for
            // next, and for empty keys, sections and refs.
            if (e.child >= 0)
                img.pointer(at + 80, base + 96 * std::size_t(e.child));
            if (e.next >= 0)
                img.pointer(at + 84, base + 96 * std::size_t(e.next));
            if (!e.keys.empty()) {
                std::size_t keys = img.reserve(4 * e.keys.size());
                img.pointer(at + 32, keys);
                for (std::size_t k = 0; k < e.keys.size(); ++k)
                    img.put(keys + 4 * k, std::uint32_t(e.keys[k]));
            }
            if (!e.sections.empty()) {
                // The section records are reserved together before their commands, which keeps
                // them 32 bytes apart.
                std::size_t sections = img.reserve(32 * e.sections.size());
                img.pointer(at + 16, sections);
                for (std::size_t s = 0; s < e.sections.size(); ++s) {
                    const Section& sec = e.sections[s];
                    std::size_t so = sections + 32 * s;
                    img.put(so, sec.id), img.put(so + 4, sec.flags), img.put(so + 8, std::uint32_t(sec.mode));
                    img.put(so + 12, std::uint32_t(sec.belongs)), img.put(so + 16, std::uint32_t(sec.next));
                    img.put(so + 24, std::uint32_t(sec.commands.size()));
                    // previous is the position of the word that must name the next command: first
                    // the section's word at 20, then the word at 36 of the command just written.
                    // The last link stays 0 and ends the chain.
                    std::size_t previous = so + 20;
                    for (const Command& c : sec.commands) {
                        std::size_t co = img.reserve(40);
                        img.pointer(previous, co);
                        img.put(co, c.type), img.put(co + 4, c.value);
                        for (int k = 0; k < 4; ++k)
                            img.putFloat(co + 8 + 4 * std::size_t(k), c.f[k]);
                        previous = co + 36;
                    }
                }
            }
            // Groups are chained in the same way, from the entry's word at 60 through the word at
            // 16 of each group.
            std::size_t previous = at + 60;
            for (const Group& g : e.groups) {
                std::size_t go = img.reserve(20);
                img.pointer(previous, go);
                img.put(go, g.key), img.put(go + 12, std::uint32_t(g.refs.size()));
                if (!g.refs.empty()) {
                    std::size_t refs = img.reserve(8 * g.refs.size());
                    img.pointer(go + 8, refs);
                    for (std::size_t r = 0; r < g.refs.size(); ++r)
                        img.put(refs + 8 * r, g.refs[r].first), img.put(refs + 8 * r + 4, g.refs[r].second);
                }
                previous = go + 16;
            }
        }
    });
    out->resources = chunked("BRRC", [&](Image& img) {
        std::size_t block = img.reserve(16);
        img.put(block, kVersion);
        // Here the count sits at 8, while the entry image keeps its count at 12.
        img.put(block + 8, std::uint32_t(resources.size() / 4));
        std::size_t base = img.reserve(4 * resources.size());
        img.pointer(block + 4, base);
        for (std::size_t k = 0; k < resources.size(); ++k)
            img.put(base + 4 * k, resources[k]);
    });
    // The set: its first chunk's further-data word names the first nested image; each
    // nested image keeps offsets from its own start.
    Image set;
    set.reserve(32);
    std::memcpy(set.b.data(), "FILS", 4);
    set.put(8, 32);
    set.put(20, 32);
    set.b.insert(set.b.end(), out->entries.begin(), out->entries.end() - 12);  // its "EOFC" dropped
    // The resource image keeps its closing chunk, which therefore ends the whole set.
    set.b.insert(set.b.end(), out->resources.begin(), out->resources.end());
    out->fileSet = set.b;
    return true;
}

} // namespace spanglewriter
