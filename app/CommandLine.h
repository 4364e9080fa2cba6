#pragma once

#include <optional>

// Answers --help and --version and refuses anything else on the command line
// but Qt's own options, before any window or display is needed. Returns the
// exit status when the program is to end at once, nothing when the panel is to
// start.
std::optional<int> answerCommandLine(int argc, char* argv[]);
