// The command line: --help and --version answered without a display, anything unknown refused
// with one line and status 2, and Qt's own options left to Qt.
#include <QProcess>
#include <QtTest>

#include "silent_x11_display.h"
#include "ui/desktop/command_line.h"

// Two kinds of check: AnswerCommandLine called in this process with an argv built from each row,
// and the built game run as a child process with its display variables removed.
class CommandLineTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // Each row gives the arguments after the program name, the expected status (-1 when
    // AnswerCommandLine returns no answer and the game would go on to start) and the text the
    // answer must begin with.
    void reads_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");  // -1: the game starts
        QTest::addColumn<QString>("text");
        // The text defaults to empty, which every answer begins with, so rows that expect no
        // answer need not give one.
        const auto row = [](const char* name, QStringList args, int status, QString text = {}) {
            QTest::newRow(name) << args << status << text;
        };
        row("nothing", {}, -1);
        row("--version", {u"--version"_qs}, 0, u"字花盤 (jikaban) 1.00\n"_qs);
        row("--version after Qt's options", {u"-platform"_qs, u"xcb"_qs, u"--version"_qs}, 0,
            u"字花盤 (jikaban) 1.00\n"_qs);
        // --help answers with status 0 even when an unknown option comes before it.
        row("--help beside an unknown option", {u"--nonsense"_qs, u"--help"_qs}, 0, u"Usage:"_qs);
        row("-h", {u"-h"_qs}, 0, u"Usage:"_qs);
        // Qt's options pass through with values as separate arguments (-platform xcb, -display :3,
        // --qwindowtitle t), with a value after '=', and with no value (-reverse).
        row("Qt's options with and without values",
            {u"-platform"_qs, u"xcb"_qs, u"-display"_qs, u":3"_qs, u"-reverse"_qs,
             u"-style=Fusion"_qs, u"--qwindowtitle"_qs, u"t"_qs, u"-qmljsdebugger=port:1"_qs},
            -1);
        // After "--" every argument is positional, so --version is refused as an unexpected
        // argument.
        row("an option after --", {u"--"_qs, u"--version"_qs}, 2,
            u"jikaban: unexpected argument '--version' (see jikaban --help)\n"_qs);
        row("unknown", {u"--bogus"_qs}, 2,
            u"jikaban: unknown option '--bogus' (see jikaban --help)\n"_qs);
        row("unknown single dash", {u"-v"_qs}, 2,
            u"jikaban: unknown option '-v' (see jikaban --help)\n"_qs);
        row("an argument", {u"puzzle.txt"_qs}, 2,
            u"jikaban: unexpected argument 'puzzle.txt' (see jikaban --help)\n"_qs);
        // -platform is the last argument here, so it has no value to take.
        row("a value missing", {u"-reverse"_qs, u"-platform"_qs}, 2,
            u"jikaban: option '-platform' needs a value (see jikaban --help)\n"_qs);
        // -qwindowtitle takes the next argument as its value even though it begins with dashes, so
        // --help-me is never read as an option.
        row("a value that looks like an option", {u"-qwindowtitle"_qs, u"--help-me"_qs}, -1);
    }

    void reads() {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, text);
        // The UTF-8 copies that argv points into; they must live until AnswerCommandLine returns.
        std::vector<QByteArray> bytes{QByteArrayLiteral("jikaban")};
        for (const QString& a : args) {
            bytes.push_back(a.toUtf8());
        }
        std::vector<const char*> argv;
        for (const QByteArray& b : bytes) {
            argv.push_back(b.constData());
        }
        const auto answer =
            jikaban::ui::AnswerCommandLine(int(argv.size()), argv.data(), "字花盤", "1.00");
        // No answer is compared as -1, so one comparison covers both cases.
        QCOMPARE(answer.has_value() ? answer->status : -1, status);
        if (answer) {
            QVERIFY2(QString::fromStdString(answer->text).startsWith(text), answer->text.c_str());
            // A refusal must be exactly the expected line, not just begin with it.
            if (status == 2) {
                QCOMPARE(QString::fromStdString(answer->text), text);
            }
        }
    }

    // The built game: answers without a display and opens no window; Qt's options reach Qt.
    void game_data() {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("out");
        QTest::addColumn<QString>("err");
        const QString game = QStringLiteral(JIKABAN_GAME);
        // The display name every row below uses, and the message for the last row names it.
        const QString silent = SilentX11Display();
        QVERIFY(!silent.isEmpty());
        QTest::newRow("--version")
            << QStringList{u"--version"_qs} << 0
            << QStringLiteral("字花盤 (jikaban) %1\n").arg(QLatin1String(JIKABAN_VERSION))
            << QString();
        QTest::newRow("--help") << QStringList{u"--help"_qs} << 0
                                << QStringLiteral("Usage: %1 [OPTION]...\n").arg(game) << QString();
        QTest::newRow("unknown")
            << QStringList{u"--fullscreen"_qs} << 2 << QString()
            << QStringLiteral("%1: unknown option '--fullscreen' (see %1 --help)\n").arg(game);
        // Refused by nobody but the display: the options went on to Qt, which read -display.
        QTest::newRow("Qt's options")
            << QStringList{u"-platform"_qs, u"xcb"_qs,    u"-display"_qs, silent,
                           u"-reverse"_qs,  u"-style"_qs, u"Fusion"_qs}
            << 1 << QString()
            << QStringLiteral("jikaban: cannot open a display: X11 display \"%1\"\n").arg(silent);
    }

    void game() {
        QFETCH(QStringList, args);
        QFETCH(int, status);
        QFETCH(QString, out);
        QFETCH(QString, err);
        // With these variables gone the child can reach only a display named in its arguments.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "WAYLAND_SOCKET", "QT_QPA_PLATFORM",
                                 "XDG_SESSION_TYPE"}) {
            env.remove(QString::fromLatin1(name));
        }
        QProcess game;
        game.setProcessEnvironment(env);
        game.start(QStringLiteral(JIKABAN_GAME), args);
        QVERIFY(game.waitForFinished(30000));
        QCOMPARE(game.exitStatus(), QProcess::NormalExit);
        QCOMPARE(game.exitCode(), status);
        const QString stdoutText = QString::fromUtf8(game.readAllStandardOutput());
        // An empty expected output means the game must write nothing to standard output.
        QVERIFY2(out.isEmpty() ? stdoutText.isEmpty() : stdoutText.startsWith(out),
                 qPrintable(stdoutText));
        QCOMPARE(QString::fromUtf8(game.readAllStandardError()), err);
    }
};

// No application object here, so the test itself needs no display.
QTEST_GUILESS_MAIN(CommandLineTest)
#include "command_line_test.moc"
