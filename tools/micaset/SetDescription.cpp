// The text description of a 2D animation set: scenes' families, faces, casts, banks, motions and tracks, and the crop sheets.
#include "SetDescription.h"

#include <algorithm>
#include <iterator>

#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <map>

namespace micaset {

namespace {

// Turns the text of a description into a SetText, one statement per line. The first word of a line
// picks a handler, which reads the other words and appends to the set. Nesting comes from the
// order of lines: a crop goes to the latest sheet, a face or cast to the latest family, a motion
// to the open bank, a track to its latest motion, a key to its latest track. The first bad line
// ends the parse. After the last line, finish() turns the casts' parent numbers into child, next
// and prev links, which needs whole families.
struct Token {
    std::string text;
    bool quoted = false;
};

// Words split at blanks; "..." with \" and \\ is one word; # ends the line.
bool tokenize(const std::string& line, std::vector<Token>& out, std::string& error)
{
    std::size_t i = 0;
    while (i < line.size()) {
        const char c = line[i];
        if (c == ' ' || c == '\t' || c == '\r') {
            ++i;
            continue;
        }
        if (c == '#')
            break;
        Token t;
        // A quote opens quoted text only at the start of a word; inside a bare word it is an
        // ordinary character. The word ends at the closing quote even when no blank follows, so
        // "a"b gives the two words a and b.
        if (c == '"') {
            t.quoted = true;
            ++i;
            bool closed = false;
            while (i < line.size()) {
                char d = line[i++];
                // \n becomes a line break and any other escaped character stands for itself. A
                // backslash that ends the line has nothing to escape, so it is kept as text and
                // the line then fails as unterminated.
                if (d == '\\' && i < line.size()) {
                    d = line[i++];
                    t.text += d == 'n' ? '\n' : d;
                } else if (d == '"') {
                    closed = true;
                    break;
                } else {
                    t.text += d;
                }
            }
            if (!closed) {
                error = "unterminated quoted text";
                return false;
            }
        } else {
            // A # also ends a bare word: ab#c gives the word ab, and the rest is a comment. Within
            // quotes a # is plain text.
            while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r' && line[i] != '#')
                t.text += line[i++];
        }
        // Quoted text may be empty and still counts as a word, so a setting can be given "" as its
        // value.
        out.push_back(t);
    }
    return true;
}

// Holds the place in the description between lines: the latest entries of the set itself are the
// open ones, and _bank marks the open bank. Handlers return false with a message in what, and
// parse() puts the line number in front of it.
class Parser {
public:
    Parser(SetText& set, std::string& error) : _set(set), _error(error) {}

