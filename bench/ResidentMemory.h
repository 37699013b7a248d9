#pragma once

#include <QByteArray>
#include <QFile>

// A figure of /proc/self/status in KiB ("VmRSS", "VmHWM"), or -1 where the system does not tell
// it.
inline long StatusKiB(const QByteArray& field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray label = field + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(label)) {
            return line.mid(label.size()).trimmed().split(' ').value(0).toLong();
        }
    }
    return -1;
}

// The process's resident memory in KiB.
inline long ResidentKiB() {
    return StatusKiB("VmRSS");
}

// The peak resident memory in KiB, since the start or the last ResetPeak.
inline long PeakKiB() {
    return StatusKiB("VmHWM");
}

inline void ResetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    if (refs.open(QIODevice::WriteOnly)) {
        refs.write("5");
    }
}
