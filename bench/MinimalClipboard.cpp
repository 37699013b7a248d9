// The smallest Qt program that reads the clipboard's text: what a paste's transfer costs any Qt
// program. Prints the milliseconds of the read and the number of characters it gave.
#include <QClipboard>
#include <QElapsedTimer>
#include <QGuiApplication>

#include <cstdio>

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    QElapsedTimer timer;
    timer.start();
    const QString text = QGuiApplication::clipboard()->text();
    const double ms = static_cast<double>(timer.nsecsElapsed()) / 1e6;
    std::printf("%.3f %lld\n", ms, static_cast<long long>(text.size()));
    return 0;
}