    bool parse(const std::string& text)
    {
        std::size_t start = 0;
        int lineNumber = 0;
        // The test is <= so that a last line without a line break is read too, and an empty text
        // counts as one blank line. After the last line start is size + 1, which ends the loop.
        while (start <= text.size()) {
            std::size_t end = text.find('\n', start);
            if (end == std::string::npos)
                end = text.size();
            ++lineNumber;
            _tokens.clear();
            _at = 0;
            std::string what;
            // A blank or comment line gives no tokens and skips statement(), which would otherwise
            // refuse it as an unknown statement with an empty name.
            if (!tokenize(text.substr(start, end - start), _tokens, what) || (!_tokens.empty() && !statement(what))) {
                _error = std::to_string(lineNumber) + ": " + what;
                return false;
            }
            start = end + 1;
        }
        return finish();
    }

private:
    // Reading words of the current statement.
    bool more() const { return _at < _tokens.size(); }
    // Takes the next word and moves on. Handlers that look at a word and then hand it to another
    // reader step _at back by one, which relies on this single advance.
    bool word(std::string& out)
    {
        if (!more())
            return false;
        out = _tokens[_at++].text;
        return true;
    }
    bool integer(std::int32_t& out, std::string& what, const char* name)
    {
        std::string w;
        if (!word(w))
            return fail(what, std::string("missing ") + name);
        // strtoll sets errno on overflow but does not clear it on success, so an older error would
        // make a good number fail.
        errno = 0;
        char* end = nullptr;
        // Base 0 takes the base from the prefix: 0x1F is 31, and a leading zero means octal, so
        // 010 is 8.
        const long long v = std::strtoll(w.c_str(), &end, 0);
        // The number must use up the whole word, so 12px is refused, and it must fit in 32 bits,
        // since long long holds far larger values.
        if (end == w.c_str() || *end != '\0' || errno != 0 || v < INT32_MIN || v > INT32_MAX)
            return fail(what, std::string("bad ") + name + " \"" + w + "\"");
        out = std::int32_t(v);
        return true;
    }
    bool number(double& out, std::string& what, const char* name)
    {
        std::string w;
        if (!word(w))
            return fail(what, std::string("missing ") + name);
        char* end = nullptr;
        out = std::strtod(w.c_str(), &end);
        // strtod also reads the words inf and nan; the isfinite test keeps them out of the set,
        // along with values that overflow a double.
        if (end == w.c_str() || *end != '\0' || !std::isfinite(out))
            return fail(what, std::string("bad ") + name + " \"" + w + "\"");
        return true;
    }
    bool number(float& out, std::string& what, const char* name)
    {
        double d = 0;
        if (!number(d, what, name))
            return false;
        out = float(d);
        return true;
    }
    bool color(std::uint32_t& out, std::string& what, const char* name)
    {
        std::string w;
        if (!word(w))
            return fail(what, std::string("missing ") + name);
        // The prefix is optional and the digits are read as hexadecimal either way: FF800000 and
        // 0xFF800000 are the same colour.
        std::string digits = w.rfind("0x", 0) == 0 || w.rfind("0X", 0) == 0 ? w.substr(2) : w;
        char* end = nullptr;
        const unsigned long v = std::strtoul(digits.c_str(), &end, 16);
        // Eight digits fill 32 bits exactly, so the limit keeps the cast below from cutting
        // anything off, whatever the width of unsigned long. The empty test catches a bare 0x, for
        // which strtoul would give 0.
        if (digits.empty() || digits.size() > 8 || *end != '\0')
            return fail(what, std::string("bad ") + name + " \"" + w + "\" (AARRGGBB)");
        out = std::uint32_t(v);
        return true;
    }
    bool text(std::string& out, std::string& what, const char* name)
    {
        if (!more())
            return fail(what, std::string("missing ") + name);
        out = _tokens[_at++].text;
        return true;
    }
    // Returns false so that a handler can store its message and give up in one return statement.
    static bool fail(std::string& what, const std::string& message)
    {
        what = message;
        return false;
    }

    // Picks the handler by the first word. Handlers that take a fixed number of words end with
    // done(); those with optional settings loop until no word is left and refuse names they do not
    // know.
    bool statement(std::string& what)
    {
        std::string head;
        word(head);
        if (head == "set")
            return text(_set.name, what, "set name") && fileName(_set.name, what) && done(what);
        if (head == "sheet")
            return sheet(what);
        if (head == "crop" || head == "cropuv")
            return crop(what, head == "cropuv");
        if (head == "scene") {
            _set.scenes.emplace_back();
            // Closes the bank of the scene before. Without this a motion that follows directly
            // would still be added to the old scene's bank.
            _bank = nullptr;
            return text(_set.scenes.back().name, what, "scene name") && fileName(_set.scenes.back().name, what) &&
                   done(what);
        }
        if (head == "family") {
            scene().families.emplace_back();
            // A new family closes the open bank as well, so motions after it need a bank statement
            // of their own.
            _bank = nullptr;
            return done(what);
        }
        if (head == "face")
            return face(what);
        if (head == "cast")
            return cast(what);
        if (head == "bank")
            return bank(what);
        if (head == "motion")
            return motion(what);
        if (head == "track")
            return track(what);
        if (head == "key")
            return key(what);
        return fail(what, "unknown statement \"" + head + "\"");
    }

    // Names become file names in the output directory: plain names only.
    static bool fileName(const std::string& name, std::string& what)
    {
        if (name.empty() || name == "." || name == "..")
            return fail(what, "a name must not be empty, \".\" or \"..\"");
        // The cast to unsigned char matters: isalnum is undefined for a negative char, which a
        // non-ASCII byte can be.
        for (char c : name)
            if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-' || c == '.'))
                return fail(what, "name \"" + name + "\" may hold only letters, digits, '_', '-' and '.'");
        return true;
    }

