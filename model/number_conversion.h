// The conversion of a text line into a number: optional leading spaces, an optional sign and
// decimal digits, within the range of a signed 32-bit integer, with nothing after the digits.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace nonogram {

// The value of the line, or nothing when the line is no such number.
std::optional<std::int32_t> ParseInteger(std::string_view line);

// The same conversion fed a line piece by piece, holding nothing of it but the state of the
// conversion: after the pieces of a line, Value() is what ParseInteger gives for them joined. A
// line of any length is converted in constant memory.
class IntegerScan {
  public:
    void Feed(std::string_view piece);
    std::optional<std::int32_t> Value() const;

  private:
    enum class Part : std::uint8_t { Blanks, Sign, Digits, NoNumber };
    Part part_ = Part::Blanks;
    bool negative_ = false;
    std::int64_t magnitude_ = 0;
};

// The value of the line; throws ConvertError with the line's text otherwise.
std::int32_t ConvertLine(std::string_view line);

}  // namespace nonogram
