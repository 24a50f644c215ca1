// The miss count's box flashing red with the cell of a miss.
#pragma once

#include <QLineEdit>

namespace jikaban::ui {

class MissBox {
public:
    // Repaints the box only when the flash begins or ends.
    void Show(QLineEdit& box, bool flashing);

private:
    bool flashing_ = false;
};

}  // namespace jikaban::ui