    // Refuses words left over after a complete statement, so an extra value is reported instead of
    // being dropped.
    bool done(std::string& what)
    {
        if (more())
            return fail(what, "unexpected \"" + _tokens[_at].text + "\"");
        return true;
    }

    // Gives the latest scene, or makes one when a family, face, cast or bank comes before any
    // scene statement. That scene takes the set's name as it is at that moment, so the set
    // statement has to come first to name it.
    SceneText& scene()
    {
        if (_set.scenes.empty()) {
            _set.scenes.emplace_back();
            _set.scenes.back().name = _set.name;
        }
        return _set.scenes.back();
    }

    // Reads the id and size, then named settings in any order. The sheet joins the set once its
    // whole line has been read; the crop lines that follow refer to it as the last one in the
    // list.
    bool sheet(std::string& what)
    {
        SheetText s;
        if (!integer(s.id, what, "sheet id") || !integer(s.width, what, "width") || !integer(s.height, what, "height"))
            return false;
        if (s.width < 1 || s.height < 1 || s.width > 4096 || s.height > 4096)
            return fail(what, "sheet size must be 1 to 4096 pixels each way");
        while (more()) {
            std::string k;
            word(k);
            if (k == "name") {
                if (!text(s.name, what, "name"))
                    return false;
            } else if (k == "file") {
                if (!text(s.fileName, what, "file"))
                    return false;
            } else if (k == "path") {
                if (!text(s.pathName, what, "path"))
                    return false;
            } else if (k == "background") {
                if (!color(s.background, what, "background"))
                    return false;
            } else {
                return fail(what, "unknown sheet setting \"" + k + "\"");
            }
        }
        _set.sheets.push_back(s);
        return true;
    }

    // Fills both forms of the rectangle, texture coordinates and pixels, from whichever one is
    // given. The sheet's size is the scale between them; sheet() has already refused sizes below
    // 1, so the divisions have a nonzero divisor.
    bool crop(std::string& what, bool uv)
    {
        if (_set.sheets.empty())
            return fail(what, "crop outside a sheet");
        SheetText& s = _set.sheets.back();
        CropText c;
        if (!integer(c.id, what, "crop id"))
            return false;
        if (uv) {
            if (!number(c.left, what, "left") || !number(c.top, what, "top") || !number(c.right, what, "right") ||
                !number(c.bottom, what, "bottom"))
                return false;
            // The corners may come in either order: the smaller one gives the origin and the
            // distance gives the size, while left and right keep their order. On a sheet 64 wide,
            // left 0.75 and right 0.25 give x = 16 and w = 32, the same pixels as 0.25 and 0.75.
            c.x = std::int32_t(std::lround(std::fmin(c.left, c.right) * s.width));
            c.y = std::int32_t(std::lround(std::fmin(c.top, c.bottom) * s.height));
            c.w = std::int32_t(std::lround(std::fabs(c.right - c.left) * s.width));
            c.h = std::int32_t(std::lround(std::fabs(c.bottom - c.top) * s.height));
        } else {
            if (!integer(c.x, what, "x") || !integer(c.y, what, "y") || !integer(c.w, what, "width") ||
                !integer(c.h, what, "height"))
                return false;
            // The inverse of the case above: x = 16 and w = 32 on a sheet 64 wide give left 0.25
            // and right 0.75. The division is done in double, as two integers would give 0.
            c.left = float(double(c.x) / s.width);
            c.top = float(double(c.y) / s.height);
            c.right = float(double(c.x + c.w) / s.width);
            c.bottom = float(double(c.y + c.h) / s.height);
        }
        while (more()) {
            std::string k;
            word(k);
            if (k == "label") {
                if (!text(c.label, what, "label"))
                    return false;
            } else if (k == "color") {
                if (!color(c.color, what, "color"))
                    return false;
                // Kept apart from the value because 0 is both the default and a colour that may be
                // given.
                c.colorGiven = true;
            } else if (k == "labelbox") {
                if (!integer(c.labelX, what, "label box x") || !integer(c.labelY, what, "label box y") ||
                    !integer(c.labelW, what, "label box width") || !integer(c.labelH, what, "label box height"))
                    return false;
                // The rectangle is complete by now in both forms, so the box can be checked
                // against it. In a crop of 100 by 40, the box 10 5 90 35 just fits: 10 + 90 = 100
                // and 5 + 35 = 40.
                if (c.labelX < 0 || c.labelY < 0 || c.labelW <= 0 || c.labelH <= 0 || c.labelX + c.labelW > c.w ||
                    c.labelY + c.labelH > c.h)
                    return fail(what, "the label box must lie inside the crop");
                c.labelBoxGiven = true;
            } else if (k == "shape") {
                static const char* const shapes[] = {"box", "circle", "diamond", "triangle", "star", "heart", "cross", "ring", "frame"};
                if (!word(c.shape) || std::find(std::begin(shapes), std::end(shapes), c.shape) == std::end(shapes))
                    return fail(what, "shape must be box, circle, diamond, triangle, star, heart, cross, ring or frame");
            } else {
                return fail(what, "unknown crop setting \"" + k + "\"");
            }
        }
        s.crops.push_back(c);
        return true;
    }

