// SPDX-License-Identifier: BSD-3-Clause
#include "input_error.h"
#include "script.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Scripts are checked against an alignment of 3 rows and 10 columns.
std::string messageOf(std::string const& script)
{
    // Parse failures surface as InputError, whose text is returned; any other exception escapes
    // and fails the test, and a clean parse yields "no error" so passing cases share the same
    // tables.
    try {
        // The name given to splitScript becomes the "edits.txt:N:" prefix of each message below.
        marledit::parseScript(marledit::splitScript(script, "edits.txt"), 3, 10);
    } catch (marledit::InputError const& error) {
        return error.what();
    }
    return "no error";
}

TEST(ScriptWords, StopAtAWordThatStartsAComment)
{
    using Words = std::vector<std::string>;
    // Spaces and tabs both separate words, and the word "#" ends the line, dropping everything
    // after it.
    EXPECT_EQ(marledit::scriptWords("  add-gaps 0\t3  2 # open two"), (Words{"add-gaps", "0", "3", "2"}));
    // Only a word that begins with '#' starts a comment: seq#1 keeps its '#', while #note and the
    // rest are dropped.
    EXPECT_EQ(marledit::scriptWords("rename 0 seq#1 #note"), (Words{"rename", "0", "seq#1"}));
    // A line holding only a comment or only whitespace yields no words, and parseScript skips such
    // lines.
    EXPECT_EQ(marledit::scriptWords("# only a comment"), Words{});
    EXPECT_EQ(marledit::scriptWords(" \t "), Words{});
}

TEST(ScriptParsing, KeepsEachEditWithItsLineAndSkipsBlankAndCommentLines)
{
    std::vector<marledit::Edit> const edits = marledit::parseScript(
        marledit::splitScript("# demo\n\nadd-gaps 0 3 2  alt  right\r\nrename 2 new  name\nundo\n", "edits.txt"), 3, 10);
    ASSERT_EQ(edits.size(), 3u);
    EXPECT_EQ(edits[0].where.line, 3u);
    // Runs of spaces between words are stored as single spaces.
    EXPECT_EQ(edits[0].words, "add-gaps 0 3 2 alt right");
    EXPECT_EQ(edits[1].where.line, 4u);
    EXPECT_EQ(edits[2].words, "undo");
}

