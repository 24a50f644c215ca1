// The help window: opened by F1 over the game's kanji, its marks drawn as the board draws them.
#include <QAccessible>
#include <functional>

#include "window_play.h"

using namespace jikaban;

class FormHelpTest : public testing::WindowPlay {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ui::InstallFontSubstitution(); }

    void init() {
        Open();
        QVERIFY(Show());
    }

    void cleanup() { Close(); }

    void f1OpensHelpWithTheProblemsKanji() {
        Activate();
        view_->TextBoxFor(Ctl::Text1)->setText(QStringLiteral("2"));
        form_->Text1.SetText("2");
        Click(view_->ButtonFor(Ctl::Command1));
        Key(Qt::Key_F1);
        const ui::HelpWindow* help = view_->Help();
        QVERIFY(help != nullptr);
        QVERIFY(help->isVisible());
        QVERIFY(!help->isModal());
        const QString text = help->Text();
        // The problem's kanji, the miss rule, the clock, the pause, the answer, the keys.
        for (const char* words :
             {"松", "まつ", "樫", "かし", "右クリック", "Ctrl+1",
              "漢字を選ばずにマスをクリックした", "漢字がもう入っているマスをクリックした",
              "禁止の形", "時計", "一時停止", "遊んだ時間だけ", "「解答を見る」を押すと",
              "カーソルを動かす", "次の項目へ"}) {
            QVERIFY2(text.contains(QString::fromUtf8(words)), words);
        }
        QVERIFY(!text.contains(QStringLiteral("部品")));
        // Qt adds the game's name to the title; the title itself does not repeat it.
        QVERIFY(!help->windowTitle().contains(QStringLiteral("字花盤")));
        QVERIFY(QFontInfo(help->font()).pixelSize() >= 16);
        QVERIFY(Clock().Timer().isActive());
        QTest::keyClick(const_cast<ui::HelpWindow*>(help), Qt::Key_Escape);
        QVERIFY(!help->isVisible());
        QVERIFY(Clock().Timer().isActive());
    }

    // Opening the help makes its own window and nothing else native: a native widget in the
    // game's window would be a window of the server's for each of its controls.
    void helpLeavesTheGamesWidgetsAlone() {
        Activate();
        const auto native = [this] {
            QStringList found;
            for (const QWidget* w : view_->findChildren<QWidget*>()) {
                if (w->window() == view_.get() &&
                    (w->testAttribute(Qt::WA_NativeWindow) || w->internalWinId() != 0)) {
                    found << QString::fromLatin1(w->metaObject()->className());
                }
            }
            return found;
        };
        QCOMPARE(native(), QStringList());
        Key(Qt::Key_F1);
        QVERIFY(view_->Help() != nullptr && view_->Help()->internalWinId() != 0);
        QCOMPARE(native(), QStringList());
    }

    // Each mark's words are one accessible text, labelling nothing, and the drawn mark beside
    // them has no name of its own: a screen reader reads the list, and reads each row once.
    void eachMarkIsReadOnce() {
        Key(Qt::Key_F1);
        QVERIFY(view_->Help() != nullptr);
        QList<QAccessibleInterface*> all;
        const std::function<void(QAccessibleInterface*)> walk = [&](QAccessibleInterface* at) {
            all << at;
            for (int i = 0; i < at->childCount(); ++i) {
                walk(at->child(i));
            }
        };
        walk(QAccessible::queryAccessibleInterface(const_cast<ui::HelpWindow*>(view_->Help())));
        for (const ui::HelpMark& mark : ui::HelpMarks()) {
            const QString words = QString::fromUtf8(mark.words);
            QList<QAccessibleInterface*> said;
            for (QAccessibleInterface* object : all) {
                if (object->text(QAccessible::Name).contains(words)) {
                    said << object;
                }
            }
            QVERIFY2(said.size() == 1, mark.words);
            QCOMPARE(said[0]->role(), QAccessible::StaticText);
            QVERIFY2(said[0]->relations().isEmpty(), mark.words);
        }
        for (QWidget* sample : view_->Help()->MarkSamples()) {
            QVERIFY(
                QAccessible::queryAccessibleInterface(sample)->text(QAccessible::Name).isEmpty());
        }
    }

    // Each mark in the help is drawn as the board draws it: the same tile with the same marks on
    // the board gives the same pixels.
    void helpDrawsEachMarkAsTheBoardDoes() {
        Click(view_->ButtonFor(Ctl::Command1));
        Key(Qt::Key_F1);
        const ui::HelpWindow* help = view_->Help();
        QVERIFY(help != nullptr);
        const std::span<const ui::HelpMark> marks = ui::HelpMarks();
        QCOMPARE(help->MarkSamples().size(), marks.size());
        for (std::size_t i = 0; i < marks.size(); ++i) {
            const ui::HelpMark& mark = marks[i];
            QWidget* sample = help->MarkSamples()[i];
            QVERIFY2(help->Text().contains(QString::fromUtf8(mark.words)), mark.words);
            // A board cell showing the same kanji (or none) on the same colour, with cells over
            // its last column and row, not a bar.
            int cell = -1;
            for (int c = 0; c < kCellCount && cell < 0; ++c) {
                const PictureBox& box = form_->Picture1[c];
                const bool same = mark.slot < 0
                                      ? box.BackColor() == EmptyCellColour
                                      : box.BackColor() == form_->Picture2[mark.slot].BackColor();
                const bool coveredByCells = ColumnOf(c) % 3 != 2 && RowOf(c) % 3 != 2;
                if (same && coveredByCells && c != view_->PlayerAids().Player().cursor) {
                    cell = c;
                }
            }
            QVERIFY2(cell >= 0, mark.words);
            const QWidget* tile = view_->Cell(cell);
            QCOMPARE(sample->size(), tile->size());
            view_->Board().SetMarks(cell, mark.marks, {});
            view_->Board().ShowChanges();
            // The neighbours' grid lines lie over a cell's last column and row.
            const QRect open(QPoint(0, 0), tile->size() - QSize(1, 1));
            QCOMPARE(sample->grab().toImage().copy(open), Shown(tile).copy(open));
        }
    }
};

QTEST_MAIN(FormHelpTest)
#include "form_help_test.moc"