    // Takes a name or a plain number: image and 2 give the same type. A word that is not a known
    // name is put back so that integer() can read it and report it if it is no number.
    bool castType(std::int32_t& out, std::string& what)
    {
        std::string w;
        if (!word(w))
            return fail(what, "missing face type");
        static const std::map<std::string, std::int32_t> names = {
            {"invalid", 0}, {"null", 1}, {"image", 2}, {"text", 3}};
        auto it = names.find(w);
        if (it != names.end()) {
            out = it->second;
            return true;
        }
        --_at;
        return integer(out, what, "face type");
    }

    // Reads the matrix index and then settings in any order, a later one replacing an earlier one.
    // The crop check waits until the line is done, since it needs the type, sheet, crop and
    // patterns together.
    bool face(std::string& what)
    {
        if (scene().families.empty())
            return fail(what, "face outside a family");
        FaceText f;
        if (!integer(f.matrixIndex, what, "face matrix index"))
            return false;
        while (more()) {
            std::string k;
            word(k);
            bool ok = true;
            if (k == "image" || k == "text" || k == "null" || k == "invalid") {
                // The type may stand without the word type, so it is put back for castType() to
                // read. Here text is a type; the words a face shows come from the string setting.
                --_at;
                ok = castType(f.castType, what);
            } else if (k == "type") {
                ok = castType(f.castType, what);
            } else if (k == "active") {
                f.active = true;
            } else if (k == "size") {
                ok = integer(f.width, what, "width") && integer(f.height, what, "height");
            } else if (k == "sheet") {
                ok = integer(f.texIndex, what, "sheet index");
            } else if (k == "plain") {
                // No sheet: the negative index also makes faceCropAgrees() pass the face without a
                // check.
                f.texIndex = -1;
            } else if (k == "crop") {
                ok = integer(f.cropIndex, what, "crop index");
            } else if (k == "attr") {
                ok = integer(f.attr, what, "attr");
            } else if (k == "material") {
                ok = color(f.material, what, "material");
            } else if (k == "corners") {
                // Four colours are required. Once one fails, ok stops the others from being read,
                // so the message names the first bad one.
                for (std::uint32_t& c : f.corners)
                    ok = ok && color(c, what, "corner colour");
            } else if (k == "string") {
                ok = text(f.text, what, "text");
            } else if (k == "font") {
                ok = text(f.font, what, "font");
            } else if (k == "patterns") {
                // Takes every word up to the end of the line, so patterns has to be the last
                // setting of a face. The word 2:5 is sheet id 2, crop id 5.
                while (ok && more()) {
                    std::string p;
                    word(p);
                    const std::size_t colon = p.find(':');
                    char* e1 = nullptr;
                    char* e2 = nullptr;
                    if (colon == std::string::npos)
                        return fail(what, "pattern \"" + p + "\" is not sheetId:cropId");
                    // The end pointers point into these, so they must outlive the checks below.
                    const std::string sheetPart = p.substr(0, colon), cropPart = p.substr(colon + 1);
                    const long t = std::strtol(sheetPart.c_str(), &e1, 0);
                    const long c = std::strtol(cropPart.c_str(), &e2, 0);
                    // strtol on an empty part stops at its end and gives 0, just like a good
                    // number, so :5 would pass as 0:5 without the two tests on the colon's place.
                    if (*e1 != '\0' || *e2 != '\0' || colon == 0 || colon + 1 == p.size())
                        return fail(what, "pattern \"" + p + "\" is not sheetId:cropId");
                    f.patterns.emplace_back(std::int32_t(t), std::int32_t(c));
                }
            } else {
                return fail(what, "unknown face setting \"" + k + "\"");
            }
            if (!ok)
                return false;
        }
        if (!faceCropAgrees(f, what))
            return false;
        scene().families.back().faces.push_back(f);
        return true;
    }

