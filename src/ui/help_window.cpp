// The help text, built from the palette's kanji, fitted to the screen beside the game.
#include "help_window.h"

#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <cmath>

#include "appearance.h"
#include "desktop/window_placement.h"
#include "geometry.h"
#include "glyph_text.h"

namespace jikaban::ui {
namespace {

// The text's width and margin at the game's designed scale, in pixels.
constexpr int kTextWidth = 420;
constexpr int kMargin = 11;

QString KanjiRows(const Form1& form) {
    QString rows;
    for (int k = 0; k < 9; ++k) {
        if (const puzzle::GlyphInfo* g = GlyphOf(form.Picture2[k].Picture())) {
            rows += QStringLiteral("<tr><td>%1</td><td><b>%2</b></td><td>%3</td></tr>")
                        .arg(k + 1)
                        .arg(FromUtf8(g->kanji), FromUtf8(g->readings));
        }
    }
    return rows;
}

}  // namespace

HelpWindow::HelpWindow(const Form1& form, QWidget* parent)
    : QDialog(parent), form_(form), text_(new QLabel(this)) {
    setWindowTitle(QStringLiteral("字花盤の遊び方"));
    // Modeless: the game and its clock go on while the help is open.
    setModal(false);
    text_->setTextFormat(Qt::RichText);
    text_->setWordWrap(true);
    text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    text_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(text_);
    // Sized by Open to fit the screen, not by the text's own wishes.
    layout->setSizeConstraint(QLayout::SetNoConstraint);
}

void HelpWindow::Refresh() {
    if (!isVisible() || !TakeKanji()) {
        return;
    }
    // A longer table than before must not run off the bottom.
    if (text_->heightForWidth(text_->width()) > text_->height()) {
        FitBesideGame();
    }
}

bool HelpWindow::TakeKanji() {
    const QString rows = KanjiRows(form_);
    if (rows == kanji_ && !text_->text().isEmpty()) {
        return false;
    }
    kanji_ = rows;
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
            .arg(kanji_));
    return true;
}

QSize HelpWindow::LayOut(double scale) {
    // The toolkit's default font, as the game's own buttons draw it, at the help's scale.
    text_->setFont(DesignFont(layout::Font{}, scale));
    const int margin = static_cast<int>(std::lround(kMargin * scale));
    layout()->setContentsMargins(margin, margin, margin, margin);
    const int width = std::max(1, static_cast<int>(std::lround(kTextWidth * scale)));
    return {width + 2 * margin, text_->heightForWidth(width) + 2 * margin};
}

void HelpWindow::Open() {
    TakeKanji();
    FitBesideGame();
    show();
    raise();
    activateWindow();
}

void HelpWindow::FitBesideGame() {
    QWidget& game = *parentWidget();
    const QScreen* screen = game.screen();
    const QRect available = screen->availableGeometry();
    const QMargins frame = ExpectedFrame(*this);
    // As large as the game's own texts, or as much smaller as it takes to fit the screen; the
    // wrapped text does not shrink in proportion, so the fit is tried again until it holds.
    double scale = Geometry::Fit(game.size()).Scale();
    QSize client = LayOut(scale);
    for (int tries = 0; tries < 8; ++tries) {
        const QSize outer = client.grownBy(frame);
        const double fit = std::min(available.width() / double(outer.width()),
                                    available.height() / double(outer.height()));
        if (fit >= 1.0) {
            break;
        }
        scale *= std::max(0.5, fit * 0.98);
        client = LayOut(scale);
    }
    const QPoint at = PlaceBeside(game.frameGeometry(), client.grownBy(frame), available);
    setGeometry(QRect(at + QPoint(frame.left(), frame.top()), client));
}

}  // namespace jikaban::ui
