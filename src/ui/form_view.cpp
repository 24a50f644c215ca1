// The game window's widgets, scaling, input translation and change-driven redrawing.
#include "form_view.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QResizeEvent>
#include <algorithm>
#include <cmath>

#include "appearance.h"
#include "puzzle/glyph_sets.h"

namespace jikaban::ui {
namespace {

constexpr int kDesignWidthPx = layout::kForm.width / layout::kTwipsPerPixel;    // 681
constexpr int kDesignHeightPx = layout::kForm.height / layout::kTwipsPerPixel;  // 669

bool IsPictureBox(Ctl name) {
    return name >= Ctl::Picture1 && name <= Ctl::Picture9;
}
bool IsTextBox(Ctl name) {
    return name >= Ctl::Text1 && name <= Ctl::Text3;
}
bool IsButton(Ctl name) {
    return name >= Ctl::Command1 && name <= Ctl::Command4;
}
bool IsLabel(Ctl name) {
    return name >= Ctl::Label1 && name <= Ctl::Label13;
}

QString FromUtf8(std::string_view s) {
    return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size()));
}

const puzzle::GlyphInfo* GlyphOf(PictureRef ref) {
    if (!ref.IsGlyph()) {
        return nullptr;
    }
    return &puzzle::kGlyphSets[ref.GlyphSet()][ref.GlyphSlot()];
}

bool IsPaletteColour(Colour c) {
    return std::find(layout::kPaletteColours.begin(), layout::kPaletteColours.end(), c) !=
           layout::kPaletteColours.end();
}

MouseButton ToButton(Qt::MouseButton b) {
    switch (b) {
        case Qt::RightButton:
            return MouseButton::Right;
        case Qt::MiddleButton:
            return MouseButton::Middle;
        default:
            return MouseButton::Left;
    }
}

int ToShift(Qt::KeyboardModifiers m) {
    return (m.testFlag(Qt::ShiftModifier) ? 1 : 0) | (m.testFlag(Qt::ControlModifier) ? 2 : 0) |
           (m.testFlag(Qt::AltModifier) ? 4 : 0);
}

QString CellName(int index, PictureRef picture) {
    const puzzle::GlyphInfo* g = GlyphOf(picture);
    return QStringLiteral("%1行%2列 %3")
        .arg(index / 9 + 1)
        .arg(index % 9 + 1)
        .arg(g != nullptr ? FromUtf8(g->kanji) : QStringLiteral("空き"));
}

}  // namespace

FormView::FormView(Form1& form, QWidget* parent) : QWidget(parent), form_(form) {
    setWindowTitle(FromUtf8(form_.Caption()));
    setAutoFillBackground(false);
    setAttribute(Qt::WA_OpaquePaintEvent);
    Build();
    form_.SetListener(this);
    form_.SetBeeper(this);
    timer_.setTimerType(Qt::PreciseTimer);
    connect(&timer_, &QTimer::timeout, this, [this] { form_.Tick(); });
    flash_.setSingleShot(true);
    flash_.setInterval(kFlashMs);
    connect(&flash_, &QTimer::timeout, this, &FormView::EndFlash);
    SyncTimer();
    resize(DesignSize());
    Relayout();
    UpdateRings();
}

FormView::~FormView() {
    form_.SetListener(nullptr);
    form_.SetBeeper(nullptr);
}

QSize FormView::DesignSize() {
    return {kDesignWidthPx, kDesignHeightPx};
}