    // An image face's crop is a position in its sheet's list while its patterns name crops by
    // id: where the ids have gaps the two part, and a face that starts on another crop than
    // its first pattern (or on none) draws the wrong picture until its pattern track runs.
    bool faceCropAgrees(const FaceText& f, std::string& what)
    {
        // Type 2 is an image. A sheet index past the sheets read so far is let through, so the
        // check covers a face only when its sheet and crops come earlier in the text.
        if (f.castType != 2 || f.texIndex < 0 || std::size_t(f.texIndex) >= _set.sheets.size())
            return true;
        const SheetText& sheet = _set.sheets[std::size_t(f.texIndex)];
        if (sheet.crops.empty())
            return true;
        if (f.cropIndex < 0 || std::size_t(f.cropIndex) >= sheet.crops.size())
            return fail(what, "face crop position " + std::to_string(f.cropIndex) + " is past the " +
                                  std::to_string(sheet.crops.size()) + " crops of its sheet");
        const std::int32_t id = sheet.crops[std::size_t(f.cropIndex)].id;
        // With sheet id 7 and crop ids 0, 1, 3, position 2 is crop 7:3. A first pattern of 7:3
        // agrees with it; 7:2 is refused, though its number equals the position.
        if (!f.patterns.empty() && (f.patterns[0].first != sheet.id || f.patterns[0].second != id))
            return fail(what, "face crop position " + std::to_string(f.cropIndex) + " is crop " +
                                  std::to_string(sheet.id) + ":" + std::to_string(id) + ", not its first pattern " +
                                  std::to_string(f.patterns[0].first) + ":" + std::to_string(f.patterns[0].second));
        return true;
    }

    // Builds the attr bits from a comma list without blanks: trans,scale gives 1 | 4 = 5. It
    // replaces the former attr value, so of several inherit and attr settings the last one counts.
    bool inherit(std::int32_t& attr, std::string& what)
    {
        std::string list;
        if (!word(list))
            return fail(what, "missing inherit list");
        attr = 0;
        if (list == "all") {
            // The sum of the five flags below: 1 + 2 + 4 + 8 + 16. A new flag has to be added here
            // too.
            attr = 31;
            return true;
        }
        if (list == "none")
            return true;
        static const std::map<std::string, std::int32_t> bits = {
            {"trans", 1}, {"rotate", 2}, {"scale", 4}, {"material", 8}, {"hide", 16}};
        std::size_t start = 0;
        // With <= a trailing comma leaves one empty name to look up, so "trans," is refused as an
        // unknown flag.
        while (start <= list.size()) {
            std::size_t comma = list.find(',', start);
            if (comma == std::string::npos)
                comma = list.size();
            auto it = bits.find(list.substr(start, comma - start));
            if (it == bits.end())
                return fail(what, "unknown inherit flag \"" + list.substr(start, comma - start) + "\"");
            attr |= it->second;
            start = comma + 1;
        }
        return true;
    }

