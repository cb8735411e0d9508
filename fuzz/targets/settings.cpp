// The assets folder's settings file read and its entries looked up.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/inputs/FuzzTarget.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    qb::fuzz::readAssetsSettings(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}