void FormView::Build() {
    widgets_.reserve(layout::Controls().size());
    for (const layout::ControlDesign& d : layout::Controls()) {
        const Ctl name = d.id.name;
        const int index = d.id.index;
        QWidget* w = nullptr;
        if (IsPictureBox(name)) {
            const PictureBox& box = *form_.PictureBoxAt(d.id);
            const bool tile =
                name == Ctl::Picture1 || name == Ctl::Picture2 || name == Ctl::Picture3;
            QWidget* parent = name == Ctl::Picture3 ? static_cast<QWidget*>(cells_[index]) : this;
            auto* p = new PictureBoxWidget(
                box, tile ? PictureBoxWidget::Kind::Tile : PictureBoxWidget::Kind::Plain, cache_,
                parent);
            p->setHidden(!box.Visible());
            if (name == Ctl::Picture1) {
                cells_[index] = p;
                p->setAccessibleName(CellName(index, box.Picture()));
                // Only the cell the player stands on takes focus, so Tab visits the board once.
                p->setFocusPolicy(index == 0 ? Qt::StrongFocus : Qt::NoFocus);
            } else if (name == Ctl::Picture3) {
                overlays_[index] = p;
                p->setAccessibleName(QStringLiteral("解答"));
            } else if (name == Ctl::Picture2) {
                palette_[index] = p;
            }
            w = p;
        } else if (IsLabel(name)) {
            w = new LabelWidget(*form_.LabelAt(d.id), d, this);
        } else if (IsTextBox(name)) {
            auto* edit = new QLineEdit(this);
            // The designed font before the text: a line edit lays its text out on every change.
            edit->setFont(DesignFont(d.font, scale_));
            edit->setAlignment(d.align == layout::Align::Centre ? Qt::AlignCenter : Qt::AlignLeft);
            edit->setText(QString::fromStdString(form_.TextBoxAt(d.id)->Text()));
            edit->setTextMargins(0, 0, 0, 0);
            TextBox* box = form_.TextBoxAt(d.id);
            connect(edit, &QLineEdit::textEdited, this,
                    [box](const QString& text) { box->SetText(text.toStdString()); });
            if (name == Ctl::Text1) {
                edit->installEventFilter(this);
                edit->setAccessibleName(QStringLiteral("問題番号"));
            } else {
                edit->setFocusPolicy(Qt::ClickFocus);
                edit->setAccessibleName(name == Ctl::Text2 ? QStringLiteral("お手つき回数")
                                                           : QStringLiteral("時間"));
            }
            w = edit;
        } else if (IsButton(name)) {
            auto* button = new QPushButton(FromUtf8(d.text), this);
            button->setFocusPolicy(Qt::StrongFocus);
            const ControlId id = d.id;
            connect(button, &QPushButton::clicked, this, [this, id] {
                form_.Events().Raise(id, Event::Click);
                UpdateRings();
            });
            if (name == Ctl::Command3) {
                button->setAccessibleName(QStringLiteral("問題番号を上げる"));
            } else if (name == Ctl::Command4) {
                button->setAccessibleName(QStringLiteral("問題番号を下げる"));
            }
            w = button;
        }
        if (w != nullptr) {
            widgets_.emplace_back(&d, w);
        }
    }
    for (Ctl b : {Ctl::Command1, Ctl::Command2, Ctl::Command3, Ctl::Command4}) {
        SyncButton(b);
    }
    // A button placed over the end of a caption's line would hide its last characters; such a
    // caption is given only the room up to the button.
    for (const layout::ControlDesign& label : layout::Controls()) {
        if (!IsLabel(label.id.name)) {
            continue;
        }
        int room = label.rect.width;
        const int lineBottom = label.rect.top + label.rect.height / 2;
        for (const layout::ControlDesign& other : layout::Controls()) {
            const layout::Rect& r = other.rect;
            if (IsButton(other.id.name) && r.left > label.rect.left &&
                r.left < label.rect.Right() && r.top < lineBottom && r.Bottom() > label.rect.top) {
                room = std::min(room, r.left - label.rect.left);
            }
        }
        LabelFor(label.id.name)->SetRoom(room);
    }
    // Tab: the problem number, its arrows, the two game buttons, then the board.
    QWidget* order[] = {TextBoxFor(Ctl::Text1),   ButtonFor(Ctl::Command3),
                        ButtonFor(Ctl::Command4), ButtonFor(Ctl::Command1),
                        ButtonFor(Ctl::Command2), cells_[0]};
    for (std::size_t k = 0; k + 1 < std::size(order); ++k) {
        setTabOrder(order[k], order[k + 1]);
    }
    for (int i = 1; i < 81; ++i) {
        setTabOrder(cells_[i - 1], cells_[i]);
    }
}

