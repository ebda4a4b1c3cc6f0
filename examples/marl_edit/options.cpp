#include "options.h"

#include "verbs.h"

namespace marledit {

Options parseOptions(std::vector<std::string> const& arguments)
{
    Options options;
    unsigned expressions = 0;
    bool haveInput = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string const& argument = arguments[i];
        auto value = [&]() -> std::string const& {
            if (i + 1 == arguments.size())
                throw UsageError("option " + argument + " needs a value");
            return arguments[++i];
        };
        if (argument == "--help" || argument == "-h") {
            options.help = true;
        } else if (argument == "-e") {
            options.scripts.push_back(ScriptSource{ScriptSource::kExpression, value(), ++expressions});
        } else if (argument == "-f") {
            options.scripts.push_back(ScriptSource{ScriptSource::kFile, value(), 0});
        } else if (argument == "-o") {
            options.outputPath = value();
        } else if (argument == "-q") {
            options.quiet = true;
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
        "usage: marl-edit [-e EDIT]... [-f SCRIPT]... [-o OUTPUT] [-q] [INPUT]\n"
        "\n"
        "Loads an alignment, runs an edit script through an undo stack, and writes the result.\n"
        "\n"
        "  INPUT      aligned FASTA; '-' reads standard input. Without INPUT, a built-in sample of\n"
        "             four DNA rows with one fixed block is loaded. Rows are protein when some\n"
        "             residue can only be an amino acid, RNA when they hold U and no T, else DNA.\n"
        "  -e EDIT    one edit; may be repeated\n"
        "  -f SCRIPT  a file of edits, one a line; '#' starts a comment\n"
        "             Without -e and -f, a built-in demo script runs.\n"
        "  -o OUTPUT  write the resulting FASTA there instead of to standard output\n"
        "  -q         show no steps: print only the result (refusals go to standard error)\n"
        "\n"
        "Each edit is shown with its undo label and the alignment after it. The whole script is\n"
        "checked before anything runs. A bad input or script line is reported as FILE:LINE and\n"
        "ends the run with status 2 and no output written. A refused edit is reported and the\n"
        "run goes on. ROW, FROM, TO, COL, START and LEN count from 0.\n"
        "\n"
        "Edits:\n";
    for (Verb const& verb : verbs()) {
        std::string const call = usageOf(verb);
        text += "  " + call + std::string(call.size() < 42 ? 42 - call.size() : 1, ' ') + verb.summary + "\n";
    }
    return text;
}

} // namespace marledit
