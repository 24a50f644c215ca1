// The window on the screen: where it opens and how large for every common screen and scale,
// the least it shrinks to, and that it paints every pixel at the scale the run is started with.
#include <QApplication>
#include <QBackingStore>
#include <QPainter>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QWindow>
#include <QtTest>
#include <cmath>

#include "game_window.h"
#include "ui/appearance.h"
#include "ui/desktop/window_placement.h"
#include "ui/form_view.h"
#include "ui/help_window.h"
#include "window/form.h"

using namespace jikaban;

class ScreenFitTest : public testing::GameWindowTest {
    Q_OBJECT
public:
    explicit ScreenFitTest(ui::ScaleSettings settings) : settings_(std::move(settings)) {}

private:
    const ui::ScaleSettings settings_;

    // The game's window placed on the screen this run was given, as the game places it, and
    // drawn.
    [[nodiscard]] bool ShowPlaced() {
        Open();
        ui::PlaceOnScreen(*view_, settings_);
        return Show();
    }

private Q_SLOTS:
    void cleanup() { Close(); }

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

    // What the game takes out of the two scale variables, what Qt then reads, and the scale the
    // game draws at on the first screen (named "A") and the second ("B").
    void takesScaleSettings_data() {
        QTest::addColumn<QString>("factor");   // "-": not set
        QTest::addColumn<QString>("screens");  // "-": not set
        QTest::addColumn<QString>("qtFactor");
        QTest::addColumn<QString>("qtScreens");
        QTest::addColumn<int>("warnings");
        QTest::addColumn<double>("onA");
        QTest::addColumn<double>("onB");
        const QString unset = QStringLiteral("-");
        QTest::newRow("nothing") << unset << unset << unset << unset << 0 << 1.0 << 1.0;
        QTest::newRow("empty") << QString() << QString() << unset << unset << 0 << 1.0 << 1.0;
        QTest::newRow("2: Qt's") << "2" << unset << "2" << unset << 0 << 1.0 << 1.0;
        QTest::newRow("0.5: the game's") << "0.5" << unset << unset << unset << 0 << 0.5 << 0.5;
        QTest::newRow("at the bounds") << " 10 "
                                       << "0.375"
                                       << " 10 "
                                       << "1" << 0 << 0.375 << 1.0;
        // Below three eighths the window is too small to play.
        for (const char* bad :
             {"-1", "0", "inf", "-inf", "nan", "1e9", "0.05", "0.1", "0.3", "10.5", "zwei"}) {
            QTest::addRow("factor %s", bad)
                << QString::fromLatin1(bad) << unset << unset << unset << 1 << 1.0 << 1.0;
            QTest::addRow("screen factor %s", bad)
                << unset << QString::fromLatin1(bad) << unset << "1" << 1 << 1.0 << 1.0;
        }
        QTest::newRow("by position") << unset << "1.5;0.5" << unset << "1.5;1" << 0 << 1.0 << 0.5;
        QTest::newRow("by name") << unset << "B=0.75;A=2" << unset << "B=1;A=2" << 0 << 1.0 << 0.75;
        QTest::newRow("a bad one keeps its place")
            << unset << "-2;0.5" << unset << "1;1" << 1 << 1.0 << 0.5;
        QTest::newRow("empty entries count no screen")
            << unset << ";0.5;;2;" << unset << "1;2" << 0 << 0.5 << 1.0;
        QTest::newRow("both below one") << "0.5"
                                        << "0.75" << unset << "1" << 0 << 0.375 << 0.5;
        // Each usable alone, but together too small, or too large for Qt to draw at.
        QTest::newRow("both below one, too small together")
            << "0.5"
            << "0.5" << unset << "1" << 1 << 0.5 << 0.5;
        QTest::newRow("Qt's factors beyond ten together") << "5"
                                                          << "3;2"
                                                          << "5"
                                                          << "1;2" << 1 << 1.0 << 1.0;
        QTest::newRow("both bad") << "inf"
                                  << "nan;3" << unset << "1;3" << 2 << 1.0 << 1.0;
    }

