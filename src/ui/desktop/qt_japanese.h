// Qt's own texts, such as the number box's context menu, in Japanese whatever the locale: every
// text of the game is fixed Japanese, and so its window should be all through.
#pragma once

namespace jikaban::ui {

// Loads Qt's Japanese translations (Debian's qt6-translations-l10n) into the application; false,
// leaving Qt's English, where they are not installed.
bool InstallQtJapanese();

}  // namespace jikaban::ui
