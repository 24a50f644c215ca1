// Input as players mean it, on Qt's offscreen platform: a double click acts once, a held key
// places once, and a pasted number brings its line end and control characters along harmlessly.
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

// A key event as the platform delivers it, through the application so that it reaches the
// widget that handles it when the focused one ignores it.
void SendKey(QWidget* to, QEvent::Type type, int key, bool autoRepeat) {
    QKeyEvent event(type, key, Qt::NoModifier, QString(), autoRepeat);
    QApplication::sendEvent(to, &event);
}

}  // namespace

class PlayerInputTest : public testing::GameWindowTest {
    Q_OBJECT

private:
    void NewGame() { view_->ButtonFor(Ctl::Command1)->click(); }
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
        QTest::newRow("Space") << int(Qt::Key_Space);
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }

    void heldPlacingKeyPlacesOnce() {
        QFETCH(int, key);
        NewGame();
        const int cell = FirstEmptyCell();
        ChooseSlot(puzzle::kProblem1.solution[cell] - 1);
        view_->Cell(0)->setFocus();
        for (int i = 0; i < cell; ++i) {  // the first empty cell lies in the top row
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
        }
        QCOMPARE(QApplication::focusWidget(), view_->Cell(cell));
        SendKey(view_->Cell(cell), QEvent::KeyPress, key, false);
        for (int repeat = 0; repeat < 3; ++repeat) {
            SendKey(view_->Cell(cell), QEvent::KeyPress, key, true);
        }
        SendKey(view_->Cell(cell), QEvent::KeyRelease, key, false);
        QCOMPARE(form_->Picture1[cell].BackColor(), AnswerColour(cell));
        QCOMPARE(form_->MissCount, 0);
    }

    void heldEnterInTheNumberBoxStartsOneGame() {
        QLineEdit* text1 = view_->TextBoxFor(Ctl::Text1);
        text1->setFocus();
        SendKey(text1, QEvent::KeyPress, Qt::Key_Return, false);
        QCOMPARE(form_->Text2.Text(), "0");
        QTest::mouseClick(view_->Cell(0), Qt::LeftButton);  // a given cell: a miss
        QCOMPARE(form_->MissCount, 1);
        text1->setFocus();
        SendKey(text1, QEvent::KeyPress, Qt::Key_Return, true);  // the key is still held
        QCOMPARE(form_->MissCount, 1);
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
