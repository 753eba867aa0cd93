#pragma once

#include <QFile>
#include <QtGlobal>

// The memory this process holds: what it holds now (VmRSS) or the most it has held since the
// peak was last reset (VmHWM), in bytes; -1 when the kernel does not say.
inline qint64 ProcessMemory(const QByteArray& field) {
    // Read to the end: /proc files show a size of 0.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly)) {
        return -1;
    }
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(field + ':')) {
            return line.mid(field.size() + 1).trimmed().split(' ').constFirst().toLongLong() * 1024;
        }
    }
    return -1;
}

// Makes the peak what the process holds now, so a test measures its own peak alone.
inline bool ResetPeakMemory() {
    QFile clear(QStringLiteral("/proc/self/clear_refs"));
    return clear.open(QIODevice::WriteOnly) && clear.write("5") == 1;
}
