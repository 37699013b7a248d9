#pragma once

#include "Caption.h"
#include "work/ShownLine.h"

#include <QString>
#include <QStringView>

#include <string_view>

// A new caption for a label, built a part at a time and measured as it grows, so that the label
// takes it whole at once however long it is.
class TCaptionBuilder {
public:
    explicit TCaptionBuilder(const TShownLine& label) : label_(&label) {}

    // Room for a caption of size characters, taken at once: a caption grown by doubling would be
    // copied whole, tens of megabytes at a time, each time it outgrew its room.
    void Reserve(qsizetype size);
    void Append(QStringView text);
    // Characters below 128 only, such as digits.
    void AppendAscii(std::string_view text);
    void AppendAscii(QStringView text);
    // Characters [start, start + length) of another caption.
    void AppendPart(const TCaption& from, qsizetype start, qsizetype length);
    qsizetype Size() const { return text_.size(); }
    // Gives label the caption built, which this then no longer holds.
    void ShowIn(TShownLine& label) noexcept;

private:
    const TShownLine* label_;
    TCaption text_;
    qreal width_ = 0;
};
