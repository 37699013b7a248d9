/*
 * Reads the kernel's text files under /proc afresh on each call, so no figure is kept between
 * calls.
 */
#include "ResidentMemory.h"

#include <QByteArray>
#include <QFile>

namespace {

// A figure of /proc/self/status in KiB ("VmRSS", "VmHWM"), or -1.
long StatusKiB(const QByteArray& field) {
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    const QByteArray label = field + ':';
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(label)) {
            // For "VmRSS:   5120 kB", cutting the label and trimming leaves "5120 kB", whose first
            // word gives 5120.
            return line.mid(label.size()).trimmed().split(' ').value(0).toLong();
        }
    }
    return -1;
}

} // namespace

long ResidentKiB() {
    return StatusKiB("VmRSS");
}

long PeakKiB() {
    return StatusKiB("VmHWM");
}

bool ResetPeak() {
    QFile refs(QStringLiteral("/proc/self/clear_refs"));
    return refs.open(QIODevice::WriteOnly) && refs.write("5") == 1;
}
