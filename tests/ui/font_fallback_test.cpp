// The game's start-up font choice run as the game runs it, once per fontconfig configuration that
// CTest names: the family chosen, the one warning, and that the window's texts are drawn in it.
#include <QApplication>
#include <QFontInfo>
#include <QRawFont>
#include <QtTest>

#include "game_fixture.h"
#include "shown_text.h"
#include "ui/appearance.h"
#include "ui/desktop/font_setup.h"
#include "ui/form_view.h"

using namespace jikaban;

class FontFallbackTest : public QObject {
    Q_OBJECT

public:
    FontFallbackTest(ui::GameFont font, QString expected)
        : font_(std::move(font)), expected_(std::move(expected)) {}

private:
    const ui::GameFont font_;
    const QString expected_;  // the family that should be chosen; empty for none

    QString Family() const { return QString::fromStdString(font_.family); }
    QString Warning() const { return QString::fromStdString(font_.warning); }

private Q_SLOTS:
    void choosesTheExpectedFamily() { QCOMPARE(Family(), expected_); }

    void warnsInOneLineNamingThePackage() {
        if (expected_ == QLatin1String(ui::kSubstituteFamily)) {
            QCOMPARE(Warning(), QString());
            return;
        }
        QVERIFY(Warning().contains(QStringLiteral("fonts-ipafont-gothic")));
        QVERIFY(!Warning().contains(QLatin1Char('\n')));
        if (expected_.isEmpty()) {
            QVERIFY2(Warning().contains(QStringLiteral("no Japanese")), qPrintable(Warning()));
        } else {
            QVERIFY2(Warning().contains(expected_), qPrintable(Warning()));
        }
    }

    void drawsEveryShownTextInIt() {
        if (expected_.isEmpty()) {
            QSKIP("no Japanese Gothic in this configuration: nothing to draw the texts in");
        }
        testing::StartedGame game;
        game.NewGame("1");
        ui::FormView view(game.form);
        for (const bool bold : {false, true}) {
            const QFont font = ui::DesignFont(layout::Font{1125, bold, false}, 1.0);
            QCOMPARE(QFontInfo(font).family(), expected_);
            const QRawFont raw = QRawFont::fromFont(font);
            QVERIFY(raw.isValid());
            QString missing;
            for (const char32_t c : testing::ShownText(view).toUcs4()) {
                if (c >= 0x20 && !raw.supportsCharacter(c)) {
                    missing += QString::fromUcs4(&c, 1);
                }
            }
            QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("not in ") + expected_ +
                                                   QStringLiteral(": ") + missing));
        }
    }
};

int main(int argc, char* argv[]) {
    // As the game starts: before the application object and its font database.
    ui::GameFont font = ui::SetUpGameFont();
    QApplication app(argc, argv);
    ui::InstallFontSubstitution(font.family);
    FontFallbackTest test(std::move(font), qEnvironmentVariable("JIKABAN_EXPECTED_FAMILY"));
    return QTest::qExec(&test, argc, argv);
}

#include "font_fallback_test.moc"
