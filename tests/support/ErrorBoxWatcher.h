#pragma once

#include <QList>
#include <QMessageBox>
#include <QObject>
#include <QRect>
#include <QString>
#include <QTimer>

// Answers every modal message box that comes up while it lives, as a user would with OK, and
// keeps what the last one showed.
class ErrorBoxWatcher : public QObject {
    Q_OBJECT
public:
    // interval: how often, in milliseconds, it looks for a box while an event loop runs.
    explicit ErrorBoxWatcher(int interval = 5);

    int Seen = 0;
    QString Text;
    QString Title;
    QString Informative;
    QString Details;
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    int ButtonCount = 0;
    // The buttons that answer the box, leaving out the toggle that shows its details.
    int AnswerCount = 0;
    bool OkIsTheButton = false;
    Qt::TextFormat Format = Qt::AutoText;
    // Where the box and each of its buttons stood on the screen, and the screen's available area.
    QRect Frame;
    QList<QRect> Buttons;
    QRect Screen;
    // Whether the box's title bar has an icon to show.
    bool HasIcon = false;

    // Whether the last box was the one a text that does not convert brings: the message quoting
    // the text as given, with its period, as plain text under the application's title, with the
    // stop icon, nothing under it, no details and one OK button.
    bool ShowedConversionError(const QString& quoted) const;

private:
    void Poll();
    QTimer timer_;
};
