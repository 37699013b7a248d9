// Numbers as text: reading a typed element, and the decimal text of a value.
#include "IntText.h"

#include <charconv>
#include <limits>
#include <utility>

// Converts between typed text and 32-bit integers. ParseInt32 skips leading blanks and lets the
// prefix choose the hex or the decimal reader; both report bad text as an empty optional.
// ConvertToInt32 turns that empty result into a TConversionError, which carries the text and the
// message built here. No state is kept between calls.
std::string InvalidIntegerMessage(std::string_view text) {
    std::string message;
    message.reserve(text.size() + 32);
    message += '\'';
    message += text;
    message += InvalidIntegerComplaint;
    return message;
}

namespace {

int HexDigit(char c) noexcept {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    return -1;
}

std::optional<std::int32_t> ParseHex(std::string_view digits) noexcept {
    if (digits.empty()) {
        return std::nullopt;
    }
    std::uint32_t pattern = 0;
    int significant = 0;
    for (char c : digits) {
        const int digit = HexDigit(c);
        if (digit < 0) {
            return std::nullopt;
        }
        // Leading zeros do not count towards the eight digits: $000000001 has nine digits and
        // still reads as 1, and zeros alone give 0.
        if (significant == 0 && digit == 0) {
            continue;
        }
        // A ninth significant digit would shift the first one out of the 32-bit pattern.
        if (++significant > 8) {
            return std::nullopt;
        }
        pattern = (pattern << 4) | static_cast<std::uint32_t>(digit);
    }
    // The digits are a bit pattern, so eight of them may reach the negative values.
    return static_cast<std::int32_t>(pattern);
}

std::optional<std::int32_t> ParseDecimal(std::string_view text) noexcept {
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    // Catches a sign standing alone as well as an empty text.
    if (text.empty()) {
        return std::nullopt;
    }
    // The magnitude of the smallest value; anything above it is out of range either way, and
    // stopping there keeps a long run of digits from overflowing the accumulator.
    constexpr std::int64_t limit = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    for (char c : text) {
        if (c < '0' || c > '9') {
            return std::nullopt;
        }
        // Cannot overflow: magnitude is at most 2147483648 here, so the result stays below 2^35.
        magnitude = magnitude * 10 + (c - '0');
        if (magnitude > limit) {
            return std::nullopt;
        }
    }
    const std::int64_t value = negative ? -magnitude : magnitude;
    // The loop lets 2147483648 through for either sign; only its negative is a 32-bit value.
    if (value > std::numeric_limits<std::int32_t>::max()) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace

TConversionError::TConversionError(std::string_view text, std::string where)
    : TConversionError(std::string(text), InvalidIntegerMessage(text), std::move(where)) {}

// The base is initialized first and copies message, so moving it into message_ afterwards is
// harmless.
TConversionError::TConversionError(std::string text, std::string message, std::string where)
    : std::runtime_error(message), text_(std::move(text)), message_(std::move(message)),
      where_(std::move(where)) {}

std::optional<std::int32_t> ParseInt32(std::string_view text) noexcept {
    const std::size_t start = text.find_first_not_of(' ');
    // Empty or all blanks; past this point front() has a character to read.
    if (start == std::string_view::npos) {
        return std::nullopt;
    }
    text.remove_prefix(start);
    if (text.front() == '$' || text.front() == 'x' || text.front() == 'X') {
        return ParseHex(text.substr(1));
    }
    // A sign before a hex prefix is not taken: "-$5" goes to ParseDecimal and fails at the '$'.
    if (text.size() >= 2 && text[0] == '0' && (text[1] == 'x' || text[1] == 'X')) {
        return ParseHex(text.substr(2));
    }
    return ParseDecimal(text);
}

std::int32_t ConvertToInt32(std::string_view text) {
    if (const auto value = ParseInt32(text)) {
        return *value;
    }
    throw TConversionError(text);
}

void AppendDecimalText(std::string& out, std::int32_t value) {
    // The longest text, -2147483648, has 11 characters, so to_chars always has room; it writes no
    // terminating NUL, hence the append up to result.ptr.
    char buffer[16];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

std::string DecimalText(std::int32_t value) {
    std::string text;
    AppendDecimalText(text, value);
    return text;
}
