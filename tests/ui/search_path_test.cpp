// The search path the game leaves its libraries: every folder named by itself kept in order, and
// nothing that leads to the folder the game was started in.
#include <QtTest>

#include "ui/desktop/search_path.h"

class SearchPathTest : public QObject {
    Q_OBJECT

private Q_SLOTS:
    void keepsOnlyWholeFolders_data() {
        // Each row pairs a search path with the one expected back, in the same order.
        QTest::addColumn<QString>("path");  // "-": not set
        QTest::addColumn<QString>("kept");
        const auto row = [](const char* name, const char* path, const char* kept) {
            QTest::newRow(name) << QString::fromLatin1(path) << QString::fromLatin1(kept);
        };
        row("whole folders", "/usr/local/bin:/usr/bin:/bin", "/usr/local/bin:/usr/bin:/bin");
        row("an empty entry first", ":/usr/bin:/bin", "/usr/bin:/bin");
        row("an empty entry last", "/usr/bin:/bin:", "/usr/bin:/bin");
        row("an empty entry between", "/usr/bin::/bin", "/usr/bin:/bin");
        row("the current folder", ".:/usr/bin", "/usr/bin");
        // Every relative entry is dropped, not only "." itself: "bin", "./tools" and "../x" all
        // go.
        row("folders under it", "bin:./tools:../x:/usr/bin", "/usr/bin");
        // A dot segment inside an absolute entry does not make it relative, so the entry stays as
        // written.
        row("a dot inside a whole folder", "/opt/./bin:/usr/bin", "/opt/./bin:/usr/bin");
        // When no whole folder is left, or the path is empty or unset, the fallback passed in the
        // call below comes back unchanged.
        row("empty", "", "/bin:/usr/bin");
        row("nothing whole", ".::bin", "/bin:/usr/bin");
        row("not set", "-", "/bin:/usr/bin");
    }

    void keepsOnlyWholeFolders() {
        QFETCH(QString, path);
        // The string_view below points into value, so value must outlive the call.
        const std::string value = path.toStdString();
        const std::optional<std::string_view> given =
            path == QLatin1String("-") ? std::nullopt : std::optional<std::string_view>(value);
        QTEST(QString::fromStdString(jikaban::ui::SafeSearchPath(given, "/bin:/usr/bin")), "kept");
    }
};

QTEST_APPLESS_MAIN(SearchPathTest)
#include "search_path_test.moc"
