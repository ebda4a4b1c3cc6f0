// SPDX-License-Identifier: BSD-3-Clause
// The command line of marl-edit.
#ifndef MARLEDIT_OPTIONS_H
#define MARLEDIT_OPTIONS_H

#include <stdexcept>
#include <string>
#include <vector>

namespace marledit {

// A bad command line; what() is the message without the program name.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Where script lines come from, in the order the options gave them.
struct ScriptSource {
    enum Kind { kExpression, kFile };
    Kind kind;
    std::string value;    // the edit, or the file name
    unsigned ordinal;     // for -e: the how-manieth -e option this is
};

struct Options {
    std::string inputPath;   // "" for the built-in sample, "-" for standard input
    std::vector<ScriptSource> scripts;
    std::string outputPath;  // "" for standard output
    std::string gffPath;         // features to load, "" for none
    std::string gffOutputPath;   // where to write the features, "" for nowhere
    bool quiet = false;
    bool help = false;
    // Colour on a terminal unless NO_COLOR is set or TERM is "dumb"; always; never.
    enum class Colour { kAuto, kAlways, kNever };
    Colour colour = Colour::kAuto;
};

Options parseOptions(std::vector<std::string> const& arguments);

// The text of --help, with every verb.
std::string usageText();

} // namespace marledit

#endif
