// The binary shader log read back by an independent reader (Python's struct module), record by record.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "basalt/LogCapture.h"
#include "zircon/resource/ShaderLogger.h"
#include "zircon/resource/UserShaderProvider.h"
#include "zircon/resource/format/PS2D.h"

namespace {

// Collects what a shell command writes to its standard output. A pipe that can't be opened gives
// an empty string, so the comparison with the expected text fails instead of the test crashing.
std::string run(const std::string& command)
{
    std::string out;
    if (std::FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t n;
        // The count goes with the buffer because fread adds no closing zero, and a short read
        // leaves old bytes behind the new ones.
        while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0)
            out.append(buffer, n);
        pclose(pipe);
    }
    return out;
}

// Reads every record and prints one line per record: kind user key words [texts as repr, None for a zero length].
const char* const kReader = R"(import struct, sys
data = open(sys.argv[1], 'rb').read()
at = 0
def text():
    global at
    (n,) = struct.unpack_from('<I', data, at); at += 4
    if n == 0:
        return None
    raw = data[at:at + n]; at += n
    assert raw[-1] == 0, 'text without its zero'
    return raw[:-1].decode()
while at < len(data):
    kind, user, k0, k1, k2, k3 = struct.unpack_from('<BBIIII', data, at); at += 18
    fields = [kind, user, hex(k0), hex(k1), hex(k2), hex(k3)]
    if user:
        fields += [text(), text(), text(), text()]
    print(' '.join(str(f) for f in fields))
print('end', at == len(data))
)";

} // namespace

TEST(ShaderLog, RecordsReadBackByAnIndependentReader)
{
    // The process id keeps two test processes running at once from sharing a log or a script.
    const std::string base = std::string(MS_BINARY_DIR) + "/zircon_shader_log_" + std::to_string(getpid());
    const std::string log = base + ".bin", script = base + ".py";
    // The temporary stream is destroyed at the end of this statement, so the script is flushed and
    // closed before Python opens it.
    std::ofstream(script) << kReader;
    zircon::resource::ShaderFlagSet key;
    // Four different bytes make a wrong byte order visible, and the top bit of the last word would
    // show a sign or width error.
    key.words[0] = 0x04030201u;
    key.words[3] = 0x80000000u;
    zircon::resource::format::PS2D named, unnamed;
    named.setName("MyFormat");
    unnamed.setName("");
    {
        // The inner block ends the logger's life before the log file is read back below.
        zircon::resource::ShaderLogger logger;
        logger.logShader(true, key); // no output yet: remembered, not written
        ASSERT_TRUE(logger.openOutput(log.c_str()));
        logger.logShader(true, key);
        logger.logBuiltin(false, zircon::resource::ShaderFlagSet{});
        zircon::resource::UserShaderDescriptor bare;
        bare.path = "a.fx";
        logger.logUser(false, key, bare); // no prefix, no definitions, no format
        zircon::resource::UserShaderDescriptor full;
        full.path = "b.fx";
        full.name = "Glow";
        full.extra = "#define X 1";
        full.format = &named;
        logger.logUserShader(true, key, full);
        zircon::resource::UserShaderDescriptor nameless = full;
        nameless.format = &unnamed;
        oreUtil::LogCapture capture;
        // This request is refused because its format has an empty name: it leaves a message and no
        // record.
        logger.logUser(true, key, nameless);
        EXPECT_TRUE(capture.logger.saw(
            "[oreShader] It's not able to log. This UserShader have a UserFormat, and Format don't have Name."));
        // Four records: the shader logged after openOutput, the built-in, the bare user shader and
        // the full one.
        EXPECT_EQ(logger.getRecordCount(), 4u);
        EXPECT_EQ(logger.getEntries().size(), 3u);
    }
    // Error output is merged in, so a failed assertion or a traceback in the script shows up in
    // the comparison.
    const std::string out = run("python3 " + script + " " + log + " 2>&1");
    EXPECT_EQ(out, "1 0 0x4030201 0x0 0x0 0x80000000\n"
                   "0 0 0x0 0x0 0x0 0x0\n"
                   "0 1 0x4030201 0x0 0x0 0x80000000 a.fx None None None\n"
                   "1 1 0x4030201 0x0 0x0 0x80000000 b.fx Glow #define X 1 MyFormat\n"
                   "end True\n");
    // The bare user record: header, the name's counted text, then the three zero lengths.
    std::ifstream in(log, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A header is 1 + 1 + 4 * 4 = 18 bytes, so the two records before this one take 36. Its header
    // and counted name take 18 + 4 + 5 = 27, and three zero lengths take 12.
    ASSERT_GE(bytes.size(), 36u + 27u + 12u);
    // The stored length is 5 because it counts the closing zero of "a.fx". The literal is split so
    // that the hex escape before it doesn't swallow the letter a, and the explicit 9 keeps the
    // embedded zeros.
    EXPECT_EQ(bytes.substr(36 + 18, 9), std::string("\x05\x00\x00\x00" "a.fx\x00", 9));
    EXPECT_EQ(bytes.substr(36 + 27, 12), std::string(12, '\0'));
    std::remove(log.c_str());
    std::remove(script.c_str());
}
