// The one seam through which every title's forced outcomes come: a folder of small files, read only on a debug machine.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace app {

// The folder forced outcomes are read from: the environment's "MS_FORCE_OUTCOME", else
// "MS_ZPR_FORCE" (the name Zephyr's tests first used). Empty, so that nothing is read, unless the
// configuration script sets "DebugForcedOutcome" to 1 and the program runs in PC mode: a
// cabinet on the platform never plays a game it did not draw, whatever its environment says.
std::string forcedOutcomeFolder(bool debugSetting, bool pcMode);

// Reads and removes the file `name` of `folder` (each file forces the one game that takes it);
// empty when the folder is empty or the file is missing.
std::string takeForcedOutcomeFile(const std::string& folder, const char* name);

// The program's: the folder by its settings object and system context (no context: none), then
// the title's file there. Each title names its own files (Zephyr: "main" and "dup").
std::string takeForcedOutcome(const char* name);

// A forced outcome's text where the frame loop reads it: a file of one short line, in room of
// its own (a longer file is cut at kRoom - 1 characters), so that taking it takes no memory.
struct ForcedOutcomeText {
    static constexpr std::size_t kRoom = 256;
    char text[kRoom] = {};
    std::size_t size = 0;
    std::string_view view() const { return {text, size}; }
    bool empty() const { return size == 0; }
};
ForcedOutcomeText takeForcedOutcomeFile(const char* folder, const char* name, std::size_t room);
ForcedOutcomeText takeForcedOutcomeText(const char* name);

// A forced outcome's blanks (space, tab, line ends, vertical tab, form feed), and its next word
// from `at` on, which moves past it.
constexpr bool isForcedOutcomeSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}
std::string_view nextForcedOutcomeWord(std::string_view text, std::size_t& at);

// The words of a forced outcome, taken in turn as an input stream's >> takes them: a word, or an
// unsigned decimal number; once a number fails, it and every later one read 0 (and words empty).
class ForcedOutcomeWords {
public:
    explicit ForcedOutcomeWords(std::string_view text) : _rest(text) {}
    std::string_view word();
    std::uint32_t number();

private:
    void skipSpace();
    std::string_view _rest;
    bool _failed = false;
};

} // namespace app
