// The miss count's colours while a miss flashes and after.
#include "miss_box.h"

#include "aid_painting.h"
#include "appearance.h"

namespace jikaban::ui {

void MissBox::Show(QLineEdit& box, bool flashing) {
    if (flashing == flashing_) {
        return;
    }
    flashing_ = flashing;
    QPalette pal = box.palette();
    pal.setColor(QPalette::Base, flashing ? MissRed() : ToQColor(SystemColour::Window));
    pal.setColor(QPalette::Text,
                 flashing ? QColor(255, 255, 255) : ToQColor(SystemColour::WindowText));
    box.setPalette(pal);
}

}  // namespace jikaban::ui
