// Every text the window shows now, for the font tests: captions, boxes, buttons, tooltips, title.
#pragma once

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>
#include <QString>
#include <QTextDocument>
#include <QtTest>
#include <algorithm>
#include <string>

#include "game_fixture.h"
#include "ui/form_view.h"
#include "ui/help_window.h"
#include "window/layout.h"

namespace jikaban::testing {

inline QString ShownText(const ui::FormView& view) {
    QString all;
    for (const layout::ControlDesign& d : layout::Controls()) {
        const QWidget* w = view.WidgetFor(d.id);
        if (const auto* label = qobject_cast<const QLabel*>(w)) {
            all += label->text();
        } else if (const auto* edit = qobject_cast<const QLineEdit*>(w)) {
            all += edit->text();
        } else if (const auto* button = qobject_cast<const QPushButton*>(w)) {
            all += button->text();
        }
    }
    for (int slot = 0; slot < 9; ++slot) {
        all += view.PaletteSlot(slot)->toolTip();
    }
    return all + view.windowTitle();
}

// Every character the window and its help ever show: both problems, every message (the miss
// limit, the miss after it, the time made), the answer shown, and the help's plain text.
inline QSet<char32_t> EveryShownCharacter() {
    StartedGame started;
    ui::FormView view(started.game);
    QSet<char32_t> shown;
    const auto collect = [&shown](const QString& text) {
        for (const char32_t c : text.toUcs4()) {
            shown.insert(c);
        }
    };
    collect(ShownText(view));
    for (const int number : {1, 2}) {
        const puzzle::Problem& problem = ProblemOf(number);
        started.NewGame(std::to_string(number));
        collect(ShownText(view));
        // A given cell is a miss whatever is chosen: the limit's message, then the reminder.
        const int given =
            static_cast<int>(std::find_if(problem.givens.begin(), problem.givens.end(),
                                          [](std::uint8_t g) { return g != 0; }) -
                             problem.givens.begin());
        for (int miss = 0; miss < 11; ++miss) {
            started.Choose(0);
            started.ClickCell(given);
            collect(ShownText(view));
        }
        started.NewGame(std::to_string(number));
        started.Ticks(3725);
        started.SolveAll(problem);
        collect(ShownText(view));
        started.ClickAt({Ctl::Command2, 0});
        collect(ShownText(view));
        QTest::keyClick(&view, Qt::Key_F1);
        if (view.Help() != nullptr) {
            QTextDocument help;
            help.setHtml(view.Help()->Text());
            collect(help.toPlainText());
        }
    }
    return shown;
}

}  // namespace jikaban::testing
