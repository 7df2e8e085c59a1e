#include "model/number_conversion.h"

#include <limits>

#include "model/errors.h"

namespace nonogram {

namespace {

// The magnitude may reach 2^31 only for a negative number.
constexpr std::int64_t kLimit =
    -static_cast<std::int64_t>(std::numeric_limits<std::int32_t>::min());

}  // namespace

std::optional<std::int32_t> ParseInteger(std::string_view line) {
    // A single digit, as every cell line of a saved game is: at once.
    if (line.size() == 1 && line[0] >= '0' && line[0] <= '9') return line[0] - '0';
    IntegerScan scan;
    scan.Feed(line);
    return scan.Value();
}

void IntegerScan::Feed(std::string_view piece) {
    for (const char c : piece) {
        if (part_ == Part::NoNumber) return;
        if (part_ == Part::Blanks && c == ' ') continue;
        if (part_ == Part::Blanks && (c == '+' || c == '-')) {
            negative_ = c == '-';
            part_ = Part::Sign;
            continue;
        }
        // Whatever came before, only a digit may follow now.
        if (c < '0' || c > '9') {
            part_ = Part::NoNumber;
            return;
        }
        magnitude_ = magnitude_ * 10 + (c - '0');
        part_ = magnitude_ > kLimit ? Part::NoNumber : Part::Digits;
    }
}

std::optional<std::int32_t> IntegerScan::Value() const {
    if (part_ != Part::Digits || (!negative_ && magnitude_ == kLimit)) return std::nullopt;
    return static_cast<std::int32_t>(negative_ ? -magnitude_ : magnitude_);
}

std::int32_t ConvertLine(std::string_view line) {
    std::optional<std::int32_t> value = ParseInteger(line);
    if (!value) throw ConvertError(line);
    return *value;
}

}  // namespace nonogram
