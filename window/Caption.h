#pragma once

#include "DigitText.h"

#include <QString>
#include <QStringView>

#include <string_view>
#include <utility>

// The text of a line, kept at a byte a character where it can be: a head of any characters (a
// title such as the result's "Список L: "), then characters below 128 (the digits, signs and
// spaces of a list's elements) one byte each. A list of ten million elements makes some seventy
// million characters; kept as UTF-16 they would take twice the memory. What is shown or read is
// made from the part that is asked for.
class TCaption {
public:
    // What stands for the characters left out of a shortened text.
    static constexpr char16_t Ellipsis = u'…';

    TCaption() = default;
    explicit TCaption(QStringView text) { Append(text); }
    explicit TCaption(std::string_view ascii) { tail_.Append(ascii); }

    qsizetype size() const { return head_.size() + static_cast<qsizetype>(tail_.size()); }
    bool isEmpty() const { return size() == 0; }
    // Room for more characters below 128 at the end, taken at once; appending them then cannot
    // fail. Throws std::bad_alloc when there is no memory for it, the text unchanged.
    void Reserve(qsizetype more);
    qsizetype Capacity() const { return head_.size() + static_cast<qsizetype>(tail_.capacity()); }

    void Append(QStringView text);
    // Characters below 128 only.
    void AppendAscii(std::string_view text) { tail_.Append(text); }
    void AppendAscii(QStringView text);
    // Characters [start, start + length) of another caption.
    void AppendPart(const TCaption& from, qsizetype start, qsizetype length);

    // The characters [start, start + length), as far as there are any.
    QString Mid(qsizetype start, qsizetype length) const;
    QString ToString() const { return Mid(0, size()); }
    // The text itself when it has at most limit characters; otherwise its start and its end, with
    // an ellipsis between, limit characters in all.
    QString Shortened(qsizetype limit) const;

    // The two parts of the characters [start, start + length): from the head, then from the tail.
    std::pair<QStringView, std::string_view> Parts(qsizetype start, qsizetype length) const;

    friend bool operator==(const TCaption&, const TCaption&) = default;

private:
    QString head_;
    TDigitText tail_;
};
