// How long a minimal Qt program (MinimalClipboard) takes to read the clipboard: the measure of a
// clipboard transfer that the window's paste is held against.
#pragma once

#include <QProcess>
#include <QString>

#include <algorithm>
#include <vector>

// The median of three reads, in milliseconds; -1 where the program cannot read what is offered.
inline double MinimalReadMilliseconds(const QString& program) {
    std::vector<double> times;
    for (int i = 0; i < 3; ++i) {
        QProcess read;
        read.start(program, {});
        // Its read is served by another program; this one's event loop must not be needed.
        if (!read.waitForFinished(120000)) {
            return -1;
        }
        times.push_back(
            QString::fromLatin1(read.readAllStandardOutput()).section(' ', 0, 0).toDouble());
    }
    std::sort(times.begin(), times.end());
    return times[1];
}
