/*
 * Builds a mailto: URL with a fixed subject and a body that carries the device details, then has
 * the system open it. SendEmail gathers the address, model and system; mailUrl assembles them
 * without touching the engine.
 */
#include "game/frontend/mMailMessenger.h"

#include "platform/engine/Engine.h"
#include "platform/services/Os.h"

namespace qb {

namespace {

constexpr std::string_view kSubject = "FEEDBACK/SUGGESTION - Quillborn";
constexpr std::string_view kBodyHead =
    "Please Enter your message here\n\n\n\n________\n\nPlease Do Not Modify This\n\nModel: ";
constexpr std::string_view kBodyOs = "\n\nOS: ";
constexpr std::string_view kBodyTail = "\n\n________";

}  // namespace

void mMailMessenger::describe(TypeInfo<mMailMessenger>& t) {
    t.op("SendEmail", &mMailMessenger::SendEmail);
}

// For example, "a b+c" is first encoded as "a+b%2Bc" and ends as "a%20b%2Bc". The search resumes
// three characters on, just past the inserted "%20".
std::string mMailMessenger::MyEscapeURL(std::string_view text) {
    std::string out = Os::escapeUrl(text);
    // A "+" of the text itself was escaped already: only the spaces change.
    for (size_t at = out.find('+'); at != std::string::npos; at = out.find('+', at + 3))
        out.replace(at, 1, "%20");
    return out;
}

// Subject and body are escaped separately, so an "&" or line break inside them cannot split the
// query, while the joining "&body=" stays literal. The address goes in unescaped and must already
// suit a URL.
std::string mMailMessenger::mailUrl(std::string_view address, std::string_view model, std::string_view os) {
    std::string body(kBodyHead);
    body.append(model).append(kBodyOs).append(os).append(kBodyTail);
    return "mailto:" + std::string(address) + "?subject=" + MyEscapeURL(kSubject) +
           "&body=" + MyEscapeURL(body);
}

void mMailMessenger::SendEmail() {
    Engine& e = engine();
    e.os().openUrl(
        mailUrl(e.settings().text("feedbackAddress"), e.os().deviceModel(), e.os().osDescription()));
}

}  // namespace qb
