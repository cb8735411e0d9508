/*
 * Builds one JSON object at a time in a single shared buffer. event() writes the opening fields,
 * chained Line calls append more, and the Line's destructor runs finish(), which passes the text
 * to the observer and then to memory or the file. Because the buffer is shared, one Line must end
 * before the next event() starts. When nothing listens, the Line holds a null trace and its calls
 * do nothing.
 */
#include "platform/engine/Trace.h"

#include <cmath>
#include <cstdio>
#include <cstring>

namespace qb {

namespace {
// NaN and infinity have no JSON spelling, so they become null. The longest %.9g result, such as
// -1.23456789e-308, is 16 characters, so buf always holds it.
void appendNumber(std::string& out, double v) {
    if (!std::isfinite(v)) {
        out += "null";
        return;
    }
    char buf[32];
    // Shortest round-trip form keeps traces readable and exact.
    int n = std::snprintf(buf, sizeof buf, "%.9g", v);
    out.append(buf, n);
}
// The leading comma relies on event() having written the first fields. The key goes in as it is,
// so it must need no escaping.
void appendKey(std::string& out, const char* key) {
    out += ",\"";
    out += key;
    out += "\":";
}
}  // namespace

Trace::~Trace() {
    close();
}

bool Trace::open(const std::string& path) {
    close();
    file_ = std::fopen(path.c_str(), "w");
    refreshEnabled();
    return file_ != nullptr;
}

// Lines from an earlier memory trace stay in memory_, and new ones follow them.
void Trace::openMemory() {
    close();
    toMemory_ = true;
    refreshEnabled();
}

void Trace::close() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    toMemory_ = false;
    refreshEnabled();
}

void Trace::flush() {
    if (file_) std::fflush(file_);
}

void Trace::setObserver(Observer observer) {
    observer_ = std::move(observer);
    refreshEnabled();
}

void Trace::appendEscaped(std::string& out, std::string_view s) {
    out += '"';
    // Unsigned, so UTF-8 bytes from 0x80 up do not compare as negative control codes and pass
    // through unchanged.
    for (unsigned char c : s) {
        switch (c) {
            case '"':
                out += "\\\"";
                break;
            case '\\':
                out += "\\\\";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            case '\t':
                out += "\\t";
                break;
            default:
                if (c < 0x20) {
                    char buf[8];
                    std::snprintf(buf, sizeof buf, "\\u%04x", c);
                    out += buf;
                } else {
                    out += static_cast<char>(c);
                }
        }
    }
    out += '"';
}

Trace::Line Trace::event(const char* ev) {
    if (!enabled_) return Line(nullptr);
    line_.clear();
    flushLine_ = std::strcmp(ev, "error") == 0;
    line_ += "{\"f\":";
    line_ += std::to_string(frame_);
    line_ += ",\"t\":";
    // Rounded to microseconds: 0.0166666675 is written as 0.016667.
    appendNumber(line_, std::round(time_ * 1e6) / 1e6);
    line_ += ",\"ev\":\"";
    line_ += ev;
    line_ += '"';
    return Line(this);
}

void Trace::finish() {
    line_ += '}';
    // The view points into line_, which the next event overwrites, so an observer must copy what
    // it keeps.
    if (observer_) observer_(line_);
    line_ += '\n';
    if (toMemory_) {
        memory_ += line_;
    } else if (file_) {
        std::fwrite(line_.data(), 1, line_.size(), file_);
        if (flushLine_) std::fflush(file_);
    }
}

Trace::Line& Trace::Line::str(const char* key, std::string_view value) {
    if (trace_) {
        appendKey(trace_->line_, key);
        appendEscaped(trace_->line_, value);
    }
    return *this;
}
Trace::Line& Trace::Line::num(const char* key, double value) {
    if (trace_) {
        appendKey(trace_->line_, key);
        appendNumber(trace_->line_, value);
    }
    return *this;
}
// Keeps every digit, where num() stops at nine significant ones: 12345678901 would come out there
// as 1.23456789e+10.
Trace::Line& Trace::Line::integer(const char* key, long long value) {
    if (trace_) {
        appendKey(trace_->line_, key);
        trace_->line_ += std::to_string(value);
    }
    return *this;
}
Trace::Line& Trace::Line::boolean(const char* key, bool value) {
    if (trace_) {
        appendKey(trace_->line_, key);
        trace_->line_ += value ? "true" : "false";
    }
    return *this;
}
Trace::Line& Trace::Line::raw(const char* key, std::string_view json) {
    if (trace_) {
        appendKey(trace_->line_, key);
        trace_->line_ += json;
    }
    return *this;
}
Trace::Line::~Line() {
    if (trace_) trace_->finish();
}

}  // namespace qb
