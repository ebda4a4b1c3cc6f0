// SPDX-License-Identifier: BSD-3-Clause
#include "support/command_contract.h"
#include "support/sequence_target.h"

#include <marl/sequence/sequence_strand_commands.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

namespace marltest {
namespace {

using namespace Marl;
using Marl::Cmd::Complement;
using Marl::Cmd::Reverse;
using Marl::Cmd::ReverseComplement;

// dnaTarget holds "ACGTACGT"; each range below changes it.
INSTANTIATE_TEST_SUITE_P(
    SequenceStrand, CommandContract,
    testing::Values(
        contractCase<Reverse>("Reverse", 0, dnaTarget, [](ContractTarget&, unsigned d) { return new Reverse(d, 0, 3); }),
        contractCase<Complement>("Complement", 0, dnaTarget, [](ContractTarget&, unsigned d) { return new Complement(d, 2, 100); }),
        contractCase<ReverseComplement>("Reverse Complement", 0, dnaTarget, [](ContractTarget&, unsigned d) { return new ReverseComplement(d, 1, 4); })));

// Factories take the descriptor, so each case can build its command after its own sequence exists.
typedef std::function<Command*(unsigned)> MakeCommand;

// Captures start and length by value, so the factory stays valid after this call returns.
MakeCommand reverse(unsigned start, unsigned length)
{
    return [=](unsigned d) { return new Reverse(d, start, length); };
}
MakeCommand complement(unsigned start, unsigned length)
{
    return [=](unsigned d) { return new Complement(d, start, length); };
}
MakeCommand reverseComplement(unsigned start, unsigned length)
{
    return [=](unsigned d) { return new ReverseComplement(d, start, length); };
}

boost::shared_ptr<Sequence> dna(char const* residues) { return NASequence::create(residues, kMoleculeDNA); }
boost::shared_ptr<Sequence> rna(char const* residues) { return NASequence::create(residues, kMoleculeRNA); }
// Protein cases show that reverse still reorders residues while complement and reverse complement
// leave them unchanged.
boost::shared_ptr<Sequence> protein(char const* residues) { return AASequence::create(residues); }

// The residue line of the state text: codes, each followed by its attributes when it has any.
std::string residues(Sequence const& sequence)
{
    std::string const state = sequenceState(sequence);
    // "\nresidues=" is ten characters long, so start points just past the '='. The substring then
    // runs up to the next newline.
    std::string::size_type const start = state.find("\nresidues=") + 10;
    return state.substr(start, state.find('\n', start) - start);
}

struct StrandCase {
    char const* label;
    // Plain function pointer, taking the residue text given in before.
    boost::shared_ptr<Sequence> (*makeSequence)(char const*);
    char const* before;
    MakeCommand makeCommand;
    char const* after;
};

std::ostream& operator<<(std::ostream& out, StrandCase const& c) { return out << c.label; }

class StrandCommand : public testing::TestWithParam<StrandCase> {};

TEST_P(StrandCommand, ChangesExactlyTheRangeAndUndoRestoresIt)
{
    StrandCase const& c = GetParam();
    boost::shared_ptr<Sequence> const sequence = c.makeSequence(c.before);
    std::string const before = sequenceState(*sequence);
    std::unique_ptr<Command> command(c.makeCommand(sequence->getDescriptor()));
    // Signals recorded across both execute and undo must stay empty, so these commands fire
    // nothing the recorder counts.
    SequenceSignals signals(*sequence);

    ASSERT_TRUE(command->execute());
    EXPECT_EQ(c.after, sequence->getSequenceData());
    ASSERT_TRUE(command->undo());
    // The state text includes attributes, so undo has to restore more than the codes.
    EXPECT_EQ(before, sequenceState(*sequence));
    EXPECT_EQ("", signals.fired());
}

// reverse(5,100) on "ACGTACGT" is cut to positions 5..7 and reverses "CGT" to "TGC". Complement
// swaps A/T, C/G, R/Y, K/M and B/V, and D/H, turns U into A, keeps S, W, N, '-' and 'x', and keeps
// case. A start at or past the end still executes and changes nothing. Reverse complement of
// "ACCC" at 2..5 reverses to "CCCA", then complements to "GGGT".
INSTANTIATE_TEST_SUITE_P(
    Cases, StrandCommand,
    testing::Values(
        StrandCase{"reverse_inner_range", dna, "ACGTACGT", reverse(1, 3), "ATGCACGT"},
        StrandCase{"reverse_protein", protein, "MKVA", reverse(0, 4), "AVKM"},
        StrandCase{"reverse_past_the_end", dna, "ACGTACGT", reverse(5, 100), "ACGTATGC"},
        StrandCase{"reverse_nothing", dna, "ACGTACGT", reverse(2, 0), "ACGTACGT"},
        StrandCase{"complement_iupac_keeping_case", dna, "AcGtURYKMBVDHSWN-x", complement(0, 18), "TgCaAYRMKVBHDSWN-x"},
        StrandCase{"complement_rna", rna, "ACGUacgu", complement(0, 8), "UGCAugca"},
        StrandCase{"complement_start_past_the_end", dna, "ACGT", complement(4, 3), "ACGT"},
        StrandCase{"complement_protein_untouched", protein, "MKVA", complement(0, 4), "MKVA"},
        StrandCase{"reverse_complement_inner_range", dna, "AAACCCGT", reverseComplement(2, 4), "AAGGGTGT"},
        StrandCase{"reverse_complement_rna", rna, "AUGCa", reverseComplement(0, 5), "uGCAU"},
        StrandCase{"reverse_complement_protein_untouched", protein, "MKVA", reverseComplement(0, 4), "MKVA"}));

struct AttributeCase {
    char const* label;
    MakeCommand makeCommand;
    char const* after;
};

std::ostream& operator<<(std::ostream& out, AttributeCase const& c) { return out << c.label; }

class StrandCommandAttributes : public testing::TestWithParam<AttributeCase> {};

TEST_P(StrandCommandAttributes, MoveWithTheirResidues)
{
    boost::shared_ptr<Sequence> const sequence = dna("ACGTACGT");
    // Residue 1, the C, carries attributes. The residue line shows them as "C{1,2,3}".
    sequence->getResidue(1)->setAttributes(ResidueAttributes{1, 2, 3});
    std::unique_ptr<Command> command(GetParam().makeCommand(sequence->getDescriptor()));

    ASSERT_TRUE(command->execute());
    EXPECT_EQ(GetParam().after, residues(*sequence));
    ASSERT_TRUE(command->undo());
    EXPECT_EQ("AC{1,2,3}GTACGT", residues(*sequence));
}

// Attributes travel with their residue's position. Reverse of "ACGT" moves the C from index 1 to
// 2. Complement leaves it at index 1, now G. Reverse complement moves it to index 2, where the new
// code is G.
INSTANTIATE_TEST_SUITE_P(
    Cases, StrandCommandAttributes,
    testing::Values(
        AttributeCase{"reverse", reverse(0, 4), "TGC{1,2,3}AACGT"},
        AttributeCase{"complement", complement(0, 4), "TG{1,2,3}CAACGT"},
        AttributeCase{"reverse_complement", reverseComplement(0, 4), "ACG{1,2,3}TACGT"}));

TEST(StrandCommands, OverlappingEditsUndoneInTurnRestoreEachStep)
{
    boost::shared_ptr<Sequence> const sequence = dna("ACGTACGT");
    unsigned const d = sequence->getDescriptor();
    struct Step {
        MakeCommand makeCommand;
        char const* after;
    };
    // Each range overlaps the one before. For example, reverse(0,5) turns "ACGTA" into "ATGCA".
    std::vector<Step> const steps = {
        {reverse(0, 5), "ATGCACGT"},
        {reverseComplement(3, 4), "ATGCGTGT"},
        {complement(2, 3), "ATCGCTGT"},
        {reverse(1, 6), "AGTCGCTT"},
    };
    std::vector<std::unique_ptr<Command> > done;
    // seen[i] holds the data from before step i, so undoing step i must bring back exactly that.
    std::vector<std::string> seen = {sequence->getSequenceData()};
    for (Step const& step : steps) {
        done.emplace_back(step.makeCommand(d));
        ASSERT_TRUE(done.back()->execute());
        EXPECT_EQ(step.after, sequence->getSequenceData());
        seen.push_back(sequence->getSequenceData());
    }
    // Undo runs from last to first. The i-- > 0 form counts down to zero without unsigned
    // wraparound.
    for (std::size_t i = done.size(); i-- > 0;) {
        ASSERT_TRUE(done[i]->undo());
        EXPECT_EQ(seen[i], sequence->getSequenceData());
    }
}

TEST(StrandCommands, UndoReleasesTheTokenSoRedoTakesANewOne)
{
    boost::shared_ptr<Sequence> const sequence = dna("ACGTACGT");
    ReverseComplement command(sequence->getDescriptor(), 0, 8);
    ASSERT_TRUE(command.execute());
    ASSERT_TRUE(command.undo());
    // Between undo and redo, the data is replaced with a shorter sequence of seven residues.
    sequence->setSequenceData("GATTACA");

    ASSERT_TRUE(command.execute()) << "a token kept after undo would refuse the redo";
    // Range 0..8 is cut to the seven residues. "GATTACA" reversed is "ACATTAG", and complemented
    // it becomes "TGTAATC".
    EXPECT_EQ("TGTAATC", sequence->getSequenceData());
    ASSERT_TRUE(command.undo());
    EXPECT_EQ("GATTACA", sequence->getSequenceData());
}

TEST(StrandCommands, CopiesShareTheTokenAndNeverApplyItTwice)
{
    boost::shared_ptr<Sequence> const sequence = dna("ACGTACGT");
    Reverse command(sequence->getDescriptor(), 0, 3);
    ASSERT_TRUE(command.execute());
    // The copy is made after execute, so it holds the same applied token.
    Reverse copy(command);

    ASSERT_TRUE(command.undo());
    EXPECT_EQ("ACGTACGT", sequence->getSequenceData());
    // The copy's undo returns true but applies nothing, so the data is not reversed a second time.
    EXPECT_TRUE(copy.undo());
    EXPECT_EQ("ACGTACGT", sequence->getSequenceData()) << "the shared token was already undone";
}

TEST(StrandCommands, UndoOfATokenThatNoLongerFitsThrowsAndStaysExecuted)
{
    boost::shared_ptr<Sequence> const sequence = dna("ACGTACGT");
    Complement command(sequence->getDescriptor(), 4, 4);
    ASSERT_TRUE(command.execute());
    // Shortened to three residues, so the token's range 4..7 now lies past the end.
    sequence->setSequenceData("ACG");

    // Undo throws std::invalid_argument, and the command stays undoable with the data left as it
    // is.
    EXPECT_THROW(command.undo(), std::invalid_argument);
    EXPECT_TRUE(command.canUndo());
    EXPECT_EQ("ACG", sequence->getSequenceData());
}

} // namespace
} // namespace marltest
