// The pause: by P, the Pause key or minimising; the board veiled, the clock held, and the input
// that resumes doing nothing else.
#include "window_play.h"

using namespace jikaban;

class FormPauseTest : public testing::WindowPlay {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ui::InstallFontSubstitution(); }

    void init() {
        Open();
        QVERIFY(Show());
    }

    void cleanup() { Close(); }

    // P pauses: the board goes under the veil and the clock holds; the key that resumes does
    // nothing else, and the clock counts only the time played.
    void pauseHoldsTheClockAndTheResumingKeyDoesNothingElse() {
        int nowMs = 0;
        Clock().SetNow(
            [&nowMs] { return TickSchedule::TimePoint(std::chrono::milliseconds(nowMs)); });
        Activate();
        Key(Qt::Key_P);  // no game, no clock: nothing to pause, and no "p" in the number box
        QVERIFY(!view_->PlayerAids().Player().paused);
        QCOMPARE(view_->TextBoxFor(Ctl::Text1)->text(), QStringLiteral("1"));
        Click(view_->ButtonFor(Ctl::Command1));
        QCOMPARE(view_->PlayerAids().Player().cursor, 0);  // a given: Space there is a miss
        nowMs = 1400;
        Key(Qt::Key_P);
        QVERIFY(view_->PlayerAids().Player().paused);
        QVERIFY(view_->Veil().isVisible());
        for (int cell : {0, 80}) {
            const QWidget* w = view_->Cell(cell);
            QVERIFY(view_->Veil().geometry().contains(
                QRect(w->mapTo(view_.get(), QPoint()), w->size())));
        }
        QVERIFY(!Clock().Timer().isActive());
        QCOMPARE(form_->ElapsedSeconds, 1);  // the second that ended before the pause counts
        nowMs = 90000;
        Clock().DeliverDue();
        QCOMPARE(form_->ElapsedSeconds, 1);
        for (int key : {int(Qt::Key_Space), int(Qt::Key_Tab)}) {
            QWidget* focus = QApplication::focusWidget();
            if (!view_->PlayerAids().Player().paused) {
                Key(Qt::Key_P);
            }
            QVERIFY(view_->PlayerAids().Player().paused);
            Key(key);
            QVERIFY(!view_->PlayerAids().Player().paused);
            QVERIFY(!view_->Veil().isVisible());
            QCOMPARE(form_->MissCount, 0);                 // Space placed nothing
            QCOMPARE(QApplication::focusWidget(), focus);  // Tab moved nothing
        }
        QVERIFY(Clock().Timer().isActive());
        QCOMPARE(Clock().Timer().interval(), 600);  // 400 ms of the second were played
        Key(Qt::Key_Space);                         // no longer paused: the key acts again
        QCOMPARE(form_->MissCount, 1);
    }

    // A click anywhere in the window resumes and does nothing else: not a miss on a given, not a
    // new game from 「問題セット」.
    void pauseEndsOnAClickThatDoesNothingElse() {
        Click(view_->ButtonFor(Ctl::Command1));
        ChooseSlot(0);
        Key(Qt::Key_Pause);
        QVERIFY(view_->PlayerAids().Player().paused);
        QCOMPARE(view_->Veil().cursor().shape(), Qt::ArrowCursor);
        Click(view_->Cell(0));
        QVERIFY(!view_->PlayerAids().Player().paused);
        QCOMPARE(form_->MissCount, 0);
        QCOMPARE(form_->Picture2[9].BackColor(), form_->Picture2[0].BackColor());
        form_->Tick();
        Key(Qt::Key_Pause);
        Click(view_->ButtonFor(Ctl::Command1));
        QVERIFY(!view_->PlayerAids().Player().paused);
        QCOMPARE(form_->ElapsedSeconds, 1);  // no new game: the clock was not set back to zero
        Click(view_->Cell(0));               // not paused: a click on a given is a miss again
        QCOMPARE(form_->MissCount, 1);
    }

    // Through the window system, where Qt pairs presses into double clicks and the veil is gone
    // before the release of the click that lifted it: the click that resumes starts no double
    // click and leaves nothing behind, so the next click on a cell, quick or not, places the
    // chosen kanji. A double click with no pause before it still acts once.
    void theClickThatResumesLeavesTheNextClickWhole() {
        Click(view_->ButtonFor(Ctl::Command1));
        const int first = testing::FirstEmpty(testing::ProblemOf(1));
        const int cell = testing::FirstEmpty(testing::ProblemOf(1), first + 1);
        const int next = testing::FirstEmpty(testing::ProblemOf(1), cell + 1);
        QWindow* window = view_->windowHandle();
        const auto centre = [this](int i) {
            const QWidget* w = view_->Cell(i);
            return w->mapTo(view_.get(), w->rect().center());
        };
        ChooseSlot(kProblem1Solution(first) - 1);
        Key(Qt::Key_P);
        QTest::mouseClick(window, Qt::LeftButton, {}, centre(first));
        QVERIFY(!view_->PlayerAids().Player().paused);
        QCOMPARE(form_->Picture1[first].BackColor(), EmptyCellColour);
        QTest::mouseClick(window, Qt::LeftButton, {}, centre(first));
        QCOMPARE(form_->Picture1[first].BackColor(),
                 layout::kPaletteColours[kProblem1Solution(first) - 1]);
        ChooseSlot(kProblem1Solution(cell) - 1);
        Key(Qt::Key_P);
        QVERIFY(view_->PlayerAids().Player().paused);
        QTest::mouseDClick(window, Qt::LeftButton, {}, centre(cell));
        QVERIFY(!view_->PlayerAids().Player().paused);
        QCOMPARE(form_->Picture1[cell].BackColor(),
                 layout::kPaletteColours[kProblem1Solution(cell) - 1]);
        QCOMPARE(form_->MissCount, 0);
        ChooseSlot(kProblem1Solution(next) - 1);
        QTest::mouseDClick(window, Qt::LeftButton, {}, centre(next));
        QCOMPARE(form_->Picture1[next].BackColor(),
                 layout::kPaletteColours[kProblem1Solution(next) - 1]);
        QCOMPARE(form_->MissCount, 0);  // its second half no click on the filled cell
    }

    // Minimising pauses a running game; the window comes back still paused, until the player
    // comes back to it.
    void minimisingPauses() {
        view_->showMinimized();
        QVERIFY(!view_->PlayerAids().Player().paused);  // no game yet
        view_->showNormal();
        Click(view_->ButtonFor(Ctl::Command1));
        view_->showMinimized();
        QVERIFY(view_->PlayerAids().Player().paused);
        QVERIFY(!Clock().Timer().isActive());
        view_->showNormal();
        QVERIFY(view_->PlayerAids().Player().paused);
        QVERIFY(view_->Veil().isVisible());
    }
};

QTEST_MAIN(FormPauseTest)
#include "form_pause_test.moc"
