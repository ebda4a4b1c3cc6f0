// SPDX-License-Identifier: BSD-3-Clause
#include "options.h"

#include "verbs.h"

namespace marledit {

namespace {

// Handles every argument that starts with --color: a bare --color means always, and the other
// forms need one of the three listed values.
Options::Colour colourOption(std::string const& argument)
{
    if (argument == "--color" || argument == "--color=always")
        return Options::Colour::kAlways;
    if (argument == "--color=auto")
        return Options::Colour::kAuto;
    if (argument == "--color=never")
        return Options::Colour::kNever;
    // 8 is the length of "--color=", so "--color=yes" is reported with 'yes'.
    if (argument.rfind("--color=", 0) == 0)
        throw UsageError("--color takes auto, always or never, not '" + argument.substr(8) + "'");
    // An argument that only starts with --color, such as "--colorful", is an unknown option.
    throw UsageError("unknown option " + argument);
}

} // namespace

Options parseOptions(std::vector<std::string> const& arguments)
{
    Options options;
    // Counts the -e options so that each one gets its ordinal, starting from 1.
    unsigned expressions = 0;
    bool haveInput = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string const& argument = arguments[i];
        // Takes the next argument as this option's value and moves i past it, so that a value
        // starting with '-' is not read as an option. Only -e accepts an empty value, since the
        // other options name files.
        auto value = [&]() -> std::string const& {
            if (i + 1 == arguments.size())
                throw UsageError("option " + argument + " needs a value");
            if (arguments[i + 1].empty() && argument != "-e")
                throw UsageError("option " + argument + " needs a file name, not an empty one");
            return arguments[++i];
        };
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "-e") {
            // Expressions and script files go into one list in command-line order, and their edits
            // run in that order.
            options.scripts.push_back(ScriptSource{ScriptSource::kExpression, value(), ++expressions});
        } else if (argument == "-f") {
            options.scripts.push_back(ScriptSource{ScriptSource::kFile, value(), 0});
        } else if (argument == "-o") {
            options.outputPath = value();
        } else if (argument == "--gff") {
            options.gffPath = value();
        } else if (argument == "--gff-out") {
            options.gffOutputPath = value();
        } else if (argument == "-q") {
            options.quiet = true;
        } else if (argument.rfind("--color", 0) == 0) {
            options.colour = colourOption(argument);
        } else if (argument.empty()) {
            throw UsageError("the input file name is empty");
        } else if (argument.size() > 1 && argument.front() == '-') {
            throw UsageError("unknown option " + argument);
        } else if (haveInput) {
            throw UsageError("more than one input file: " + options.inputPath + " and " + argument);
        } else {
            options.inputPath = argument;
            haveInput = true;
        }
    }
    return options;
}

std::string usageText()
{
    std::string text =
        "usage: marl-edit [-e EDIT]... [-f SCRIPT]... [-o OUTPUT] [-q] [--color=WHEN] [--gff FILE]\n"
        "                 [--gff-out FILE] [INPUT]\n"
        "\n"
        "Loads an alignment, runs an edit script through an undo stack, and writes the result.\n"
        "\n"
        "  INPUT      aligned FASTA; '-' reads standard input. Without INPUT, a built-in sample of\n"
        "             four DNA rows with one fixed block is loaded. Rows are protein when some\n"
        "             residue can only be an amino acid, RNA when they hold U and no T, else DNA.\n"
        "  --gff FILE      load features from GFF3: the sequence ids are the row names, lines\n"
        "                  sharing an ID are one feature of several ranges\n"
        "  --gff-out FILE  write every row's features there as GFF3 after the edits\n"
        "  -e EDIT    one edit; may be repeated\n"
        "  -f SCRIPT  a file of edits, one a line; '#' starts a comment\n"
        "             Without -e and -f, a built-in demo script runs on the built-in sample, and\n"
        "             an INPUT is only checked and written back unchanged (with '-' for gaps).\n"
        "  -o OUTPUT  write the resulting FASTA there instead of to standard output; the file\n"
        "             is replaced only by a complete result, so a failure leaves it as it was\n"
        "  -q         show no steps: print only the result (refusals go to standard error)\n"
        "  --color=WHEN  colour the views: auto (the default: on a terminal, unless NO_COLOR is\n"
        "             set or TERM is dumb), always or never\n"
        "\n"
        "Each edit is shown with its undo label and the alignment after it. The whole script is\n"
        "checked before anything runs. A bad input or script line is reported as FILE:LINE and\n"
        "ends the run with status 2 and no output written. A refused edit is reported and the\n"
        "run goes on; an edit that runs but changes nothing is labelled (no change). A failed\n"
        "write ends the run with status 1. Rows and columns are checked against the alignment\n"
        "as loaded. ROW, FROM, TO, COL, START and LEN count from 0. move-gaps shows the label\n"
        "Delete Gaps, as its command names itself.\n"
        "FEATURE and REFERENCE are a feature's or reference's [N] as the views show it; RANGES\n"
        "are residue indexes, not columns.\n"
        "\n"
        "Edits:\n";
    for (Verb const& verb : verbs()) {
        std::string const call = usageOf(verb);
        // Pads each call out to column 42 before its summary, so a 30-character call gets 12
        // spaces; a call of 42 or more characters gets a single space.
        text += "  " + call + std::string(call.size() < 42 ? 42 - call.size() : 1, ' ') + verb.summary + "\n";
    }
    return text;
}

} // namespace marledit
