// Input as players mean it, on Qt's offscreen platform: a double click acts once, a held key
// acts once however the server repeats it, buttons other than left and right do nothing, notes
// go only on the board itself, and a pasted number brings its line end and control characters
// along harmlessly.
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QtTest>

#include "game_window.h"
#include "puzzle/problems.h"
#include "ui/form_view.h"
#include "ui/held_keys.h"
#include "ui/help_window.h"
#include "window/form.h"
#include "window/layout.h"

using namespace jikaban;

namespace {

// The first cell problem 1 leaves empty.
int FirstEmptyCell() {
    int i = 0;
    while (puzzle::kProblem1.givens[i] != 0) {
        ++i;
    }
    return i;
}

Colour AnswerColour(int cell) {
    return layout::kPaletteColours[puzzle::kProblem1.solution[cell] - 1];
}

// How a server repeats a held key: Qt marking the repeats (as Wayland's are), as a release and a
// press at one time (X; Qt marks only some of those), or as presses alone (XKB's detectable
// auto-repeat).
enum class Repeats { Marked, Paired, PressesOnly };

// A key event as the platform delivers it: to the window, which hands it to the widget with the
// keyboard, and from there to its parents while they ignore it.
void SendKey(QWindow* to, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
             std::uint64_t time, bool autoRepeat = false) {
    const auto scanCode = static_cast<quint32>(key & 0xff) + 8;  // any code, one per key
    QKeyEvent event(type, key, modifiers, scanCode, 0, 0, QString(), autoRepeat);
    event.setTimestamp(time);
    QApplication::sendEvent(to, &event);
}

// A key held down from `time` and repeated `repeats` times, as the server delivers it: after
// 660 ms, then every 40 ms. Returns the time of the release.
std::uint64_t Hold(QWindow* to, int key, Repeats how, int repeats, std::uint64_t time,
                   Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    SendKey(to, QEvent::KeyPress, key, modifiers, time);
    time += 660;
    for (int i = 0; i < repeats; ++i, time += 40) {
        if (how != Repeats::PressesOnly) {
            // Qt marks a pair only when it has already read the press; sometimes it has.
            const bool marked = how == Repeats::Marked || i % 5 == 3;
            SendKey(to, QEvent::KeyRelease, key, modifiers, time, marked);
            SendKey(to, QEvent::KeyPress, key, modifiers, time, marked);
        } else {
            SendKey(to, QEvent::KeyPress, key, modifiers, time);
        }
    }
    SendKey(to, QEvent::KeyRelease, key, modifiers, time);
    return time;
}

void AddRepeatsColumn() {
    QTest::addColumn<Repeats>("repeats");
}

}  // namespace

Q_DECLARE_METATYPE(Repeats)
Q_DECLARE_METATYPE(jikaban::Ctl)

class PlayerInputTest : public testing::GameWindowTest {
    Q_OBJECT

private:
    void NewGame() { view_->ButtonFor(Ctl::Command1)->click(); }
    QWindow* Window() const { return view_->windowHandle(); }
    // Puts the keyboard on the first empty cell with its answer chosen, the way a player does.
    int OnFirstEmptyCellWithItsAnswer() {
        NewGame();
        const int cell = FirstEmptyCell();
        ChooseSlot(puzzle::kProblem1.solution[cell] - 1);
        view_->Cell(0)->setFocus();
        for (int i = 0; i < cell; ++i) {  // the first empty cell lies in the top row
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        }
        return cell;
    }
    void ChooseSlot(int slot) { QTest::mouseClick(view_->PaletteSlot(slot), Qt::LeftButton); }
    // A double click as the desktop delivers it to a widget: press, release, then a double-click
    // event in place of the second press, and its release.
    void DoubleClick(QWidget* w) {
        const QPoint c = w->rect().center();
        QTest::mousePress(w, Qt::LeftButton, {}, c);
        QTest::mouseRelease(w, Qt::LeftButton, {}, c);
        QMouseEvent second(QEvent::MouseButtonDblClick, c, w->mapToGlobal(c), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &second);
        QTest::mouseRelease(w, Qt::LeftButton, {}, c);
    }

private Q_SLOTS:
    void init() {
        Open();
        QVERIFY(ShowActive());
    }

