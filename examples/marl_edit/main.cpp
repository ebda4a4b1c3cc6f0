// marl-edit: an example host of the command library. It loads an alignment from aligned FASTA,
// runs an edit script through an undo stack, showing every step, and writes the result.
#include "alignment_io.h"
#include "edit_session.h"
#include "fasta.h"
#include "gff_features.h"
#include "input_error.h"
#include "options.h"
#include "samples.h"
#include "script.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>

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

std::string cannot(char const* what, std::string const& path)
{
    return std::string("cannot ") + what + " " + path + ": " + std::strerror(errno);
}

std::vector<FastaRecord> readInput(std::string const& path)
{
    if (path.empty()) {
        std::istringstream sample(kSampleAlignment);
        return readAlignedFasta(sample, kSampleSource);
    }
    if (path == "-")
        return readAlignedFasta(std::cin, "<stdin>");
    std::ifstream file(path);
    if (!file)
        throw UnreadableFile(cannot("read", path));
    return readAlignedFasta(file, path);
}

std::vector<ScriptLine> readScript(std::vector<ScriptSource> const& sources)
{
    if (sources.empty())
        return splitScript(kDemoScript, kDemoSource);
    std::vector<ScriptLine> lines;
    for (ScriptSource const& source : sources) {
        if (source.kind == ScriptSource::kExpression) {
            lines.push_back(ScriptLine{"-e", source.ordinal, source.value});
            continue;
        }
        std::ifstream file(source.value);
        if (!file)
            throw UnreadableFile(cannot("read", source.value));
        std::ostringstream text;
        text << file.rdbuf();
        std::vector<ScriptLine> const fileLines = splitScript(text.str(), source.value);
        lines.insert(lines.end(), fileLines.begin(), fileLines.end());
    }
    return lines;
}

void writeOutput(std::string const& path, std::vector<FastaRecord> const& records, bool separate)
{
    if (path.empty()) {
        if (separate)
            std::cout << '\n';
        writeAlignedFasta(std::cout, records);
        return;
    }
    std::ofstream file(path);
    if (file)
        writeAlignedFasta(file, records);
    if (!file || !file.flush())
        throw std::runtime_error(cannot("write", path));
}

void readFeatures(std::string const& path, Marl::Alignment& alignment)
{
    std::ifstream file(path);
    if (!file)
        throw UnreadableFile(cannot("read", path));
    readGffFeatures(file, path, alignment);
}

// Writes a file through write; a file that cannot be opened or written is an error.
void writeFile(std::string const& path, std::function<void(std::ostream&)> const& write)
{
    std::ofstream file(path);
    if (file)
        write(file);
    if (!file || !file.flush())
        throw std::runtime_error(cannot("write", path));
}

// The features are formatted before the file is opened, so that one that cannot be written
// leaves the file alone.
void writeFeatures(std::string const& path, Marl::Alignment const& alignment)
{
    std::ostringstream features;
    writeGffFeatures(features, alignment);
    writeFile(path, [&features](std::ostream& file) { file << features.str(); });
}

int run(Options const& options)
{
    std::vector<FastaRecord> const records = readInput(options.inputPath);
    boost::shared_ptr<Marl::Alignment> const alignment = buildAlignment(records);
    if (options.inputPath.empty())
        alignment->addFixedBlocks({kSampleFixedBlock}, false);
    if (!options.gffPath.empty())
        readFeatures(options.gffPath, *alignment);
    std::vector<Edit> const edits = parseScript(readScript(options.scripts), alignment->size());

    std::ostream discarded(nullptr);
    std::ostream& log = options.quiet ? discarded : std::cout;
    std::ostream& notices = options.quiet ? std::cerr : std::cout;
    RenderStyle const style = isatty(STDOUT_FILENO) ? RenderStyle::kColour : RenderStyle::kPlain;
    EditSession session(*alignment, log, notices, style);
    log << "Loaded " << alignment->size() << " rows\n";
    renderAlignment(log, *alignment, style);
    for (Edit const& edit : edits)
        session.perform(edit);

    if (!options.gffOutputPath.empty())
        writeFeatures(options.gffOutputPath, *alignment);
    writeOutput(options.outputPath, alignmentRecords(*alignment), !options.quiet);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    try {
        Options const options = parseOptions(std::vector<std::string>(argv + 1, argv + argc));
        if (options.help) {
            std::cout << usageText();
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
