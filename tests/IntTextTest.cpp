// Reading a typed element, the conversion error's message, and the decimal text of a value.
#include "IntText.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

struct Accepted {
    std::string text;
    std::int32_t value;
};

// The quotes make leading blanks visible when a row fails.
void PrintTo(const Accepted& row, std::ostream* os) {
    *os << '"' << row.text << '"';
}

class ParseAccepts : public ::testing::TestWithParam<Accepted> {};

TEST_P(ParseAccepts, GivesTheValue) {
    // The two entry points differ only in how they report failure, an empty optional or an
    // exception, so each accepted text must give the same value through both.
    EXPECT_EQ(ParseInt32(GetParam().text), std::optional<std::int32_t>(GetParam().value));
    EXPECT_EQ(ConvertToInt32(GetParam().text), GetParam().value);
}

// Leading blanks, one sign and any number of leading zeros are accepted, so the range cannot be
// judged by the length of the text. The magnitude of INT32_MIN, 2147483648, is one more than
// INT32_MAX, so it cannot be built as a positive 32-bit value and then negated.
INSTANTIATE_TEST_SUITE_P(
    Decimal, ParseAccepts,
    ::testing::Values(Accepted{"0", 0}, Accepted{"42", 42}, Accepted{" 42", 42},
                      Accepted{"   42", 42}, Accepted{"+7", 7}, Accepted{"-7", -7},
                      Accepted{"007", 7}, Accepted{" 007", 7}, Accepted{"-0", 0}, Accepted{"+0", 0},
                      Accepted{"2147483647", 2147483647}, Accepted{"-2147483648", INT32_MIN},
                      Accepted{"+2147483647", 2147483647},
                      Accepted{"0000000000000000002147483647", 2147483647},
                      Accepted{"-00000000000000000002147483648", INT32_MIN}));

// Up to eight digits after the leading zeros are taken as a 32-bit pattern, not as a magnitude:
// $7FFFFFFF is INT32_MAX, $80000000 is INT32_MIN and $FFFFFFFF is -1.
INSTANTIATE_TEST_SUITE_P(
    Hexadecimal, ParseAccepts,
    ::testing::Values(Accepted{"$1F", 31}, Accepted{"x1F", 31}, Accepted{"X1f", 31},
                      Accepted{"0x1f", 31}, Accepted{"0X1F", 31}, Accepted{" $1F", 31},
                      Accepted{"$0", 0}, Accepted{"0x0", 0}, Accepted{"$7FFFFFFF", INT32_MAX},
                      Accepted{"$FFFFFFFF", -1}, Accepted{"$80000000", INT32_MIN},
                      Accepted{"$000000001", 1}, Accepted{"0x00000000FFFFFFFF", -1},
                      Accepted{"$aBcDeF", 0xABCDEF}));

class ParseRejects : public ::testing::TestWithParam<std::string> {};

TEST_P(ParseRejects, FailsWithTheTypedTextInTheMessage) {
    const std::string& text = GetParam();
    EXPECT_EQ(ParseInt32(text), std::nullopt);
    try {
        ConvertToInt32(text);
        // Reached only when nothing was thrown; without it a text wrongly accepted would pass this
        // part unnoticed.
        ADD_FAILURE() << "no conversion error";
    } catch (const TConversionError& error) {
        // The typed text is quoted unchanged, blanks and zero bytes included, and the message has
        // no closing period.
        EXPECT_EQ(error.Message(), "'" + text + "' is not a valid integer value");
    }
}

// Blanks are accepted in front only, and a tab or line break is not a blank. The literals are
// split because a hex or octal escape would otherwise swallow the digit after it, and the
// zero-byte rows give their length because a plain C string would end at the zero.
INSTANTIATE_TEST_SUITE_P(Malformed, ParseRejects,
                         ::testing::Values("", " ", "   ", "+", "-", "- 1", "+ 1", "42 ", "1 2",
                                           "1e3", "12abc", "1,5", "1.5", "abc", "--1", "+-1", "\t1",
                                           "1\t", "\n1", "\r1", "1\n",
                                           "\xC2\xA0"
                                           "1",
                                           "\xD9\xA1", "\xEF\xBC\x91", "1\xEF\xBC\x91",
                                           std::string("1\0", 2),
                                           std::string("\0"
                                                       "1",
                                                       2),
                                           "٣"));

