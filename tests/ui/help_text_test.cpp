// The help's words that carry the game's numbers: the miss limit in the full-width digits of the
// game's messages, and the numbers the book has problems for.
#include <QApplication>
#include <QtTest>

#include "game_window.h"
#include "ui/form_view.h"
#include "ui/help_window.h"

using namespace jikaban;

class HelpTextTest : public testing::GameWindowTest {
    Q_OBJECT

private Q_SLOTS:
    void init() {
        Open();
        QVERIFY(ShowActive());
    }

    void cleanup() { Close(); }

    void statesTheMissLimitAndTheProblemNumbersAsTheGameDoes() {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F1);
        const ui::HelpWindow* help = view_->Help();
        QVERIFY(help != nullptr);
        const QString text = help->Text();
        for (const char* words :
             {"問題番号（1か2）を選んで", "お手つきが１０回になると、その盤は終わりです。",
              "盤が埋まるか、お手つきが１０回になると止まります。"}) {
            QVERIFY2(text.contains(QString::fromUtf8(words)), words);
        }
    }
};

QTEST_MAIN(HelpTextTest)
#include "help_text_test.moc"