    void cleanup() { Close(); }

    void doubleClickOnTheRightCellPlacesWithoutAMiss() {
        NewGame();
        const int cell = FirstEmptyCell();
        ChooseSlot(puzzle::kProblem1.solution[cell] - 1);
        DoubleClick(view_->Cell(cell));
        QCOMPARE(form_->Picture1[cell].BackColor(), AnswerColour(cell));
        QCOMPARE(form_->MissCount, 0);
        QCOMPARE(view_->TextBoxFor(Ctl::Text2)->text(), QStringLiteral("0"));
    }

    void secondPressOfADoubleClickStillGoesDown() {
        // Down on slot 5 and no click: the choice shown stays slot 2's, as after a press on one
        // slot released over another.
        ChooseSlot(2);
        QWidget* slot5 = view_->PaletteSlot(5);
        const QPoint c = slot5->rect().center();
        QMouseEvent second(QEvent::MouseButtonDblClick, c, slot5->mapToGlobal(c), Qt::LeftButton,
                           Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(slot5, &second);
        QTest::mouseRelease(slot5, Qt::LeftButton, {}, c);
        QCOMPARE(form_->SelectedSlot, 5);
        QCOMPARE(form_->Picture2[9].BackColor(), layout::kPaletteColours[2]);
    }

    void heldPlacingKeyPlacesOnce_data() {
        QTest::addColumn<int>("key");
        AddRepeatsColumn();
        for (const auto& [name, key] : {std::pair{"Space", Qt::Key_Space},
                                        {"Return", Qt::Key_Return},
                                        {"Enter", Qt::Key_Enter}}) {
            QTest::addRow("%s, marked", name) << int(key) << Repeats::Marked;
            QTest::addRow("%s, paired", name) << int(key) << Repeats::Paired;
            QTest::addRow("%s, presses only", name) << int(key) << Repeats::PressesOnly;
        }
    }

    void heldPlacingKeyPlacesOnce() {
        QFETCH(int, key);
        QFETCH(Repeats, repeats);
        const int cell = OnFirstEmptyCellWithItsAnswer();
        QCOMPARE(QApplication::focusWidget(), view_->Cell(cell));
        Hold(Window(), key, repeats, 20, 1000);
        QCOMPARE(form_->Picture1[cell].BackColor(), AnswerColour(cell));
        QCOMPARE(form_->MissCount, 0);
    }

    void heldEnterInTheNumberBoxStartsOneGame_data() {
        AddRepeatsColumn();
        QTest::newRow("marked") << Repeats::Marked;
        QTest::newRow("paired") << Repeats::Paired;
        QTest::newRow("presses only") << Repeats::PressesOnly;
    }

    void heldEnterInTheNumberBoxStartsOneGame() {
        // The game starts and the keyboard moves to the board, onto a given cell: each Enter
        // that acted there would be a miss.
        QFETCH(Repeats, repeats);
        QLineEdit* text1 = view_->TextBoxFor(Ctl::Text1);
        text1->setFocus();
        Hold(Window(), Qt::Key_Return, repeats, 20, 1000);
        QCOMPARE(form_->Text2.Text(), "0");
        QCOMPARE(QApplication::focusWidget(), view_->Cell(view_->PlayerAids().Player().cursor));
        QCOMPARE(form_->MissCount, 0);
    }

    // Return and the keypad's Enter press the button that has the keyboard, as Space does, once
    // however long they are held.
    void enterPressesTheFocusedButtonOnce_data() {
        QTest::addColumn<Ctl>("button");
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        AddRepeatsColumn();
        const std::pair<const char*, Ctl> buttons[] = {{"問題セット", Ctl::Command1},
                                                       {"解答を見る", Ctl::Command2},
                                                       {"▲", Ctl::Command3},
                                                       {"▼", Ctl::Command4}};
        for (const auto& [name, button] : buttons) {
            QTest::addRow("%s, Return", name)
                << button << int(Qt::Key_Return) << int(Qt::NoModifier) << Repeats::Paired;
            QTest::addRow("%s, keypad Enter", name)
                << button << int(Qt::Key_Enter) << int(Qt::KeypadModifier) << Repeats::PressesOnly;
        }
        QTest::newRow("解答を見る, Shift+Return")
            << Ctl::Command2 << int(Qt::Key_Return) << int(Qt::ShiftModifier) << Repeats::Marked;
    }

    void enterPressesTheFocusedButtonOnce() {
        QFETCH(Ctl, button);
        QFETCH(int, key);
        QFETCH(int, modifiers);
        QFETCH(Repeats, repeats);
        QPushButton* pushed = view_->ButtonFor(button);
        int clicks = 0;
        connect(pushed, &QPushButton::clicked, this, [&clicks] { ++clicks; });
        pushed->setFocus();
        Hold(Window(), key, repeats, 20, 1000, Qt::KeyboardModifiers(modifiers));
        QCOMPARE(clicks, 1);
    }

    void enterStillHeldInTheNumberBoxStartsNoOtherGame() {
        QLineEdit* text1 = view_->TextBoxFor(Ctl::Text1);
        text1->setFocus();
        SendKey(Window(), QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, 1000);
        QCOMPARE(form_->Text2.Text(), "0");
        QTest::mouseClick(view_->Cell(0), Qt::LeftButton);  // a given cell: a miss
        QCOMPARE(form_->MissCount, 1);
        text1->setFocus();
        // The key is still held: a repeat the platform did not mark.
        SendKey(Window(), QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, 1660);
        QCOMPARE(form_->MissCount, 1);
    }

    void heldNoteKeyNotesOnce_data() {
        AddRepeatsColumn();
        QTest::newRow("marked") << Repeats::Marked;
        QTest::newRow("paired") << Repeats::Paired;
        QTest::newRow("presses only") << Repeats::PressesOnly;
    }

    void heldNoteKeyNotesOnce() {
        // Each repeat that acted would rub the note out again or write it back: after an even
        // and then an odd number of repeats, the note would stay.
        QFETCH(Repeats, repeats);
        const int cell = OnFirstEmptyCellWithItsAnswer();
        for (const int count : {20, 21}) {
            Hold(Window(), Qt::Key_3, repeats, count, 1000 + 2000 * count, Qt::ControlModifier);
            QCOMPARE(int(view_->PlayerAids().Player().notes[cell]), count == 20 ? 1 << 2 : 0);
        }
    }

    void heldSpaceOnAButtonClicksOnce_data() {
        AddRepeatsColumn();
        QTest::newRow("marked") << Repeats::Marked;
        QTest::newRow("paired") << Repeats::Paired;
        QTest::newRow("presses only") << Repeats::PressesOnly;
    }

    void heldSpaceOnAButtonClicksOnce() {
        // A button clicks when Space goes up, so every repeat Qt did not mark would click it:
        // 解答を見る would show and hide the answer over and over.
        QFETCH(Repeats, repeats);
        NewGame();
        view_->ButtonFor(Ctl::Command2)->setFocus();
        for (const int count : {20, 21}) {
            Hold(Window(), Qt::Key_Space, repeats, count, 1000 + 2000 * count);
            QCOMPARE(form_->Picture3[0].Visible(), count == 20);
        }
    }

    void heldArrowStepsOn_data() {
        AddRepeatsColumn();
        QTest::newRow("marked") << Repeats::Marked;
        QTest::newRow("paired") << Repeats::Paired;
        QTest::newRow("presses only") << Repeats::PressesOnly;
    }

    void heldArrowStepsOn() {
        QFETCH(Repeats, repeats);
        NewGame();
        QCOMPARE(view_->PlayerAids().Player().cursor, 0);
        Hold(Window(), Qt::Key_Right, repeats, 5, 1000);
        QCOMPARE(view_->PlayerAids().Player().cursor, 6);
        QCOMPARE(QApplication::focusWidget(), view_->Cell(6));
    }

    void everyPressOfAKeyActs() {
        // Pressed again 30 ms after its release, and again after the window lost the keyboard
        // while the key was down: each Space is a placement or a miss.
        const int cell = OnFirstEmptyCellWithItsAnswer();
        SendKey(Window(), QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, 1000);
        SendKey(Window(), QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, 1080);
        QCOMPARE(form_->Picture1[cell].BackColor(), AnswerColour(cell));
        SendKey(Window(), QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, 1110);
        QCOMPARE(form_->MissCount, 1);  // the cell is filled now
        QFocusEvent out(QEvent::FocusOut, Qt::ActiveWindowFocusReason);
        QApplication::sendEvent(Window(), &out);  // the release goes to another window
        SendKey(Window(), QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, 5000);
        QCOMPARE(form_->MissCount, 2);
    }

    // Keys that came through an input method, which sends them on with no time: every press
    // acts, on the board and in the number box alike.
    void everyPressActsWithoutTimes() {
        NewGame();
        QCOMPARE(view_->PlayerAids().Player().cursor, 0);  // a given: each Space is a miss
        for (int i = 0; i < 3; ++i) {
            SendKey(Window(), QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier, 0);
            SendKey(Window(), QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier, 0);
        }
        QCOMPARE(form_->MissCount, 3);
        // The input method took Enter's press to end a conversion, and sent its release on.
        QLineEdit* text1 = view_->TextBoxFor(Ctl::Text1);
        text1->setFocus();
        SendKey(Window(), QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier, 0);
        SendKey(Window(), QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, 0);
        QCOMPARE(form_->MissCount, 0);  // a new game
        QCOMPARE(QApplication::focusWidget(), view_->Cell(view_->PlayerAids().Player().cursor));
    }

    void heldPauseKeyPausesOnce_data() {
        QTest::addColumn<int>("key");
        AddRepeatsColumn();
        for (const auto& [name, key] : {std::pair{"P", Qt::Key_P}, {"Pause", Qt::Key_Pause}}) {
            QTest::addRow("%s, marked", name) << int(key) << Repeats::Marked;
            QTest::addRow("%s, paired", name) << int(key) << Repeats::Paired;
            QTest::addRow("%s, presses only", name) << int(key) << Repeats::PressesOnly;
        }
    }

    void heldPauseKeyPausesOnce() {
        // Each repeat that acted would lift the veil or lay it again: after an even and then an
        // odd number of repeats, one of the holds would end unpaused.
        QFETCH(int, key);
        QFETCH(Repeats, repeats);
        NewGame();
        for (const int count : {20, 21}) {
            QVERIFY(!view_->PlayerAids().Player().paused);
            const std::uint64_t time = Hold(Window(), key, repeats, count, 1000 + 2000 * count);
            QVERIFY(view_->PlayerAids().Player().paused);
            QVERIFY(view_->Veil().Covering());
            // Any key resumes.
            SendKey(Window(), QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, time + 100);
            SendKey(Window(), QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, time + 180);
        }
    }

    void pauseKeysPauseFromTheHelp_data() {
        QTest::addColumn<int>("key");
        QTest::newRow("P") << int(Qt::Key_P);
        QTest::newRow("Pause") << int(Qt::Key_Pause);
    }

    void pauseKeysPauseFromTheHelp() {
        QFETCH(int, key);
        NewGame();
        SendKey(Window(), QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier, 1000);
        SendKey(Window(), QEvent::KeyRelease, Qt::Key_F1, Qt::NoModifier, 1080);
        auto* help = const_cast<ui::HelpWindow*>(view_->Help());
        QVERIFY(help != nullptr && help->isVisible());
        help->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(help));
        QTest::keyClick(help, static_cast<Qt::Key>(key));
        QVERIFY(view_->PlayerAids().Player().paused);
        QVERIFY(view_->Veil().Covering());
        QVERIFY(!Clock().Timer().isActive());
    }

