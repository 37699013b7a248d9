// Feeds arbitrary bytes, as the text of an edit box, to the integer conversion and checks it
// against a second reading of the same grammar written here from its rules alone.
#include "IntText.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>

namespace {

bool IsDecimalDigit(char c) {
    return c >= '0' && c <= '9';
}

bool IsHexDigit(char c) {
    return IsDecimalDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

std::string_view WithoutLeadingZeros(std::string_view digits) {
    while (!digits.empty() && digits.front() == '0') {
        digits.remove_prefix(1);
    }
    return digits;
}

// The grammar read another way round: split off blanks, prefix or sign, check that what is
// left is all digits of the right kind, then judge the size by the count of significant digits
// before any arithmetic is done.
std::optional<std::int32_t> Reference(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && text[i] == ' ') {
        ++i;
    }
    const std::string_view rest = text.substr(i);

    std::size_t prefix = 0;
    if (rest.starts_with("0x") || rest.starts_with("0X")) {
        prefix = 2;
    } else if (rest.starts_with("$") || rest.starts_with("x") || rest.starts_with("X")) {
        prefix = 1;
    }
    if (prefix > 0) {
        const std::string_view digits = rest.substr(prefix);
        if (digits.empty()) {
            return std::nullopt;
        }
        for (char c : digits) {
            if (!IsHexDigit(c)) {
                return std::nullopt;
            }
        }
        const std::string_view significant = WithoutLeadingZeros(digits);
        if (significant.size() > 8) {
            return std::nullopt;
        }
        const unsigned long pattern =
            significant.empty() ? 0 : std::strtoul(std::string(significant).c_str(), nullptr, 16);
        const long long value = pattern >= 0x80000000ul
                                    ? static_cast<long long>(pattern) - 0x100000000ll
                                    : static_cast<long long>(pattern);
        return static_cast<std::int32_t>(value);
    }

    std::string_view digits = rest;
    bool negative = false;
    if (!digits.empty() && (digits.front() == '+' || digits.front() == '-')) {
        negative = digits.front() == '-';
        digits.remove_prefix(1);
    }
    if (digits.empty()) {
        return std::nullopt;
    }
    for (char c : digits) {
        if (!IsDecimalDigit(c)) {
            return std::nullopt;
        }
    }
    const std::string_view significant = WithoutLeadingZeros(digits);
    if (significant.size() > 10) {
        return std::nullopt;
    }
    long long value = significant.empty() ? 0 : std::stoll(std::string(significant));
    if (negative) {
        value = -value;
    }
    if (value < -2147483648ll || value > 2147483647ll) {
        return std::nullopt;
    }
    return static_cast<std::int32_t>(value);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::optional<std::int32_t> expected = Reference(text);
    const std::optional<std::int32_t> actual = ParseInt32(text);
    if (expected != actual) {
        std::abort();
    }
    if (!actual) {
        try {
            ConvertToInt32(text);
            std::abort();
        } catch (const TConversionError& error) {
            // The text whole, NULs and all, between the apostrophes.
            const std::string message =
                "'" + std::string(text) + std::string(InvalidIntegerComplaint);
            if (error.Message() != message) {
                std::abort();
            }
        }
    } else if (ConvertToInt32(text) != *actual) {
        std::abort();
    }
    return 0;
}
