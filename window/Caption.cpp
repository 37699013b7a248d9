// A line's text at a byte a character.
#include "Caption.h"

#include <algorithm>

void TCaption::Reserve(qsizetype more) {
    tail_.Reserve(tail_.size() + static_cast<std::size_t>(std::max<qsizetype>(more, 0)));
}

void TCaption::Append(QStringView text) {
    const auto wide =
        std::find_if(text.rbegin(), text.rend(), [](QChar c) { return c.unicode() >= 128; });
    // Characters up to the last one of 128 or more go to the head, the rest to the tail.
    const qsizetype headLength = text.rend() - wide;
    if (headLength > 0 && !tail_.empty()) {
        // Wider characters after the narrow ones: what is there becomes head. No line of the
        // window is made so, but the text stays whole if one is.
        head_.append(QLatin1StringView(tail_.View().data(), static_cast<qsizetype>(tail_.size())));
        tail_.Release();
    }
    head_.append(text.left(headLength));
    AppendAscii(text.mid(headLength));
}

void TCaption::AppendAscii(QStringView text) {
    char* out = tail_.Extend(static_cast<std::size_t>(text.size()));
    for (const QChar c : text) {
        *out++ = static_cast<char>(c.unicode());
    }
}

std::pair<QStringView, std::string_view> TCaption::Parts(qsizetype start, qsizetype length) const {
    start = std::clamp<qsizetype>(start, 0, size());
    const qsizetype end = start + std::clamp<qsizetype>(length, 0, size() - start);
    const qsizetype headEnd = std::min(end, head_.size());
    const QStringView head =
        start < headEnd ? QStringView(head_).mid(start, headEnd - start) : QStringView();
    const qsizetype tailStart = std::max(start, head_.size()) - head_.size();
    const qsizetype tailEnd = std::max(end, head_.size()) - head_.size();
    const std::string_view tail = tail_.View().substr(
        static_cast<std::size_t>(tailStart), static_cast<std::size_t>(tailEnd - tailStart));
    return {head, tail};
}

void TCaption::AppendPart(const TCaption& from, qsizetype start, qsizetype length) {
    const auto [head, tail] = from.Parts(start, length);
    Append(head);
    AppendAscii(tail);
}

QString TCaption::Mid(qsizetype start, qsizetype length) const {
    const auto [head, tail] = Parts(start, length);
    QString text;
    text.reserve(head.size() + static_cast<qsizetype>(tail.size()));
    text.append(head);
    text.append(QLatin1StringView(tail.data(), static_cast<qsizetype>(tail.size())));
    return text;
}

QString TCaption::Shortened(qsizetype limit) const {
    if (size() <= limit) {
        return ToString();
    }
    const qsizetype start = (limit - 1) / 2;
    const qsizetype end = limit - 1 - start;
    QString shortened;
    shortened.reserve(limit);
    shortened.append(Mid(0, start)).append(QChar(Ellipsis)).append(Mid(size() - end, end));
    return shortened;
}
