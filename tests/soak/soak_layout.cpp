// Prints the designed places the soak clicks, as JSON in twips, straight from the game's tables.
#include <array>
#include <cstdio>
#include <initializer_list>
#include <string>

#include "window/layout.h"

namespace {

using jikaban::Ctl;
using jikaban::IdOf;
namespace layout = jikaban::layout;

// Writes left, top, width and height as a JSON array. Four ints need at most 44 digits and signs,
// plus 8 separator characters, so 64 bytes holds any rectangle.
std::string Rect(const layout::Rect& r) {
    std::array<char, 64> text{};
    std::snprintf(text.data(), text.size(), "[%d, %d, %d, %d]", r.left, r.top, r.width, r.height);
    return text.data();
}

// Every member of a control array, or the named single controls, as a list of rectangles.
std::string Members(Ctl name, int count) {
    std::string out = "[";
    for (int i = 0; i < count; ++i) {
        out += i > 0 ? ", " : "";
        out += Rect(layout::ClientRect(IdOf(name, i)));
    }
    return out + "]";
}

std::string Singles(std::initializer_list<Ctl> names) {
    std::string out = "[";
    for (const Ctl name : names) {
        // The separator goes in once the string holds more than the opening bracket, so the first
        // rectangle has no leading comma.
        out += out.size() > 1 ? ", " : "";
        out += Rect(layout::ClientRect(IdOf(name)));
    }
    return out + "]";
}

}  // namespace

// All values are in twips, and twips_per_pixel lets the reader convert them. number_box repeats
// the first entry of boxes_and_buttons.
int main() {
    std::printf(
        "{\n"
        "  \"twips_per_pixel\": %d,\n"
        "  \"client\": [%d, %d],\n"
        "  \"cells\": %s,\n"
        "  \"palette\": %s,\n"
        "  \"new_game\": %s,\n"
        "  \"show_answer\": %s,\n"
        "  \"number_box\": %s,\n"
        "  \"boxes_and_buttons\": %s\n"
        "}\n",
        layout::kTwipsPerPixel, layout::kForm.width, layout::kForm.height,
        Members(Ctl::Picture1, jikaban::MemberCount(Ctl::Picture1)).c_str(),
        Members(Ctl::Picture2, jikaban::MemberCount(Ctl::Picture2)).c_str(),
        Rect(layout::ClientRect(IdOf(Ctl::Command1))).c_str(),
        Rect(layout::ClientRect(IdOf(Ctl::Command2))).c_str(),
        Rect(layout::ClientRect(IdOf(Ctl::Text1))).c_str(),
        Singles({Ctl::Text1, Ctl::Text2, Ctl::Text3, Ctl::Command1, Ctl::Command2, Ctl::Command3,
                 Ctl::Command4})
            .c_str());
}
