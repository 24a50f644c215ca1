// The system's short sound as the handlers ask for it: the front end plays it, tests count it.
#pragma once

namespace jikaban {

class Beeper {
public:
    // Asks for one beep; returns at once, whatever the sound takes.
    virtual void Beep() = 0;

protected:
    ~Beeper() = default;
};

}  // namespace jikaban