QWidget* FormView::WidgetFor(ControlId id) const {
    switch (id.name) {
        case Ctl::Picture1:
            return id.index >= 0 && id.index < 81 ? cells_[id.index] : nullptr;
        case Ctl::Picture3:
            return id.index >= 0 && id.index < 81 ? overlays_[id.index] : nullptr;
        case Ctl::Picture2:
            return id.index >= 0 && id.index < 10 ? palette_[id.index] : nullptr;
        default:
            break;
    }
    for (const auto& [design, widget] : widgets_) {
        if (design->id == id) {
            return widget;
        }
    }
    return nullptr;
}

LabelWidget* FormView::LabelFor(Ctl name) const {
    return static_cast<LabelWidget*>(IsLabel(name) ? WidgetFor({name, 0}) : nullptr);
}
QLineEdit* FormView::TextBoxFor(Ctl name) const {
    return static_cast<QLineEdit*>(IsTextBox(name) ? WidgetFor({name, 0}) : nullptr);
}
QPushButton* FormView::ButtonFor(Ctl name) const {
    return static_cast<QPushButton*>(IsButton(name) ? WidgetFor({name, 0}) : nullptr);
}

QRect FormView::Place(const layout::Rect& r, bool child) const {
    // Edges are rounded rather than sizes, so controls that share an edge in the design still
    // share it at any scale.
    auto px = [this](int twips) {
        return static_cast<int>(std::lround(twips * scale_ / layout::kTwipsPerPixel));
    };
    const QPoint o = child ? QPoint() : origin_;
    const int left = px(r.left), top = px(r.top);
    return {o.x() + left, o.y() + top, px(r.Right()) - left, px(r.Bottom()) - top};
}

void FormView::Relayout() {
    laidOut_ = size();
    scale_ = std::min(width() / double(kDesignWidthPx), height() / double(kDesignHeightPx));
    if (scale_ <= 0) {
        scale_ = 1.0;
    }
    origin_ = QPoint(static_cast<int>(std::lround((width() - kDesignWidthPx * scale_) / 2)),
                     static_cast<int>(std::lround((height() - kDesignHeightPx * scale_) / 2)));
    for (const auto& [design, widget] : widgets_) {
        const Ctl name = design->id.name;
        widget->setGeometry(Place(design->rect, name == Ctl::Picture3));
        if (IsPictureBox(name)) {
            static_cast<PictureBoxWidget*>(widget)->SetScale(scale_);
        } else if (IsLabel(name)) {
            static_cast<LabelWidget*>(widget)->SetScale(scale_);
        } else {
            widget->setFont(DesignFont(design->font, scale_));
        }
    }
    update();
}

void FormView::resizeEvent(QResizeEvent* /*event*/) {
    // The first show reports the size the constructor already laid out.
    if (size() != laidOut_) {
        Relayout();
    }
}

void FormView::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    p.fillRect(rect(), ToQColor(SystemColour::ButtonFace));
}

QPoint FormView::ToTwips(QPointF pos) const {
    return {
        static_cast<int>(std::floor((pos.x() - origin_.x()) / scale_ * layout::kTwipsPerPixel)),
        static_cast<int>(std::floor((pos.y() - origin_.y()) / scale_ * layout::kTwipsPerPixel))};
}

void FormView::Press(QPoint twips, MouseButton button, int shift) {
    form_.PointerPress(twips.x(), twips.y(), button, shift);
    UpdateRings();
}

void FormView::Release(QPoint twips, MouseButton button) {
    const std::optional<ControlId> target = form_.HitTest(twips.x(), twips.y());
    const int missesBefore = form_.MissCount;
    form_.PointerRelease(twips.x(), twips.y(), button);
    if (form_.MissCount > missesBefore && target && target->name == Ctl::Picture1) {
        flashCell_ = target->index;
        flash_.start();
    }
    UpdateRings();
}

