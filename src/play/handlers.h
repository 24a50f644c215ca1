// The game's event handlers, one per handled event, named by control and event. Handlers touch
// nothing but Form1's controls and variables.
#pragma once

#include "window/form.h"

namespace jikaban::play {

void Form_Load(Form1& f);
void Command1_Click(Form1& f);  // new game
void Timer1_Timer(Form1& f);
void Picture2_MouseDown(Form1& f, int index, const MouseArgs& args);
void Picture2_Click(Form1& f, int index);
void Picture1_Click(Form1& f, int index);
void Command2_Click(Form1& f);  // show or hide the answer
void Command3_Click(Form1& f);  // problem number up
void Command4_Click(Form1& f);  // problem number down

}  // namespace jikaban::play