// A sign never goes with a hexadecimal prefix, and nine significant digits are too many:
// $100000000 fails where $000000001 is read as 1.
INSTANTIATE_TEST_SUITE_P(BadHexadecimal, ParseRejects,
                         ::testing::Values("$", "x", "X", "0x", "0X", "-$1", "+$1", "-0x1", "$ 1",
                                           "$1 ", "$G", "0xg", "$$1", "0x0x1", "00x1", "$-1", "$+1",
                                           "h1", "1h", "$100000000", "0x123456789", "$1.0"));

// The first rows lie one past each end of the range. Decimal 4294967295 must not wrap to -1 as
// $FFFFFFFF does, and the long runs of nines would overflow 64 bits as well.
INSTANTIATE_TEST_SUITE_P(OutOfRange, ParseRejects,
                         ::testing::Values("2147483648", "-2147483649", "+2147483648", "4294967295",
                                           "99999999999999999999999999999999999999",
                                           "-99999999999999999999999999999999999999"));

struct Shown {
    std::int32_t value;
    std::string text;
};

void PrintTo(const Shown& row, std::ostream* os) {
    *os << row.value;
}

class DecimalTextShows : public ::testing::TestWithParam<Shown> {};

TEST_P(DecimalTextShows, PlainBaseTen) {
    EXPECT_EQ(DecimalText(GetParam().value), GetParam().text);
    // The existing x shows that the digits are added after what the string holds, not written over
    // it.
    std::string appended = "x";
    AppendDecimalText(appended, GetParam().value);
    EXPECT_EQ(appended, "x" + GetParam().text);
    EXPECT_EQ(DecimalLength(GetParam().value), GetParam().text.size());
}

INSTANTIATE_TEST_SUITE_P(Values, DecimalTextShows,
                         ::testing::Values(Shown{0, "0"}, Shown{7, "7"}, Shown{-7, "-7"},
                                           Shown{9, "9"}, Shown{10, "10"}, Shown{-10, "-10"},
                                           Shown{999999, "999999"}, Shown{1000000, "1000000"},
                                           Shown{INT32_MAX, "2147483647"},
                                           Shown{INT32_MIN, "-2147483648"}));

// The length is worked out from the number's bits, not from its text: it must agree with the text
// on each side of every power of ten and of two, where a count of that kind goes wrong by one.
std::vector<std::int32_t> EdgesOfLength() {
    std::vector<std::int32_t> values{0, INT32_MAX, INT32_MIN, INT32_MIN + 1};
    // The counter is 64-bit because the step after 1000000000 is 10000000000, which ends the loop
    // but does not fit 32 bits.
    for (std::int64_t ten = 1; ten <= INT32_MAX; ten *= 10) {
        for (std::int64_t value : {ten - 1, ten, ten + 1}) {
            values.push_back(static_cast<std::int32_t>(value));
            values.push_back(static_cast<std::int32_t>(-value));
        }
    }
    // The loop stops at bit 30; the edges at bit 31, INT32_MAX and INT32_MIN, are in the initial
    // list.
    for (int bit = 0; bit < 31; ++bit) {
        const std::int64_t two = std::int64_t{1} << bit;
        for (std::int64_t value : {two - 1, two}) {
            values.push_back(static_cast<std::int32_t>(value));
            values.push_back(static_cast<std::int32_t>(-value));
        }
    }
    return values;
}

TEST(DecimalLength, AgreesWithTheTextAtEveryEdge) {
    for (std::int32_t value : EdgesOfLength()) {
        EXPECT_EQ(DecimalLength(value), DecimalText(value).size()) << "for " << value;
    }
}

} // namespace
