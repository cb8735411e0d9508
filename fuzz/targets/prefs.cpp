// A stored-settings file opened, read, written, saved and reopened.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/inputs/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qb::fuzz::openSettingsFile(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