void FormView::mousePressEvent(QMouseEvent* event) {
    Press(ToTwips(event->position()), ToButton(event->button()), ToShift(event->modifiers()));
    event->accept();
}

void FormView::mouseReleaseEvent(QMouseEvent* event) {
    Release(ToTwips(event->position()), ToButton(event->button()));
    event->accept();
}

int FormView::FocusedCell() const {
    const QWidget* focus = QApplication::focusWidget();
    for (int i = 0; i < 81; ++i) {
        if (cells_[i] == focus) {
            return i;
        }
    }
    return -1;
}

void FormView::MoveCellFocus(int index) {
    cells_[focusCell_]->setFocusPolicy(Qt::NoFocus);
    focusCell_ = index;
    cells_[index]->setFocusPolicy(Qt::StrongFocus);
    cells_[index]->setFocus(Qt::OtherFocusReason);
}

void FormView::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    // Keys 1 to 9 choose a palette slot exactly as a click on it does.
    const bool plain =
        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (plain && key >= Qt::Key_1 && key <= Qt::Key_9) {
        const ControlId slot{Ctl::Picture2, static_cast<std::int16_t>(key - Qt::Key_1)};
        form_.Events().Raise(slot, Event::MouseDown);
        form_.Events().Raise(slot, Event::Click);
        UpdateRings();
        return;
    }
    const int cell = FocusedCell();
    if (cell < 0) {
        QWidget::keyPressEvent(event);
        return;
    }
    const int row = cell / 9, column = cell % 9;
    switch (key) {
        case Qt::Key_Left:
            MoveCellFocus(row * 9 + (column + 8) % 9);
            return;
        case Qt::Key_Right:
            MoveCellFocus(row * 9 + (column + 1) % 9);
            return;
        case Qt::Key_Up:
            MoveCellFocus((row + 8) % 9 * 9 + column);
            return;
        case Qt::Key_Down:
            MoveCellFocus((row + 1) % 9 * 9 + column);
            return;
        case Qt::Key_Space:
        case Qt::Key_Return:
        case Qt::Key_Enter: {
            // The same path as a mouse click at the cell's centre: a shown answer still covers it.
            const layout::Rect r =
                layout::ClientRect({Ctl::Picture1, static_cast<std::int16_t>(cell)});
            const QPoint centre(r.left + r.width / 2, r.top + r.height / 2);
            Press(centre, MouseButton::Left, 0);
            Release(centre, MouseButton::Left);
            return;
        }
        default:
            QWidget::keyPressEvent(event);
            return;
    }
}

bool FormView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress && watched == TextBoxFor(Ctl::Text1)) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
            case Qt::Key_Up:
                ButtonFor(Ctl::Command3)->click();
                return true;
            case Qt::Key_Down:
                ButtonFor(Ctl::Command4)->click();
                return true;
            case Qt::Key_Return:
            case Qt::Key_Enter:
                ButtonFor(Ctl::Command1)->click();
                return true;
            default:
                break;
        }
    }
    return QWidget::eventFilter(watched, event);
}

void FormView::EndFlash() {
    flash_.stop();
    flashCell_ = -1;
    UpdateRings();
}

void FormView::Beep() {
    QApplication::beep();
}

void FormView::SyncTimer() {
    if (form_.Timer1.Running()) {
        if (!timer_.isActive() || timer_.interval() != form_.Timer1.Interval()) {
            timer_.start(form_.Timer1.Interval());
        }
    } else {
        timer_.stop();
    }
}

void FormView::SyncTextBox(Ctl name) {
    QLineEdit* edit = TextBoxFor(name);
    const QString text = QString::fromStdString(form_.TextBoxAt({name, 0})->Text());
    if (edit->text() != text) {
        edit->setText(text);
    }
}

