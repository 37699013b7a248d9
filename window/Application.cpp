#include "Application.h"

#include "IntText.h"

#include <QFileInfo>
#include <QMessageBox>

TApplication* Application = nullptr;

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {
    title_ = ApplicationTitle(applicationFilePath());
    // Wayland compositors find the icon and the name through the desktop entry of this name.
    setDesktopFileName(QStringLiteral(TAMREL_APP_ID));
    Application = this;
}

void TApplication::ShowErrorMessage(const QString& message) {
    QMessageBox box(QMessageBox::Critical, title_, ErrorBoxText(message), QMessageBox::Ok,
                    activeWindow());
    // The message quotes what the user typed; it is shown as typed, never as markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void TApplication::HandleException() noexcept {
    try {
        try {
            throw;
        } catch (const TConversionError& error) {
            const std::string& message = error.Message();
            ShowErrorMessage(
                QString::fromUtf8(message.data(), static_cast<qsizetype>(message.size())));
        } catch (const std::exception& error) {
            ShowErrorMessage(QString::fromUtf8(error.what()));
        }
    } catch (...) {
        // Nothing is left to tell the user with; the program goes on with the state it has.
    }
}

QString ApplicationTitle(const QString& programPath) {
    QString name = QFileInfo(programPath).fileName();
    const qsizetype period = name.indexOf(QLatin1Char('.'));
    if (period >= 0) {
        name.truncate(period);
    }
    if (name.size() > 1) {
        name = name.left(1) + name.mid(1).toLower();
    }
    return name;
}

QString ErrorBoxText(const QString& message) {
    if (!message.isEmpty() && message.back() > QLatin1Char('.')) {
        return message + QLatin1Char('.');
    }
    return message;
}