    void takesScaleSettings() {
        QFETCH(QString, factor);
        QFETCH(QString, screens);
        const auto value = [](const QString& v) -> std::optional<std::string> {
            if (v == QLatin1String("-")) {
                return std::nullopt;
            }
            return v.toStdString();
        };
        const std::optional<std::string> f = value(factor), sc = value(screens);
        const ui::TakenScale taken = ui::TakeScale(f, sc, std::nullopt);
        QTEST(QString::fromStdString(taken.scaleFactor.value_or("-")), "qtFactor");
        QTEST(QString::fromStdString(taken.screenScaleFactors.value_or("-")), "qtScreens");
        QTEST(int(taken.settings.warnings.size()), "warnings");
        for (const std::string& w : taken.settings.warnings) {
            QVERIFY2(w.rfind("jikaban: ", 0) == 0 && w.find('\n') == std::string::npos &&
                         w.find("is not a usable scale factor") != std::string::npos,
                     w.c_str());
        }
        QTEST(taken.settings.On("A", 0), "onA");
        QTEST(taken.settings.On("B", 1), "onB");
    }

    // QT_FONT_DPI scales the whole window on X11 by its share of 96 dots per inch: a resolution
    // that scales it beyond ten times leaves it blank and larger than the screen, and it counts
    // with QT_SCALE_FACTOR towards those ten.
    void takesFontResolution_data() {
        QTest::addColumn<QString>("dpi");
        QTest::addColumn<QString>("factor");  // "-": not set
        QTest::addColumn<QString>("qtDpi");
        QTest::addColumn<QString>("qtFactor");
        QTest::addColumn<int>("warnings");
        const QString unset = QStringLiteral("-");
        QTest::newRow("96") << "96" << unset << "96" << unset << 0;
        QTest::newRow("below 96") << "48" << unset << "48" << unset << 0;
        QTest::newRow("960: ten times") << "960" << unset << "960" << unset << 0;
        QTest::newRow("as Qt reads it: hex") << "0x3c0" << unset << "0x3c0" << unset << 0;
        QTest::newRow("961") << "961" << unset << unset << unset << 1;
        QTest::newRow("100000") << "100000" << unset << unset << unset << 1;
        QTest::newRow("1e9: no number to Qt") << "1e9" << unset << "1e9" << unset << 0;
        QTest::newRow("192 at 2") << "192"
                                  << "2"
                                  << "192"
                                  << "2" << 0;
        QTest::newRow("480 at 3: beyond ten") << "480"
                                              << "3"
                                              << "480" << unset << 1;
        QTest::newRow("ignored, then 3 is usable") << "100000"
                                                   << "3" << unset << "3" << 1;
        QTest::newRow("below one is the game's") << "960"
                                                 << "0.5"
                                                 << "960" << unset << 0;
    }

    void takesFontResolution() {
        QFETCH(QString, dpi);
        QFETCH(QString, factor);
        const std::string d = dpi.toStdString(), f = factor.toStdString();
        const ui::TakenScale taken = ui::TakeScale(
            factor == QLatin1String("-") ? std::nullopt : std::optional(f), std::nullopt, d);
        QTEST(QString::fromStdString(taken.fontDpi.value_or("-")), "qtDpi");
        QTEST(QString::fromStdString(taken.scaleFactor.value_or("-")), "qtFactor");
        QTEST(int(taken.settings.warnings.size()), "warnings");
        for (const std::string& w : taken.settings.warnings) {
            QVERIFY2(w.rfind("jikaban: ", 0) == 0 && w.find('\n') == std::string::npos, w.c_str());
        }
    }

    // On a 1920 x 1080 screen.
    void placesBeside_data() {
        QTest::addColumn<QRect>("main");
        QTest::addColumn<QSize>("help");
        QTest::addColumn<QPoint>("at");
        QTest::newRow("right") << QRect(100, 200, 700, 700) << QSize(500, 600) << QPoint(800, 200);
        QTest::newRow("right, moved up to fit")
            << QRect(100, 600, 700, 400) << QSize(500, 600) << QPoint(800, 480);
        QTest::newRow("left") << QRect(1200, 100, 700, 700) << QSize(500, 600) << QPoint(700, 100);
        QTest::newRow("below") << QRect(0, 0, 1700, 500) << QSize(500, 500) << QPoint(0, 500);
        QTest::newRow("above") << QRect(0, 500, 1700, 580) << QSize(500, 500) << QPoint(0, 0);
        // No side holds it whole: the right has the most room, and the help covers only the
        // window's right edge.
        QTest::newRow("no room") << QRect(200, 100, 1400, 900) << QSize(500, 600)
                                 << QPoint(1420, 100);
    }

    void placesBeside() {
        QFETCH(QRect, main);
        QFETCH(QSize, help);
        const QRect screen(0, 0, 1920, 1080);
        const QPoint at = ui::PlaceBeside(main, help, screen);
        QTEST(at, "at");
        QVERIFY(screen.contains(QRect(at, help)));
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
        // At most four times the design, or the largest screen where that is more.
        QCOMPARE(half.maximum, QSize(1362, 1338));
        QCOMPARE(
            ui::PlaceWindow(1.0, QMargins(), QRect(0, 0, 1920, 1080), QSize(3840, 2160)).maximum,
            QSize(3840, 2676));
    }

