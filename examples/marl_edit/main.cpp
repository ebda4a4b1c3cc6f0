// SPDX-License-Identifier: BSD-3-Clause
// marl-edit: an example host of the command library. It loads an alignment from aligned FASTA,
// runs an edit script through an undo stack, showing every step, and writes the result.
#include "alignment_io.h"
#include "edit_session.h"
#include "fasta.h"
#include "gff_features.h"
#include "input_error.h"
#include "options.h"
#include "output_file.h"
#include "samples.h"
#include "script.h"

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

#include <fcntl.h>
#include <unistd.h>

namespace {

using namespace marledit;

// An input or script file that cannot be read ends the run like bad input does.
class UnreadableFile : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

int const kBadInputStatus = 2;
int const kFailureStatus = 1;

std::string cannot(char const* what, std::string const& path, int error)
{
    return std::string("cannot ") + what + " " + path + ": " + std::strerror(error);
}

// Opens a file to read; a folder opens on some systems but reads as nothing, so it is refused.
std::ifstream openToRead(std::string const& path)
{
    std::error_code ignored;
    if (std::filesystem::is_directory(path, ignored))
        throw UnreadableFile(cannot("read", path, EISDIR));
    std::ifstream file(path, std::ios::binary);
    if (!file)
        throw UnreadableFile(cannot("read", path, errno));
    return file;
}

std::vector<FastaRecord> readInput(std::string const& path)
{
    if (path.empty()) {
        std::istringstream sample(kSampleAlignment);
        return readAlignedFasta(sample, kSampleSource);
    }
    if (path == "-")
        return readAlignedFasta(std::cin, "<stdin>");
    std::ifstream file = openToRead(path);
    std::vector<FastaRecord> records = readAlignedFasta(file, path);
    if (file.bad())
        throw UnreadableFile(cannot("read", path, EIO));
    return records;
}

// The demo script belongs to the built-in sample: a user's file given without a script is only
// checked and written back.
std::vector<ScriptLine> readScript(std::vector<ScriptSource> const& sources, bool sample)
{
    if (sources.empty() && sample)
        return splitScript(kDemoScript, kDemoSource);
    std::vector<ScriptLine> lines;
    for (ScriptSource const& source : sources) {
        if (source.kind == ScriptSource::kExpression) {
            lines.push_back(ScriptLine{"-e", source.ordinal, source.value});
            continue;
        }
        std::ifstream file = openToRead(source.value);
        std::ostringstream text;
        text << file.rdbuf();
        if (file.bad())
            throw UnreadableFile(cannot("read", source.value, EIO));
        std::vector<ScriptLine> const fileLines = splitScript(text.str(), source.value);
        lines.insert(lines.end(), fileLines.begin(), fileLines.end());
    }
    return lines;
}

bool colourWanted(Options::Colour colour)
{
    if (colour != Options::Colour::kAuto)
        return colour == Options::Colour::kAlways;
    char const* const noColour = std::getenv("NO_COLOR");
    char const* const terminal = std::getenv("TERM");
    return isatty(STDOUT_FILENO) && (noColour == nullptr || *noColour == '\0') &&
           (terminal == nullptr || std::string(terminal) != "dumb");
}

void readFeatures(std::string const& path, Marl::Alignment& alignment)
{
    std::ifstream file = openToRead(path);
    readGffFeatures(file, path, alignment);
}

// The features are formatted first and the file is replaced whole, so that one that cannot be
// written leaves the file as it was.
void writeFeatures(std::string const& path, Marl::Alignment const& alignment)
{
    std::ostringstream features;
    writeGffFeatures(features, alignment);
    replaceFile(path, [&features](std::ostream& file) { file << features.str(); });
}

int run(Options const& options)
{
    std::vector<FastaRecord> const records = readInput(options.inputPath);
    boost::shared_ptr<Marl::Alignment> const alignment = buildAlignment(records);
    if (options.inputPath.empty())
        alignment->addFixedBlocks({kSampleFixedBlock}, false);
    if (!options.gffPath.empty())
        readFeatures(options.gffPath, *alignment);
    std::vector<Edit> const edits = parseScript(readScript(options.scripts, options.inputPath.empty()),
                                                alignment->size(), records.front().rowText.size());

    CheckedOutput standardOutput(STDOUT_FILENO, "standard output");
    std::ostream& out = standardOutput.stream();
    std::ostream discarded(nullptr);
    std::ostream& log = options.quiet ? discarded : out;
    std::ostream& notices = options.quiet ? std::cerr : out;
    RenderStyle const style = options.quiet                  ? RenderStyle::kHidden
                              : colourWanted(options.colour) ? RenderStyle::kColour
                                                             : RenderStyle::kPlain;
    EditSession session(*alignment, log, notices, style);
    log << "Loaded " << alignment->size() << " rows\n";
    renderAlignment(log, *alignment, style);
    for (Edit const& edit : edits) {
        session.perform(edit);
        standardOutput.check();
    }

    if (!options.gffOutputPath.empty())
        writeFeatures(options.gffOutputPath, *alignment);
    std::vector<FastaRecord> const result = alignmentRecords(*alignment);
    if (options.outputPath.empty()) {
        if (!options.quiet)
            out << '\n';
        writeAlignedFasta(out, result);
    } else {
        replaceFile(options.outputPath, [&result](std::ostream& file) { writeAlignedFasta(file, result); });
    }
    standardOutput.finish();
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // Past a file size limit a write then fails with EFBIG and is reported, instead of the
    // signal ending the program with a partial file.
    std::signal(SIGXFSZ, SIG_IGN);
    // A standard stream that was closed takes /dev/null opened for reading: no file opened
    // later lands on its number, and every write to it fails and is reported.
    for (int descriptor = STDIN_FILENO; descriptor <= STDERR_FILENO; ++descriptor)
        if (fcntl(descriptor, F_GETFD) == -1 && errno == EBADF)
            open("/dev/null", O_RDONLY);
    try {
        Options const options = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (options.help) {
            CheckedOutput out(STDOUT_FILENO, "standard output");
            out.stream() << usageText();
            out.finish();
            return 0;
        }
        return run(options);
    } catch (InputError const& error) {
        std::cerr << error.what() << '\n';
        return kBadInputStatus;
    } catch (UsageError const& error) {
        std::cerr << "marl-edit: " << error.what() << " (marl-edit --help shows the usage)\n";
        return kBadInputStatus;
    } catch (UnreadableFile const& error) {
        std::cerr << "marl-edit: " << error.what() << '\n';
        return kBadInputStatus;
    } catch (std::exception const& error) {
        std::cerr << "marl-edit: " << error.what() << '\n';
        return kFailureStatus;
    }
}
