#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// Raised when a typed element is not an integer; its message is what the user is shown. The
// message keeps the text whole, even a NUL in it, which what() would cut short. An element of a
// longer text, such as a paste, says where it stood in it, in UTF-8.
class TConversionError : public std::runtime_error {
public:
    explicit TConversionError(std::string_view text, std::string where = {});
    const std::string& Message() const noexcept { return message_; }
    // The text that did not convert, exactly as it was given.
    const std::string& Text() const noexcept { return text_; }
    // Where it stood; empty for a text given alone.
    const std::string& Where() const noexcept { return where_; }

private:
    TConversionError(std::string text, std::string message, std::string where);

    std::string text_;
    std::string message_;
    std::string where_;
};

// What follows the quoted text in the message for a text that is not an integer.
inline constexpr std::string_view InvalidIntegerComplaint = "' is not a valid integer value";

// The message for a text that is not an integer: the text in apostrophes, then the complaint.
std::string InvalidIntegerMessage(std::string_view text);

// Reads a 32-bit signed integer from UTF-8 text. Accepted, and nothing else:
//  - leading blanks (code 32 only), then
//  - "$", "x", "X", "0x" or "0X" and one or more hex digits, at most eight of them significant,
//    taken as a 32-bit pattern ($FFFFFFFF is -1), or
//  - an optional "+" or "-" and one or more decimal digits within the 32-bit range.
std::optional<std::int32_t> ParseInt32(std::string_view text) noexcept;

// As ParseInt32, but throws TConversionError naming the text when it is not an integer.
std::int32_t ConvertToInt32(std::string_view text);

// Plain base-10 text: a minus sign for negative values, no leading zeros, no grouping.
std::string DecimalText(std::int32_t value);
void AppendDecimalText(std::string& out, std::int32_t value);
// The number of characters of the decimal text. Inline and without a loop: it is asked for every
// value of a result or a list of millions that is about to be written out.
inline std::size_t DecimalLength(std::int32_t value) noexcept {
    // Counted on the magnitude as unsigned, which holds even the most negative value; zero has
    // as many digits as one.
    const std::uint32_t magnitude =
        (value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value)) |
        1u;
    // The number of bits times log10 2 (1233 / 4096 is just below it) gives the number of digits
    // or one less; the power of ten settles which.
    static constexpr std::uint32_t Tens[] = {1,      10,      100,      1000,      10000,
                                             100000, 1000000, 10000000, 100000000, 1000000000};
    const auto guess = (static_cast<std::uint32_t>(std::bit_width(magnitude)) * 1233) >> 12;
    const std::size_t digits = guess + (magnitude >= Tens[guess] ? 1 : 0);
    return value < 0 ? digits + 1 : digits;
}