    void otherMouseButtonsDoNothing_data() {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::newRow("back (8)") << Qt::BackButton;
        QTest::newRow("forward (9)") << Qt::ForwardButton;
        QTest::newRow("extra 3 (10)") << Qt::ExtraButton3;
    }

    void otherMouseButtonsDoNothing() {
        QFETCH(Qt::MouseButton, button);
        NewGame();
        const int cell = FirstEmptyCell();
        const int answer = puzzle::kProblem1.solution[cell] - 1;
        const int wrong = (answer + 1) % 9;
        // On a palette slot: no MouseDown, so nothing chosen when the left button clicks elsewhere.
        ChooseSlot(answer);
        QTest::mouseClick(view_->PaletteSlot(wrong), button);
        QCOMPARE(form_->SelectedSlot, answer);
        // On an empty cell with its answer and with another kanji chosen: neither a placement
        // nor a miss, and the keyboard stays where it was.
        for (const int slot : {answer, wrong}) {
            ChooseSlot(slot);
            QTest::mouseClick(view_->Cell(cell), button);
            QTest::mouseDClick(view_->Cell(cell), button);
            QCOMPARE(form_->Picture1[cell].BackColor(), EmptyCellColour);
            QCOMPARE(form_->MissCount, 0);
            QCOMPARE(view_->PlayerAids().Player().cursor, 0);
        }
    }

