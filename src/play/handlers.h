// The game's event handlers, one per handled event, named by control and event, and the text
// rules they share. Handlers touch nothing but Form1's controls and variables.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "window/form.h"

namespace jikaban::play {

// Seconds as the clock shows them: h:m:s, each part unpadded, a space before a part that is zero
// or positive and a minus before a negative one (-1 gives "-1:-1:-1", 75 gives " 0: 1: 15").
std::string FormatElapsed(int seconds);

// The problem number typed into Text1: a decimal numeral with optional spaces around it, a sign,
// a decimal point and an exponent; full-width digits and signs read as their ASCII forms.
// Nothing for text that is not such a numeral or whose value is not a finite double.
std::optional<double> ReadProblemNumber(std::string_view text);

// A number as the problem-number buttons write it: integers without a point, other values with
// at most 15 significant digits, a minus sign for negatives, no leading space.
std::string FormatGeneral(double value);

void Form_Load(Form1& f);
void Command1_Click(Form1& f);  // new game
void Timer1_Timer(Form1& f);
void Picture2_MouseDown(Form1& f, int index, const MouseArgs& args);
void Picture2_Click(Form1& f, int index);
void Picture1_Click(Form1& f, int index);
void Command2_Click(Form1& f);  // show or hide the answer
void Command3_Click(Form1& f);  // problem number up
void Command4_Click(Form1& f);  // problem number down

// Routes every handled event of the form to its handler.
void Connect(Form1& f);

}  // namespace jikaban::play
