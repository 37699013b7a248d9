#pragma once

#include <QString>

#include <cstddef>
#include <string>

// count numbers, one a line, from start on in steps of step, as a user's copied column is.
inline QString Numbers(long long count, long long start, long long step) {
    std::string text;
    text.reserve(static_cast<std::size_t>(count) * 10);
    for (long long i = 0; i < count; ++i) {
        text += std::to_string(start + i * step);
        text += '\n';
    }
    return QString::fromLatin1(text.data(), static_cast<qsizetype>(text.size()));
}
