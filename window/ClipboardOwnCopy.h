#pragma once

// The program's own copy on the clipboard, for the files that put it there and read it back: the
// data Qt holds for it, and its text, UTF-8, kept beside it for as long as Qt holds the data.

#include "ClipboardText.h"

#include <QByteArray>
#include <QClipboard>
#include <QMimeData>

#include <memory>

// The data for Qt's clipboard that holds a copy's text; its text is kept beside it until Qt lets
// it go, and no longer.
QMimeData* NewOwnCopy(QByteArray text);
// The copy's text while the clipboard holds it; empty when the clipboard holds anything else.
QByteArray OwnCopyText(QClipboard::Mode mode);
// A read of the copy's text a part at a time, as a read of another program's; null when the
// clipboard holds no copy of the program's.
std::unique_ptr<TClipboardRead> OwnCopyRead(QClipboard::Mode mode);

// How many programs are being handed a copy's text in parts now.
int CopyTransfersUnderWay();
