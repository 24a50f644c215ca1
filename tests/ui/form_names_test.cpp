// What the screen reader and the tooltips say of the board and the palette as the game goes on.
#include "window_play.h"

using namespace jikaban;

class FormNamesTest : public testing::WindowPlay {
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { ui::InstallFontSubstitution(); }

    void init() {
        Open();
        QVERIFY(Show());
    }

    void cleanup() { Close(); }

    void accessibleNamesDescribeTheBoard() {
        QCOMPARE(view_->Cell(0)->accessibleName(), QStringLiteral("1行1列 空き"));
        Click(view_->ButtonFor(Ctl::Command1));
        QCOMPARE(view_->Cell(0)->accessibleName(), QStringLiteral("1行1列 蘭 初めから"));
        QCOMPARE(view_->Cell(2)->accessibleName(), QStringLiteral("1行3列 空き"));
        QCOMPARE(view_->PaletteSlot(0)->accessibleName(), QStringLiteral("梅"));
        ChooseSlot(5);
        QCOMPARE(view_->PaletteSlot(9)->accessibleName(), QStringLiteral("選択した漢字 藤"));
        Click(view_->Cell(2));
        QCOMPARE(view_->Cell(2)->accessibleName(), QStringLiteral("1行3列 藤"));
    }

    // Notes in slot order, each whose kanji already stands in the cell's row, column or block
    // marked as the board marks it; an empty cell of a board the tenth miss ended is shut, its
    // notes no longer shown.
    void notesAndTheEndedBoardAreNamed() {
        Click(view_->ButtonFor(Ctl::Command1));
        for (int slot : {5, 3}) {  // 藤, the cell's answer; 蘭, already in 1行1列
            ChooseSlot(slot);
            RightClick(view_->Cell(2));
        }
        QCOMPARE(view_->Cell(2)->accessibleName(),
                 QStringLiteral("1行3列 空き メモ 蘭（重複） 藤"));
        RightClick(view_->Cell(2));  // 蘭 noted again: rubbed out
        QCOMPARE(view_->Cell(2)->accessibleName(), QStringLiteral("1行3列 空き メモ 藤"));
        ChooseSlot(0);
        for (int miss = 0; miss < 10; ++miss) {
            Click(view_->Cell(0));  // a given: a miss each time
        }
        QCOMPARE(view_->Cell(2)->accessibleName(), QStringLiteral("1行3列 終了"));
        QCOMPARE(view_->Cell(0)->accessibleName(), QStringLiteral("1行1列 蘭 初めから"));
    }

    // While the answer lies over the board each piece of it says where it lies and what it is.
    void answerOverlaysNameTheirCellAndKanji() {
        Click(view_->ButtonFor(Ctl::Command1));
        Click(view_->ButtonFor(Ctl::Command2));
        QCOMPARE(view_->Overlay(0)->accessibleName(), QStringLiteral("解答 1行1列 蘭"));
        QCOMPARE(view_->Overlay(80)->accessibleName(), QStringLiteral("解答 9行9列 菊"));
        Click(view_->ButtonFor(Ctl::Command2));
        QCOMPARE(view_->Overlay(0)->accessibleName(), QStringLiteral("解答"));
    }

    // The tiles' tooltips and names are remade only when what they say changes; they must still
    // follow every change.
    void paletteTooltipsAndNamesFollowTheGame() {
        auto tilesAgree = [this] {
            for (int k = 0; k < 9; ++k) {
                QCOMPARE(view_->PaletteSlot(k)->toolTip(),
                         ui::PaletteToolTip(form_->Picture2[k].Picture(),
                                            aids::SlotProgress(*form_, k)));
            }
        };
        tilesAgree();
        QCOMPARE(view_->PaletteSlot(9)->accessibleName(), QStringLiteral("選択した漢字 なし"));
        Click(view_->ButtonFor(Ctl::Command1));
        tilesAgree();
        const QString before = view_->PaletteSlot(5)->toolTip();
        ChooseSlot(5);
        Click(view_->Cell(2));  // 藤 placed
        tilesAgree();
        QVERIFY(view_->PaletteSlot(5)->toolTip() != before);
        view_->TextBoxFor(Ctl::Text1)->setText(QStringLiteral("2"));
        form_->Text1.SetText("2");
        Click(view_->ButtonFor(Ctl::Command1));
        tilesAgree();
        QVERIFY(view_->PaletteSlot(0)->toolTip().startsWith(QStringLiteral("松")));
        QCOMPARE(view_->PaletteSlot(0)->accessibleName(), QStringLiteral("松"));
    }
};

QTEST_MAIN(FormNamesTest)
#include "form_names_test.moc"
