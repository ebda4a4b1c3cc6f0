// SPDX-License-Identifier: BSD-3-Clause
#include "alignment_io.h"
#include "gff_features.h"
#include "input_error.h"

#include <marl/sequence/feature_commands.h>

#include <gtest/gtest.h>

#include <boost/make_shared.hpp>

#include <sstream>
#include <string>
#include <vector>

namespace {

typedef boost::shared_ptr<Marl::Feature> FeaturePtr;

// Two DNA rows of ten residues and one of four.
boost::shared_ptr<Marl::Alignment> threeRows()
{
    // The first column of a GFF line must match one of these row names.
    return marledit::buildAlignment({{"s1", "", "ACGTACGTAC--"}, {"s2", "", "--GGCCTTAACC"}, {"s3", "", "ACGT--------"}});
}

boost::shared_ptr<Marl::Alignment> readInto(std::string const& gff)
{
    auto const alignment = threeRows();
    std::istringstream in(gff);
    // Features are added to the row named in each line's first column. Faults throw InputError
    // naming "in.gff" and the line.
    marledit::readGffFeatures(in, "in.gff", *alignment);
    return alignment;
}

std::string written(Marl::Alignment const& alignment)
{
    std::ostringstream out;
    marledit::writeGffFeatures(out, alignment);
    return out.str();
}

// A feature table as text: key, segments and qualifiers of each feature in order.
std::string tableOf(Marl::Sequence const& sequence)
{
    std::string text;
    for (FeaturePtr const& feature : sequence.features()) {
        text += feature->getKey();
        for (std::size_t i = 0; i < feature->getLocation().size(); ++i) {
            Marl::Location::Segment const& segment = feature->getLocation()[i];
            text += " " + std::string(segment.complement ? "c" : "") + std::to_string(segment.start) + "-" +
                    std::to_string(segment.end);
        }
        for (auto const& qualifier : feature->qualifiers)
            text += " " + qualifier.first + "=" + qualifier.second;
        text += "\n";
    }
    return text;
}

char const kExons[] = "\xEF\xBB\xBF##gff-version 3\n"
                      "# two exons of one CDS, a gene over them, a repeat on the other row\n"
                      "s1\tmaker\tgene\t1\t10\t.\t+\t.\tID=g1;Name=alpha\n"
                      "s1\tmaker\tCDS\t2\t4\t.\t+\t0\tID=c1;Parent=g1\r\n"
                      "\n"
                      "s2\t.\trepeat\t3\t6\t.\t-\t.\tnote=a b\n"
                      "s1\tmaker\tCDS\t7\t9\t.\t+\t2\tID=c1;Parent=g1\n"
                      "##FASTA\n>s1\nACGTACGTAC\n";

TEST(GffFeatures, ReadsLinesSharingAnIdAsOneFeatureOfSeveralRanges)
{
    auto const alignment = readInto(kExons);
    // The two lines with ID c1 become one CDS with segments 1-3 and 6-8. The minus-strand repeat
    // becomes the complement segment c2-5, and s3 gets nothing.
    EXPECT_EQ(tableOf(*alignment->getSequence(0)), "gene 0-9 ID=g1 Name=alpha\nCDS 1-3 6-8 ID=c1 Parent=g1\n");
    EXPECT_EQ(tableOf(*alignment->getSequence(1)), "repeat c2-5 note=a b\n");
    EXPECT_EQ(tableOf(*alignment->getSequence(2)), "");
}

// Split parts keep their feature's ID; written as they are, they would be read back as one.
TEST(GffFeatures, RoundTripKeepsAnEditedTableFeatureForFeature)
{
    auto const alignment = readInto(kExons);
    Marl::Sequence& s1 = *alignment->getSequence(0);
    // features()[1] is the joined two-range CDS.
    Marl::Cmd::SplitFeature split(s1.getDescriptor(), s1.features()[1]);
    ASSERT_TRUE(split.execute());
    FeaturePtr const gene = s1.features()[0];
    // The replacement is a changed clone: a new key and a note whose value holds '=' and ';'.
    FeaturePtr const replacement(gene->clone());
    replacement->setKey("mRNA");
    replacement->qualifiers.emplace_back("note", "x=1;y");
    ASSERT_TRUE(Marl::Cmd::ChangeFeature(s1.getDescriptor(), gene, replacement).execute());

    std::string const text = written(*alignment);
    // The writer puts '.' in the source and phase columns and quotes the value that holds '=' and
    // ';'. The second split part is written as c1.1, so the parts stay apart when read back.
    EXPECT_EQ(text, "##gff-version 3\n"
                    "s1\t.\tmRNA\t1\t10\t.\t+\t.\tID=g1;Name=alpha;note=\"x=1;y\"\n"
                    "s1\t.\tCDS\t2\t4\t.\t+\t.\tID=c1;Parent=g1\n"
                    "s1\t.\tCDS\t7\t9\t.\t+\t.\tID=c1.1;Parent=g1\n"
                    "s2\t.\trepeat\t3\t6\t.\t-\t.\tnote=a b\n");
    auto const back = readInto(text);
    // On reading back, the quotes are gone and the two CDS parts stay separate features.
    EXPECT_EQ(tableOf(*back->getSequence(0)),
              "mRNA 0-9 ID=g1 Name=alpha note=x=1;y\nCDS 1-3 ID=c1 Parent=g1\nCDS 6-8 ID=c1.1 Parent=g1\n");
    EXPECT_EQ(tableOf(*back->getSequence(1)), tableOf(*alignment->getSequence(1)));
}

TEST(GffFeatures, GivesAFeatureOfSeveralRangesAnIdNoOtherFeatureHas)
{
    // "feature.1" is already taken by the read feature, so the joined feature that has no ID must
    // be written with another one.
    auto const alignment = readInto("s1\t.\tgene\t1\t2\t.\t+\t.\tID=feature.1\n");
    FeaturePtr const joined = boost::make_shared<Marl::Feature>("misc");
    Marl::Location location(4, 5, "");
    // The second segment is a complement, so its line below has the '-' strand.
    location.push_back(Marl::Location::Segment{7, 7, true, false});
    joined->setLocation(location);
    alignment->getSequence(1)->addFeature(joined, true);
    // A feature with several ranges is written as one line per segment, all with the new ID
    // feature.2 and 1-based positions: 4-5 becomes 5 to 6, and 7 becomes 8.
    EXPECT_EQ(written(*alignment), "##gff-version 3\n"
                                   "s1\t.\tgene\t1\t2\t.\t+\t.\tID=feature.1\n"
                                   "s2\t.\tmisc\t5\t6\t.\t+\t.\tID=feature.2\n"
                                   "s2\t.\tmisc\t8\t8\t.\t-\t.\tID=feature.2\n");
}

TEST(GffFeatures, WritesNothingWhenAFeatureCannotBeWritten)
{
    auto const alignment = readInto("s2\t.\tgene\t1\t2\t.\t+\t.\tID=g1\n");
    // A feature with no location cannot be written.
    alignment->getSequence(2)->addFeature(boost::make_shared<Marl::Feature>("empty"), true);
    std::ostringstream out;
    EXPECT_THROW(marledit::writeGffFeatures(out, *alignment), std::runtime_error);
    // The stream stays empty: the failing feature stops the write before any line reaches it, even
    // the header and the valid gene.
    EXPECT_EQ(out.str(), "");
}

TEST(GffFeatures, ReportsTheLineOfABadFeature)
{
    struct Case {
        char const* gff;
        char const* message;
    };
    // Line numbers count comment lines. The cases are an unknown row, a range past the 4 residues
    // of s3, an end before the start, a non-number, spaces instead of tabs, and one ID used on two
    // rows.
    Case const cases[] = {
        {"# fine\ns9\t.\tgene\t1\t2\t.\t+\t.\t\n", "in.gff:2: no row is named 's9'"},
        {"s3\t.\tgene\t1\t5\t.\t+\t.\t\n", "in.gff:1: positions 1 to 5 reach past the 4 residues of 's3'"},
        {"s3\t.\tgene\t3\t2\t.\t+\t.\t\n", "in.gff:1: the feature ends before it starts"},
        {"s1\t.\tgene\t1\tx\t.\t+\t.\t\n", "in.gff:1: not a GFF3 feature line: Unable to convert 'x' into unsigned int."},
        {"s1 gene 1 2\n", "in.gff:1: not a GFF3 feature line: Unexpected end of input."},
        {"s1\t.\tCDS\t1\t2\t.\t+\t.\tID=c\ns2\t.\tCDS\t4\t5\t.\t+\t.\tID=c\n",
         "in.gff:2: ID 'c' is also given to a feature of 's1'"},
    };
    for (Case const& c : cases) {
        std::string message = "no error";
        try {
            readInto(c.gff);
        } catch (marledit::InputError const& error) {
            message = error.what();
        }
        EXPECT_EQ(message, c.message) << c.gff;
    }
    // Two rows share the name "s", so a line naming "s" cannot pick one and is rejected.
    auto const twins = marledit::buildAlignment({{"s", "", "AC"}, {"s", "", "GT"}});
    std::istringstream in("s\t.\tgene\t1\t2\t.\t+\t.\t\n");
    EXPECT_THROW(marledit::readGffFeatures(in, "in.gff", *twins), marledit::InputError);
}

} // namespace
