// URL escaping by the form-encoding rules, and the device a run names for itself.
#include <gtest/gtest.h>

#include "platform/engine/Log.h"
#include "platform/engine/Trace.h"
#include "platform/services/Os.h"

namespace qb {
namespace {

// Compares escaped texts with a table, then checks that the device and system names are filled in
// from the start and replaced exactly by setDevice.
TEST(OsEscapeUrl, FormEncodesEveryByteButLettersDigitsAndFourMarks) {
    struct Case {
        const char* text;
        const char* escaped;
    };
    // A space becomes a plus, so a real plus must become %2B to stay distinct. Escaping goes byte
    // by byte: the last letter of the café row is two UTF-8 bytes and gives two escapes.
    const Case cases[] = {
        {"Quillborn42", "Quillborn42"},
        {"a b", "a+b"},
        {"a+b", "a%2Bb"},
        {"FEEDBACK/SUGGESTION", "FEEDBACK%2FSUGGESTION"},
        {"line\nfeed", "line%0Afeed"},
        {"*-._", "*-._"},
        {"?&=%#:@~", "%3F%26%3D%25%23%3A%40%7E"},
        {"caf\xc3\xa9", "caf%C3%A9"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Os::escapeUrl(c.text), c.escaped) << c.text;
}

TEST(OsDevice, ARunMayNameItsDevice) {
    Trace trace;
    Log log(&trace);
    Os os(trace, log);
    EXPECT_FALSE(os.deviceModel().empty());
    EXPECT_FALSE(os.osDescription().empty());
    os.setDevice("Pixel 7", "Android 14");
    EXPECT_EQ(os.deviceModel(), "Pixel 7");
    EXPECT_EQ(os.osDescription(), "Android 14");
}

}  // namespace
}  // namespace qb
