/*
 * Opens web addresses with the desktop's handler, describes the machine and its system, and
 * encodes text for a query. The two description getters share one lazy read, cached behind a flag
 * that setDevice also raises, so values given by hand are not overwritten. An address is traced
 * even when launching is off.
 */
#include "platform/services/Os.h"

#include <sys/types.h>
#include <sys/utsname.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "platform/engine/Log.h"
#include "platform/engine/Trace.h"

namespace qb {

void Os::openUrl(std::string_view url) {
    trace_.event("url").str("value", url);
    if (!launchUrls_ || url.empty()) return;
    // execvp takes writable, null-terminated strings, and a string_view promises neither.
    std::string arg(url);
    char program[] = "xdg-open";
    char* argv[] = {program, arg.data(), nullptr};
    // Forked twice so the handler is adopted by init and never left as our zombie.
    const pid_t child = fork();
    if (child < 0) {
        log_.error("cannot open " + arg + ": fork failed");
        return;
    }
    if (child == 0) {
        if (fork() == 0) {
            execvp(program, argv);
            // Unlike exit, _exit skips the exit handlers and the stdio buffers copied from the
            // game, which would otherwise be flushed twice.
            _exit(127);
        }
        _exit(0);
    }
    int status = 0;
    // A short wait, since the middle process exits without waiting for the handler.
    waitpid(child, &status, 0);
}

namespace {

std::string trimmed(std::string s) {
    const auto first = s.find_first_not_of(" \t\r\n");
    // Blank text has no first character to keep, and npos as a start would make substr throw.
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// A file that cannot be read gives an empty string, which readDevice replaces with its fallback.
std::string firstLine(const char* file) {
    std::ifstream in(file);
    std::string line;
    std::getline(in, line);
    return trimmed(line);
}

// PRETTY_NAME of os-release, without its quotes.
std::string distribution() {
    std::ifstream in("/etc/os-release");
    constexpr std::string_view kKey = "PRETTY_NAME=";
    for (std::string line; std::getline(in, line);) {
        if (line.rfind(kKey, 0) != 0) continue;
        std::string v = trimmed(line.substr(kKey.size()));
        // The length test keeps a lone quote from counting as its own pair.
        if (v.size() >= 2 && (v.front() == '"' || v.front() == '\'') && v.back() == v.front())
            v = v.substr(1, v.size() - 2);
        return v;
    }
    return "";
}

}  // namespace

void Os::readDevice() {
    if (deviceKnown_) return;
    deviceKnown_ = true;
    model_ = firstLine("/sys/devices/virtual/dmi/id/product_name");
    if (model_.empty()) model_ = "Unknown device";
    utsname u{};
    const std::string kernel = uname(&u) == 0 ? std::string(u.sysname) + " " + u.release : "";
    const std::string distro = distribution();
    os_ = distro.empty() ? kernel : kernel.empty() ? distro : distro + " / " + kernel;
    if (os_.empty()) os_ = "Unknown system";
}

const std::string& Os::deviceModel() {
    readDevice();
    return model_;
}

const std::string& Os::osDescription() {
    readDevice();
    return os_;
}

void Os::setDevice(std::string model, std::string os) {
    deviceKnown_ = true;
    model_ = std::move(model);
    os_ = std::move(os);
}

std::string Os::escapeUrl(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size() * 3);
    for (const char ch : text) {
        // Unsigned, because a negative char would shift to a negative index into kHex.
        const auto c = static_cast<unsigned char>(ch);
        const bool kept = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                          c == '*' || c == '-' || c == '.' || c == '_';
        if (kept) {
            out += ch;
        } else if (c == ' ') {
            // A literal plus goes through the branch below and becomes %2B, so the two stay
            // distinct.
            out += '+';
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 0xF];
        }
    }
    return out;
}

}  // namespace qb
