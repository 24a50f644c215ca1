// The text boxes' caret rests after ten seconds without input, or the desktop's timeout, and blinks
// again with the next key, click or focus; its timer is fired by the test, never waited for.
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "game_window.h"
#include "ui/caret_rest.h"
#include "ui/form_view.h"

using namespace jikaban;

namespace {

constexpr int kBlink = 1000;

enum class Input { Key, Click, DoubleClick, FocusFromButton };

}  // namespace

Q_DECLARE_METATYPE(Input)
Q_DECLARE_METATYPE(jikaban::Ctl)

class CaretRestTest : public testing::GameWindowTest {
    Q_OBJECT

private:
    QLineEdit& Box(Ctl name) const { return *view_->TextBoxFor(name); }
    QTimer& Rest() const { return TimerNamed("caretRest"); }
    // What the single-shot timer does when its time is up: it stops, then times out.
    void TimeOut() {
        Rest().stop();
        Fire(Rest());
    }
    static int Flash() { return QApplication::cursorFlashTime(); }

private Q_SLOTS:
    void init() {
        QApplication::setCursorFlashTime(kBlink);
        Open();
        QVERIFY(ShowActive());
        QVERIFY(view_->findChild<QTimer*>(QStringLiteral("caretRest")) != nullptr);
        Box(Ctl::Text1).setFocus(Qt::TabFocusReason);
        QVERIFY(Box(Ctl::Text1).hasFocus());
    }

    void cleanup() {
        Close();
        QApplication::setCursorFlashTime(kBlink);
        ui::CaretRest::SetTimeout(ui::CaretRest::kDefaultTimeoutMs);
    }

    void restsAfterTenSecondsAndBlinksAgainOnInput_data() {
        QTest::addColumn<Ctl>("box");
        QTest::addColumn<Input>("input");
        for (const auto& [name, box] : {std::pair{"number", Ctl::Text1}, {"time", Ctl::Text3}}) {
            QTest::addRow("%s box, key", name) << box << Input::Key;
            QTest::addRow("%s box, click", name) << box << Input::Click;
            QTest::addRow("%s box, double click", name) << box << Input::DoubleClick;
            QTest::addRow("%s box, focus", name) << box << Input::FocusFromButton;
        }
    }
    void restsAfterTenSecondsAndBlinksAgainOnInput() {
        QFETCH(Ctl, box);
        QFETCH(Input, input);
        QLineEdit& edit = Box(box);
        edit.setFocus(Qt::MouseFocusReason);
        QVERIFY(Rest().isActive());
        QCOMPARE(Rest().interval(), 10000);
        QCOMPARE(Flash(), kBlink);
        TimeOut();
        QCOMPARE(Flash(), 0);
        switch (input) {
            case Input::Key:
                QTest::keyClick(&edit, Qt::Key_End);
                break;
            case Input::Click:
                QTest::mouseClick(&edit, Qt::LeftButton);
                break;
            case Input::DoubleClick:
                QTest::mouseDClick(&edit, Qt::LeftButton);
                break;
            case Input::FocusFromButton:
                view_->ButtonFor(Ctl::Command2)->setFocus(Qt::TabFocusReason);
                QCOMPARE(Flash(), 0);  // no box shows a caret: nothing to wake
                edit.setFocus(Qt::BacktabFocusReason);
                break;
        }
        QCOMPARE(Flash(), kBlink);
        QVERIFY(Rest().isActive());  // and rests again ten seconds after this input
        TimeOut();
        QCOMPARE(Flash(), 0);
    }

    // The desktop's timeout: a countdown under way keeps its time, the next input takes the new
    // one.
    void restsAfterTheDesktopsTimeout() {
        QCOMPARE(Rest().interval(), 10000);
        ui::CaretRest::SetTimeout(30000);
        QCOMPARE(Rest().interval(), 10000);
        QTest::keyClick(&Box(Ctl::Text1), Qt::Key_End);
        QVERIFY(Rest().isActive());
        QCOMPARE(Rest().interval(), 30000);
        TimeOut();
        QCOMPARE(Flash(), 0);
        QTest::keyClick(&Box(Ctl::Text1), Qt::Key_End);
        QCOMPARE(Flash(), kBlink);
        QCOMPARE(Rest().interval(), 30000);
    }

    void theBoxesLosingTheKeyboardStopTheCountdown() {
        view_->ButtonFor(Ctl::Command1)->setFocus(Qt::TabFocusReason);
        QVERIFY(!Rest().isActive());
        QCOMPARE(Flash(), kBlink);
    }

    // The desktop's blinking, changed while the caret rests, applies from the next input on.
    void aFlashTimeSetWhileRestingWaitsForTheNextInput() {
        TimeOut();
        QApplication::setCursorFlashTime(600);
        QCOMPARE(Flash(), 0);
        QTest::keyClick(&Box(Ctl::Text1), Qt::Key_End);
        QCOMPARE(Flash(), 600);
    }
};

QTEST_MAIN(CaretRestTest)
#include "caret_rest_test.moc"
