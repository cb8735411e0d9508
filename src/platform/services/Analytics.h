#pragma once
// Analytics sink: each design event becomes one JSON line in events.jsonl in the data folder.
#include <cstdio>
#include <filesystem>
#include <string_view>

namespace qb {

class Log;
class Trace;

class Analytics {
public:
    Analytics(const std::filesystem::path& dataDir, Log& log, Trace& trace);
    ~Analytics();
    Analytics(const Analytics&) = delete;
    Analytics& operator=(const Analytics&) = delete;

    void designEvent(std::string_view value);

private:
    std::FILE* file_ = nullptr;
    Log& log_;
    Trace& trace_;
};

}  // namespace qb
