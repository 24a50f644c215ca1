// What each key asks for, read from the key and its modifiers alone, with no window.
#include <QtTest>

#include "ui/input.h"

using namespace jikaban;

// Each `_data` slot builds a table whose rows the matching slot fetches by column name. Every
// value a row streams must have the exact type its column declares, or `QFETCH` fails at run time.
class ReadKeyTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    // What a key outside the text boxes asks for, with the board's cursor at cell 10 or with the
    // focus elsewhere (-1).
    void keysReadAsTheirActions_data() {
        // The expected kind is stored and compared as an `int`, cast from the enum here and from
        // `got.kind` below, so no custom type has to go into a column.
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<int>("cursor");
        QTest::addColumn<int>("kind");
        QTest::addColumn<int>("target");
        using K = ui::KeyAction::Kind;
        // These are kept as plain `int`s so the rows stream `int`s into `int` columns. `ctrl |
        // Qt::AltModifier` yields flags, so it needs its own cast.
        const int ctrl = Qt::ControlModifier, none = Qt::NoModifier;
        QTest::newRow("3 chooses slot 2")
            << int(Qt::Key_3) << none << -1 << int(K::ChooseSlot) << 2;
        QTest::newRow("Ctrl+3 notes slot 2")
            << int(Qt::Key_3) << ctrl << 10 << int(K::ToggleNote) << 2;
        // Digits map to zero-based slots: 3 gives 2 and 9 gives 8.
        QTest::newRow("Ctrl+9 notes slot 8")
            << int(Qt::Key_9) << ctrl << 10 << int(K::ToggleNote) << 8;
        // Noting needs a board cell: with the cursor at -1 it reads as `None`, while plain 3 still
        // chooses a slot.
        QTest::newRow("Ctrl+3 off the board") << int(Qt::Key_3) << ctrl << -1 << int(K::None) << 0;
        QTest::newRow("Ctrl+Alt+3")
            << int(Qt::Key_3) << int(ctrl | Qt::AltModifier) << 10 << int(K::None) << 0;
        // The expectations imply rows of nine cells: left from 9 wraps to 17 on the same row, and
        // down from 10 gives 19.
        QTest::newRow("left wraps") << int(Qt::Key_Left) << none << 9 << int(K::MoveCursor) << 17;
        QTest::newRow("down") << int(Qt::Key_Down) << none << 10 << int(K::MoveCursor) << 19;
        QTest::newRow("space places") << int(Qt::Key_Space) << none << 10 << int(K::Place) << 10;
        QTest::newRow("F1 anywhere") << int(Qt::Key_F1) << none << -1 << int(K::Help) << 0;
        QTest::newRow("P anywhere") << int(Qt::Key_P) << none << -1 << int(K::Pause) << 0;
        QTest::newRow("Shift+P") << int(Qt::Key_P) << int(Qt::ShiftModifier) << 10 << int(K::Pause)
                                 << 0;
        QTest::newRow("Ctrl+P") << int(Qt::Key_P) << ctrl << 10 << int(K::None) << 0;
        // The Pause key pauses even with Ctrl held, while Ctrl+P reads as `None`.
        QTest::newRow("Pause key") << int(Qt::Key_Pause) << ctrl << -1 << int(K::Pause) << 0;
        // T tells the time and the misses from the board only: elsewhere it may be typed.
        QTest::newRow("T on the board") << int(Qt::Key_T) << none << 10 << int(K::Status) << 0;
        QTest::newRow("T off the board") << int(Qt::Key_T) << none << -1 << int(K::None) << 0;
        QTest::newRow("Ctrl+T") << int(Qt::Key_T) << ctrl << 10 << int(K::None) << 0;
    }

    void keysReadAsTheirActions() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(int, cursor);
        QFETCH(int, kind);
        QFETCH(int, target);
        const ui::KeyAction got = ui::ReadKey(key, Qt::KeyboardModifiers(modifiers), cursor);
        QCOMPARE(int(got.kind), kind);
        QCOMPARE(got.target, target);
    }

    // Which keys press a push button that has the keyboard, beyond the Space it takes itself.
    void keysThatPressAFocusedButton_data() {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        QTest::addColumn<bool>("presses");
        QTest::newRow("Return") << int(Qt::Key_Return) << int(Qt::NoModifier) << true;
        // Keypad Enter carries `KeypadModifier`, which must not stop it from pressing, unlike Ctrl
        // or Alt.
        QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << true;
        QTest::newRow("Shift+Return") << int(Qt::Key_Return) << int(Qt::ShiftModifier) << true;
        QTest::newRow("Ctrl+Return") << int(Qt::Key_Return) << int(Qt::ControlModifier) << false;
        QTest::newRow("Alt+Enter") << int(Qt::Key_Enter) << int(Qt::AltModifier) << false;
        QTest::newRow("Space, Qt's own") << int(Qt::Key_Space) << int(Qt::NoModifier) << false;
        QTest::newRow("T") << int(Qt::Key_T) << int(Qt::NoModifier) << false;
    }

    void keysThatPressAFocusedButton() {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(bool, presses);
        QCOMPARE(ui::ClicksFocusedButton(key, Qt::KeyboardModifiers(modifiers)), presses);
    }
};

// No application object is created, so `ReadKey` and `ClicksFocusedButton` are tested as plain
// functions of key and modifiers.
QTEST_APPLESS_MAIN(ReadKeyTest)
#include "read_key_test.moc"
