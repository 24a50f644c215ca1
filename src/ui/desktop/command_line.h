// The command line: the game's own --help and --version, answered before any display is opened,
// and Qt's options passed on to Qt.
#pragma once

#include <optional>
#include <string>

namespace jikaban::ui {

struct CommandLineAnswer {
    int status = 0;    // the exit status
    std::string text;  // printed, on standard output for status 0, else on standard error
};

// nullopt when the game should start (the arguments are all Qt's options, which Qt then reads);
// otherwise what to print and the status to exit with: 0 for --help (or -h) and --version, 2 for
// an option neither the game nor Qt knows, an argument the game takes none of, or a Qt option
// missing its value. `name` and `version` are the game's; the usage and refusals name the
// program as argv[0] called it, or jikaban where there is no argv[0].
std::optional<CommandLineAnswer> AnswerCommandLine(int argc, const char* const* argv,
                                                   const std::string& name,
                                                   const std::string& version);

}  // namespace jikaban::ui