    void middleButtonStillGoesDown() {
        // A middle press raises MouseDown like any other: down on a slot, it is the slot the next
        // click copies from, as a press released over another slot would be.
        ChooseSlot(2);
        QTest::mouseClick(view_->PaletteSlot(5), Qt::MiddleButton);
        QCOMPARE(form_->SelectedSlot, 5);
        QCOMPARE(form_->Picture2[9].BackColor(), layout::kPaletteColours[2]);
    }

    void noteKeyWritesNothingUnderTheAnswer() {
        const int cell = OnFirstEmptyCellWithItsAnswer();
        view_->ButtonFor(Ctl::Command2)->click();  // 解答を見る
        QVERIFY(form_->Picture3[cell].Visible());
        view_->Cell(cell)->setFocus();
        QTest::keyClick(view_->Cell(cell), Qt::Key_4, Qt::ControlModifier);
        QTest::mouseClick(view_->Overlay(cell), Qt::RightButton);
        QCOMPARE(int(view_->PlayerAids().Player().notes[cell]), 0);
        view_->ButtonFor(Ctl::Command2)->click();  // the board again
        view_->Cell(cell)->setFocus();
        QTest::keyClick(view_->Cell(cell), Qt::Key_4, Qt::ControlModifier);
        QCOMPARE(int(view_->PlayerAids().Player().notes[cell]), 1 << 3);
    }

