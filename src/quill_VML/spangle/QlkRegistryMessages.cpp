// The host messages for spangle kinds, commands and native bindings that are not registered.
#include "quill_VML/spangle/QlkRegistryMessages.h"

#include "quill_VML/common/QlString.h"
#include "quill_VML/common/QlkHostContext.h"
#include "quill_VML/common/QlkServices.h"

namespace quill {

namespace {
// Shift-JIS, by code 1 (spangle factories), 2 (commands), 3 (native bindings).
constexpr const char* kTexts[] = {
    "\x91\xb6\x8d\xdd\x82\xb5\x82\xc8\x82\xa2 {Param1} \x94\xd4\x82\xcc\x83X\x83p\x83\x93\x83R\x81[\x83\x8b\x82\xaa\x8c\xc4\x82\xd1\x8fo\x82\xb3\x82\xea\x82\xdc\x82\xb5\x82\xbd\x81" "B",
    "\x91\xb6\x8d\xdd\x82\xb5\x82\xc8\x82\xa2 {Param1} \x94\xd4\x82\xcc\x83\x82\x81[\x83\x81\x83\x93\x83^\x83\x80\x82\xaa\x8c\xc4\x82\xd1\x8fo\x82\xb3\x82\xea\x82\xdc\x82\xb5\x82\xbd\x81" "B",
    "\x91\xb6\x8d\xdd\x82\xb5\x82\xc8\x82\xa2 {Param1} \x94\xd4\x82\xcc\x83G\x83" "b\x83Z\x83\x93\x83X\x82\xaa\x8c\xc4\x82\xd1\x8fo\x82\xb3\x82\xea\x82\xdc\x82\xb5\x82\xbd\x81" "B",
};
// The order must match the params array in postMessage, since both are read with the same index.
constexpr const char* kPlaceholders[] = {"{Param1}", "{Param2}", "{Param3}", "{Param4}"};
} // namespace

void postMessage(int code, const char* p1, const char* p2, const char* p3, const char* p4)
{
    QlkHostContext* host = QlkServices::instance().hostContext;
    // The range test guards the kTexts lookup below, where code 1 reads element 0 and code 3 the
    // last one.
    if (!host || code < 1 || code > 3)
        return;
    QlString text(kTexts[code - 1]);
    const char* params[] = {p1, p2, p3, p4};
    // A null parameter leaves its placeholder standing in the text. Replacement runs in order over
    // the growing text, so a placeholder name inside an earlier parameter is replaced too. The
    // present texts contain just {Param1}, so the other three matter when a text uses them.
    for (int n = 0; n < 4; ++n)
        if (params[n])
            text.replaceAll(kPlaceholders[n], params[n]);
    host->message(code, text.c_str());
}

} // namespace quill
