#pragma once

#include "Caption.h"

#include <QString>
#include <QStringView>

// A text cut into lines of at most lineLength characters for a tooltip. A text of more than
// maxLines lines keeps its first and its last lines, with a line holding only an ellipsis between.
QString WrappedForTip(const TCaption& text, qsizetype lineLength = 80, qsizetype maxLines = 24);
QString WrappedForTip(QStringView text, qsizetype lineLength = 80, qsizetype maxLines = 24);

// The text itself when it has at most limit characters; otherwise its start and its end, with an
// ellipsis between, limit characters in all.
QString ShortenedInTheMiddle(QStringView text, qsizetype limit);
