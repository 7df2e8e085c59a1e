// The saved-game reader on arbitrary plain texts (stored scrambled, as the game keeps them), read
// from memory: the same reading and writing code as through the work file, without the files.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz/fuzz_loads.h"
#include "fuzz/fuzz_support.h"
#include "fuzz/game_text_model.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const nonogram::fuzz::InPrivateDirectory here;
    std::string_view plain(reinterpret_cast<const char*>(data), size);
    // One buffer for every input: its storage is kept from one to the next.
    static std::string stored;
    nonogram::fuzz::ScrambleInto(plain, stored);
    nonogram::fuzz::CheckSavedGameText(stored, nonogram::fuzz::Hash(plain));
    return 0;
}
