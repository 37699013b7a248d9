#pragma once

#include <QMessageBox>
#include <QObject>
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
    QMessageBox::Icon Icon = QMessageBox::NoIcon;
    int ButtonCount = 0;
    bool OkIsTheButton = false;
    Qt::TextFormat Format = Qt::AutoText;

private:
    void Poll();
    QTimer timer_;
};
