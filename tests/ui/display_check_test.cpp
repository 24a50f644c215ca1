// The built game started where no display answers: one line naming the display, status 1, and
// none of Qt's abort or the platform's own complaints.
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

#include "silent_x11_display.h"

// Each row starts the built game in an environment it builds from scratch and expects exactly one
// line on standard error.
class DisplayCheckTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void failsWithOneLineNamingTheDisplay_data() {
        // Entries are NAME=value settings; an entry starting "@args=" gives space-separated
        // arguments instead, and "@runtime" in a value becomes a temporary directory.
        QTest::addColumn<QStringList>("environment");
        QTest::addColumn<QString>("line");
        const QString silent = SilentX11Display();
        QVERIFY(!silent.isEmpty());
        QTest::newRow("DISPLAY unset")
            << QStringList{}
            << QStringLiteral("jikaban: cannot open a display: X11 display (DISPLAY is not set)");
        QTest::newRow("X11 display that does not answer")
            << QStringList{QStringLiteral("DISPLAY=") + silent}
            << QStringLiteral("jikaban: cannot open a display: X11 display \"%1\"").arg(silent);
        // The -display argument names the silent display, so DISPLAY=:0 must be ignored for the
        // expected line to name it.
        QTest::newRow("-display taken before DISPLAY")
            << QStringList{QStringLiteral("@args=-display ") + silent, QStringLiteral("DISPLAY=:0")}
            << QStringLiteral("jikaban: cannot open a display: X11 display \"%1\"").arg(silent);
        // The runtime directory exists but holds no socket, so the default name wayland-0 is tried
        // and reported.
        QTest::newRow("Wayland without a compositor")
            << QStringList{QStringLiteral("QT_QPA_PLATFORM=wayland"),
                           QStringLiteral("XDG_RUNTIME_DIR=@runtime")}
            << QStringLiteral("jikaban: cannot open a display: Wayland display \"wayland-0\"");
        // libwayland itself complains about the missing runtime directory: held back as well.
        QTest::newRow("Wayland session where neither answers")
            << QStringList{QStringLiteral("XDG_SESSION_TYPE=wayland"),
                           QStringLiteral("DISPLAY=") + silent}
            << QStringLiteral(
                   "jikaban: cannot open a display: Wayland display \"wayland-0\" "
                   "(XDG_RUNTIME_DIR is not set), X11 display \"%1\"")
                   .arg(silent);
    }

    void failsWithOneLineNamingTheDisplay() {
        QFETCH(QStringList, environment);
        QFETCH(QString, line);
        // Stands in for "@runtime" and is removed when the test function returns.
        QTemporaryDir runtime;
        QVERIFY(runtime.isValid());
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Cleared first so a row adds only the variables it names, whatever the machine running
        // the test has set.
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                                 "XDG_SESSION_TYPE", "XDG_RUNTIME_DIR"}) {
            env.remove(QString::fromLatin1(name));
        }
        QStringList args;
        for (QString setting : environment) {
            if (setting.startsWith(QStringLiteral("@args="))) {
                // mid(6) skips "@args=", and splitting on single spaces means no argument can
                // contain a space.
                args = setting.mid(6).split(QLatin1Char(' '));
                continue;
            }
            setting.replace(QStringLiteral("@runtime"), runtime.path());
            // Every other entry needs an '='; the name is left of it and the value right of it.
            const qsizetype eq = setting.indexOf(QLatin1Char('='));
            env.insert(setting.left(eq), setting.mid(eq + 1));
        }
        QProcess game;
        game.setProcessEnvironment(env);
        game.start(QStringLiteral(JIKABAN_GAME), args);
        QVERIFY(game.waitForFinished(30000));
        // Qt's abort would end the child as a crash, not a normal exit.
        QCOMPARE(game.exitStatus(), QProcess::NormalExit);  // not Qt's abort
        QCOMPARE(game.exitCode(), 1);
        QCOMPARE(QString::fromUtf8(game.readAllStandardError()), line + QLatin1Char('\n'));
        // Nothing at all may reach standard output.
        QCOMPARE(game.readAllStandardOutput(), QByteArray());
    }
};

QTEST_GUILESS_MAIN(DisplayCheckTest)
#include "display_check_test.moc"
