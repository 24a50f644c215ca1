// Line breaking for the captions that wrap.
#include "line_breaking.h"

#include <QTextBoundaryFinder>
#include <QTextLayout>
#include <QTextOption>
#include <algorithm>
#include <limits>

namespace jikaban::ui {
namespace {

// Letters and digits, full width or not: a run of them reads as one word.
bool IsWordChar(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'0' && u <= u'9') || (u >= u'A' && u <= u'Z') || (u >= u'a' && u <= u'z') ||
           (u >= u'０' && u <= u'９') || (u >= u'Ａ' && u <= u'Ｚ') || (u >= u'ａ' && u <= u'ｚ');
}

// Katakana, with the prolonged sound mark: a loanword is not split either.
bool IsKatakana(QChar c) {
    const char16_t u = c.unicode();
    return (u >= u'ァ' && u <= u'ヺ') || u == u'ー' || (u >= u'ㇰ' && u <= u'ㇿ') ||
           (u >= u'ｦ' && u <= u'ﾟ');
}

// Unicode's line breaking already keeps closing punctuation, small kana and the prolonged sound
// mark off the start of a line and opening brackets off its end, but breaks between any two
// ideographic characters, full-width digits and letters among them.
bool MayBreakAt(const QString& text, qsizetype i) {
    return !(IsWordChar(text[i - 1]) && IsWordChar(text[i])) &&
           !(IsKatakana(text[i - 1]) && IsKatakana(text[i]));
}

// Where each character of `text` starts, and where the text ends, along one unbroken line. The
// text is shaped once, as a whole; but asking one long line for a position walks the line from
// its start, so asking it for every position costs the square of the length. The text is set
// instead in short lines of up to 32 characters, broken anywhere and as wide as they come (so no
// position is cut off at a line's width, trailing spaces included): each position is asked of its
// own short line, and the lines' advances are summed along, which is the position in the unbroken
// line.
std::vector<double> Positions(const QString& text, const QFont& font) {
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAnywhere);
    layout.setTextOption(option);
    layout.setCacheEnabled(true);
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setNumColumns(32);
    }
    layout.endLayout();
    if (layout.lineCount() == 0) {
        return {};
    }
    std::vector<double> x(static_cast<std::size_t>(text.size()) + 1);
    double origin = 0;
    for (int k = 0; k < layout.lineCount(); ++k) {
        const QTextLine line = layout.lineAt(k);
        const int from = line.textStart(), to = from + line.textLength();
        const double start = line.cursorToX(from);
        for (int i = from; i < to; ++i) {
            x[static_cast<std::size_t>(i)] = origin + (line.cursorToX(i) - start);
        }
        origin += line.cursorToX(to) - start;
    }
    x.back() = origin;
    return x;
}

}  // namespace

std::vector<TextLine> BreakLines(const QString& text, const QFont& font, double width,
                                 LineFill fill) {
    if (text.isEmpty()) {
        return {};
    }
    std::vector<double> x = Positions(text, font);
    if (x.empty()) {
        return {};
    }
    // Where a line may start, the text's end included.
    std::vector<qsizetype> starts{0};
    QTextBoundaryFinder finder(QTextBoundaryFinder::Line, text);
    for (qsizetype i = finder.toNextBoundary(); i > 0 && i < text.size();
         i = finder.toNextBoundary()) {
        if (MayBreakAt(text, i)) {
            starts.push_back(i);
        }
    }
    starts.push_back(text.size());

    // A line ends before the spaces it broke at.
    auto endOf = [&](qsizetype from, qsizetype to) {
        while (to > from && text[to - 1].isSpace()) {
            --to;
        }
        return to;
    };
    auto xAt = [&](qsizetype i) { return x[static_cast<std::size_t>(i)]; };
    auto widthOf = [&](qsizetype from, qsizetype to) { return xAt(endOf(from, to)) - xAt(from); };
    const double room = width + 0.01;

    // Greedy: the farthest break that fits, or the nearest when none does.
    std::vector<std::size_t> greedy{0};
    for (std::size_t at = 0; at + 1 < starts.size();) {
        std::size_t next = at + 1;
        while (next + 1 < starts.size() && widthOf(starts[at], starts[next + 1]) <= room) {
            ++next;
        }
        greedy.push_back(next);
        at = next;
    }
    std::vector<std::size_t> chosen = greedy;

    const std::size_t lines = greedy.size() - 1;
    if (fill == LineFill::Even && lines > 1) {
        // The same number of lines with the least sum of squared widths: the most even. On a
        // tie the earlier lines are the longer ones.
        constexpr double kNone = std::numeric_limits<double>::infinity();
        const std::size_t n = starts.size();
        std::vector<std::vector<double>> cost(lines + 1, std::vector<double>(n, kNone));
        std::vector<std::vector<std::size_t>> from(lines + 1, std::vector<std::size_t>(n, 0));
        cost[0][0] = 0;
        for (std::size_t k = 1; k <= lines; ++k) {
            for (std::size_t end = 1; end < n; ++end) {
                for (std::size_t begin = 0; begin < end; ++begin) {
                    if (cost[k - 1][begin] == kNone) {
                        continue;
                    }
                    const double w = widthOf(starts[begin], starts[end]);
                    if (w > room) {
                        continue;
                    }
                    const double c = cost[k - 1][begin] + w * w;
                    if (c <= cost[k][end] + 1e-6) {
                        cost[k][end] = c;
                        from[k][end] = begin;
                    }
                }
            }
        }
        if (cost[lines][n - 1] != kNone) {
            chosen.assign(lines + 1, 0);
            chosen[lines] = n - 1;
            for (std::size_t k = lines; k > 0; --k) {
                chosen[k - 1] = from[k][chosen[k]];
            }
        }
    }

    std::vector<TextLine> out;
    out.reserve(chosen.size() - 1);
    for (std::size_t k = 0; k + 1 < chosen.size(); ++k) {
        const qsizetype from = starts[chosen[k]], to = endOf(from, starts[chosen[k + 1]]);
        out.push_back({text.mid(from, to - from), xAt(to) - xAt(from)});
    }
    return out;
}

}  // namespace jikaban::ui
