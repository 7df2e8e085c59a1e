#include "model/number_conversion.h"

#include <limits>

#include "model/errors.h"

namespace nonogram {

std::optional<std::int32_t> ParseInteger(std::string_view line) {
    // A single digit, as every cell line of a saved game is: at once.
    if (line.size() == 1 && line[0] >= '0' && line[0] <= '9') return line[0] - '0';
    std::size_t i = 0;
    while (i < line.size() && line[i] == ' ') ++i;
    bool negative = false;
    if (i < line.size() && (line[i] == '+' || line[i] == '-')) negative = line[i++] == '-';
    if (i == line.size()) return std::nullopt;
    // The magnitude may reach 2^31 only for a negative number.
    constexpr std::int64_t kLimit =
        -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min());
    std::int64_t magnitude = 0;
    for (; i < line.size(); ++i) {
        char c = line[i];
        if (c < '0' || c > '9') return std::nullopt;
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > kLimit) return std::nullopt;
    }
    if (!negative && magnitude == kLimit) return std::nullopt;
    return static_cast<std::int32_t>(negative ? -magnitude : magnitude);
}

std::int32_t ConvertLine(std::string_view line) {
    std::optional<std::int32_t> value = ParseInteger(line);
    if (!value) throw ConvertError(line);
    return *value;
}

}  // namespace nonogram
