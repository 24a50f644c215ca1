// The game's own window frame, drawn with QPainter into the window's shared-memory buffer.
#include "drawn_frame.h"

#include <QEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QVBoxLayout>
#include <QWindow>

namespace jikaban::ui {
namespace {

// A top-level widget whose layout sets the content inside Margins(), so the content covers
// everything but a 30-pixel title bar and 4-pixel borders, and only those show the frame's own
// painting. paintEvent draws the bar, outline, close button and centred title in those strips. A
// left press on the close button only arms it, and a release still over it closes the window. A
// left press anywhere else goes to the compositor: within kBorder of an edge as a resize of those
// edges, otherwise as a move. Mouse moves keep the close button's hover state and the resize
// cursor current, and a filter on the content copies its title changes.
constexpr int kTitleHeight = 30;
constexpr int kBorder = 4;  // wide enough to take hold of, narrow beside the board

// Neutral greys, close to the title bars of the desktops that leave decorations to programs.
constexpr QRgb kBar = 0xFFE8E8E7;
constexpr QRgb kBarLine = 0xFFC0BFBC;
constexpr QRgb kText = 0xFF2E3436;
constexpr QRgb kHover = 0xFFD0CFCC;
constexpr QRgb kPressed = 0xFFB8B7B4;

}  // namespace

// Mouse tracking is needed so that mouseMoveEvent arrives with no button held, which the hover
// highlight and the resize cursors depend on.
DrawnFrame::DrawnFrame(QWidget& content) : content_(content) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(Margins());
    layout->setSpacing(0);
    layout->addWidget(&content);
    setWindowTitle(content.windowTitle());
    content.installEventFilter(this);
    setMouseTracking(true);
}

// The content is a child of the frame through the layout, and QWidget deletes its children, so it
// is unparented here to survive the frame; the filter goes first so the content sends no more
// events to a frame being destroyed.
DrawnFrame::~DrawnFrame() {
    content_.removeEventFilter(this);
    content_.hide();
    content_.setParent(nullptr);
}

QMargins DrawnFrame::Margins() {
    return {kBorder, kTitleHeight, kBorder, kBorder};
}

// A square 8 pixels shorter than the bar, 4 pixels from its top and 4 from the right border: with
// width 400, side 22 at x = 400 - 4 - 22 - 4 = 370.
QRect DrawnFrame::CloseButton() const {
    const int side = kTitleHeight - 8;
    return {width() - kBorder - side - 4, 4, side, side};
}

bool DrawnFrame::eventFilter(QObject* watched, QEvent* event) {
    if (watched == &content_ && event->type() == QEvent::WindowTitleChange) {
        setWindowTitle(content_.windowTitle());
        update();
    }
    return QWidget::eventFilter(watched, event);
}

// Corners give two edges, for example (2, 2) gives left and top. Only the outer kBorder pixels
// count, so the rest of the title bar moves the window.
Qt::Edges DrawnFrame::EdgesAt(QPoint p) const {
    Qt::Edges edges;
    if (p.x() < kBorder) {
        edges |= Qt::LeftEdge;
    }
    if (p.x() >= width() - kBorder) {
        edges |= Qt::RightEdge;
    }
    if (p.y() < kBorder) {
        edges |= Qt::TopEdge;
    }
    if (p.y() >= height() - kBorder) {
        edges |= Qt::BottomEdge;
    }
    return edges;
}

void DrawnFrame::paintEvent(QPaintEvent* /*event*/) {
    QPainter p(this);
    p.fillRect(rect(), QColor::fromRgb(kBar));
    p.setPen(QColor::fromRgb(kBarLine));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    p.drawLine(kBorder, kTitleHeight - 1, width() - kBorder - 1, kTitleHeight - 1);
    const QRect close = CloseButton();
    if (closeHovered_ || closePressed_) {
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        p.setBrush(QColor::fromRgb(closePressed_ ? kPressed : kHover));
        p.drawEllipse(close);
    }
    // The cross is drawn whether or not the highlight was; inset 7.5 inside the 22-pixel button it
    // leaves a 7-pixel cross.
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor::fromRgb(kText), 1.5));
    const QRectF cross = QRectF(close).adjusted(7.5, 7.5, -7.5, -7.5);
    p.drawLine(cross.topLeft(), cross.bottomRight());
    p.drawLine(cross.topRight(), cross.bottomLeft());
    QFont title = font();
    title.setPixelSize(14);
    title.setBold(true);
    p.setFont(title);
    // The same room is left on both sides so the title stays centred on the whole width: with
    // width 400, it runs from x 30 for 340 pixels.
    const QRect titleRoom(close.width() + 2 * kBorder, 0,
                          width() - 2 * (close.width() + 2 * kBorder), kTitleHeight);
    p.drawText(titleRoom, Qt::AlignCenter, windowTitle());
}

void DrawnFrame::mousePressEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) {
        return;
    }
    const QPoint at = event->position().toPoint();
    // A press on the button returns before the move below, so clicking close does not start
    // dragging the window.
    if (CloseButton().contains(at)) {
        closePressed_ = true;
        update();
        return;
    }
    QWindow* window = windowHandle();
    // No native window exists until the widget has been shown.
    if (window == nullptr) {
        return;
    }
    if (const Qt::Edges edges = EdgesAt(at)) {
        window->startSystemResize(edges);
    } else {
        window->startSystemMove();
    }
}

void DrawnFrame::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton || !closePressed_) {
        return;
    }
    closePressed_ = false;
    update();
    // Releasing off the button only disarms it, so a press can be cancelled by dragging away.
    if (CloseButton().contains(event->position().toPoint())) {
        close();
    }
}

void DrawnFrame::mouseMoveEvent(QMouseEvent* event) {
    const QPoint at = event->position().toPoint();
    const bool hovered = CloseButton().contains(at);
    if (hovered != closeHovered_) {
        closeHovered_ = hovered;
        update();
    }
    const Qt::Edges edges = EdgesAt(at);
    // Top-left and bottom-right corners share one diagonal cursor, and the other two corners the
    // other. Single left or right edges get the horizontal cursor and anything else left (top or
    // bottom) the vertical one.
    if (edges == (Qt::LeftEdge | Qt::TopEdge) || edges == (Qt::RightEdge | Qt::BottomEdge)) {
        setCursor(Qt::SizeFDiagCursor);
    } else if (edges == (Qt::RightEdge | Qt::TopEdge) || edges == (Qt::LeftEdge | Qt::BottomEdge)) {
        setCursor(Qt::SizeBDiagCursor);
    } else if (edges & (Qt::LeftEdge | Qt::RightEdge)) {
        setCursor(Qt::SizeHorCursor);
    } else if (edges) {
        setCursor(Qt::SizeVerCursor);
    } else {
        unsetCursor();
    }
}

// No move events come once the pointer has left, so the highlight would otherwise stay lit.
void DrawnFrame::leaveEvent(QEvent* /*event*/) {
    closeHovered_ = false;
    update();
}

}  // namespace jikaban::ui
