// The settings file: what it accepts, and a one-line error naming the file and entry for the rest.
#include <gtest/gtest.h>

#include "TempDir.h"
#include "platform/engine/Settings.h"

namespace qb {
namespace {

// Construction and lookup share one try block, so the message of a SettingsError from either step
// comes back. An empty result means neither threw one; other exception types pass through and fail
// the calling test.
std::string errorOf(std::string_view text, std::string_view entry = "storePage") {
    try {
        Settings s("assets/settings.json", text);
        s.text(entry);
    } catch (const SettingsError& e) {
        return e.what();
    }
    return "";
}

TEST(Settings, ReadsEveryTextEntry) {
    Settings s("settings.json", R"({"storePage": "https://store/q?id=1", "mainMenuScene": "MainMenu"})");
    EXPECT_EQ(s.text("storePage"), "https://store/q?id=1");
    EXPECT_EQ(s.text("mainMenuScene"), "MainMenu");
}

TEST(Settings, BadFilesAndEntriesAreNamedInOneLine) {
    struct Case {
        const char* text;
        const char* message;
    };
    const Case cases[] = {
        {R"({"storePage": 3})",
         "assets/settings.json: entry \"storePage\" must be a non-empty text, not number"},
        {R"({"storePage": ""})",
         "assets/settings.json: entry \"storePage\" must be a non-empty text, not \"\""},
        {R"({"storePage": ["a"]})",
         "assets/settings.json: entry \"storePage\" must be a non-empty text, not array"},
        {"{\"bad\\nkey\": null}",
         "assets/settings.json: entry \"bad\\nkey\" must be a non-empty text, not null"},
        {R"(["storePage"])", "assets/settings.json: must be a JSON object of text entries"},
        {R"({"storePage": "x",)", "assets/settings.json: not valid JSON ("},
        {R"({"storePage": 1e400})", "assets/settings.json: not valid JSON ("},
        {"", "assets/settings.json: not valid JSON ("},
        {R"({"developerPage": "x"})", "assets/settings.json: no entry \"storePage\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::string message = errorOf(c.text);
        // The expected messages are prefixes, since those ending in "(" stop before the parser's
        // own details. Searching backwards from position 0 can match only at the start, so a
        // message with different opening words gives npos, not 0.
        EXPECT_EQ(message.rfind(c.message, 0), 0u) << message;
        // The "bad\nkey" case matters here: its JSON escape decodes to a real line break inside
        // the key, which the message has to show as a backslash and an n.
        EXPECT_EQ(message.find('\n'), std::string::npos) << message;
    }
}

TEST(Settings, AMissingFileIsReportedWhenAnEntryIsWanted) {
    test::TempDir dir;
    // This stands outside the try block because opening a missing file must not throw; the error
    // is held back until text() asks for an entry.
    Settings s(dir.path() / "settings.json");
    try {
        s.text("publisherName");
        FAIL() << "no error";
    } catch (const SettingsError& e) {
        EXPECT_EQ(std::string(e.what()),
                  (dir.path() / "settings.json").string() + ": no such file (looking for \"publisherName\")");
    }
}

TEST(Settings, ReadsTheFileFromDisk) {
    test::TempDir dir;
    dir.write("settings.json", R"({"publisherName": "Quillborn Games"})");
    EXPECT_EQ(Settings(dir.path() / "settings.json").text("publisherName"), "Quillborn Games");
    dir.write("bad/settings.json", R"({"publisherName": false})");
    // Unlike a missing file, a file that exists but holds a bad entry throws from the constructor,
    // with no text() call needed.
    EXPECT_THROW(Settings(dir.path() / "bad/settings.json"), SettingsError);
}

}  // namespace
}  // namespace qb
