// Offers text on the clipboard from another program where that can be done (X11 with xclip),
// as a user's copy is; from this program otherwise. The offer ends with the object.
#pragma once

#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QMimeData>
#include <QProcess>
#include <QStandardPaths>
#include <QString>

#include <memory>

class ClipboardOffer {
public:
    explicit ClipboardOffer(const QString& text) {
        const QString xclip = QStandardPaths::findExecutable(QStringLiteral("xclip"));
        if (QGuiApplication::platformName() != QLatin1String("xcb") || xclip.isEmpty()) {
            QGuiApplication::clipboard()->setText(text);
            return;
        }
        // In the foreground (-quiet), so that the offer ends with this object: xclip otherwise
        // leaves a copy of itself holding the text, which the next offer's check for a holder
        // would take for its own while its xclip still reads its text.
        offer_ = std::make_unique<QProcess>();
        offer_->start(xclip,
                      {QStringLiteral("-quiet"), QStringLiteral("-selection"),
                       QStringLiteral("clipboard"), QStringLiteral("-loops"), QStringLiteral("0")});
        // Until this program sees the other one's text: a large one takes xclip a while to read.
        // What Qt knows of the clipboard may still be the last holder's, gone a moment ago: the
        // text counts once the clipboard has changed since this offer began.
        int changes = 0;
        const QMetaObject::Connection changed = QObject::connect(
            QGuiApplication::clipboard(), &QClipboard::changed, [&changes](QClipboard::Mode mode) {
                changes += mode == QClipboard::Clipboard ? 1 : 0;
            });
        offer_->waitForStarted();
        offer_->write(text.toLatin1());
        offer_->closeWriteChannel();
        QElapsedTimer wait;
        wait.start();
        while ((changes == 0 || QGuiApplication::clipboard()->ownsClipboard() ||
                !QGuiApplication::clipboard()->mimeData()->hasText()) &&
               wait.elapsed() < 60000) {
            QApplication::processEvents();
        }
        QObject::disconnect(changed);
    }
    ClipboardOffer(const ClipboardOffer&) = delete;
    ClipboardOffer& operator=(const ClipboardOffer&) = delete;
    ~ClipboardOffer() {
        if (offer_ != nullptr) {
            offer_->kill();
            offer_->waitForFinished();
        }
    }
    bool FromAnotherProgram() const { return offer_ != nullptr; }

private:
    std::unique_ptr<QProcess> offer_;
};