    bool cast(std::string& what)
    {
        if (scene().families.empty())
            return fail(what, "cast outside a family");
        CastText c;
        if (!integer(c.id, what, "cast id"))
            return false;
        // Set before the settings are read, so that a face setting can replace it.
        c.matrixIndex = c.id;
        while (more()) {
            std::string k;
            word(k);
            // For child, next and prev, ok takes in an assignment that is itself true: the Given
            // flag is set only after the number was read, and it tells finish() to leave that link
            // alone. A parent number is checked in finish(), since the parent may come later in
            // the family.
            bool ok = true;
            if (k == "face")
                ok = integer(c.matrixIndex, what, "face");
            else if (k == "at")
                ok = number(c.x, what, "x") && number(c.y, what, "y");
            else if (k == "scale")
                ok = number(c.scaleX, what, "scale x") && number(c.scaleY, what, "scale y");
            else if (k == "rotate")
                ok = number(c.rotate, what, "rotation");
            else if (k == "pivot")
                ok = number(c.pivotX, what, "pivot x") && number(c.pivotY, what, "pivot y");
            else if (k == "inherit")
                ok = inherit(c.attr, what);
            else if (k == "attr")
                ok = integer(c.attr, what, "attr");
            else if (k == "user")
                ok = integer(c.user[0], what, "user0") && integer(c.user[1], what, "user1") &&
                     integer(c.user[2], what, "user2");
            else if (k == "parent")
                ok = integer(c.parent, what, "parent");
            else if (k == "child")
                ok = integer(c.child, what, "child") && (c.childGiven = true);
            else if (k == "next")
                ok = integer(c.next, what, "next") && (c.nextGiven = true);
            else if (k == "prev")
                ok = integer(c.prev, what, "prev") && (c.prevGiven = true);
            else
                return fail(what, "unknown cast setting \"" + k + "\"");
            if (!ok)
                return false;
        }
        scene().families.back().casts.push_back(c);
        return true;
    }

    bool bank(std::string& what)
    {
        BankText b;
        while (more()) {
            std::string k;
            word(k);
            if (k != "end")
                return fail(what, "unknown bank setting \"" + k + "\"");
            if (!integer(b.endFrame, what, "end frame"))
                return false;
        }
        scene().banks.push_back(b);
        // Taken anew after each push_back, which may move the banks and leave an older pointer
        // dangling.
        _bank = &scene().banks.back();
        return true;
    }

    bool motion(std::string& what)
    {
        if (_bank == nullptr)
            return fail(what, "motion outside a bank");
        MotionText m;
        if (!integer(m.id, what, "motion id") || !done(what))
            return false;
        _bank->motions.push_back(m);
        return true;
    }

    // Gives the value type of a track: 0 for float, 1 for integer, 2 for colour, -1 for an unknown
    // name. The track lookups in SetWriter.cpp must know the same names, as a track found in none
    // of them is not written.
    static int trackKind(const std::string& name)
    {
        static const std::map<std::string, int> kinds = {
            {"trans_x", 0}, {"trans_y", 0}, {"rotate", 0},  {"scale_x", 0},  {"scale_y", 0},  {"material", 2},
            {"hide", 1},    {"pattern", 1}, {"vertex0", 2}, {"vertex1", 2},  {"vertex2", 2},  {"vertex3", 2},
            {"user0", 1},   {"user1", 1},   {"user2", 1}};
        auto it = kinds.find(name);
        return it == kinds.end() ? -1 : it->second;
    }

    bool track(std::string& what)
    {
        if (_bank == nullptr || _bank->motions.empty())
            return fail(what, "track outside a motion");
        TrackText t;
        if (!word(t.name) || trackKind(t.name) < 0)
            return fail(what, "unknown track \"" + t.name + "\"");
        // A motion has one field per track name, so a second track of that name would overwrite
        // the first when the set is written.
        for (const TrackText& other : _bank->motions.back().tracks)
            if (other.name == t.name)
                return fail(what, "track \"" + t.name + "\" given twice");
        while (more()) {
            std::string k;
            word(k);
            if (k != "loop")
                return fail(what, "unknown track setting \"" + k + "\"");
            t.loop = true;
        }
        _bank->motions.back().tracks.push_back(t);
        return true;
    }

