// The pause over the board: the veil hides every cell, so a held clock gives no time to study
// the board, and while it lies there the first key or click in the window only lifts it.
#pragma once

#include <QRect>
#include <QWidget>
#include <functional>

namespace jikaban::ui {

class PauseVeil : public QWidget {
    Q_OBJECT
public:
    // Hidden until it covers the board. `resume` is called for the key or click that ends the
    // pause.
    PauseVeil(QWidget& view, std::function<void()> resume);
    ~PauseVeil() override;

    // Covers `board`, in the view's pixels, drawn at a scale.
    void Place(const QRect& board, double scale);

    // Shows the veil and watches the window's input for the key or click that ends the pause.
    void Cover();
    // Takes the veil away. The rest of the key or click that lifted it (its release, a held
    // key's repeats) is still swallowed, so it does nothing else, and a click that lifted it
    // starts no double click: the next press is a press of its own.
    void Lift();
    bool Covering() const { return covering_; }

protected:
    void paintEvent(QPaintEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool InOurWindow(QObject* watched) const;
    void Watch(bool on);

    QWidget& view_;
    std::function<void()> resume_;
    double scale_ = 1.0;
    bool covering_ = false;
    bool watching_ = false;
    int swallowKey_ = 0;               // the key that lifted the veil, until it is released
    Qt::MouseButtons swallowButtons_;  // the buttons that did, until they are released
    bool pairPending_ = false;         // a click lifted it, and no press in the window since
};

}  // namespace jikaban::ui
