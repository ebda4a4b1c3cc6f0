// SPDX-License-Identifier: BSD-3-Clause
#include "fasta.h"
#include "input_error.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using marledit::FastaRecord;

std::vector<FastaRecord> read(std::string const& text)
{
    // Reads from memory under the file name "in.fa", so every message starts with "in.fa:".
    std::istringstream in(text);
    return marledit::readAlignedFasta(in, "in.fa");
}

std::string messageOf(std::string const& text)
{
    // Only InputError is caught. Any other exception passes out of the test.
    try {
        read(text);
    } catch (marledit::InputError const& error) {
        return error.what();
    }
    // Returned when the text parses without error.
    return "no error";
}

TEST(AlignedFastaReading, ReadsNamesDescriptionsAndWrappedRows)
{
    // This input covers a leading blank line, spaces around the description, CRLF endings, a
    // continuation line starting with a space, a blank line between records and a space among
    // residues. All of them are trimmed or dropped.
    std::vector<FastaRecord> const records = read("\n>s1  first row \r\nAC--\r\n GT\n\n>gb|X1.1|Y two\nA.C-G T\n");
    ASSERT_EQ(records.size(), 2u);
    EXPECT_EQ(records[0].name, "s1");
    EXPECT_EQ(records[0].description, "first row");
    EXPECT_EQ(records[0].rowText, "AC--GT");
    EXPECT_EQ(records[1].name, "gb|X1.1|Y");
    EXPECT_EQ(records[1].description, "two");
    EXPECT_EQ(records[1].rowText, "A.C-GT");
}

TEST(AlignedFastaReading, ReportsTheLineOfEachFault)
{
    struct Case {
        char const* text;
        char const* message;
    };
    Case const cases[] = {
        {"", "in.fa:1: no '>' header: this is not aligned FASTA"},
        {"\n\n", "in.fa:2: no '>' header: this is not aligned FASTA"},
        {"\nACGT\n>s1\nACGT\n", "in.fa:2: residues before the first '>' header"},
        {">s1\nACGT\n> s2\nACGT\n", "in.fa:3: the header has no name right after '>'"},
        {">s1\nAC\n>s2\n>s3\nAC\n", "in.fa:3: row 's2' has no columns"},
        {">s1\nACGT\n>s2\nAC\nG\n", "in.fa:3: row 's2' has 3 columns, but the first row has 4"},
        {">s1\nAC\n>s2\nA1\n", "in.fa:4: unexpected character '1' (residues are letters or '*', gaps '-' or '.')"},
        {">s1\nA\x01\n", "in.fa:2: unexpected byte 0x01 (residues are letters or '*', gaps '-' or '.')"},
    };
    for (Case const& c : cases)
        EXPECT_EQ(messageOf(c.text), c.message) << c.text;
}

TEST(AlignedFastaReading, SkipsAByteOrderMarkAtTheStartOnly)
{
    // A UTF-8 byte order mark before the first header is skipped.
    std::vector<FastaRecord> const records = read("\xEF\xBB\xBF>s1\nAC\n");
    ASSERT_EQ(records.size(), 1u);
    EXPECT_EQ(records[0].name, "s1");
    // The same bytes after the header are not skipped; their first byte is reported as unexpected.
    EXPECT_EQ(messageOf(">s1\n\xEF\xBB\xBF" "AC\n"),
              "in.fa:2: unexpected byte 0xef (residues are letters or '*', gaps '-' or '.')");
}

TEST(AlignedFastaWriting, WrapsRowsAndWritesEveryGapAsDash)
{
    std::ostringstream out;
    // With width 3, the 7-column rows wrap as 3, 3 and 1. '.' and '~' are both written as '-', and
    // an empty description leaves a bare header.
    marledit::writeAlignedFasta(out, {{"s1", "first row", "AC.-GTA"}, {"s2", "", "A~C-GTT"}}, 3);
    EXPECT_EQ(out.str(), ">s1 first row\nAC-\n-GT\nA\n>s2\nA-C\n-GT\nT\n");
}

TEST(AlignedFastaWriting, ReadsBackWhatItWrote)
{
    // Rows of 132 columns make the writer wrap at its default width. The reader must join those
    // lines again for the round trip to hold.
    std::vector<FastaRecord> const records = {{"s1", "a b", std::string(130, 'A') + "--"},
                                              {"s2", "", std::string(66, '-') + std::string(66, 'c')}};
    std::ostringstream out;
    marledit::writeAlignedFasta(out, records);
    std::vector<FastaRecord> const back = read(out.str());
    ASSERT_EQ(back.size(), 2u);
    for (std::size_t i = 0; i < back.size(); ++i) {
        EXPECT_EQ(back[i].name, records[i].name);
        EXPECT_EQ(back[i].description, records[i].description);
        EXPECT_EQ(back[i].rowText, records[i].rowText);
    }
}

} // namespace
