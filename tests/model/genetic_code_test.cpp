// SPDX-License-Identifier: BSD-3-Clause
#include <marl/model/genetic_code.h>

#include "gc_prt.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using Marl::GeneticCodeList;

TEST(GeneticCodeTable, MatchesTheInstalledNcbiTable)
{
    // The table file's path comes from MARL_GC_PRT_PATH; if the file is missing, the test is
    // skipped, not failed.
    std::ifstream in(MARL_GC_PRT_PATH);
    if (!in)
        GTEST_SKIP() << MARL_GC_PRT_PATH << " is not installed";
    std::vector<gcprt::Code> const expected = gcprt::parse(in);
    // Once the counts match, codes are compared in file order, field by field.
    auto const& codes = GeneticCodeList::instance().codes();
    ASSERT_EQ(expected.size(), codes.size());
    for (std::size_t i = 0; i < codes.size(); ++i) {
        EXPECT_EQ(expected[i].id, codes[i]->getId());
        EXPECT_EQ(expected[i].name, codes[i]->getName());
        EXPECT_EQ(expected[i].abbreviation, codes[i]->getAbbreviation());
        EXPECT_EQ(expected[i].aminoAcids, codes[i]->getAminoAcids());
        EXPECT_EQ(expected[i].starts, codes[i]->getStarts());
    }
}

TEST(GeneticCodeTable, ReaderJoinsWrappedNamesAndSkipsComments)
{
    // The parser skips a comment line holding a lone quote without opening a string. It joins a
    // name wrapped over two lines with one space, reads a missing abbreviation as empty, and skips
    // the comment inside the entry.
    std::istringstream in(
        "-- header \"with a quote\n"
        "Genetic-code-table ::= {\n {\n  name \"First Part;\n Second Part\" ,\n  id 4 ,\n"
        "  ncbieaa  \"" + std::string(64, 'K') + "\",\n  sncbieaa \"" + std::string(64, '-') + "\"\n"
        "  -- Base1  TTTT\n }\n}\n");
    std::vector<gcprt::Code> const codes = gcprt::parse(in);
    ASSERT_EQ(1u, codes.size());
    EXPECT_EQ("First Part; Second Part", codes[0].name);
    EXPECT_EQ("", codes[0].abbreviation);
    EXPECT_EQ(4, codes[0].id);
}

TEST(GeneticCode, TranslatesCodonsOfTheStandardAndMitochondrialCodes)
{
    boost::shared_ptr<Marl::GeneticCode> const standard = GeneticCodeList::instance().getById(1);
    boost::shared_ptr<Marl::GeneticCode> const mito = GeneticCodeList::instance().get("Vertebrate Mitochondrial");
    ASSERT_NE(nullptr, standard);
    ASSERT_NE(nullptr, mito);
    // TGA and AGA translate differently in the two codes; lower case counts as upper case, U as T,
    // and an ambiguous N gives X.
    EXPECT_EQ('*', standard->translate('T', 'G', 'A'));
    EXPECT_EQ('R', standard->translate('A', 'G', 'A'));
    EXPECT_EQ('W', mito->translate('T', 'G', 'A'));
    EXPECT_EQ('*', mito->translate('A', 'G', 'A'));
    EXPECT_EQ('*', mito->translate('a', 'g', 'g'));
    EXPECT_EQ('M', standard->translate('A', 'U', 'G'));
    EXPECT_EQ('X', standard->translate('A', 'N', 'G'));
}

TEST(GeneticCodeList, LooksCodesUpByNameAbbreviationOrId)
{
    GeneticCodeList const& list = GeneticCodeList::instance();
    boost::shared_ptr<Marl::GeneticCode> const plastid = list.getById(11);
    ASSERT_NE(nullptr, plastid);
    EXPECT_EQ("Bacterial, Archaeal and Plant Plastid", plastid->getName());
    // get accepts an id written as text, a name in any letter case, or an abbreviation; a text
    // matching none of these, such as "Standard code" or the empty string, gives null.
    EXPECT_EQ(plastid, list.get("11"));
    EXPECT_EQ(plastid, list.get("bacterial, archaeal and plant plastid"));
    EXPECT_EQ(list.getById(1), list.get("sgc0"));
    EXPECT_EQ(nullptr, list.get("Standard code"));
    EXPECT_EQ(nullptr, list.get(""));
    // No code has id 7, so getById gives null.
    EXPECT_EQ(nullptr, list.getById(7));
}

} // namespace
