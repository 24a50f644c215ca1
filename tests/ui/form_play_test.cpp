// Playing through the window with the real mouse and keyboard: new games, the number box,
// placements, notes, the cursor and the focus, and events raised beside the window.
#include "window_play.h"

using namespace jikaban;

class FormPlayTest : public testing::WindowPlay {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ui::InstallFontSubstitution(); }

    void init() {
        Open();
        QVERIFY(Show());
    }

    void cleanup() { Close(); }

    void scales_data() {
        QTest::addColumn<double>("scale");
        QTest::newRow("100%") << 1.0;
        QTest::newRow("137%") << 1.37;
        QTest::newRow("200%") << 2.0;
    }

    void aClickGoesToWhatIsDrawnWhereItLands_data() { scales_data(); }

    // Each pixel on lines across the board and down it is drawn as the last cell over it (a cell
    // lies over its left and upper neighbours' edges and over the bars'), else as a bar, and a
    // press there goes to that part. A cell's edge beside a bar places the chosen kanji.
    void aClickGoesToWhatIsDrawnWhereItLands() {
        QFETCH(double, scale);
        view_->resize(ui::FormView::DesignSize() * scale);
        Click(view_->ButtonFor(Ctl::Command1));
        const ui::Geometry geometry = ui::Geometry::Fit(view_->size());
        const QPoint board = view_->Board().geometry().topLeft();
        const auto drawnAt = [&](QPoint at) -> std::optional<ControlId> {
            for (int i = kCellCount - 1; i >= 0; --i) {
                if (view_->Board()
                        .PartRect(IdOf(Ctl::Picture1, i))
                        .translated(board)
                        .contains(at)) {
                    return IdOf(Ctl::Picture1, i);
                }
            }
            for (const Ctl bar : {Ctl::Picture5, Ctl::Picture6}) {
                for (int k = 0; k < 4; ++k) {
                    if (view_->Board().PartRect(IdOf(bar, k)).translated(board).contains(at)) {
                        return IdOf(bar, k);
                    }
                }
            }
            return std::nullopt;
        };
        const QRect area = view_->Board().geometry();
        for (int line = 0; line < kSide; ++line) {
            const QPoint middle =
                view_->Board().PartRect(IdOf(Ctl::Picture1, CellAt(line, line))).center() + board;
            for (int k = area.left(); k <= area.right(); ++k) {
                for (const QPoint at :
                     {QPoint(k, middle.y()), QPoint(middle.x(), k - area.left() + area.top())}) {
                    const QPoint twips = geometry.ToTwips(at);
                    QVERIFY2(form_->HitTest(twips.x(), twips.y()) == drawnAt(at),
                             qPrintable(QStringLiteral("%1,%2").arg(at.x()).arg(at.y())));
                }
            }
        }
        // The player's clicks, through the window, on a cell's first column right of a bar and
        // its last left of one.
        const puzzle::Problem& p = puzzle::kProblem1;
        QWindow* window = view_->windowHandle();
        for (const bool rightOfBar : {true, false}) {
            int cell = -1;
            for (int i = 0; i < kCellCount && cell < 0; ++i) {
                const int column = ColumnOf(i);
                if (p.givens[i] == 0 && form_->Picture1[i].BackColor() == EmptyCellColour &&
                    (rightOfBar ? column == 3 || column == 6 : column == 2 || column == 5)) {
                    cell = i;
                }
            }
            QVERIFY(cell >= 0);
            ChooseSlot(p.solution[cell] - 1);
            const QRect r = view_->Board().PartRect(IdOf(Ctl::Picture1, cell)).translated(board);
            const QPoint edge(rightOfBar ? r.left() : r.right(), r.center().y());
            QTest::mouseClick(window, Qt::LeftButton, {}, edge);
            QCOMPARE(form_->Picture1[cell].BackColor(),
                     layout::kPaletteColours[p.solution[cell] - 1]);
        }
        QCOMPARE(form_->MissCount, 0);
    }

    void startShowsTheStandingClock() {
        QCOMPARE(view_->TextBoxFor(Ctl::Text3)->text(), QStringLiteral("-1:-1:-1"));
        QVERIFY(!Clock().Timer().isActive());
        QCOMPARE(view_->TextBoxFor(Ctl::Text1)->text(), QStringLiteral("1"));
    }

    void newGameButtonLaysOutProblemOne() {
        Click(view_->ButtonFor(Ctl::Command1));
        const puzzle::Problem& p = puzzle::kProblem1;
        for (int i = 0; i < kCellCount; ++i) {
            const Colour want =
                p.givens[i] != 0 ? layout::kPaletteColours[p.givens[i] - 1] : EmptyCellColour;
            QCOMPARE(form_->Picture1[i].BackColor(), want);
            QVERIFY(view_->Overlay(i)->isHidden());
        }
        // What the player sees: an empty cell is plain grey, a given shows its palette colour.
        // (Cell 13 lies outside the row, column and block of the cursor, which tint theirs.)
        const QImage empty = Shown(view_->Cell(13));
        QCOMPARE(empty.pixelColor(20, 20), QColor(192, 192, 192));
        // (Cell 1 rather than cell 0, which the cursor's ring now marks.)
        // Between its kanji's strokes and its stripes, over a quarter of it.
        const QImage given = Shown(view_->Cell(1));
        int paletteColoured = 0;
        for (int y = 0; y < given.height(); ++y) {
            for (int x = 0; x < given.width(); ++x) {
                paletteColoured += given.pixelColor(x, y) == PaletteColour(0);
            }
        }
        QVERIFY2(paletteColoured * 4 >= given.width() * given.height(),
                 qPrintable(QString::number(paletteColoured)));
        QVERIFY(Clock().Timer().isActive());
        QCOMPARE(Clock().Timer().interval(), 1000);
        QCOMPARE(view_->TextBoxFor(Ctl::Text3)->text(), QStringLiteral(" 0: 0: 0"));
    }

    void typedProblemNumberReachesTheModel() {
        QLineEdit* text1 = view_->TextBoxFor(Ctl::Text1);
        text1->selectAll();
        QTest::keyClicks(text1, QStringLiteral("2"));
        QCOMPARE(form_->Text1.Text(), std::string("2"));
        Click(view_->ButtonFor(Ctl::Command1));
        QCOMPARE(form_->Picture2[0].Picture(), PictureRef::Glyph(1, 0));
        Click(view_->ButtonFor(Ctl::Command3));
        QCOMPARE(text1->text(), QStringLiteral("3"));
    }

    void mousePlaysProblemOneToTheEnd() {
        Click(view_->ButtonFor(Ctl::Command1));
        const puzzle::Problem& p = puzzle::kProblem1;
        for (int i = 0; i < kCellCount; ++i) {
            if (p.givens[i] == 0) {
                ChooseSlot(p.solution[i] - 1);
                Click(view_->Cell(i));
            }
        }
        QVERIFY2(Label3().startsWith(QStringLiteral("正解です。時間は")), qPrintable(Label3()));
        QVERIFY(Label3().endsWith(QStringLiteral("でした。")));
        QCOMPARE(form_->MissCount, 0);
        QVERIFY(!Clock().Timer().isActive());
        QCOMPARE(view_->TextBoxFor(Ctl::Text3)->text(), QString());
    }

    void pressOnASlotReleasedElsewhereIsNoChoice() {
        Click(view_->ButtonFor(Ctl::Command1));
        ChooseSlot(5);
        QWidget* slot = view_->PaletteSlot(2);
        QTest::mousePress(slot, Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseRelease(slot, Qt::LeftButton, {}, QPoint(20, -200));  // let go over the board
        QCOMPARE(form_->SelectedSlot, 2);
        QCOMPARE(form_->Picture2[9].BackColor(), layout::kPaletteColours[5]);
        Click(view_->Cell(2));  // cell 2 wants slot 5: the displayed choice decides
        QCOMPARE(form_->MissCount, 0);
        QCOMPARE(form_->Picture1[2].BackColor(), layout::kPaletteColours[5]);
    }

    void shownAnswerTakesTheBoardClicks() {
        Click(view_->ButtonFor(Ctl::Command1));
        Click(view_->ButtonFor(Ctl::Command2));
        QVERIFY(view_->Overlay(2)->isVisible());
        ChooseSlot(0);
        Click(view_->Cell(2));
        QCOMPARE(form_->MissCount, 0);
        QCOMPARE(form_->Picture1[2].BackColor(), EmptyCellColour);
        Click(view_->ButtonFor(Ctl::Command2));
        Click(view_->Cell(2));
        QCOMPARE(form_->MissCount, 1);
    }

    void tabVisitsTheControlsInOrder() {
        QApplication::setActiveWindow(view_.get());
        QVERIFY(QTest::qWaitForWindowActive(view_.get()));
        view_->TextBoxFor(Ctl::Text1)->setFocus();
        QWidget* expected[] = {view_->ButtonFor(Ctl::Command3),
                               view_->ButtonFor(Ctl::Command4),
                               view_->ButtonFor(Ctl::Command1),
                               view_->ButtonFor(Ctl::Command2),
                               view_->Cell(0),
                               view_->TextBoxFor(Ctl::Text1)};
        for (QWidget* w : expected) {
            Key(Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), w);
        }
    }

    void keyboardPlaysProblemOneToTheEnd() {
        QApplication::setActiveWindow(view_.get());
        QVERIFY(QTest::qWaitForWindowActive(view_.get()));
        QLineEdit* text1 = view_->TextBoxFor(Ctl::Text1);
        text1->setFocus();
        Key(Qt::Key_Up);  // ▲
        QCOMPARE(text1->text(), QStringLiteral("2"));
        Key(Qt::Key_Down);  // ▼
        QCOMPARE(text1->text(), QStringLiteral("1"));
        Key(Qt::Key_Return);  // 問題セット
        QCOMPARE(form_->Picture1[2].BackColor(), EmptyCellColour);
        QCOMPARE(QApplication::focusWidget(), view_->Cell(0));  // the new board takes the keys
        const puzzle::Problem& p = puzzle::kProblem1;
        int at = 0;
        for (int i = 0; i < kCellCount; ++i) {
            if (p.givens[i] != 0) {
                continue;
            }
            Key(Qt::Key_0 + p.solution[i]);
            while (at % 9 != i % 9) {
                Key(Qt::Key_Right);
                at = at / 9 * 9 + (at + 1) % 9;
            }
            while (at / 9 != i / 9) {
                Key(Qt::Key_Down);
                at = (at / 9 + 1) % 9 * 9 + at % 9;
            }
            QCOMPARE(QApplication::focusWidget(), view_->Cell(i));
            Key(i % 2 == 0 ? Qt::Key_Space : Qt::Key_Return);
        }
        QCOMPARE(form_->MissCount, 0);
        QVERIFY2(Label3().startsWith(QStringLiteral("正解です。")), qPrintable(Label3()));
    }

    void rightClickTogglesANoteAndChangesNothingElse() {
        beeper_.count = 0;
        Click(view_->ButtonFor(Ctl::Command1));
        form_->SetBeeper(&beeper_);
        const aids::Aids& aids = view_->PlayerAids();
        RightClick(view_->Cell(2));  // no kanji chosen yet: nothing to note
        QCOMPARE(aids.Player().notes[2], 0u);
        ChooseSlot(5);
        RightClick(view_->Cell(2));
        ChooseSlot(0);
        RightClick(view_->Cell(2));
        QCOMPARE(aids.Player().notes[2], (1u << 0) | (1u << 5));
        RightClick(view_->Cell(0));  // a given takes no note
        QCOMPARE(aids.Player().notes[0], 0u);
        QCOMPARE(view_->Cell(2)->accessibleName(),
                 QStringLiteral("1行3列 空き メモ 梅（重複） 藤"));
        // Two notes side by side across the cell's middle, each a kanji in ink.
        QVERIFY(InkPixels(2, QRect(3, 12, 17, 17)) > 20);
        QVERIFY(InkPixels(2, QRect(20, 12, 17, 17)) > 20);
        QCOMPARE(InkPixels(2, QRect(3, 30, 34, 6)), 0);
        // Never a Click: no miss, no beep, no count, no cell changed.
        QCOMPARE(form_->MissCount, 0);
        QCOMPARE(view_->TextBoxFor(Ctl::Text2)->text(), QStringLiteral("0"));
        QCOMPARE(beeper_.count, 0);
        QCOMPARE(form_->Picture1[2].BackColor(), EmptyCellColour);
        RightClick(view_->Cell(2));  // slot 0 again: taken away
        QCOMPARE(aids.Player().notes[2], 1u << 5);
        QCOMPARE(view_->Cell(2)->accessibleName(), QStringLiteral("1行3列 空き メモ 藤"));
        ChooseSlot(5);
        Click(view_->Cell(2));  // the right kanji clears the cell's notes
        QCOMPARE(aids.Player().notes[2], 0u);
        QCOMPARE(view_->Cell(2)->accessibleName(), QStringLiteral("1行3列 藤"));
    }

    // Another way in than the view's input: events raised on the form and its pointer rules
    // called directly. The aids follow, and the view shows them once the form has settled.
    void eventsRaisedBesideTheViewStillShowTheAids() {
        const auto raiseChoice = [this](int slot) {
            form_->Events().Raise(IdOf(Ctl::Picture2, slot), Event::MouseDown);
            form_->Events().Raise(IdOf(Ctl::Picture2, slot), Event::Click);
        };
        form_->Events().Raise(IdOf(Ctl::Command1), Event::Click);
        for (int i = 0; i < kCellCount; ++i) {
            QCOMPARE(view_->Board().CellMarks(i).given, puzzle::kProblem1.givens[i] != 0);
        }
        const int cell = 2;  // wants slot 5
        QCOMPARE(kProblem1Solution(cell), 6);
        ChooseSlot(5);
        RightClick(view_->Cell(cell));
        QCOMPARE(view_->Board().CellMarks(cell).notes, aids::SlotSet{1u << 5});

        raiseChoice(0);
        form_->Events().Raise(IdOf(Ctl::Picture1, cell), Event::Click);
        QCOMPARE(form_->MissCount, 1);
        QVERIFY(view_->Board().CellMarks(cell).flash);
        QVERIFY(TimerNamed("missFlash").isActive());
        QCOMPARE(CountBoxColour(), QColor(230, 0, 0));
        Fire(TimerNamed("missFlash"));

        raiseChoice(5);
        const layout::Rect r = layout::ClientRect(IdOf(Ctl::Picture1, cell));
        form_->PointerPress(r.left + r.width / 2, r.top + r.height / 2);
        form_->PointerRelease(r.left + r.width / 2, r.top + r.height / 2);
        QCOMPARE(form_->Picture1[cell].BackColor(), form_->Picture2[5].BackColor());
        QCOMPARE(view_->Board().CellMarks(cell).notes, aids::SlotSet{0});
        QVERIFY(view_->Board().CellMarks(cell).highlight);
        QCOMPARE(view_->Cell(cell)->accessibleName(), QStringLiteral("1行3列 藤"));
    }

    void ctrlDigitNotesOnTheCursorCell() {
        Activate();
        view_->TextBoxFor(Ctl::Text1)->setFocus();
        Key(Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), view_->Cell(0));
        Key(Qt::Key_Right);
        Key(Qt::Key_Right);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_6, Qt::ControlModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_2, Qt::ControlModifier);
        QCOMPARE(view_->PlayerAids().Player().notes[2], (1u << 5) | (1u << 1));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_6, Qt::ControlModifier);
        QCOMPARE(view_->PlayerAids().Player().notes[2], 1u << 1);
        QCOMPARE(view_->Cell(2)->accessibleName(), QStringLiteral("1行3列 空き メモ 桜"));
        // A note chooses nothing and counts nothing.
        QCOMPARE(form_->Picture2[9].BackColor(), layout::kSelectionStartColour);
        QCOMPARE(form_->MissCount, 0);
    }

    void newBoardTakesTheFocus_data() {
        QTest::addColumn<bool>("byEnter");
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("toBoard");
        QTest::newRow("click, problem 1") << false << QStringLiteral("1") << true;
        QTest::newRow("Enter, problem 2") << true << QStringLiteral("2") << true;
        QTest::newRow("click, no problem 3") << false << QStringLiteral("3") << false;
        QTest::newRow("Enter, no problem 3") << true << QStringLiteral("3") << false;
    }

    void newBoardTakesTheFocus() {
        QFETCH(bool, byEnter);
        QFETCH(QString, number);
        QFETCH(bool, toBoard);
        Activate();
        QLineEdit* text1 = view_->TextBoxFor(Ctl::Text1);
        text1->setFocus();
        text1->selectAll();
        QTest::keyClicks(text1, number);
        QWidget* before = byEnter ? static_cast<QWidget*>(text1) : view_->ButtonFor(Ctl::Command1);
        if (byEnter) {
            Key(Qt::Key_Return);
        } else {
            view_->ButtonFor(Ctl::Command1)->setFocus();
            Click(view_->ButtonFor(Ctl::Command1));
        }
        QCOMPARE(QApplication::focusWidget(), toBoard ? view_->Cell(0) : before);
        if (!toBoard) {
            return;
        }
        // The keys now play: 5 chooses, Down moves, Space places; the number stays.
        Key(Qt::Key_5);
        Key(Qt::Key_Down);
        Key(Qt::Key_Space);
        QCOMPARE(text1->text(), number);
        QCOMPARE(QApplication::focusWidget(), view_->Cell(9));
        QCOMPARE(form_->Picture2[9].BackColor(), layout::kPaletteColours[4]);
    }

    void clickMovesTheCursor() {
        Activate();
        Click(view_->ButtonFor(Ctl::Command1));
        ChooseSlot(0);
        Click(view_->Cell(13));  // 梅 belongs here
        QCOMPARE(QApplication::focusWidget(), view_->Cell(13));
        Key(Qt::Key_Right);
        QCOMPARE(QApplication::focusWidget(), view_->Cell(14));
        RightClick(view_->Cell(30));  // a right click, even on a given, moves it too
        QCOMPARE(QApplication::focusWidget(), view_->Cell(30));
        ChooseSlot(kProblem1Solution(3) - 1);
        Key(Qt::Key_Up);
        Key(Qt::Key_Up);
        Key(Qt::Key_Up);
        Key(Qt::Key_Space);  // cell 3, three up from where the last click left the cursor
        QCOMPARE(form_->Picture1[3].BackColor(), layout::kPaletteColours[kProblem1Solution(3) - 1]);
        QCOMPARE(form_->MissCount, 0);
    }

    // However a cell takes the keyboard (a screen reader may hand it to any cell, whatever its
    // focus policy), the cursor goes there with it, and the keys act from there.
    void aCellTakingTheKeyboardTakesTheCursor() {
        Activate();
        Click(view_->ButtonFor(Ctl::Command1));
        view_->Cell(30)->setFocus(Qt::OtherFocusReason);
        QCOMPARE(view_->PlayerAids().Player().cursor, 30);
        QVERIFY(view_->Board().CellMarks(30).cursor);
        Key(Qt::Key_Right);
        QCOMPARE(view_->PlayerAids().Player().cursor, 31);
        QCOMPARE(QApplication::focusWidget(), view_->Cell(31));
    }

    // The number box's text is selected whenever it takes the keyboard other than by a click,
    // start-up included, so that typing replaces the number rather than adding to it.
    void numberBoxIsSelectedWhenItTakesTheKeyboard() {
        QLineEdit* box = view_->TextBoxFor(Ctl::Text1);
        Activate();
        QCOMPARE(QApplication::focusWidget(), box);
        QCOMPARE(box->selectedText(), QStringLiteral("1"));
        Key(Qt::Key_2);
        QCOMPARE(box->text(), QStringLiteral("2"));
        QCOMPARE(form_->Text1.Text(), "2");
        Key(Qt::Key_Tab);
        QVERIFY(!box->hasFocus());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QVERIFY(box->hasFocus());
        QCOMPARE(box->selectedText(), QStringLiteral("2"));
        Key(Qt::Key_Tab);
        box->setFocus(Qt::OtherFocusReason);  // as a new window's first focus, or coming back
        QCOMPARE(box->selectedText(), QStringLiteral("2"));
        Key(Qt::Key_Tab);
        Click(box, QPoint(2, box->height() / 2));  // a click places the caret
        QVERIFY(box->hasFocus());
        QCOMPARE(box->selectedText(), QString());
    }
};

QTEST_MAIN(FormPlayTest)
#include "form_play_test.moc"