// Files named by copy-attributes and merge are read while parsing, so a missing file fails here
// with the system's error text; "no such.fa" shows a FILE word may hold a space.
TEST(ScriptParsing, ReportsTheFirstBadLine)
{
    // Each case pairs a whole script with the exact message expected; "no error" marks a script
    // that must parse, so limits are checked from both sides.
    struct Case {
        // A '#' word here still ends the line, so "comment 1 # nothing" is left missing TEXT.
        char const* script;
        // The full what() text, including the file and line prefix.
        char const* message;
    };
    // Worked limits for 10 columns: add-gaps LEN 268435446 makes a row of exactly 268,435,456
    // columns and passes, while one more fails and the message names the row length; add-gaps
    // rejects LEN 2147483648 as too large while delete-gaps accepts 2147483647; fix-block START 9
    // is the last column and passes even with END 12, while START 10 is outside; a negative COL
    // such as -1 is reported as not a number.
    Case const cases[] = {
        {"undo\nfrobnicate 1\n", "edits.txt:2: unknown edit 'frobnicate' (marl-edit --help lists the edits)"},
        {"add-gaps 0 3", "edits.txt:1: add-gaps: missing LEN (usage: add-gaps ROW COL LEN [right] [alt])"},
        {"add-gaps 3 0 1", "edits.txt:1: add-gaps: row 3 is out of range (the alignment has 3 rows, 0 to 2)"},
        {"add-gaps 0 x 1", "edits.txt:1: add-gaps: COL must be a number, not 'x'"},
        {"add-gaps 0 -1 1", "edits.txt:1: add-gaps: COL must be a number, not '-1'"},
        {"add-gaps 0 1 2147483648", "edits.txt:1: add-gaps: LEN 2147483648 is too large"},
        {"add-gaps 0 1 99999999999", "edits.txt:1: add-gaps: LEN 99999999999 is too large"},
        {"delete-gaps 0 1 1 left", "edits.txt:1: delete-gaps: unexpected 'left' (usage: delete-gaps ROW COL LEN [right] [alt])"},
        {"delete-gaps 0 1 1 alt alt", "edits.txt:1: delete-gaps: 'alt' is given twice"},
        {"move-gaps 0 1 1 up", "edits.txt:1: move-gaps: DIRECTION must be left or right, not 'up'"},
        {"move-gaps 0 1 1 left right", "edits.txt:1: move-gaps: unexpected 'right' (usage: move-gaps ROW COL LEN left|right [alt])"},
        {"delete-aligned-gaps now", "edits.txt:1: delete-aligned-gaps: unexpected 'now' (usage: delete-aligned-gaps)"},
        {"fix-block 5 4 0 1", "edits.txt:1: fix-block: START 5 is past END 4"},
        {"fix-block 4 5 2 1", "edits.txt:1: fix-block: FIRST row 2 is below LAST row 1"},
        {"unfix-block 4 5 0 7", "edits.txt:1: unfix-block: row 7 is out of range (the alignment has 3 rows, 0 to 2)"},
        {"rename 1", "edits.txt:1: rename: missing NAME (usage: rename ROW NAME)"},
        {"comment 1 # nothing", "edits.txt:1: comment: missing TEXT (usage: comment ROW TEXT)"},
        {"reverse-complement-residues 0 1 2 3", "edits.txt:1: reverse-complement-residues: unexpected '3' (usage: reverse-complement-residues ROW START LEN)"},
        {"reverse-complement 0,3", "edits.txt:1: reverse-complement: row 3 is out of range (the alignment has 3 rows, 0 to 2)"},
        {"copy-breaks 0", "edits.txt:1: copy-breaks: missing ROW (usage: copy-breaks FROM TO)"},
        {"delete-breaks 1", "edits.txt:1: delete-breaks: unexpected '1' (usage: delete-breaks)"},
        {"select 0 1", "edits.txt:1: select: missing LEN (usage: select ROW START LEN)"},
        {"molecule protein 0", "edits.txt:1: molecule: MOLECULE must be dna or rna, not 'protein'"},
        {"molecule rna", "edits.txt:1: molecule: missing ROWS (usage: molecule dna|rna ROWS)"},
        {"molecule dna 0,3", "edits.txt:1: molecule: row 3 is out of range (the alignment has 3 rows, 0 to 2)"},
        {"copy-attributes", "edits.txt:1: copy-attributes: missing FILE (usage: copy-attributes FILE)"},
        {"copy-attributes no such.fa", "edits.txt:1: copy-attributes: cannot read no such.fa: No such file or directory"},
        {"type 0 1 NN", "edits.txt:1: type: RESIDUE must be one character, not 'NN'"},
        {"paste", "edits.txt:1: paste: missing TEXT (usage: paste TEXT [ROW COLUMN])"},
        {"paste AC 0", "edits.txt:1: paste: missing COLUMN (usage: paste TEXT [ROW COLUMN])"},
        {"add-gaps 0 1 268435446", "no error"},
        {"add-gaps 0 1 268435447 alt",
         "edits.txt:1: add-gaps: LEN 268435447 would make a row of 268,435,457 columns; the most a row can hold is "
         "268,435,456"},
        {"delete-gaps 0 1 2147483647", "no error"},
        {"fix-block 9 12 0 1", "no error"},
        {"fix-block 10 12 0 1", "edits.txt:1: fix-block: START 10 is outside the alignment (it has 10 columns, 0 to 9)"},
        {"slide-block 0 10 11 1 left",
         "edits.txt:1: slide-block: START 10 is outside the alignment (it has 10 columns, 0 to 9)"},
        {"\xEF\xBB\xBFundo\nfrobnicate", "edits.txt:2: unknown edit 'frobnicate' (marl-edit --help lists the edits)"},
        {"add-sequence new", "edits.txt:1: add-sequence: missing RESIDUES (usage: add-sequence NAME RESIDUES [ROW])"},
        {"add-sequence new AC 2147483648", "edits.txt:1: add-sequence: ROW 2147483648 is too large"},
        {"add-sequences", "edits.txt:1: add-sequences: missing NAME=RESIDUES (usage: add-sequences NAME=RESIDUES...)"},
        {"add-sequences n1=AC n2", "edits.txt:1: add-sequences: a new sequence must be NAME=RESIDUES, not 'n2'"},
        {"add-sequence new AC 1 2", "edits.txt:1: add-sequence: unexpected '2' (usage: add-sequence NAME RESIDUES [ROW])"},
        {"move-row 1", "edits.txt:1: move-row: missing TO (usage: move-row FROM TO)"},
        {"merge no-such-file.fa", "edits.txt:1: merge: cannot read no-such-file.fa: No such file or directory"},
        {"apply", "edits.txt:1: apply: missing FILE (usage: apply FILE)"},
    };
    // Streaming the script into the failure message tells which case in the table failed.
    for (Case const& c : cases)
        EXPECT_EQ(messageOf(c.script), c.message) << c.script;
}

