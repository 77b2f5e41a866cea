// Encoding and checked decoding of slot data files.
#include "SlotDataFile.h"

#include <fstream>
#include <iterator>

namespace slottools {

namespace {

// Converts a SlotDataStore to and from a flat run of 32-bit words. Writer appends words to a byte
// vector, and Reader walks such a vector with bounds checks. The format has no field tags, so
// encodeSlotData and decodeSlotData must name the same fields in the same order, and a change to
// one needs the matching change in the other. Decoding builds a separate store and validates it
// before the caller's is touched. The functions report failure as a message, with an empty string
// for success.
class Writer {
public:
    void word(uint32_t w)
    {
        // Shifting puts the low byte first whatever the host's byte order: 0x01020304 is stored as
        // 04 03 02 01.
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<uint8_t>(w >> (8 * i)));
    }
    // The length goes in front of the words, which is what Reader::list expects.
    void list(const std::vector<uint32_t>& words)
    {
        word(static_cast<uint32_t>(words.size()));
        for (uint32_t w : words)
            word(w);
    }
    std::vector<uint8_t> bytes;
};

// A cursor over bytes it does not own: the vector must outlive the reader and keep its size. pos_
// moves only after a successful check, so it never passes the end.
class Reader {
public:
    explicit Reader(const std::vector<uint8_t>& bytes) : bytes_(bytes) {}

    bool word(uint32_t& w)
    {
        // Subtracting cannot wrap because pos_ is at most the size. A failed read leaves the
        // position and w as they were.
        if (bytes_.size() - pos_ < 4)
            return false;
        w = uint32_t{bytes_[pos_]} | uint32_t{bytes_[pos_ + 1]} << 8 | uint32_t{bytes_[pos_ + 2]} << 16 |
            uint32_t{bytes_[pos_ + 3]} << 24;
        pos_ += 4;
        return true;
    }
    // A count of items of `wordsEach` words that the rest of the file can hold.
    bool count(uint32_t& n, uint32_t wordsEach)
    {
        // The product is taken in 64 bits: a count of 0x80000000 with two words each would wrap to
        // 0 in 32 bits and pass. The check comes before callers resize, so a bogus count cannot
        // request a huge allocation.
        return word(n) && uint64_t{n} * wordsEach <= (bytes_.size() - pos_) / 4;
    }
    bool list(std::vector<uint32_t>& out)
    {
        uint32_t n;
        if (!count(n, 1))
            return false;
        out.resize(n);
        // count has already shown that these words are present, so the results need no test.
        for (uint32_t& w : out)
            word(w);
        return true;
    }
    bool atEnd() const { return pos_ == bytes_.size(); }

private:
    const std::vector<uint8_t>& bytes_;
    size_t pos_ = 0;
};

}  // namespace

std::vector<uint8_t> encodeSlotData(const SlotDataStore& s)
{
    Writer w;
    w.word(kSlotFileMagic);
    w.word(kSlotFileVersion);
    w.word(static_cast<uint32_t>(s.reels.size()));
    for (const auto& strip : s.reels) {
        w.word(static_cast<uint32_t>(strip.size()));
        for (const app::SlotStop& stop : strip) {
            w.word(stop.symbol);
            w.word(stop.weight);
        }
    }
    // Written without a count, because the decoder expects one total per reel. Missing totals
    // become 0 and surplus ones are dropped.
    for (size_t r = 0; r < s.reels.size(); ++r)
        w.word(r < s.weightTotals.size() ? s.weightTotals[r] : 0);
    w.word(static_cast<uint32_t>(s.cells.size()));
    for (const app::SlotCell& c : s.cells) {
        // Negative values go out as their two's complement, so -1 becomes 0xFFFFFFFF and the
        // decoder's cast turns it back.
        w.word(static_cast<uint32_t>(c.reel));
        w.word(static_cast<uint32_t>(c.rowOffset));
    }
    w.word(static_cast<uint32_t>(s.lines.size()));
    for (const auto& line : s.lines)
        w.list(line);
    w.word(static_cast<uint32_t>(s.symbolLists.size()));
    for (const auto& list : s.symbolLists)
        w.list(list);
    w.word(static_cast<uint32_t>(s.payRows.size()));
    for (const auto& row : s.payRows) {
        w.word(row.list);
        w.word(row.kind);
        w.word(row.count);
        w.word(row.pay);
    }
    w.list(s.scatterCells);
    w.word(static_cast<uint32_t>(s.scatterGroups.size()));
    for (const auto& g : s.scatterGroups) {
        w.list(g.symbols);
        w.list(g.pays);
    }
    w.word(static_cast<uint32_t>(s.multipliers.size()));
    for (const auto& m : s.multipliers) {
        w.word(m.symbol);
        w.list(m.factors);
    }
    // 0xFFFFFFFF in place of the count marks a record without a bonus table, which keeps it
    // distinct from a bonus table of zero rows.
    w.word(s.hasBonus ? static_cast<uint32_t>(s.bonusRows.size()) : 0xFFFFFFFFu);
    if (s.hasBonus)
        for (const app::SlotBonusRow& b : s.bonusRows)
            for (uint32_t x : b.words)
                w.word(x);
    w.word(s.bonusValue);
    return w.bytes;
}

