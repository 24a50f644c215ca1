// The window on the screen: where it opens and how large for every common screen and scale,
// the least it shrinks to, and that it paints every pixel at the scale the run is started with.
#include <QApplication>
#include <QBackingStore>
#include <QPainter>
#include <QScreen>
#include <QWindow>
#include <QtTest>
#include <cmath>

#include "play/handlers.h"
#include "ui/appearance.h"
#include "ui/desktop/window_placement.h"
#include "ui/form_view.h"
#include "window/form.h"

using namespace jikaban;

class ScreenFitTest : public QObject {
    Q_OBJECT
public:
    explicit ScreenFitTest(double scale) : scale_(scale) {}

private:
    double scale_;

private Q_SLOTS:
    void placement_data() {
        QTest::addColumn<QSize>("screen");  // device pixels
        QTest::addColumn<double>("factor");
        for (const QSize screen : {QSize(800, 600), QSize(1024, 600), QSize(1366, 768),
                                   QSize(1920, 1080), QSize(2560, 1440)}) {
            for (const double factor : {1.0, 1.5, 2.0, 3.0}) {
                QTest::addRow("%dx%d at %g", screen.width(), screen.height(), factor)
                    << screen << factor;
            }
        }
    }

    void placement() {
        QFETCH(QSize, screen);
        QFETCH(double, factor);
        // A panel across the top and a title bar: the window must clear both.
        const int panel = 27;
        const QMargins frame(1, 28, 1, 1);
        const QRect available(0, panel, int(screen.width() / factor),
                              int(screen.height() / factor) - panel);
        const ui::Placement p = ui::PlaceWindow(1.0, frame, available);

        QVERIFY2(available.contains(p.frame), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                             .arg(p.frame.x())
                                                             .arg(p.frame.y())
                                                             .arg(p.frame.width())
                                                             .arg(p.frame.height())));
        QCOMPARE(p.frame.size(), p.client.grownBy(frame));
        const QSize design = ui::FormView::DesignSize();
        const double room = std::min((available.width() - 2) / double(design.width()),
                                     (available.height() - 29) / double(design.height()));
        if (room >= 1.0) {
            QCOMPARE(p.client, design);
            if (available.contains(QRect(ui::DesignPosition(), p.frame.size()))) {
                QCOMPARE(p.frame.topLeft(), ui::DesignPosition());
            }
        } else {
            // Scaled down, proportions kept, touching the available area on one side.
            QVERIFY(std::abs(p.client.width() - design.width() * room) <= 1.0);
            QVERIFY(std::abs(p.client.height() - design.height() * room) <= 1.0);
        }
        QCOMPARE(p.minimum, ui::MinimumClientSize(1.0).boundedTo(p.client));
    }

    void placementMovesOnlyAsFarAsNeeded() {
        // 1366 x 768 under a 27 px panel: the designed top (189) would cut off 119 px at the
        // bottom, so the window rises to end at the bottom edge; its left stays as designed.
        const ui::Placement p =
            ui::PlaceWindow(1.0, QMargins(1, 28, 1, 1), QRect(0, 27, 1366, 741));
        QCOMPARE(p.frame, QRect(93, 70, 683, 698));
        QCOMPARE(p.client, QSize(681, 669));
        // A scale the game took from Qt shrinks the design and its position alike.
        const ui::Placement half = ui::PlaceWindow(0.5, QMargins(), QRect(0, 0, 1920, 1080));
        QCOMPARE(half.client, QSize(341, 335));
        QCOMPARE(half.frame.topLeft(), QPoint(47, 95));
        QCOMPARE(half.minimum, QSize(256, 251));
    }

    // The real window on the screen this run was given, at its scale factor.
    void opensWholeAndPaintsEveryPixel() {
        Form1 form;
        play::Connect(form);
        ui::FormView view(form);
        form.RaiseLoad();
        ui::PlaceOnScreen(view, scale_);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));

        const QRect available = view.screen()->availableGeometry();
        QVERIFY(available.contains(view.frameGeometry()));
        const ui::Placement p =
            ui::PlaceWindow(scale_, view.windowHandle()->frameMargins(), available);
        QCOMPARE(view.size(), p.client);
        QCOMPARE(view.minimumSize(), p.minimum);
        view.resize(10, 10);
        QCOMPARE(view.size(), p.minimum);
        view.resize(p.client);

        // Every pixel Qt draws when the whole window repaints, and again after the window was
        // hidden and shown, as after minimising and restoring: the backing store is first
        // filled with a colour the game never draws, and none of it may be left.
        const QRgb unused = qRgb(13, 247, 151);
        for (int round = 0; round < 2; ++round) {
            QCoreApplication::processEvents();  // the paints showing the window asked for
            {
                QPainter fill(view.backingStore()->paintDevice());
                fill.setCompositionMode(QPainter::CompositionMode_Source);
                fill.fillRect(QRect(QPoint(), view.backingStore()->size()), QColor(unused));
            }
            // Qt keeps what opaque children drew, so each is asked to draw again.
            view.update();
            for (QWidget* child : view.findChildren<QWidget*>()) {
                child->update();
            }
            QCoreApplication::processEvents();
            const QImage image = view.screen()->grabWindow(view.winId()).toImage();
            QVERIFY(!image.isNull());
            int unpainted = 0;
            for (int y = 0; y < image.height(); ++y) {
                for (int x = 0; x < image.width(); ++x) {
                    unpainted += image.pixel(x, y) == unused ? 1 : 0;
                }
            }
            QVERIFY2(unpainted == 0,
                     qPrintable(QStringLiteral("round %3: %1 of %2 pixels unpainted")
                                    .arg(unpainted)
                                    .arg(image.width() * image.height())
                                    .arg(round)));
            view.hide();
            view.show();
            QVERIFY(QTest::qWaitForWindowExposed(&view));
        }
    }
};

int main(int argc, char* argv[]) {
    const double scale = ui::TakeScaleFactorBelowOne();
    QApplication app(argc, argv);
    ui::InstallFontSubstitution();
    ScreenFitTest test(scale);
    return QTest::qExec(&test, argc, argv);
}

#include "screen_fit_test.moc"
