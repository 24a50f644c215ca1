// A local X11 display number that nothing listens on, for starting the game where no X server
// answers.
#pragma once

#include <QFile>
#include <QString>

// No socket file and no abstract socket: xcb can reach neither.
inline QString SilentX11Display() {
    QFile unixSockets(QStringLiteral("/proc/net/unix"));
    const QByteArray listening =
        unixSockets.open(QIODevice::ReadOnly) ? unixSockets.readAll() : QByteArray();
    for (int n = 1000; n < 2000; ++n) {
        const QString socket = QStringLiteral("/tmp/.X11-unix/X%1").arg(n);
        if (!QFile::exists(socket) && !listening.contains(socket.toUtf8() + '\n')) {
            return QStringLiteral(":%1").arg(n);
        }
    }
    return {};
}
