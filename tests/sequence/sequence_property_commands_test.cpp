// SPDX-License-Identifier: BSD-3-Clause
#include "support/command_contract.h"
#include "support/sequence_target.h"

#include <marl/sequence/sequence_property_commands.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace marltest {
namespace {

using namespace Marl;
using Marl::Cmd::ChangeComment;
using Marl::Cmd::ChangeDescription;
using Marl::Cmd::ChangeGeneticCode;
using Marl::Cmd::ChangeLocus;
using Marl::Cmd::ChangeMolecule;
using Marl::Cmd::ChangeName;
using Marl::Cmd::ChangeStrand;
using Marl::Cmd::ChangeTopology;

// Two ChangeGeneticCode cases share the display name "Change Genetic Code". The trailing string
// gives each a distinct test name for ContractCaseName: one resolves the code by name, the other
// passes the code object that GeneticCodeList returns for id 11.
INSTANTIATE_TEST_SUITE_P(
    SequenceProperty, CommandContract,
    testing::Values(
        contractCase<ChangeName>("Change Name", 0, dnaTarget, [](ContractTarget&, unsigned d) { return new ChangeName(d, "renamed"); }),
        contractCase<ChangeComment>("Change Comment", 0, dnaTarget, [](ContractTarget&, unsigned d) { return new ChangeComment(d, "other"); }),
        contractCase<ChangeDescription>("Change Description", 0, dnaTarget, [](ContractTarget&, unsigned d) { return new ChangeDescription(d, "other"); }),
        contractCase<ChangeLocus>("Change Locus", 0, dnaTarget, [](ContractTarget&, unsigned d) { return new ChangeLocus(d, "L2"); }),
        contractCase<ChangeMolecule>("Change Molecule", 0, dnaTarget, [](ContractTarget&, unsigned d) { return new ChangeMolecule(d, kMoleculeRNA); }),
        contractCase<ChangeStrand>("Change Strand", 0, dnaTarget, [](ContractTarget&, unsigned d) { return new ChangeStrand(d, kStrandDouble); }),
        contractCase<ChangeTopology>("Change Topology", 0, dnaTarget, [](ContractTarget&, unsigned d) { return new ChangeTopology(d, kTopologyCircular); }),
        contractCase<ChangeGeneticCode>("Change Genetic Code", 0, dnaTarget, [](ContractTarget&, unsigned d) { return new ChangeGeneticCode(d, "Vertebrate Mitochondrial"); }, "Change Genetic Code by name"),
        contractCase<ChangeGeneticCode>("Change Genetic Code", 0, dnaTarget, [](ContractTarget&, unsigned d) { return new ChangeGeneticCode(d, GeneticCodeList::instance().getById(11)); }, "Change Genetic Code by pointer")),
    ContractCaseName());

boost::shared_ptr<Sequence> dna() { return makeDnaSequence(); }
// A protein with a name and a comment. The cases show it refuses molecule, strand and topology
// changes but accepts a genetic code.
boost::shared_ptr<Sequence> protein()
{
    boost::shared_ptr<AASequence> const sequence = AASequence::create("MKV");
    sequence->setName("prot");
    sequence->setComment("kinase");
    return sequence;
}
// The cases use this sequence for values that start out empty or unset: name, comment, locus,
// molecule and strand.
boost::shared_ptr<Sequence> blank() { return NASequence::create("ACGU", kMoleculeNone); }

// One command on one fresh sequence: whether execute and undo go through, and which signals
// each of them fires.
struct PropertyCase {
    char const* label;
    std::function<boost::shared_ptr<Sequence>()> makeSequence;
    // Receives only the descriptor, so the command reaches the sequence through it, not through
    // the object.
    std::function<Command*(unsigned)> makeCommand;
    // Whether execute must return true. When false, the state must stay as before and the command
    // must still be executable.
    bool executes;
    // Recorder text expected from execute alone; the empty string means no signal.
    char const* firedOnExecute;
    // Whether undo must return true. When false, the state must stay at its executed value and
    // canUndo must remain true.
    bool undoes;
    char const* firedOnUndo;
};

std::ostream& operator<<(std::ostream& out, PropertyCase const& c) { return out << c.label; }

class PropertyCommand : public testing::TestWithParam<PropertyCase> {};

TEST_P(PropertyCommand, ExecutesAndUndoesAsRequired)
{
    PropertyCase const& c = GetParam();
    boost::shared_ptr<Sequence> const sequence = c.makeSequence();
    // The command gets only the descriptor, as it would from an undo stack.
    std::unique_ptr<Command> command(c.makeCommand(sequence->getDescriptor()));
    std::string const before = sequenceState(*sequence);

    std::unique_ptr<SequenceSignals> signals(new SequenceSignals(*sequence));
    EXPECT_EQ(c.executes, command->execute());
    EXPECT_EQ(c.firedOnExecute, signals->fired());
    if (!c.executes) {
        EXPECT_EQ(before, sequenceState(*sequence));
        // A refused execute leaves the command able to try again.
        EXPECT_TRUE(command->canExecute());
        return;
    }
    // Kept so that a refused undo can be checked to leave the executed state intact.
    std::string const executed = sequenceState(*sequence);

    // A fresh recorder counts undo's signals apart from execute's.
    signals.reset(new SequenceSignals(*sequence));
    EXPECT_EQ(c.undoes, command->undo());
    EXPECT_EQ(c.firedOnUndo, signals->fired());
    EXPECT_EQ(c.undoes ? before : executed, sequenceState(*sequence));
    // Success returns to the first snapshot and turns canUndo false. Refusal keeps the executed
    // snapshot and keeps the command undoable.
    EXPECT_EQ(!c.undoes, command->canUndo());
}

// Moving away from an empty or unset name, molecule, strand or protein code executes, but its undo
// is refused. An empty comment or locus can be restored. Setting the same comment, description or
// code still executes and fires, but the same molecule, strand or topology is refused. A name that
// cleans to nothing, an unknown code name and a null code are refused, and "11" is accepted as a
// code id.
INSTANTIATE_TEST_SUITE_P(
    Cases, PropertyCommand,
    testing::Values(
        PropertyCase{"rename", dna, [](unsigned d) { return new ChangeName(d, "new name"); }, true, "name=1", true, "name=1"},
        PropertyCase{"name_cleaning_to_empty", dna, [](unsigned d) { return new ChangeName(d, " >\t "); }, false, "", false, ""},
        PropertyCase{"rename_from_empty_name", blank, [](unsigned d) { return new ChangeName(d, "named"); }, true, "name=1", false, ""},
        PropertyCase{"same_comment", dna, [](unsigned d) { return new ChangeComment(d, "first comment"); }, true, "properties=1", true, "properties=1"},
        PropertyCase{"comment_from_empty", blank, [](unsigned d) { return new ChangeComment(d, "c"); }, true, "properties=1", true, "properties=1"},
        PropertyCase{"description", dna, [](unsigned d) { return new ChangeDescription(d, ""); }, true, "properties=1", true, "properties=1"},
        PropertyCase{"locus_from_empty", blank, [](unsigned d) { return new ChangeLocus(d, "L"); }, true, "properties=1", true, "properties=1"},
        PropertyCase{"dna_to_rna", dna, [](unsigned d) { return new ChangeMolecule(d, kMoleculeRNA); }, true, "molecule=1", true, "molecule=1"},
        PropertyCase{"dna_to_dna", dna, [](unsigned d) { return new ChangeMolecule(d, kMoleculeDNA); }, false, "", false, ""},
        PropertyCase{"molecule_to_protein", dna, [](unsigned d) { return new ChangeMolecule(d, kMoleculeProtein); }, false, "", false, ""},
        PropertyCase{"molecule_of_protein", protein, [](unsigned d) { return new ChangeMolecule(d, kMoleculeRNA); }, false, "", false, ""},
        PropertyCase{"molecule_from_unset", blank, [](unsigned d) { return new ChangeMolecule(d, kMoleculeDNA); }, true, "molecule=1", false, ""},
        PropertyCase{"strand", dna, [](unsigned d) { return new ChangeStrand(d, kStrandMixed); }, true, "properties=1", true, "properties=1"},
        PropertyCase{"same_strand", dna, [](unsigned d) { return new ChangeStrand(d, kStrandSingle); }, false, "", false, ""},
        PropertyCase{"strand_of_protein", protein, [](unsigned d) { return new ChangeStrand(d, kStrandDouble); }, false, "", false, ""},
        PropertyCase{"strand_from_unset", blank, [](unsigned d) { return new ChangeStrand(d, kStrandDouble); }, true, "properties=1", false, ""},
        PropertyCase{"topology", dna, [](unsigned d) { return new ChangeTopology(d, kTopologyCircular); }, true, "properties=1", true, "properties=1"},
        PropertyCase{"same_topology", dna, [](unsigned d) { return new ChangeTopology(d, kTopologyLinear); }, false, "", false, ""},
        PropertyCase{"topology_of_protein", protein, [](unsigned d) { return new ChangeTopology(d, kTopologyCircular); }, false, "", false, ""},
        PropertyCase{"code_by_id", dna, [](unsigned d) { return new ChangeGeneticCode(d, "11"); }, true, "properties=1", true, "properties=1"},
        PropertyCase{"same_code", dna, [](unsigned d) { return new ChangeGeneticCode(d, "standard"); }, true, "properties=1", true, "properties=1"},
        PropertyCase{"unknown_code", dna, [](unsigned d) { return new ChangeGeneticCode(d, "Martian"); }, false, "", false, ""},
        PropertyCase{"null_code", dna, [](unsigned d) { return new ChangeGeneticCode(d, boost::shared_ptr<GeneticCode>()); }, false, "", false, ""},
        PropertyCase{"code_of_protein_without_code", protein, [](unsigned d) { return new ChangeGeneticCode(d, "SGC1"); }, true, "properties=1", false, ""}));

TEST(ChangeName, StoresTheCleanedNameAndTheIdFollowsIt)
{
    boost::shared_ptr<NASequence> const sequence = makeDnaSequence();
    // Leading and trailing blanks and the '>' are dropped, and each inner run of whitespace
    // becomes one '_'. So "  >my  seq\t1 " becomes "my_seq_1".
    ChangeName command(sequence->getDescriptor(), "  >my  seq\t1 ");
    ASSERT_TRUE(command.execute());
    EXPECT_EQ("my_seq_1", sequence->name);
    // The id is rebuilt from the cleaned name.
    EXPECT_EQ("my_seq_1", sequence->seqId.toString());
    // The defline is the name, a space, then the description "a test sequence".
    EXPECT_EQ("my_seq_1 a test sequence", sequence->getDefline());
}

TEST(ChangeName, UndoRestoresAnIdRicherThanTheName)
{
    boost::shared_ptr<NASequence> const sequence = makeDnaSequence();
    ChangeName command(sequence->getDescriptor(), "renamed");
    ASSERT_TRUE(command.execute());
    ASSERT_TRUE(command.undo());
    // Undo restores the name "seq1" and the full id "gb|X1|seq1" separately, so the id is not
    // derived from the restored name. The description survives both steps unchanged.
    EXPECT_EQ("seq1", sequence->name);
    EXPECT_EQ("gb|X1|seq1", sequence->seqId.toString());
    EXPECT_EQ("a test sequence", sequence->desc);
}

// Execute converts T and U; undo gives back the exact codes and molecule, also a U that a DNA
// row held, a T of an RNA row, and the combined nucleic value 3.
TEST(ChangeMolecule, UndoGivesBackTheExactResiduesAndMolecule)
{
    struct Case {
        char const* codes;
        MoleculeType before;
        MoleculeType requested;
        char const* executed;
    };
    // Trace: DNA to RNA turns each T or t into U or u and keeps the existing U, so "ATtgcU" gives
    // "AUugcU". RNA to DNA maps U and u to T and t the same way. From the nucleic value, both
    // letters go toward the requested type.
    for (Case const& c : {Case{"ATtgcU", kMoleculeDNA, kMoleculeRNA, "AUugcU"},
                          Case{"AUuTtg", kMoleculeRNA, kMoleculeDNA, "ATtTtg"},
                          Case{"ACTUtu", kMoleculeNucleic, kMoleculeDNA, "ACTTtt"},
                          Case{"ACTUtu", kMoleculeNucleic, kMoleculeRNA, "ACUUuu"}}) {
        SCOPED_TRACE(c.codes);
        boost::shared_ptr<NASequence> const sequence = NASequence::create(c.codes, c.before);
        // Attributes on one residue put them in the state text, so undo must restore them along
        // with the codes.
        sequence->getResidue(2)->setAttributes(ResidueAttributes{7, 8, 9});
        std::string const before = sequenceState(*sequence);
        ChangeMolecule command(sequence->getDescriptor(), c.requested);
        ASSERT_TRUE(command.execute());
        EXPECT_EQ(c.executed, sequence->getSequenceData());
        EXPECT_EQ(c.requested, sequence->getMolecule());
        ASSERT_TRUE(command.undo());
        EXPECT_EQ(before, sequenceState(*sequence));
        // Redo from the restored state must produce the same converted codes again.
        ASSERT_TRUE(command.execute()) << "redo";
        EXPECT_EQ(c.executed, sequence->getSequenceData());
    }
}

TEST(ChangeComment, RedoCapturesTheValueOfThatMoment)
{
    boost::shared_ptr<NASequence> const sequence = makeDnaSequence();
    ChangeComment command(sequence->getDescriptor(), "second");
    ASSERT_TRUE(command.execute());
    ASSERT_TRUE(command.undo());
    // The comment changes between undo and redo, so the redo meets a value the first execute never
    // saw.
    sequence->setComment("edited meanwhile");
    ASSERT_TRUE(command.execute());
    EXPECT_EQ("second", sequence->comment);
    ASSERT_TRUE(command.undo());
    // Each execute records the value current at that moment. The undo after the redo therefore
    // restores "edited meanwhile", not "first comment".
    EXPECT_EQ("edited meanwhile", sequence->comment);
}

TEST(ChangeGeneticCode, LooksTheNameUpOnceAtConstruction)
{
    boost::shared_ptr<NASequence> const sequence = makeDnaSequence();
    // The lower-case name resolves to the same code as getById(2). The comparison at the end shows
    // that the lookup happened once and that its result went into the clone.
    ChangeGeneticCode command(sequence->getDescriptor(), "vertebrate mitochondrial");
    std::unique_ptr<Command> clone(command.clone());
    ASSERT_TRUE(clone->execute());
    EXPECT_EQ(GeneticCodeList::instance().getById(2), sequence->getGeneticCode());
    ASSERT_TRUE(clone->undo());
    // Undo returns the dna sequence to its earlier code, id 1.
    EXPECT_EQ(1, sequence->getGeneticCode()->getId());
}

} // namespace
} // namespace marltest
