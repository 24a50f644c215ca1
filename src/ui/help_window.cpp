// The help text, built from the palette's kanji each time the window opens.
#include "help_window.h"

#include <QVBoxLayout>

#include "glyph_text.h"

namespace jikaban::ui {

HelpWindow::HelpWindow(const Form1& form, QWidget* parent)
    : QDialog(parent), form_(form), text_(new QLabel(this)) {
    setWindowTitle(QStringLiteral("字花盤の遊び方"));
    // Modeless: the game and its clock go on while the help is open.
    setModal(false);
    text_->setTextFormat(Qt::RichText);
    text_->setWordWrap(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
}

void HelpWindow::Open() {
    QString kanji;
    for (int k = 0; k < 9; ++k) {
        if (const puzzle::GlyphInfo* g = GlyphOf(form_.Picture2[k].Picture())) {
            kanji += QStringLiteral("<tr><td>%1</td><td><b>%2</b></td><td>%3</td></tr>")
                         .arg(k + 1)
                         .arg(FromUtf8(g->kanji), FromUtf8(g->readings));
        }
    }
    text_->setText(
        QStringLiteral(
            "<h3>遊び方</h3>"
            "<p>９×９の盤に９つの漢字を入れます。どの横の列、縦の列、太線で囲まれた３×３の"
            "ブロックにも、同じ漢字は１つずつしか入りません。問題番号（1か2）を選んで"
            "「問題セット」を押すと始まります。間違えるとお手つきになり、１０回で終わりです。</p>"
            "<h3>マウス</h3>"
            "<p>下の色の札をクリックして漢字を選び、空いたマスをクリックして置きます。"
            "空いたマスを右クリックすると、選んだ漢字のメモを書いたり消したりできます。"
            "メモはお手つきになりません。</p>"
            "<h3>キーボード</h3>"
            "<p>1～9：漢字を選ぶ　矢印：マスを移る　スペース・Enter：置く<br>"
            "Ctrl+1～9：その漢字のメモを書く・消す　Tab：次の部品へ<br>"
            "問題番号の欄では ↑↓ で番号を変え、Enter で始めます。F1：この画面　Esc：閉じる</p>"
            "<h3>この問題の漢字</h3><table cellspacing=\"4\">%1</table>")
            .arg(kanji));
    show();
    raise();
    activateWindow();
}

}  // namespace jikaban::ui