void FormView::SyncButton(Ctl name) {
    QPushButton* button = ButtonFor(name);
    const CommandButton& model = *form_.ButtonAt({name, 0});
    button->setText(QString::fromStdString(model.Caption()));
    if (!IsSystemColour(model.BackColor())) {
        QPalette pal = button->palette();
        const QColor back = ToQColor(model.BackColor());
        pal.setColor(QPalette::Button, back);
        pal.setColor(QPalette::ButtonText, InkOn(back));
        button->setPalette(pal);
    }
}

void FormView::PropertyChanged(ControlId id, Prop prop) {
    const Ctl name = id.name;
    if (IsPictureBox(name)) {
        auto* w = static_cast<PictureBoxWidget*>(WidgetFor(id));
        if (w == nullptr) {
            return;
        }
        if (prop == Prop::Visible) {
            w->setHidden(!w->Box().Visible());
        } else {
            w->update();
        }
        if (name == Ctl::Picture1 && prop == Prop::Picture) {
            w->setAccessibleName(CellName(id.index, w->Box().Picture()));
        }
    } else if (IsTextBox(name)) {
        SyncTextBox(name);
    } else if (IsLabel(name)) {
        LabelWidget* label = LabelFor(name);
        label->Sync();
        if (name == Ctl::Label3 && QAccessible::isActive()) {
            QAccessibleEvent alert(label, QAccessible::Alert);
            QAccessible::updateAccessibility(&alert);
        }
    } else if (IsButton(name)) {
        SyncButton(name);
    } else if (name == Ctl::Timer1) {
        SyncTimer();
    }
}

void FormView::UpdateRings() {
    const Colour chosen = form_.Picture2[9].BackColor();
    const bool choosing = IsPaletteColour(chosen);
    for (int i = 0; i < 81; ++i) {
        Rings r;
        r.highlight = choosing && form_.Picture1[i].BackColor() == chosen;
        r.flash = i == flashCell_;
        cells_[i]->SetRings(r);
        Rings o;
        o.highlight = choosing && form_.Picture3[i].BackColor() == chosen;
        overlays_[i]->SetRings(o);
    }
    for (int k = 0; k < 9; ++k) {
        const auto [needed, placed] = Progress(k);
        Rings r;
        r.done = needed > 0 && placed == needed;
        palette_[k]->SetRings(r);
        const SlotText text{form_.Picture2[k].Picture(), needed, placed};
        if (text == slotText_[k]) {
            continue;
        }
        slotText_[k] = text;
        palette_[k]->setToolTip(PaletteToolTip(k));
        const puzzle::GlyphInfo* g = GlyphOf(text.picture);
        palette_[k]->setAccessibleName(g != nullptr ? FromUtf8(g->kanji) : QString());
    }
    const SlotText selection{form_.Picture2[9].Picture()};
    if (selection != slotText_[9]) {
        slotText_[9] = selection;
        const puzzle::GlyphInfo* sel = GlyphOf(selection.picture);
        palette_[9]->setAccessibleName(
            QStringLiteral("選択した漢字 %1")
                .arg(sel != nullptr ? FromUtf8(sel->kanji) : QStringLiteral("なし")));
    }
}

std::pair<int, int> FormView::Progress(int slot) const {
    // The answer layer says where a kanji belongs; the cells say where it already stands.
    const Colour c = form_.Picture2[slot].BackColor();
    int needed = 0, placed = 0;
    for (int i = 0; i < 81; ++i) {
        if (form_.Picture3[i].BackColor() == c) {
            ++needed;
            placed += form_.Picture1[i].BackColor() == c ? 1 : 0;
        }
    }
    return {needed, placed};
}

QString FormView::PaletteToolTip(int slot) const {
    const puzzle::GlyphInfo* g = GlyphOf(form_.Picture2[slot].Picture());
    if (g == nullptr) {
        return {};
    }
    QString tip = QStringLiteral("%1（%2）").arg(FromUtf8(g->kanji), FromUtf8(g->readings));
    const auto [needed, placed] = Progress(slot);
    if (needed > 0) {
        tip += QStringLiteral("\nあと%1個").arg(needed - placed);
    }
    return tip;
}

}  // namespace jikaban::ui