    // The tracking itself: each step is a press (P) or release (R) of key a or b at a time in
    // milliseconds, `*` marking what Qt marked as a repeat; which presses start a hold. A capital
    // is the same key in an event an input method made itself, with no scan code.
    void heldKeysStartAHoldOnlyOnAPress_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<QString>("first");
        QTest::newRow("pairs at one time") << "Pa0 Ra660 Pa660 Ra700 Pa700 Ra900"
                                           << "100";
        QTest::newRow("pair across a millisecond") << "Pa0 Ra660 Pa661 Ra900"
                                                   << "10";
        QTest::newRow("Qt's marks") << "Pa0 Ra660* Pa660* Ra700"
                                    << "10";
        QTest::newRow("presses only") << "Pa0 Pa660 Pa700 Ra720"
                                      << "100";
        QTest::newRow("pressed again") << "Pa0 Ra80 Pa110 Ra200 Pa202"
                                       << "111";
        QTest::newRow("other key between") << "Pa0 Ra50 Pb50 Pa50 Rb60 Ra70"
                                           << "111";
        QTest::newRow("two keys held") << "Pa0 Pb100 Rb760 Pb760 Ra800 Rb900 Pa950"
                                       << "1101";
        QTest::newRow("repeat with no press seen") << "Ra660 Pa660 Ra700 Pa700"
                                                   << "00";
        QTest::newRow("marked with no press seen") << "Pa660* Ra700"
                                                   << "0";
        // Events an input method or the accessibility bridge sends on carry no time: 0.
        QTest::newRow("pressed again, no times") << "Pa0 Ra0 Pa0 Ra0 Pa0 Ra0"
                                                 << "111";
        QTest::newRow("press taken by an input method") << "Ra0 Pa0 Ra0 Pa0"
                                                        << "11";
        QTest::newRow("held, no times") << "Pa0 Pa0 Pa0 Ra0 Pa0"
                                        << "1001";
        // fcitx5 sends some keys on as events of its own: a hold it began, or a press whose
        // release came with its scan code, is still one key.
        QTest::newRow("held, its first press made by an input method") << "PA0 Pa0 Pa0 Ra0 Pa0"
                                                                       << "1001";
        QTest::newRow("made by an input method, released with a scan code") << "PA0 Ra0 PA0 Ra0 Pa0"
                                                                            << "111";
        QTest::newRow("made by an input method, another key held") << "Pb0 PA0 RA0 PA0"
                                                                   << "111";
    }

    void heldKeysStartAHoldOnlyOnAPress() {
        QFETCH(QString, steps);
        QFETCH(QString, first);
        ui::HeldKeys keys;
        QString seen;
        for (const QString& step : steps.split(QLatin1Char(' '))) {
            const ui::HeldKeys::Key key{step[1].isLower() ? step[1].unicode() : 0u,
                                        step[1].toLower().unicode()};
            const bool marked = step.endsWith(QLatin1Char('*'));
            const std::uint64_t time =
                step.mid(2, step.size() - 2 - (marked ? 1 : 0)).toULongLong();
            if (step[0] == QLatin1Char('P')) {
                seen += keys.Press(key, time, marked) ? QLatin1Char('1') : QLatin1Char('0');
            } else {
                keys.Release(key, time);
            }
        }
        QCOMPARE(seen, first);
    }

    void pastedNumberWithLineEndsAndControlsChoosesItsProblem_data() {
        QTest::addColumn<QString>("pasted");
        QTest::newRow("line end after") << QStringLiteral("2\n");
        QTest::newRow("line end before") << QStringLiteral("\n2");
        QTest::newRow("CR LF") << QStringLiteral("2\r\n");
        QTest::newRow("NUL") << QString(QStringLiteral("2") + QChar(0));
        QTest::newRow("tabs") << QStringLiteral("\t2\t");
        QTest::newRow("full width") << QStringLiteral("　２\n");
        QTest::newRow("line separator") << QString(QStringLiteral("2") + QChar(0x2028));
    }

    void pastedNumberWithLineEndsAndControlsChoosesItsProblem() {
        QFETCH(QString, pasted);
        QLineEdit* text1 = view_->TextBoxFor(Ctl::Text1);
        text1->setFocus();
        text1->selectAll();
        QApplication::clipboard()->setText(pasted);
        QTest::keyClick(text1, Qt::Key_V, Qt::ControlModifier);
        // The model reads what the box holds, characters the box shows as spaces included.
        QCOMPARE(QString::fromStdString(form_->Text1.Text()), text1->text());
        QVERIFY(text1->text().contains(QLatin1Char('2')) || text1->text().contains(QChar(0xFF12)));
        NewGame();
        QCOMPARE(form_->Picture2[0].Picture(), PictureRef::Glyph(1, 0));  // problem 2's set
        view_->ButtonFor(Ctl::Command3)->click();                         // ▲
        QCOMPARE(text1->text(), QStringLiteral("3"));
    }
};

QTEST_MAIN(PlayerInputTest)
#include "player_input_test.moc"
