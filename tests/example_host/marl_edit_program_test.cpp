// End-to-end tests of marl-edit: they run the built program on files in a scratch folder and
// compare its standard output, standard error, exit status and output file.
#include "verbs.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Result {
    int status;
    std::string out, err;
};

std::string quoted(std::string const& argument)
{
    std::string text = "'";
    for (char const c : argument)
        text += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return text + "'";
}

std::string contentsOf(fs::path const& path)
{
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
        folder_ = fs::temp_directory_path() /
                  ("marl-edit-" + std::string(test->name()) + "-" + std::to_string(getpid()));
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    fs::path file(std::string const& name) const { return folder_ / name; }

    void write(std::string const& name, std::string const& text) const
    {
        std::ofstream(file(name), std::ios::binary) << text;
    }

    // Runs the program in the scratch folder with the given standard input.
    Result run(std::vector<std::string> const& arguments, std::string const& input = "") const
    {
        write("stdin", input);
        std::string command = "cd " + quoted(folder_.string()) + " && " + quoted(MARL_EDIT_PROGRAM);
        for (std::string const& argument : arguments)
            command += " " + quoted(argument);
        command += " <stdin >stdout 2>stderr";
        int const status = std::system(command.c_str());
        return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, contentsOf(file("stdout")), contentsOf(file("stderr"))};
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
    while (std::getline(in, line))
        if (line.rfind("$ ", 0) == 0 && std::getline(in, line))
            labels.push_back(line);
    return labels;
}

char const kTwoRows[] = ">s1 first\nAC--GT\n>s2\nA-C-GT\n";

TEST_F(MarlEditProgram, DemoEndsWithTheAlignmentCheckedByHand)
{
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
    write("edits.txt", "fix-block 4 5 0 1\nselect 1 0 4\ndelete-selected-gaps\nundo\nundo\nredo\n");
    Result const result = run({"-f", "edits.txt", "in.fa"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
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
    Result const result = run({"-q", "-e", "undo", "-e", "redo", "-e", "rename 0 \x01", "-e", "add-gaps 0 1 1", "-e",
                               "undo", "-e", "description 1 second row", "-e", "redo", "in.fa"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "Nothing to undo\nNothing to redo\nChange Name: refused\nNothing to redo\n")
        << "the description after the undo drops the gap edit from the redo tail";
    EXPECT_EQ(result.out, ">s1 first\nAC--GT\n>s2 second row\nA-C-GT\n");
}

TEST_F(MarlEditProgram, EditsSequenceRecordsOfRows)
{
    write("in.fa", ">s1\nAAC-GTT\n>s2\nACGT---\n");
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
    Result const result = run({"-e", "select 0 0 5", "-e", "copy-attributes marks.fa", "-e", "clear-selection", "-e",
                               "molecule rna 0 1", "-e", "undo", "in.fa"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(labelsOf(result.out), (std::vector<std::string>{"Select", "Copy Attributes", "Clear Selection",
                                                              "Change Alignment Molecule",
                                                              "Undo Change Alignment Molecule"}));
    EXPECT_NE(result.out.find("s1    AUUGC\n      ++  +\ns2    AC-UG\n(+ highlighted)\n"), std::string::npos)
        << result.out;
    EXPECT_EQ(result.out.substr(result.out.rfind("\n>s1")), "\n>s1\nATTGC\n>s2\nAC-UG\n");
}

TEST_F(MarlEditProgram, ReversesAndComplementsTheSelectionOrWholeRows)
{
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
    Result const result = run({"-e", "copy-breaks 0 1", "-e", "select 0 0 6", "-e", "delete-breaks", "-e", "undo",
                               "in.fa"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    EXPECT_EQ(labelsOf(result.out), (std::vector<std::string>{"Copy Chain Breaks", "Select", "Delete Chain Breaks",
                                                              "Undo Delete Chain Breaks"}));
}

TEST_F(MarlEditProgram, WritesAlignedFastaBackUnchanged)
{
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
    };
    for (Case const& c : cases) {
        write("in.fa", c.input);
        std::vector<std::string> arguments = c.arguments;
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
    Result const unknown = run({"-x"});
    EXPECT_EQ(unknown.status, 2);
    EXPECT_EQ(unknown.err, "marl-edit: unknown option -x (marl-edit --help shows the usage)\n");
    Result const missing = run({"-e", "print", "missing.fa"});
    EXPECT_EQ(missing.status, 2);
    EXPECT_EQ(missing.err, "marl-edit: cannot read missing.fa: No such file or directory\n");
    EXPECT_EQ(run({"-e"}).err, "marl-edit: option -e needs a value (marl-edit --help shows the usage)\n");
}

TEST_F(MarlEditProgram, HelpListsEveryEdit)
{
    Result const result = run({"--help"});
    EXPECT_EQ(result.status, 0);
    for (marledit::Verb const& verb : marledit::verbs())
        EXPECT_NE(result.out.find("  " + marledit::usageOf(verb) + " "), std::string::npos) << verb.name;
}

TEST_F(MarlEditProgram, SlidesBlocksAndRowsAndMarksTheBlockWhereItStands)
{
    write("in.fa", ">s1\nAC--GT\n>s2\n--ACGT\n>s3\nTTTTTT\n");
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

    for (char const* bad : {"slide-rows 0,,1 1 left", "slide-rows 0,9 1 left", "slide-block 0 3 2 1 left"}) {
        Result const refused = run({"-e", bad, "in.fa"});
        EXPECT_EQ(refused.status, 2) << bad;
        EXPECT_EQ(refused.out, "") << bad;
    }
    EXPECT_EQ(run({"-e", "slide-rows 0,9 1 left", "in.fa"}).err,
              "-e:1: slide-rows: row 9 is out of range (the alignment has 3 rows, 0 to 2)\n");
}

} // namespace