    // The kind of the open track decides how the value is read: as a colour, or as a number that
    // must be whole for integer tracks.
    bool key(std::string& what)
    {
        if (_bank == nullptr || _bank->motions.empty() || _bank->motions.back().tracks.empty())
            return fail(what, "key outside a track");
        TrackText& t = _bank->motions.back().tracks.back();
        KeyText k;
        if (!integer(k.frame, what, "key frame"))
            return false;
        if (trackKind(t.name) == 2) {
            if (!color(k.color, what, "colour value"))
                return false;
        } else if (!number(k.value, what, "key value")) {
            return false;
        }
        // Integer values are read as double, which holds any 32-bit integer exactly. This test is
        // what lets the writer cast them without loss: 3 passes, 2.5 does not.
        if (trackKind(t.name) == 1 && (k.value != std::floor(k.value) || k.value < INT32_MIN || k.value > INT32_MAX))
            return fail(what, "integer track value must be a whole 32-bit number");
        // Keys may share a frame; only a step back is refused. The check looks at the last key
        // alone, which is enough as the earlier ones are already in order.
        if (!t.keys.empty() && t.keys.back().frame > k.frame)
            return fail(what, "keys must come in frame order");
        while (more()) {
            std::string w;
            word(w);
            bool ok = true;
            if (w == "linear")
                k.comp = 1;
            else if (w == "constant")
                k.comp = 2;
            else if (w == "hermite") {
                k.comp = 3;
                // The slopes may be left out only at the end of the line, where they stay as they
                // are, 0 by default. Any word after hermite is read as the start slope.
                if (more())
                    ok = number(k.tangentStart, what, "start slope") && number(k.tangentEnd, what, "end slope");
            } else if (w == "invalid")
                k.comp = 0;
            else if (w == "comp")
                ok = integer(k.comp, what, "comp");
            else if (w == "slopes")
                ok = number(k.tangentStart, what, "start slope") && number(k.tangentEnd, what, "end slope");
            else
                return fail(what, "unknown key setting \"" + w + "\"");
            if (!ok)
                return false;
        }
        t.keys.push_back(k);
        return true;
    }

    // Child, next and prev links from the parents, in cast order.
    bool finish()
    {
        // Numbers here are positions in the family's cast list, not cast ids. With casts 0 (root),
        // 1 and 2 (parent 0) and 3 (root), cast 0 gets child 1 and next 3, cast 1 gets next 2,
        // cast 2 gets prev 1 and cast 3 gets prev 0.
        for (SceneText& s : _set.scenes)
            for (FamilyText& f : s.families) {
                const std::int32_t n = std::int32_t(f.casts.size());
                std::vector<std::int32_t> lastChild(f.casts.size(), -1);
                for (std::int32_t i = 0; i < n; ++i) {
                    const std::int32_t p = f.casts[i].parent;
                    // Must come before the indexing below: -1 means a root, and any other number
                    // has to be the position of another cast in this family.
                    if (p < -1 || p >= n || p == i) {
                        _error = "scene \"" + s.name + "\": cast " + std::to_string(f.casts[i].id) +
                                 " has parent " + std::to_string(p) + " outside its family";
                        return false;
                    }
                    if (p < 0)
                        continue;
                    CastText& parent = f.casts[p];
                    if (lastChild[p] < 0) {
                        if (!parent.childGiven)
                            parent.child = i;
                    } else {
                        CastText& sibling = f.casts[lastChild[p]];
                        if (!sibling.nextGiven)
                            sibling.next = i;
                        if (!f.casts[i].prevGiven)
                            f.casts[i].prev = lastChild[p];
                    }
                    // Moves on even when a link was given by hand, so the automatic links of later
                    // siblings still follow cast order.
                    lastChild[p] = i;
                }
                // Roots after the first are siblings of the first: the players walk from cast 0.
                std::int32_t lastRoot = -1;
                for (std::int32_t i = 0; i < n; ++i) {
                    if (f.casts[i].parent != -1)
                        continue;
                    if (lastRoot >= 0) {
                        if (!f.casts[lastRoot].nextGiven)
                            f.casts[lastRoot].next = i;
                        if (!f.casts[i].prevGiven)
                            f.casts[i].prev = lastRoot;
                    }
                    lastRoot = i;
                }
            }
        return true;
    }

    SetText& _set;
    std::string& _error;
    std::vector<Token> _tokens;
    std::size_t _at = 0;
    // Null when no bank is open. It points into the latest scene's banks, so it holds only until
    // that list grows or a new scene or family begins.
    BankText* _bank = nullptr;
};

} // namespace

// Clears out first, so nothing of an earlier set remains. The parser fills it as it goes: after a
// failure it holds the part read up to then, and is complete only when the result is true.
bool parseSet(const std::string& text, SetText& out, std::string& error)
{
    out = SetText();
    Parser parser(out, error);
    return parser.parse(text);
}

} // namespace micaset
