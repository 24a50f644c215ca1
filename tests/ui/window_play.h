// The game's window played and looked at through Qt: what the window tests share.
#pragma once

#include <QApplication>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>
#include <chrono>
#include <memory>
#include <span>
#include <utility>

#include "aids/aids.h"
#include "game_fixture.h"
#include "game_window.h"
#include "puzzle/problems.h"
#include "ui/appearance.h"
#include "ui/desktop/window_placement.h"
#include "ui/form_view.h"
#include "ui/help_window.h"
#include "ui/input.h"
#include "ui/label_widget.h"
#include "ui/names.h"
#include "window/form.h"

namespace jikaban::testing {

// A window opened afresh for each case, with the mouse, keys and looks the cases use.
class WindowPlay : public GameWindowTest {
protected:
    // The designed rectangle of a control at a scale, as the view should place it.
    static QRect Expected(const layout::ControlDesign& d, double scale, QPoint origin) {
        auto px = [scale](int twips) { return twips * scale / layout::kTwipsPerPixel; };
        const bool child = d.id.name == Ctl::Picture3;
        const QPointF o = child ? QPointF() : QPointF(origin);
        return QRectF(o.x() + px(d.rect.left), o.y() + px(d.rect.top), px(d.rect.width),
                      px(d.rect.height))
            .toRect();
    }

    static bool Near(const QRect& a, const QRect& b) {
        return std::abs(a.left() - b.left()) <= 1 && std::abs(a.top() - b.top()) <= 1 &&
               std::abs(a.right() - b.right()) <= 1 && std::abs(a.bottom() - b.bottom()) <= 1;
    }

    // The blank columns left and right of the ink in a picture of a widget, the ink being every
    // pixel of another colour than the top-left one.
    static std::pair<int, int> InkMargins(const QImage& image) {
        const QRgb paper = image.pixel(0, 0);
        int first = image.width();
        int last = -1;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                if (image.pixel(x, y) != paper) {
                    first = std::min(first, x);
                    last = std::max(last, x);
                }
            }
        }
        return {first, image.width() - 1 - last};
    }

    static QColor PaletteColour(int slot) { return ui::ToQColor(layout::kPaletteColours[slot]); }

    CountingBeeper beeper_;
    static int kProblem1Solution(int cell) { return puzzle::kProblem1.solution[cell]; }

    void Click(QWidget* w, QPoint pos = QPoint()) { QTest::mouseClick(w, Qt::LeftButton, {}, pos); }
    void ChooseSlot(int slot) { Click(view_->PaletteSlot(slot)); }
    void Key(int key) { QTest::keyClick(QApplication::focusWidget(), static_cast<Qt::Key>(key)); }
    QString Label3() const { return view_->LabelFor(Ctl::Label3)->text(); }
    void RightClick(QWidget* w, QPoint pos = QPoint()) {
        QTest::mouseClick(w, Qt::RightButton, {}, pos);
    }
    void Activate() {
        QApplication::setActiveWindow(view_.get());
        QVERIFY(QTest::qWaitForWindowActive(view_.get()));
    }
    // The miss count box's background, beside its digits.
    QColor CountBoxColour() const {
        QLineEdit* count = view_->TextBoxFor(Ctl::Text2);
        return count->grab().toImage().pixelColor(3, count->height() / 2);
    }
    // What the window shows where a widget stands: a cell's widget draws nothing, the board
    // under it does.
    QImage Shown(const QWidget* w, double ratio = 1.0) const {
        const QRect at(w->mapTo(view_.get(), QPoint()), w->size());
        QPixmap shot(at.size() * ratio);
        shot.setDevicePixelRatio(ratio);
        view_->render(&shot, QPoint(), QRegion(at));
        return shot.toImage();
    }
    // Colour of the pixel at (x, y) of a cell as drawn now.
    QColor CellPixel(int cell, int x, int y) const {
        return Shown(view_->Cell(cell)).pixelColor(x, y);
    }
    // How many pixels of a part of an empty cell are drawn in ink, black or red, far from its grey.
    int InkPixels(int cell, const QRect& part) const {
        const QImage image = Shown(view_->Cell(cell));
        int ink = 0;
        for (int y = part.top(); y <= part.bottom(); ++y) {
            for (int x = part.left(); x <= part.right(); ++x) {
                const QColor c = image.pixelColor(x, y);
                ink +=
                    std::abs(c.red() - 192) + std::abs(c.green() - 192) + std::abs(c.blue() - 192) >
                    200;
            }
        }
        return ink;
    }
};

}  // namespace jikaban::testing
