// The puzzle loader on arbitrary stored bytes: the file as it lies on disk, scrambled or not.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_loads.h"
#include "fuzz/fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const nonogram::fuzz::InPrivateDirectory here;
    std::string_view stored(reinterpret_cast<const char*>(data), size);
    nonogram::fuzz::CheckPuzzleLoad(stored, nonogram::fuzz::Hash(stored));
    return 0;
}
