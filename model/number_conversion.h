// The conversion of a text line into a number: optional leading spaces, an optional sign and
// decimal digits, within the range of a signed 32-bit integer, with nothing after the digits.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace nonogram {

// The value of the line, or nothing when the line is no such number.
std::optional<std::int32_t> ParseInteger(std::string_view line);

// The value of the line; throws ConvertError with the line's text otherwise.
std::int32_t ConvertLine(std::string_view line);

}  // namespace nonogram