std::string decodeSlotData(const std::vector<uint8_t>& bytes, SlotDataStore& out)
{
    Reader r(bytes);
    SlotDataStore s;
    uint32_t magic = 0, version = 0, n = 0;
    if (!r.word(magic) || magic != kSlotFileMagic)
        return "not a slot data file";
    if (!r.word(version) || version != kSlotFileVersion)
        return "unsupported slot data file version " + std::to_string(version);
    const std::string truncated = "slot data file is truncated";
    // Each reel takes at least one word, its own stop count, so that is the smallest size to check
    // for here.
    if (!r.count(n, 1))
        return truncated;
    s.reels.resize(n);
    for (auto& strip : s.reels) {
        uint32_t m;
        // A stop is two words, symbol and weight. Once the count passes, the reads below cannot
        // run out.
        if (!r.count(m, 2))
            return truncated;
        strip.resize(m);
        for (app::SlotStop& stop : strip)
            r.word(stop.symbol), r.word(stop.weight);
    }
    s.weightTotals.resize(s.reels.size());
    for (uint32_t& t : s.weightTotals)
        if (!r.word(t))
            return truncated;
    if (!r.count(n, 2))
        return truncated;
    s.cells.resize(n);
    for (app::SlotCell& c : s.cells) {
        uint32_t reel = 0, offset = 0;
        r.word(reel), r.word(offset);
        c = {static_cast<int32_t>(reel), static_cast<int32_t>(offset)};
    }
    if (!r.count(n, 1))
        return truncated;
    s.lines.resize(n);
    for (auto& line : s.lines)
        if (!r.list(line))
            return truncated;
    if (!r.count(n, 1))
        return truncated;
    s.symbolLists.resize(n);
    for (auto& list : s.symbolLists)
        if (!r.list(list))
            return truncated;
    if (!r.count(n, 4))
        return truncated;
    s.payRows.resize(n);
    for (auto& row : s.payRows)
        r.word(row.list), r.word(row.kind), r.word(row.count), r.word(row.pay);
    // Even an empty scatter group takes two words, the lengths of its symbol and pay lists.
    if (!r.list(s.scatterCells) || !r.count(n, 2))
        return truncated;
    s.scatterGroups.resize(n);
    for (auto& g : s.scatterGroups)
        if (!r.list(g.symbols) || !r.list(g.pays))
            return truncated;
    if (!r.count(n, 2))
        return truncated;
    s.multipliers.resize(n);
    for (auto& m : s.multipliers)
        if (!r.word(m.symbol) || !r.list(m.factors))
            return truncated;
    if (!r.word(n))
        return truncated;
    s.hasBonus = n != 0xFFFFFFFFu;
    if (s.hasBonus) {
        // This bound is against the whole file rather than what is left of it. It limits the
        // resize only, so each word below is still checked.
        if (uint64_t{n} * 3 > bytes.size() / 4)
            return truncated;
        s.bonusRows.resize(n);
        for (app::SlotBonusRow& b : s.bonusRows)
            for (uint32_t& x : b.words)
                if (!r.word(x))
                    return truncated;
    }
    if (!r.word(s.bonusValue))
        return truncated;
    // Leftover bytes mean that the counts and the content disagree, so the file is refused.
    if (!r.atEnd())
        return "slot data file has trailing bytes";
    // Reading proves only that the words are there; validate judges the finished store as a whole.
    if (std::string problem = s.validate(); !problem.empty())
        return problem;
    // Reached only on success, so after an error the caller's store is unchanged.
    out = std::move(s);
    return {};
}

std::string readSlotDataFile(const std::string& path, SlotDataStore& store)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return "cannot open " + path;
    // The extra parentheses keep this from being parsed as a function declaration.
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodeSlotData(bytes, store);
}

std::string writeSlotDataFile(const std::string& path, const SlotDataStore& store)
{
    const std::vector<uint8_t> bytes = encodeSlotData(store);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open also leaves the stream false, so one test covers both opening and writing.
    return out ? std::string() : "cannot write " + path;
}

}  // namespace slottools
