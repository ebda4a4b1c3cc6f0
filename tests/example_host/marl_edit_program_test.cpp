// SPDX-License-Identifier: BSD-3-Clause
// End-to-end tests of marl-edit: they run the built program on files in a scratch folder and
// compare its standard output, standard error, exit status and output file.
#include "verbs.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Result {
    // status is the exit code, or -1 when the program did not exit normally.
    int status;
    std::string out, err;
};

// Quotes one argument for sh. An inner ' becomes '\'' (close quote, escaped quote, reopen), so
// "it's" becomes 'it'\''s'.
std::string quoted(std::string const& argument)
{
    std::string text = "'";
    for (char const c : argument)
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

std::string contentsOf(fs::path const& path)
{
    // A file that cannot be opened gives an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A scratch folder for one test, removed afterwards.
class MarlEditProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        auto const* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The test name and process id keep folders of different tests and runs apart. Any
        // leftover folder of the same name is cleared first.
        folder_ = fs::temp_directory_path() /
                  ("marl-edit-" + std::string(test->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path file(std::string const& name) const { return folder_ / name; }

    // The names in the scratch folder, sorted.
    std::vector<std::string> names() const
    {
        std::vector<std::string> found;
        for (fs::directory_entry const& entry : fs::directory_iterator(folder_))
            found.push_back(entry.path().filename().string());
        std::sort(found.begin(), found.end());
        return found;
    }

    void write(std::string const& name, std::string const& text) const
    {
        // Binary mode writes CR bytes and other bytes exactly as given.
        std::ofstream(file(name), std::ios::binary) << text;
    }

    // Runs the program in the scratch folder with the given standard input, its standard output
    // redirected as output says, under a shell prefix such as "ulimit -f 40;".
    Result run(std::vector<std::string> const& arguments, std::string const& input = "",
               std::string const& output = ">stdout", std::string const& prefix = "") const
    {
        // The standard input file is rewritten on every run, empty by default.
        write("stdin", input);
        // stdout is removed first, so a run whose output goes elsewhere reads as empty instead of
        // showing an earlier run's output.
        fs::remove(file("stdout"));
        // MARL_EDIT_PROGRAM is the path of the built program. Every part is quoted except prefix
        // and output, which are shell text.
        std::string command = "cd " + quoted(folder_.string()) + " && " + prefix + quoted(MARL_EDIT_PROGRAM);
        for (std::string const& argument : arguments)
            command += " " + quoted(argument);
        // output is not quoted, so a case can pass ">/dev/full" or ">&-". Standard error always
        // goes to the file stderr.
        command += " <stdin " + output + " 2>stderr";
        int const status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, contentsOf(file("stdout")), contentsOf(file("stderr"))};
    }

    // Runs the program on a pseudo-terminal that script(1) makes, under environment settings for
    // env(1) such as "TERM=dumb"; returns what the terminal showed.
    std::string runOnTerminal(std::string const& environment, std::vector<std::string> const& arguments) const
    {
        // Arguments are quoted once here, then the whole call is quoted again as the single
        // command that script runs.
        std::string call = quoted(MARL_EDIT_PROGRAM);
        for (std::string const& argument : arguments)
            call += " " + quoted(argument);
        std::string const program = call;
        // script -qec runs the call on a pseudo-terminal, keeps its typescript in /dev/null and
        // returns the call's exit status. What the terminal showed reaches the file stdout.
        std::string const command = "cd " + quoted(folder_.string()) + " && env " + environment + " script -qec " +
                                    quoted(program) + " /dev/null </dev/null >stdout 2>stderr";
        // A non-zero status here means the program, env or script failed.
        EXPECT_EQ(std::system(command.c_str()), 0) << command;
        return contentsOf(file("stdout"));
    }

private:
    fs::path folder_;
};

// The label printed after each "$ edit" line of a log.
std::vector<std::string> labelsOf(std::string const& log)
{
    std::vector<std::string> labels;
    std::istringstream in(log);
    std::string line;
    // A "$ " line echoes an edit, and the line after it is that edit's label. "$ undo\nUndo Add
    // Gaps" gives "Undo Add Gaps". A "$ " line with nothing after it adds no label.
    while (std::getline(in, line))
        if (line.rfind("$ ", 0) == 0 && std::getline(in, line))
            labels.push_back(line);
    return labels;
}

// Two rows of six columns, the first with the description "first".
char const kTwoRows[] = ">s1 first\nAC--GT\n>s2\nA-C-GT\n";

TEST_F(MarlEditProgram, DemoEndsWithTheAlignmentCheckedByHand)
{
    // With no input file, the program runs its built-in sample and demo script. -q leaves only the
    // final FASTA.
    Result const result = run({"-q"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, ">alpha-edited sample row one\n-A-T--GCCAGT--ACGTTA\n"
                          ">beta sample row two\n-AT-GAACC-GTT-ACG-TA\n"
                          ">gamma sample row three\n-AT-G--CCAGTT-ACGT--\n"
                          ">delta sample row four\nA-GAACCAGT-A-CG-TTA-\n");
}

TEST_F(MarlEditProgram, DemoShowsEveryStepWithItsUndoLabel)
{
    // Without -q, each step is echoed with its label.
    Result const result = run({});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(labelsOf(result.out),
              (std::vector<std::string>{"Add Gaps", "Add Gaps", "Add Gaps", "Add Gaps", "Delete Gaps", "Delete Gaps",
                                        "Undo Delete Gaps", "Redo Delete Gaps", "Delete Aligned Gaps", "Change Name",
                                        "Undo Change Name", "Redo Change Name"}));
}

TEST_F(MarlEditProgram, ShowsSelectionAndFixedBlocksAfterEachStep)
{
    write("in.fa", kTwoRows);
    // The script fixes a block, selects four columns of row 1, deletes the gaps there, undoes
    // twice and redoes once.
    write("edits.txt", "fix-block 4 5 0 1\nselect 1 0 4\ndelete-selected-gaps\nundo\nundo\nredo\n");
    Result const result = run({"-f", "edits.txt", "in.fa"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    // Each view has a ruler, the rows, and a marker line under any row with a selection or fixed
    // block. The legend appears only when a marker is shown. Deleting the two selected gaps
    // shrinks the selection to two columns and pads the row with gaps at the end. The second undo
    // restores what fix-block saw when it was built, so the later selection goes too. The redo
    // adds the block back without a selection.
    EXPECT_EQ(result.out, "Loaded 2 rows\n"
                          "      0\n      |....:\ns1    AC--GT\ns2    A-C-GT\n"
                          "\n$ fix-block 4 5 0 1\nAdd Fixed Block\n"
                          "      0\n      |....:\ns1    AC--GT\n          ==\ns2    A-C-GT\n          ==\n"
                          "(^ selected, = fixed block, * both)\n"
                          "\n$ select 1 0 4\nSelect\n"
                          "      0\n      |....:\ns1    AC--GT\n          ==\ns2    A-C-GT\n      ^^^^==\n"
                          "(^ selected, = fixed block, * both)\n"
                          "\n$ delete-selected-gaps\nDelete Selected Gaps\n"
                          "      0\n      |....:\ns1    AC--GT\n          ==\ns2    ACGT--\n      ^^  ==\n"
                          "(^ selected, = fixed block, * both)\n"
                          "\n$ undo\nUndo Delete Selected Gaps\n"
                          "      0\n      |....:\ns1    AC--GT\n          ==\ns2    A-C-GT\n      ^^^^==\n"
                          "(^ selected, = fixed block, * both)\n"
                          "\n$ undo\nUndo Add Fixed Block\n"
                          "      0\n      |....:\ns1    AC--GT\ns2    A-C-GT\n"
                          "\n$ redo\nRedo Add Fixed Block\n"
                          "      0\n      |....:\ns1    AC--GT\n          ==\ns2    A-C-GT\n          ==\n"
                          "(^ selected, = fixed block, * both)\n"
                          "\n>s1 first\nAC--GT\n>s2\nA-C-GT\n");
}

TEST_F(MarlEditProgram, ReportsRefusalsAndEmptyUndoWithoutStopping)
{
    write("in.fa", kTwoRows);
    // "\x01" makes the rename invalid. The description edit after an undo is a new edit, so the
    // final redo has nothing to redo.
    Result const result = run({"-q", "-e", "undo", "-e", "redo", "-e", "rename 0 \x01", "-e", "add-gaps 0 1 1", "-e",
                               "undo", "-e", "description 1 second row", "-e", "redo", "in.fa"});
    EXPECT_EQ(result.status, 0);
    // Each refusal or empty undo or redo is one line on standard error. The run goes on and still
    // exits 0.
    EXPECT_EQ(result.err, "Nothing to undo\nNothing to redo\nChange Name: refused\nNothing to redo\n")
        << "the description after the undo drops the gap edit from the redo tail";
    EXPECT_EQ(result.out, ">s1 first\nAC--GT\n>s2 second row\nA-C-GT\n");
}

TEST_F(MarlEditProgram, EditsSequenceRecordsOfRows)
{
    write("in.fa", ">s1\nAAC-GTT\n>s2\nACGT---\n");
    // The first three residues of row 0, AAC, become GTT, and CG in row 1 becomes GC. The reverse
    // is undone, and the two spaces in the new name end as one underscore.
    Result const result = run({"-q", "-o", "out.fa", "-e", "reverse-complement-residues 0 0 3", "-e",
                               "complement-residues 1 1 2", "-e", "reverse-residues 1 0 4", "-e", "undo", "-e",
                               "rename 1 new  name", "in.fa"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "") << "with -o the result goes to the file only";
    EXPECT_EQ(contentsOf(file("out.fa")), ">s1\nGTT-GTT\n>new_name\nAGCT---\n");
}

// Lower-case residues of the file highlight the wholly selected row that matches; undo of the
// molecule change gives back the U that the DNA row held.
TEST_F(MarlEditProgram, CopiesHighlightsAndChangesMoleculesOfRows)
{
    write("in.fa", ">s1\nATTGC\n>s2\nAC-UG\n");
    write("marks.fa", ">x\natTGc\n>y\nAC-TG\n");
    // Selecting all of row 0 makes copy-attributes take the highlights from the marks row that
    // matches it. Changing both rows to RNA turns T into U, and the undo brings the T back.
    Result const result = run({"-e", "select 0 0 5", "-e", "copy-attributes marks.fa", "-e", "clear-selection", "-e",
                               "molecule rna 0,1", "-e", "undo", "in.fa"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(labelsOf(result.out), (std::vector<std::string>{"Select", "Copy Attributes", "Clear Selection",
                                                              "Change Alignment Molecule",
                                                              "Undo Change Alignment Molecule"}));
    // The view after the molecule change shows AUUGC with its highlights, where the lower-case
    // residues of the marks file were.
    EXPECT_NE(result.out.find("s1    AUUGC\n      ++  +\ns2    AC-UG\n(+ highlighted)\n"), std::string::npos)
        << result.out;
    // Everything from the last "\n>s1" on is the final FASTA.
    EXPECT_EQ(result.out.substr(result.out.rfind("\n>s1")), "\n>s1\nATTGC\n>s2\nAC-UG\n");
}

TEST_F(MarlEditProgram, ReversesAndComplementsTheSelectionOrWholeRows)
{
    // Trace: AAC in columns 0 to 2 of row 0 becomes GTT. complement 1,2 changes whole rows 1 and
    // 2. The last reverse acts on the selected columns 4 to 5 of row 0, so GT becomes TG.
    write("in.fa", ">s1\nAAC-GT\n>s2\nACGT--\n>s3\nTTGCA-\n");
    // Rows given override the selection for that edit only: the later reverse acts on it again.
    Result const result = run({"-q", "-e", "select 0 0 3", "-e", "reverse-complement", "-e", "clear-selection", "-e",
                               "select 0 4 2", "-e", "complement 1,2", "-e", "reverse", "in.fa"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, ">s1\nGTT-TG\n>s2\nTGCA--\n>s3\nAACGT-\n");
}

TEST_F(MarlEditProgram, CopiesAndDeletesChainBreaks)
{
    write("in.fa", ">p1\nMKV-LA\n>p2\nM-KVLA\n");
    // Copies breaks from row 0 to row 1, then deletes breaks in all of row 0, which is selected,
    // and undoes that.
    Result const result = run({"-e", "copy-breaks 0 1", "-e", "select 0 0 6", "-e", "delete-breaks", "-e", "undo",
                               "in.fa"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    // Neither row has a chain break, so the break edits run and change nothing.
    EXPECT_EQ(labelsOf(result.out),
              (std::vector<std::string>{"Copy Chain Breaks (no change)", "Select", "Delete Chain Breaks (no change)",
                                        "Undo Delete Chain Breaks (no change)"}));
}

TEST_F(MarlEditProgram, TypesAndPastesResidues)
{
    write("in.fa", ">s1\nACGT\n>s2\nACGT\n");
    // "type 0 4 N" adds N after the four residues of s1, and "paste A 0 0" puts an A before them.
    // The pasted row 1 ends shorter than the alignment and is padded with a gap.
    Result const result = run({"-q", "-e", "type 0 4 N", "-e", "select 1 1 2", "-e", "paste NN/N", "-e",
                               "paste A 0 0", "-e", "paste C", "in.fa"});
    EXPECT_EQ(result.status, 0);
    // The paste with rows given cleared the selection, so the last paste has nowhere to go.
    EXPECT_EQ(result.err, "Paste Residues: refused\n") << "nothing selected and no row given";
    EXPECT_EQ(result.out, ">s1\nAACGTN\n>s2\nANNNT-\n");
}

TEST_F(MarlEditProgram, WritesAlignedFastaBackUnchanged)
{
    // "-" reads the alignment from standard input. Output equal to input byte for byte shows that
    // rows of 69 columns are written as lines of 60 and 9, and '*' is kept.
    std::string const protein = ">P1 a protein\n" + std::string(60, 'M') + "\nKLV--EEF*\n" + ">P2\n" +
                                std::string(60, '-') + "\nMKLVAEEFW\n";
    Result const result = run({"-q", "-e", "print", "-"}, protein);
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, protein);
}

TEST_F(MarlEditProgram, RejectsBadInputAndScriptsBeforeRunningAnything)
{
    struct Case {
        std::string input;
        std::vector<std::string> arguments;
        std::string message;
    };
    // The third line of the script fails to parse. Because every edit is checked first, the undo
    // before it never runs.
    write("edits.txt", "undo\n# fine so far\nmove-gaps 0 1 1 up\n");
    std::vector<Case> const cases = {
        {kTwoRows, {"-e", "add-gaps 0 1 1", "-e", "frobnicate 1"},
         "-e:2: unknown edit 'frobnicate' (marl-edit --help lists the edits)\n"},
        {kTwoRows, {"-e", "add-gaps 2 1 1"},
         "-e:1: add-gaps: row 2 is out of range (the alignment has 2 rows, 0 to 1)\n"},
        {kTwoRows, {"-e", "add-gaps 0 1"}, "-e:1: add-gaps: missing LEN (usage: add-gaps ROW COL LEN [right] [alt])\n"},
        {kTwoRows, {"-e", "undo", "-f", "edits.txt"}, "edits.txt:3: move-gaps: DIRECTION must be left or right, not 'up'\n"},
        {"", {"-e", "print"}, "in.fa:1: no '>' header: this is not aligned FASTA\n"},
        {"ACGT\n>s1\nACGT\n", {"-e", "print"}, "in.fa:1: residues before the first '>' header\n"},
        {">s1\nACGT\n>s2\nACG\n", {"-e", "print"}, "in.fa:3: row 's2' has 3 columns, but the first row has 4\n"},
        {kTwoRows, {"-e", "add-gaps 0 0 2147483647"},
         "-e:1: add-gaps: LEN 2147483647 would make a row of 2,147,483,653 columns; the most a row can hold is "
         "268,435,456\n"},
        {kTwoRows, {"-e", "fix-block 6 7 0 1"},
         "-e:1: fix-block: START 6 is outside the alignment (it has 6 columns, 0 to 5)\n"},
    };
    for (Case const& c : cases) {
        write("in.fa", c.input);
        std::vector<std::string> arguments = c.arguments;
        // Every case also names out.fa as output. Bad input must exit with 2 and must not create
        // the file.
        arguments.insert(arguments.end(), {"-o", "out.fa", "in.fa"});
        Result const result = run(arguments);
        EXPECT_EQ(result.status, 2) << c.message;
        EXPECT_EQ(result.err, c.message);
        EXPECT_EQ(result.out, "") << c.message;
        EXPECT_FALSE(fs::exists(file("out.fa"))) << c.message;
    }
}

TEST_F(MarlEditProgram, NamesStandardInputInMessages)
{
    Result const result = run({"-", "-e", "print"}, ">s1\nAC\n\n7\n");
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "<stdin>:4: unexpected character '7' (residues are letters or '*', gaps '-' or '.')\n");
}

TEST_F(MarlEditProgram, RejectsABadCommandLine)
{
    // A bad command line also exits with 2.
    Result const unknown = run({"-x"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err, "marl-edit: unknown option -x (marl-edit --help shows the usage)\n");
    Result const missing = run({"-e", "print", "missing.fa"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "marl-edit: cannot read missing.fa: No such file or directory\n");
    EXPECT_EQ(run({"-e"}).err, "marl-edit: option -e needs a value (marl-edit --help shows the usage)\n");
}

TEST_F(MarlEditProgram, RefusesFoldersAndEmptyFileNames)
{
    write("in.fa", kTwoRows);
    fs::create_directory(file("folder"));
    struct Case {
        std::vector<std::string> arguments;
        std::string message;
    };
    // Folders, empty names and an unknown --color value are each refused with status 2 and nothing
    // on standard output.
    std::vector<Case> const cases = {
        {{"-e", "print", "folder"}, "marl-edit: cannot read folder: Is a directory\n"},
        {{"-f", "folder", "in.fa"}, "marl-edit: cannot read folder: Is a directory\n"},
        {{"-e", "print", ""}, "marl-edit: the input file name is empty (marl-edit --help shows the usage)\n"},
        {{"-o", "", "in.fa"},
         "marl-edit: option -o needs a file name, not an empty one (marl-edit --help shows the usage)\n"},
        {{"--color=sometimes", "in.fa"},
         "marl-edit: --color takes auto, always or never, not 'sometimes' (marl-edit --help shows the usage)\n"},
    };
    for (Case const& c : cases) {
        Result const result = run(c.arguments);
        EXPECT_EQ(result.status, 2) << c.message;
        EXPECT_EQ(result.err, c.message);
        EXPECT_EQ(result.out, "") << c.message;
    }
}

// A user's file given without a script is checked and written back as it was; the demo script
// belongs to the built-in sample.
TEST_F(MarlEditProgram, WritesAUsersFileBackUnchangedWithoutAScript)
{
    // Four rows of five columns, each with one gap in a different column.
    std::string const fourRows = ">r0\nAC-GT\n>r1\nACG-T\n>r2\nA-CGT\n>r3\nACGT-\n";
    write("in.fa", fourRows);
    Result const quiet = run({"-q", "in.fa"});
    EXPECT_EQ(quiet.status, 0);
    EXPECT_EQ(quiet.err, "");
    EXPECT_EQ(quiet.out, fourRows);
    Result const shown = run({"in.fa"});
    EXPECT_EQ(shown.status, 0);
    // Without a script no edit is echoed. The shown view is followed by a blank line and the file
    // as it was.
    EXPECT_EQ(labelsOf(shown.out), std::vector<std::string>{});
    EXPECT_NE(shown.out.find("\n\n" + fourRows), std::string::npos) << shown.out;
}

TEST_F(MarlEditProgram, MarksAnEditThatChangesNothing)
{
    write("in.fa", ">p1\nMKV-LA\n>p2\nM-KVLA\n");
    // Column 0 of p1 is a residue, so delete-gaps finds no gap. Complementing a protein alignment
    // and renaming p2 to its own name change nothing as well. Only add-gaps changes anything, and
    // undo takes back that edit.
    Result const result = run({"-e", "delete-gaps 0 0 1", "-e", "complement", "-e", "rename 1 p2", "-e",
                               "add-gaps 0 1 1", "-e", "undo", "in.fa"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    // An edit that changes nothing still runs and gets "(no change)" after its label.
    EXPECT_EQ(labelsOf(result.out), (std::vector<std::string>{"Delete Gaps (no change)", "Complement (no change)",
                                                              "Change Name (no change)", "Add Gaps",
                                                              "Undo Add Gaps"}));
}

// Colour on a terminal by default, unless NO_COLOR is set (and not empty) or TERM is dumb; the
// option decides alone when it says always or never.
TEST_F(MarlEditProgram, ColoursTheViewsAsAsked)
{
    write("in.fa", kTwoRows);
    struct Case {
        char const* terminal;   // the environment of a run on a terminal; null: output to a file
        char const* option;
        bool coloured;
    };
    // Output to a file is plain unless the option says always. On a terminal, an empty NO_COLOR
    // counts as unset, and TERM=dumb turns colour off. always wins even with NO_COLOR set and
    // TERM=dumb.
    Case const cases[] = {
        {nullptr, "--color=always", true},
        {nullptr, "--color", true},
        {nullptr, "--color=never", false},
        {nullptr, "--color=auto", false},
        {"-u NO_COLOR TERM=xterm", "--color=auto", true},
        {"NO_COLOR= TERM=xterm", "--color=auto", true},
        {"NO_COLOR=1 TERM=xterm", "--color=auto", false},
        {"-u NO_COLOR TERM=dumb", "--color=auto", false},
        {"NO_COLOR=1 TERM=dumb", "--color=always", true},
        {"-u NO_COLOR TERM=xterm", "--color=never", false},
    };
    for (Case const& c : cases) {
        // A selection is made so that the view shows what colour changes: reverse video instead of
        // '^'.
        std::vector<std::string> const arguments = {c.option, "-e", "select 0 0 2", "in.fa"};
        std::string const shown = c.terminal == nullptr ? run(arguments).out : runOnTerminal(c.terminal, arguments);
        std::string const what = std::string(c.terminal == nullptr ? "to a file" : c.terminal) + " " + c.option;
        EXPECT_NE(shown.find("Select"), std::string::npos) << what;
        // "\033[" is the start of an escape sequence, present only in coloured output.
        EXPECT_EQ(shown.find("\033[") != std::string::npos, c.coloured) << what;
        EXPECT_EQ(shown.find("(selection in reverse video") != std::string::npos, c.coloured) << what;
    }
}

// A write that fails is an error, whatever the output: standard output full or closed, or a
// file past the size limit. A file named by -o is replaced only by a complete result.
TEST_F(MarlEditProgram, ReportsFailedWritesOfStandardOutput)
{
    write("in.fa", kTwoRows);
    struct Case {
        std::vector<std::string> arguments;
        std::string output;
        std::string reason;
    };
    // /dev/full gives "No space left on device" and a closed standard output gives "Bad file
    // descriptor". --help output is checked the same way. With -q and -o, nothing goes to standard
    // output, so the /dev/full case succeeds.
    std::vector<Case> const cases = {
        {{"-q", "in.fa"}, ">/dev/full", "No space left on device"},
        {{"-e", "add-gaps 0 1 1", "in.fa"}, ">/dev/full", "No space left on device"},
        {{"--help"}, ">/dev/full", "No space left on device"},
        {{"-q", "in.fa"}, ">&-", "Bad file descriptor"},
        {{"-q", "-o", "out.fa", "in.fa"}, ">/dev/full", ""},
    };
    for (Case const& c : cases) {
        Result const result = run(c.arguments, "", c.output);
        std::string const what = c.output + " " + c.arguments.front();
        // A failed write exits with 1, apart from the status 2 given to bad input.
        EXPECT_EQ(result.status, c.reason.empty() ? 0 : 1) << what;
        EXPECT_EQ(result.err, c.reason.empty() ? "" : "marl-edit: cannot write standard output: " + c.reason + "\n")
            << what;
    }
    // out.fa here is the one written by the last case.
    EXPECT_EQ(contentsOf(file("out.fa")), kTwoRows) << "-q with -o writes nothing to standard output";
}

TEST_F(MarlEditProgram, ReplacesAnOutputFileOnlyWithACompleteResult)
{
    // Two rows of 50,000 columns, far more than the 20,480 bytes that the file size limit below
    // allows.
    std::string const wide = ">s1\n" + std::string(50000, 'A') + "\n>s2\n" + std::string(50000, 'C') + "\n";
    write("mid.fa", wide);
    // These permissions are checked again after the file is replaced.
    fs::permissions(file("mid.fa"), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    // 40 blocks of 512 bytes: far less than the result.
    Result const limited =
        run({"-q", "-e", "add-gaps 0 0 1 alt", "-o", "mid.fa", "mid.fa"}, "", ">stdout", "ulimit -f 40; ");
    EXPECT_EQ(limited.status, 1);
    EXPECT_EQ(limited.err, "marl-edit: cannot write mid.fa: File too large\n");
    // The file is left whole, and the listing shows no other file, so the partial result was never
    // put in its place.
    EXPECT_EQ(contentsOf(file("mid.fa")), wide) << "the input named as output is left as it was";
    EXPECT_EQ(names(), (std::vector<std::string>{"mid.fa", "stderr", "stdin", "stdout"}))
        << "no temporary file is left";

    Result const done = run({"-q", "-e", "delete-gaps 0 0 1", "-o", "mid.fa", "mid.fa"});
    EXPECT_EQ(done.status, 0);
    // A successful replacement keeps the permissions the file had before.
    EXPECT_EQ(fs::status(file("mid.fa")).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(names(), (std::vector<std::string>{"mid.fa", "stderr", "stdin", "stdout"}));

    // A missing folder is a write failure, status 1, not bad input.
    Result const missingFolder = run({"-q", "-o", "no/such/out.fa", "mid.fa"});
    EXPECT_EQ(missingFolder.status, 1);
    EXPECT_EQ(missingFolder.err, "marl-edit: cannot write no/such/out.fa: No such file or directory\n");
}

// A row longer than the model can hold is bad input, not a row with its gaps dropped.
TEST_F(MarlEditProgram, RejectsARowPastTheMostARowCanHold)
{
    {
        // The stream is closed at the end of this block, before the program reads the file.
        std::ofstream out(file("in.fa"), std::ios::binary);
        out << ">s1\nA\n";
        // One residue plus 256 lines of 1,048,576 gaps make 268,435,457 columns, one more than a
        // row can hold.
        std::string const line = std::string(1 << 20, '-') + "\n";
        for (int i = 0; i < 256; ++i)
            out << line;
        out << ">s2\nA\n";
    }
    Result const result = run({"-q", "-o", "out.fa", "in.fa"});
    EXPECT_EQ(result.status, 2);
    EXPECT_EQ(result.err, "in.fa:1: row 's1' has 268,435,457 columns; the most a row can hold is 268,435,456\n");
    EXPECT_FALSE(fs::exists(file("out.fa")));
}

TEST_F(MarlEditProgram, HelpListsEveryEdit)
{
    Result const result = run({"--help"});
    EXPECT_EQ(result.status, 0);
    // Each verb's usage line must appear after two spaces and be followed by a space.
    for (marledit::Verb const& verb : marledit::verbs())
        EXPECT_NE(result.out.find("  " + marledit::usageOf(verb) + " "), std::string::npos) << verb.name;
}

TEST_F(MarlEditProgram, SlidesBlocksAndRowsAndMarksTheBlockWhereItStands)
{
    write("in.fa", ">s1\nAC--GT\n>s2\n--ACGT\n>s3\nTTTTTT\n");
    // Two blocks are slid, the second slide is undone, then two rows are slid. The "#" line marks
    // where the last slid block stands. After the undo it sits under s2 again at columns 2 to 3,
    // and the row slide leaves it there. The second slide widens the alignment to eight columns.
    Result const result = run({"-e", "slide-block 0 0 1 5 right", "-e", "slide-block 1 2 3 4 left", "-e", "undo",
                                "-e", "slide-rows 0,1 1 left", "in.fa"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(result.out, "Loaded 3 rows\n"
                          "      0\n      |....:\ns1    AC--GT\ns2    --ACGT\ns3    TTTTTT\n"
                          "\n$ slide-block 0 0 1 5 right\nSlide Block\n"
                          "      0\n      |....:\ns1    --ACGT\n        ##\ns2    --ACGT\ns3    TTTTTT\n"
                          "(^ selected, = fixed block, * both, # slid block)\n"
                          "\n$ slide-block 1 2 3 4 left\nSlide Block\n"
                          "      0\n      |....:..\ns1    ----ACGT\ns2    AC----GT\n      ##\ns3    --TTTTTT\n"
                          "(^ selected, = fixed block, * both, # slid block)\n"
                          "\n$ undo\nUndo Slide Block\n"
                          "      0\n      |....:\ns1    --ACGT\ns2    --ACGT\n        ##\ns3    TTTTTT\n"
                          "(^ selected, = fixed block, * both, # slid block)\n"
                          "\n$ slide-rows 0,1 1 left\nSlide Sequences\n"
                          "      0\n      |....:\ns1    -ACGT-\ns2    -ACGT-\n        ##\ns3    TTTTTT\n"
                          "(^ selected, = fixed block, * both, # slid block)\n"
                          "\n>s1\n-ACGT-\n>s2\n-ACGT-\n>s3\nTTTTTT\n");

    // An empty item in a row list, a row out of range, and a block whose range is wrong are all
    // refused before any edit runs.
    for (char const* bad : {"slide-rows 0,,1 1 left", "slide-rows 0,9 1 left", "slide-block 0 3 2 1 left"}) {
        Result const refused = run({"-e", bad, "in.fa"});
        EXPECT_EQ(refused.status, 2) << bad;
        EXPECT_EQ(refused.out, "") << bad;
    }
    EXPECT_EQ(run({"-e", "slide-rows 0,9 1 left", "in.fa"}).err,
              "-e:1: slide-rows: row 9 is out of range (the alignment has 3 rows, 0 to 2)\n");
}

char const kFeatureRows[] = ">s1\nAC--GTACGT\n>s2\nA-C-GTTTAA\n";

TEST_F(MarlEditProgram, EditsFeaturesReadFromGffAndWritesThemBack)
{
    write("in.fa", kFeatureRows);
    // The two c1 lines are read as one CDS with two ranges, one of them on the minus strand.
    write("in.gff", "##gff-version 3\n"
                    "s1\t.\tCDS\t2\t3\t.\t+\t0\tID=c1\n"
                    "s2\t.\tgene\t1\t8\t.\t+\t.\tID=g1\n"
                    "s1\t.\tCDS\t5\t6\t.\t-\t0\tID=c1\n");
    // The feature edits take 0-based ranges. The removal of features 0 and 4 fails because row 0
    // then has one feature.
    Result const result = run({"--gff", "in.gff", "--gff-out", "out.gff", "-e", "split-feature 0 0", "-e",
                               "change-feature 1 0 mRNA 0-3 note=x", "-e", "add-feature 1 exon 4-5,7-7", "-e",
                               "join-features 1 1,0", "-e", "undo", "-e", "remove-feature 0 1", "-e",
                               "remove-features 0 0,4", "in.fa"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    // That failure's message takes the place of a label. The run goes on and exits 0.
    EXPECT_EQ(labelsOf(result.out),
              (std::vector<std::string>{"Split Feature", "Change Feature", "Add Feature", "Join Features",
                                        "Undo Join Features", "Remove Feature", "row 0 has no feature 4 (it has 1)"}));
    // Features are listed under their row as [index], key and 0-based ranges, with c marking a
    // complement range.
    EXPECT_NE(result.out.find("Loaded 2 rows\n      0\n      |....:....\n"
                              "s1    AC--GTACGT\n      [0] CDS 1-2,c4-5\n"
                              "s2    A-C-GTTTAA\n      [0] gene 0-7\n"),
              std::string::npos);
    EXPECT_NE(result.out.find("Split Feature\n      0\n      |....:....\n"
                              "s1    AC--GTACGT\n      [0] CDS 1-2\n      [1] CDS c4-5\n"),
              std::string::npos);
    // Since c1 is still in the file, the failed remove-features removed nothing. mRNA 0-3 is
    // written as 1 to 4, and the exon's two ranges become two lines with the ID feature.1.
    EXPECT_EQ(contentsOf(file("out.gff")), "##gff-version 3\n"
                                           "s1\t.\tCDS\t2\t3\t.\t+\t.\tID=c1\n"
                                           "s2\t.\tmRNA\t1\t4\t.\t+\t.\tID=g1;note=x\n"
                                           "s2\t.\texon\t5\t6\t.\t+\t.\tID=feature.1\n"
                                           "s2\t.\texon\t8\t8\t.\t+\t.\tID=feature.1\n");
}

TEST_F(MarlEditProgram, EditsReferencesAnnotationsAndPropertiesOfARecord)
{
    write("in.fa", kFeatureRows);
    // The two undos take back the topology and then the strand. Each further remove-reference
    // after the first finds none.
    Result const result =
        run({"-e", "locus 0 LOC1", "-e", "add-reference 0 A title", "-e", "change-reference 0 0 authors Doe J", "-e",
             "annotate 0 note hello", "-e", "annotate 0 note bye", "-e", "genetic-code 0 2", "-e", "seq-molecule 0 rna",
             "-e", "strand 0 double", "-e", "topology 0 circular", "-e", "undo", "-e", "undo", "-e", "show-record 0",
             "-e", "remove-reference 0 0", "-e", "remove-reference 0 0", "-e", "show-record 1", "in.fa"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    // A strand that was not set cannot be put back: that undo is refused.
    EXPECT_NE(result.out.find("$ undo\nUndo Change Strand: refused\n\n$ show-record 0\n"
                              "s1\n  molecule rna, strand double, topology linear, genetic code Vertebrate Mitochondrial\n"
                              "  locus LOC1\n"
                              "  reference [0] title A title; authors Doe J; journal ; pubmed 0\n"
                              "  annotation note bye\n\n"),
              std::string::npos)
        << result.out;
    EXPECT_NE(result.out.find("$ remove-reference 0 0\nrow 0 has no reference 0 (it has 0)\n"), std::string::npos);
    // Row 1 shows the defaults. In the FASTA, seq-molecule rna has turned the T of row 0 into U.
    EXPECT_NE(result.out.find("$ show-record 1\ns2\n  molecule dna, strand not-set, topology linear, genetic code "
                              "Standard\n\n>s1\nAC--GUACGU\n>s2\nA-C-GTTTAA\n"),
              std::string::npos)
        << result.out;
}

TEST_F(MarlEditProgram, ReportsFeatureFilesThatCannotBeReadOrWritten)
{
    struct Case {
        std::string gff;
        std::vector<std::string> arguments;
        int status;
        std::string message;
    };
    // A GFF file that cannot be read exits with 2 and one that cannot be written exits with 1. In
    // neither case is out.fa created.
    std::vector<Case> const cases = {
        {"", {"--gff", "none.gff"}, 2, "marl-edit: cannot read none.gff: No such file or directory\n"},
        {"##gff-version 3\ns3\t.\tgene\t1\t2\t.\t+\t.\t\n", {"--gff", "in.gff"}, 2, "in.gff:2: no row is named 's3'\n"},
        {"", {"--gff-out", "missing/out.gff"}, 1, "marl-edit: cannot write missing/out.gff: No such file or directory\n"},
        {"", {"--gff-out", "/dev/full"}, 1, "marl-edit: cannot write /dev/full: No space left on device\n"},
    };
    write("in.fa", kFeatureRows);
    for (Case const& c : cases) {
        write("in.gff", c.gff);
        std::vector<std::string> arguments = c.arguments;
        arguments.insert(arguments.end(), {"-q", "-e", "add-feature 0 gene 0-1", "-o", "out.fa", "in.fa"});
        Result const result = run(arguments);
        EXPECT_EQ(result.status, c.status) << c.message;
        EXPECT_EQ(result.err, c.message);
        EXPECT_FALSE(fs::exists(file("out.fa"))) << c.message;
    }
    // Writing to /dev/full must leave it a device.
    EXPECT_TRUE(fs::is_character_file("/dev/full")) << "a device is written in place, never replaced by a file";
}

TEST_F(MarlEditProgram, AddsRemovesMovesMergesAndAppliesRows)
{
    write("in.fa", kTwoRows);
    write("more.fa", ">m1\nGG-A\n>m2\nG-GA\n");
    write("realigned.fa", ">S2\nAC---GT\n>s1 first\nA-CG--T\n");
    // After the two undos take back apply and merge, the rows are s2 and s1. Removing row 9 is
    // refused, removing row 1 leaves s2 alone, and then no row 1 is left to rename.
    write("edits.txt", "add-sequence new TTAC 1\nmove-row 0 2\nremove-row 0\nmerge more.fa 1\napply realigned.fa\n"
                       "undo\nundo\nremove-row 9\nremove-row 1\nrename 1 gone\n");
    Result const result = run({"-q", "-f", "edits.txt", "in.fa"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "Remove Sequence From Alignment: refused\nChange Name: refused\n");
    EXPECT_EQ(result.out, ">s2\nA-C-GT\n");

    Result const labels = run({"-f", "edits.txt", "in.fa"});
    // Refusals appear among the labels with ": refused" after them.
    EXPECT_EQ(labelsOf(labels.out),
              (std::vector<std::string>{"Add Sequence To Alignment", "Move Sequence", "Remove Sequence From Alignment",
                                        "Add Alignment", "Apply Alignment", "Undo Apply Alignment",
                                        "Undo Add Alignment", "Remove Sequence From Alignment: refused",
                                        "Remove Sequence From Alignment", "Change Name: refused"}));
}

TEST_F(MarlEditProgram, AddsSeveralSequencesInOrderAsOneEdit)
{
    write("in.fa", kTwoRows);
    // New rows go after the existing ones, in order, padded with gaps to six columns.
    Result const result = run({"-q", "-e", "add-sequences n1=GGA n2=TT", "in.fa"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, ">s1 first\nAC--GT\n>s2\nA-C-GT\n>n1\nGGA---\n>n2\nTT----\n");

    // The two new rows form one edit, so one undo removes both.
    Result const undone = run({"-q", "-e", "add-sequences n1=GGA n2=TT", "-e", "undo", "in.fa"});
    EXPECT_EQ(undone.out, ">s1 first\nAC--GT\n>s2\nA-C-GT\n");
}

} // namespace
