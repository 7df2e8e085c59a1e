/*
 * Pins down which text lines count as a 32-bit decimal integer. ParseInteger reports a bad line as
 * nullopt and ConvertLine reports it as a ConvertError that quotes the line, so both run over the
 * same tables. IntegerScan takes the line in pieces and is held to ParseInteger's answer for the
 * whole.
 */
#include "model/number_conversion.h"

#include <gtest/gtest.h>

#include "model/errors.h"

namespace nonogram {
namespace {

TEST(NumberConversion, AcceptsLeadingSpacesSignAndDecimalDigitsInRange) {
    const struct {
        const char* text;
        // The lowest value is written below as -2147483647 - 1 because 2147483648 does not fit a
        // 32-bit int.
        std::int32_t value;
    } cases[] = {
        {"0", 0},
        {"00", 0},
        {"7", 7},
        {" 3", 3},
        {"   12", 12},
        {"+5", 5},
        {"-5", -5},
        {"-0", 0},
        {"007", 7},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"00000000000000000042", 42},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ParseInteger(c.text), c.value) << c.text;
        EXPECT_EQ(ConvertLine(c.text), c.value) << c.text;
    }
}

TEST(NumberConversion, RejectsEverythingElseWithTheLineInTheMessage) {
    const char* cases[] = {
        "",         " ",   "3 ",         "+",           "-",
        "+-1",      "- 1", "1 2",        "h",           "end",
        "Vertical", "$1F", "0x1F",       "1e3",         "1.0",
        "\t3",      "3\t", "2147483648", "-2147483649", "99999999999999999999",
    };
    for (const char* text : cases) {
        EXPECT_EQ(ParseInteger(text), std::nullopt) << text;
        try {
            ConvertLine(text);
            // Reached only when ConvertLine returns without throwing; the failure is recorded and
            // the loop goes on.
            ADD_FAILURE() << text;
        } catch (const ConvertError& e) {
            EXPECT_EQ(e.what(), "'" + std::string(text) + "' is not a valid integer value");
        }
    }
}

// Fed in two or three pieces, split anywhere, the scan gives what ParseInteger gives the whole.
TEST(IntegerScan, PiecesConvertAsTheWholeLine) {
    const std::string lines[] = {
        "",   " ",   "0",   "00",  " 3",          "  -12",       "+5",
        "+",  "- 1", "3 ",  "1 2", "0x1F",        "2147483647",  "2147483648",
        "-0", "h",   "end", "\t3", "-2147483648", "-2147483649", "007"};
    for (const std::string& line : lines) {
        for (std::size_t first = 0; first <= line.size(); ++first) {
            // Starting at `first` lets the middle piece be empty; "007" gives ten splits, and ""
            // is fed as three empty pieces.
            for (std::size_t second = first; second <= line.size(); ++second) {
                IntegerScan scan;
                scan.Feed(std::string_view(line).substr(0, first));
                scan.Feed(std::string_view(line).substr(first, second - first));
                scan.Feed(std::string_view(line).substr(second));
                EXPECT_EQ(scan.Value(), ParseInteger(line))
                    << line << " " << first << " " << second;
            }
        }
    }
}

}  // namespace
}  // namespace nonogram