    // F1's help on the screen this run was given: whole on it with all its text, beside the game
    // where there is room, and showing a new game's kanji while open.
    void helpFitsBesideTheGameAndFollowsIt() {
        QVERIFY(ShowPlaced());
        Form1& form = *form_;
        ui::FormView& view = *view_;
        const auto newGame = [&](const char* number) {
            view.TextBoxFor(Ctl::Text1)->setText(QString::fromLatin1(number));
            form.Text1.SetText(number);
            view.ButtonFor(Ctl::Command1)->click();
        };
        newGame("1");
        QTest::keyClick(&view, Qt::Key_F1);
        const ui::HelpWindow* help = view.Help();
        QVERIFY(help != nullptr);
        QVERIFY(QTest::qWaitForWindowExposed(const_cast<ui::HelpWindow*>(help)));

        const QRect available = view.screen()->availableGeometry();
        const QRect game = view.frameGeometry(), shown = help->frameGeometry();
        QVERIFY2(available.contains(shown), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                           .arg(shown.x())
                                                           .arg(shown.y())
                                                           .arg(shown.width())
                                                           .arg(shown.height())));
        // Every line within reach: each text has the height its wrapped lines take, and the page
        // scrolls as far as it goes on below the window.
        const auto everyLineInReach = [help] {
            const auto* scroll = help->findChild<QScrollArea*>();
            QVERIFY(scroll != nullptr);
            QVERIFY(help->rect().contains(scroll->geometry()));
            const QWidget* page = scroll->widget();
            for (const QLabel* label : page->findChildren<QLabel*>()) {
                QVERIFY2(label->heightForWidth(label->width()) <= label->height(),
                         qPrintable(label->text().left(20)));
                QVERIFY(page->rect().contains(label->geometry()));
            }
            QCOMPARE(scroll->verticalScrollBar()->maximum(),
                     std::max(0, page->height() - scroll->viewport()->height()));
        };
        everyLineInReach();
        const bool room = available.right() - game.right() >= shown.width() ||
                          game.left() - available.left() >= shown.width() ||
                          available.bottom() - game.bottom() >= shown.height() ||
                          game.top() - available.top() >= shown.height();
        if (room) {
            QVERIFY(!shown.intersects(game));
        }
        // Never larger than the game's scale asks: the body text (16 px, or the desktop's own
        // size where larger, at 100 %) and the drawn cells at most at the game's scale.
        const int body = std::max(16, QFontInfo(QApplication::font()).pixelSize());
        QVERIFY(QFontInfo(help->font()).pixelSize() <= std::lround(body * view.Scale()));
        QVERIFY(help->MarkSamples().front()->width() <= view.Cell(0)->width() + 1);

        QVERIFY(help->Text().contains(QStringLiteral("菊")));  // problem 1's third kanji
        newGame("2");
        QVERIFY(help->isVisible());
        QVERIFY(help->Text().contains(QStringLiteral("松")));
        QVERIFY(!help->Text().contains(QStringLiteral("菊")));
        everyLineInReach();
    }

    // The real window on the screen this run was given, at its scale factor.
    void opensWholeAndPaintsEveryPixel() {
        QVERIFY(ShowPlaced());
        ui::FormView& view = *view_;
        const double scale = settings_.On(view.screen());

        const QRect available = view.screen()->availableGeometry();
        QVERIFY(available.contains(view.frameGeometry()));
        const ui::Placement p =
            ui::PlaceWindow(scale, view.windowHandle()->frameMargins(), available);
        QCOMPARE(view.size(), p.client);
        QCOMPARE(view.minimumSize(), p.minimum);
        view.resize(10, 10);
        QCOMPARE(view.size(), p.minimum);
        view.resize(32767, 32767);
        QCOMPARE(view.size(), view.maximumSize());
        QVERIFY(view.maximumSize().width() <=
                std::max(4 * ui::FormView::DesignSize().width(), view.screen()->size().width()));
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
    ui::ScaleSettings settings = ui::TakeScaleSettings();
    QApplication app(argc, argv);
    ui::InstallFontSubstitution();
    ScreenFitTest test(std::move(settings));
    return QTest::qExec(&test, argc, argv);
}

#include "screen_fit_test.moc"