TEST(ScriptParsing, ChecksTheRecordEditsNotations)
{
    struct Case {
        char const* script;
        char const* message;
    };
    // Ranges join START-END pieces with commas, a c prefix is allowed, and a lone number, a
    // non-number or an empty piece after a trailing comma fails; note=a=b passes, so '=' may
    // appear in a value, while a qualifier with no '=', no name, a double quote or a ';' in its
    // name fails.
    Case const cases[] = {
        {"add-feature 0 gene c2-5,7-7 note=a=b", "no error"},
        {"add-feature 0 gene", "edits.txt:1: add-feature: missing RANGES (usage: add-feature ROW KEY RANGES [NAME=VALUE]...)"},
        {"add-feature 0 gene 2-x", "edits.txt:1: add-feature: RANGES must be START-END ranges joined by commas, such as 2-5,c8-9, not '2-x'"},
        {"add-feature 0 gene 2-5,", "edits.txt:1: add-feature: RANGES must be START-END ranges joined by commas, such as 2-5,c8-9, not '2-5,'"},
        {"add-feature 0 gene 2", "edits.txt:1: add-feature: RANGES must be START-END ranges joined by commas, such as 2-5,c8-9, not '2'"},
        {"change-feature 0 1 gene 1-2,5-3", "edits.txt:1: change-feature: the range 5-3 ends before it starts"},
        {"add-feature 0 gene 2-5 note", "edits.txt:1: add-feature: a qualifier must be NAME=VALUE, not 'note'"},
        {"add-feature 0 gene 2-5 =x", "edits.txt:1: add-feature: a qualifier must be NAME=VALUE, not '=x'"},
        {"add-feature 0 gene 2-5 note=\"x\"", "edits.txt:1: add-feature: a qualifier cannot hold a double quote, nor a ';' in its name: 'note=\"x\"'"},
        {"add-feature 0 gene 2-5 a;b=x;y", "edits.txt:1: add-feature: a qualifier cannot hold a double quote, nor a ';' in its name: 'a;b=x;y'"},
        {"join-features 0 1,a", "edits.txt:1: join-features: FEATURES must be numbers separated by commas, not '1,a'"},
        {"slide-rows 0,,1 1 left", "edits.txt:1: slide-rows: ROWS must be numbers separated by commas, not '0,,1'"},
        {"split-feature 0", "edits.txt:1: split-feature: missing FEATURE (usage: split-feature ROW FEATURE)"},
        {"change-reference 0 0 pubmed 12", "no error"},
        {"change-reference 0 0 year 1999", "edits.txt:1: change-reference: FIELD must be title or authors or journal or pubmed, not 'year'"},
        {"change-reference 0 0 pubmed x", "edits.txt:1: change-reference: PUBMED must be a number, not 'x'"},
        {"annotate 0 note", "edits.txt:1: annotate: missing VALUE (usage: annotate ROW NAME VALUE)"},
        {"genetic-code 2 Vertebrate Mitochondrial", "no error"},
        {"genetic-code 0 Klingon", "edits.txt:1: genetic-code: no genetic code is called 'Klingon' (give its name, id or abbreviation)"},
        {"seq-molecule 0 protein", "edits.txt:1: seq-molecule: MOLECULE must be dna or rna, not 'protein'"},
        {"strand 0 triple", "edits.txt:1: strand: STRAND must be single or double or mixed or other or not-set, not 'triple'"},
        {"topology 0 circular now", "edits.txt:1: topology: unexpected 'now' (usage: topology ROW linear|circular|tandem|other|not-set)"},
        {"show-record 3", "edits.txt:1: show-record: row 3 is out of range (the alignment has 3 rows, 0 to 2)"},
    };
    // genetic-code takes the rest of the line as one name, so "Vertebrate Mitochondrial" passes
    // while an unknown name is refused at parse time; change-reference pubmed values must be
    // numbers, and show-record checks its row against the 3 rows.
    for (Case const& c : cases)
        EXPECT_EQ(messageOf(c.script), c.message) << c.script;
}

} // namespace
