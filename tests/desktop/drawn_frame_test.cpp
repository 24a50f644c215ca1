// The frame the game draws on Wayland where the compositor draws none: it holds the view whole
// below its title bar, shows and follows the view's title, and its close button closes it.
#include <QImage>
#include <QLabel>
#include <QtTest>

#include "ui/desktop/drawn_frame.h"

class DrawnFrameTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void holdsTheContentBelowTheTitleBar() {
        QLabel content;
        content.setFixedSize(300, 200);
        content.setWindowTitle(QStringLiteral("字花盤"));
        {
            jikaban::ui::DrawnFrame frame(content);
            frame.show();
            QVERIFY(QTest::qWaitForWindowExposed(&frame));
            const QMargins m = jikaban::ui::DrawnFrame::Margins();
            QCOMPARE(frame.size(), QSize(300, 200).grownBy(m));
            QCOMPARE(content.geometry(), QRect(QPoint(m.left(), m.top()), QSize(300, 200)));
            QCOMPARE(frame.windowTitle(), QStringLiteral("字花盤"));
            content.setWindowTitle(QStringLiteral("新しい題"));
            QCOMPARE(frame.windowTitle(), QStringLiteral("新しい題"));

            // The bar carries a title and a cross: more than its one background colour.
            const QImage bar = frame.grab(QRect(0, 0, frame.width(), m.top())).toImage();
            QSet<QRgb> colours;
            for (int y = 0; y < bar.height(); ++y) {
                for (int x = 0; x < bar.width(); ++x) {
                    colours.insert(bar.pixel(x, y));
                }
            }
            QVERIFY(colours.size() > 3);
        }
        // The frame gave the content back when it went.
        QCOMPARE(content.parent(), nullptr);
    }

    void closesFromItsButton() {
        QLabel content;
        jikaban::ui::DrawnFrame frame(content);
        frame.resize(400, 300);
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
        const QPoint away = frame.CloseButton().center() - QPoint(60, 0);
        // Pressed on the button and let go elsewhere: nothing happens, as with any button.
        QTest::mousePress(&frame, Qt::LeftButton, {}, frame.CloseButton().center());
        QTest::mouseRelease(&frame, Qt::LeftButton, {}, away);
        QVERIFY(frame.isVisible());
        QTest::mouseClick(&frame, Qt::LeftButton, {}, frame.CloseButton().center());
        QVERIFY(!frame.isVisible());
    }
};

QTEST_MAIN(DrawnFrameTest)
#include "drawn_frame_test.moc"
