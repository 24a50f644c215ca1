// The clock in the window, on an injected monotonic clock: a new game's first tick a whole second
// after it, every tick that a stalled event loop missed delivered late, none lost, and a hold
// (the pause) counting none of its own time.
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <chrono>

#include "game_window.h"
#include "ui/form_view.h"
#include "window/form.h"

using namespace jikaban;

class GameClockTest : public testing::GameWindowTest {
    Q_OBJECT

private:
    int nowMs_ = 0;

    QString Time() const { return view_->TextBoxFor(Ctl::Text3)->text(); }
    int Wait() const { return Clock().Timer().interval(); }
    void NewGameAt(int ms) {
        nowMs_ = ms;
        view_->ButtonFor(Ctl::Command1)->click();
    }
    // The game timer fires at this moment on the injected clock.
    void FireAt(int ms) {
        nowMs_ = ms;
        Clock().DeliverDue();
    }

private Q_SLOTS:
    void init() {
        Open([this](ui::FormView& view) {
            view.findChild<ui::GameClock*>()->SetNow(
                [this] { return TickSchedule::TimePoint(std::chrono::milliseconds(nowMs_)); });
        });
    }

    void cleanup() { Close(); }

    void newGameFirstTickComesAWholeIntervalAfterIt() {
        NewGameAt(0);
        QVERIFY(Clock().Timer().isActive());
        QCOMPARE(Wait(), 1000);
        FireAt(600);  // early (as a coarse timer may): nothing due yet
        QCOMPARE(Time(), QStringLiteral(" 0: 0: 0"));
        QCOMPARE(Wait(), 400);
        NewGameAt(600);  // the same interval written again restarts the second
        QCOMPARE(Wait(), 1000);
        FireAt(1000);  // the first game's second has passed, the new game's has not
        QCOMPARE(Time(), QStringLiteral(" 0: 0: 0"));
        FireAt(1599);
        QCOMPARE(Time(), QStringLiteral(" 0: 0: 0"));
        FireAt(1600);
        QCOMPARE(Time(), QStringLiteral(" 0: 0: 1"));
        QCOMPARE(Wait(), 1000);
    }

    void stalledLoopGetsEveryMissedTickAndKeepsTheBeat() {
        NewGameAt(0);
        FireAt(1000);
        QCOMPARE(Time(), QStringLiteral(" 0: 0: 1"));
        FireAt(6300);                        // the loop stalled 5.3 s: five ticks missed
        QCOMPARE(form_->ElapsedSeconds, 6);  // each tick a whole handler run adding one second
        QCOMPARE(Time(), QStringLiteral(" 0: 0: 6"));
        QCOMPARE(Wait(), 700);  // the next second still ends at 7.0 s
        form_->Timer1.SetInterval(0);
        QVERIFY(!Clock().Timer().isActive());
        FireAt(20000);
        QCOMPARE(Time(), QStringLiteral(" 0: 0: 6"));
    }

    void aHoldCountsOnlyTheSecondsPlayed() {
        NewGameAt(0);
        nowMs_ = 2400;  // two seconds due that the loop has not delivered yet: they were played
        Clock().Hold();
        QCOMPARE(Time(), QStringLiteral(" 0: 0: 2"));
        QVERIFY(!Clock().Timer().isActive());
        FireAt(50000);  // a timer that fires anyway delivers nothing
        QCOMPARE(Time(), QStringLiteral(" 0: 0: 2"));
        nowMs_ = 90000;
        Clock().Release();
        QVERIFY(Clock().Timer().isActive());
        QCOMPARE(Wait(), 600);  // 400 ms of the third second were played before the hold
        FireAt(90599);
        QCOMPARE(Time(), QStringLiteral(" 0: 0: 2"));
        FireAt(90600);
        QCOMPARE(Time(), QStringLiteral(" 0: 0: 3"));
        FireAt(95600);
        QCOMPARE(form_->ElapsedSeconds, 8);  // 2.4 s before the hold and 5.6 s after it
    }
};

QTEST_MAIN(GameClockTest)
#include "game_clock_test.moc"
