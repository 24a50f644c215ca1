// Qt's own texts in Japanese whatever the locale: the number box's context menu, in a process
// started with the C locale.
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QtTest>
#include <memory>

#include "ui/desktop/qt_japanese.h"

namespace {

bool HasJapanese(const QString& text) {
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x3040 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF)) {
            return true;
        }
    }
    return false;
}

}  // namespace

class QtJapaneseTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void numberBoxMenuSpeaksJapanese() {
        QVERIFY(jikaban::ui::InstallQtJapanese());
        QLineEdit box(QStringLiteral("1"));
        const std::unique_ptr<QMenu> menu(box.createStandardContextMenu());
        int texts = 0;
        for (const QAction* action : menu->actions()) {
            if (action->isSeparator()) {
                continue;
            }
            ++texts;
            QVERIFY2(HasJapanese(action->text()), qPrintable(action->text()));
        }
        QVERIFY(texts >= 6);  // undo, redo, cut, copy, paste, delete, select all
    }
};

QTEST_MAIN(QtJapaneseTest)
#include "qt_japanese_test.moc"
