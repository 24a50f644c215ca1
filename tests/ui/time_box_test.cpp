// The clock's box, whose frame is kept and copied, looks as a stock line edit in its place does,
// pixel for pixel, and still tells a screen reader its name and time.
#include <QAccessible>
#include <QAccessibleInterface>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

#include "game_window.h"
#include "ui/appearance.h"
#include "ui/form_view.h"
#include "window/layout.h"

using namespace jikaban;

class TimeBoxTest : public testing::GameWindowTest {
    Q_OBJECT

private:
    QLineEdit& Box() const { return *view_->TextBoxFor(Ctl::Text3); }

    // The box and a little around it (the caption it overlaps), as the window shows them.
    QImage Shown() const {
        view_->repaint();
        return view_->grab(Box().geometry().adjusted(-4, -4, 4, 4)).toImage();
    }

    // The same place drawn with a line edit as Qt draws one, made as the game makes its boxes.
    QImage AsStockLineEdit() const {
        QLineEdit stock(view_.get());
        stock.setFont(Box().font());
        stock.setAlignment(Box().alignment());
        stock.setTextMargins(Box().textMargins());
        stock.setText(Box().text());
        stock.setGeometry(Box().geometry());
        stock.stackUnder(&Box());
        stock.show();
        Box().hide();
        const QImage image = Shown();
        Box().show();
        return image;
    }

private Q_SLOTS:
    void initTestCase() { ui::InstallFontSubstitution(); }

    void init() {
        Open();
        QVERIFY(Show());
    }

    void cleanup() { Close(); }

    void looksAsAStockLineEdit_data() {
        QTest::addColumn<double>("scale");
        QTest::addColumn<int>("ticks");
        QTest::newRow("100 %, before a game") << 1.0 << -1;
        QTest::newRow("100 %, new game") << 1.0 << 0;
        QTest::newRow("100 %, 1:02:05") << 1.0 << 3725;
        QTest::newRow("200 %, 0:01:15") << 2.0 << 75;
        QTest::newRow("150 %, 0:00:01") << 1.5 << 1;
    }
    void looksAsAStockLineEdit() {
        QFETCH(double, scale);
        QFETCH(int, ticks);
        view_->resize(ui::FormView::DesignSize() * scale);
        if (ticks >= 0) {
            view_->ButtonFor(Ctl::Command1)->click();
            for (int i = 0; i < ticks; ++i) {
                form_->Tick();
            }
        }
        const QImage shown = Shown();
        QCOMPARE(shown, AsStockLineEdit());
        // A second look, from the kept frame, is the same.
        QCOMPARE(Shown(), shown);
    }

    void tellsItsNameAndTime() {
        view_->ButtonFor(Ctl::Command1)->click();
        form_->Tick();
        QAccessibleInterface* box = QAccessible::queryAccessibleInterface(&Box());
        QVERIFY(box != nullptr);
        QString designed;
        for (const layout::ControlDesign& d : layout::Controls()) {
            if (d.id == ControlId{Ctl::Text3, 0}) {
                designed = QString::fromUtf8(d.spokenName.data(),
                                             static_cast<qsizetype>(d.spokenName.size()));
            }
        }
        QVERIFY(!designed.isEmpty());
        QCOMPARE(box->text(QAccessible::Name), designed);
        QCOMPARE(box->text(QAccessible::Value), QStringLiteral(" 0: 0: 1"));
        QCOMPARE(Box().focusPolicy(), Qt::ClickFocus);
    }
};

QTEST_MAIN(TimeBoxTest)
#include "time_box_test.moc"
