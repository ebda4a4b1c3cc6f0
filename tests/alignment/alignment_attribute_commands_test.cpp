// SPDX-License-Identifier: BSD-3-Clause
#include "support/alignment_target.h"
#include "support/command_contract.h"
#include "support/model_state.h"

#include <marl/alignment/alignment_attribute_commands.h>
#include <marl/model/alignment.h>
#include <marl/model/sequence.h>

#include <boost/any.hpp>
#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace marltest {
namespace {

using namespace Marl;
using Marl::Cmd::AlignChangeMolecule;
using Marl::Cmd::AlignCopyAttributes;

// One row of a fixture: its residue codes, its molecule (4 makes a protein), the foreground
// attribute of each residue as digits ("" for all default), and how it takes part: 'W' wholly
// selected, 'P' partly selected, 'X' wholly selected but excluded, ' ' neither.
struct Row {
    // Only codes is required; the defaults make a DNA row with default attributes that takes no
    // part in the selection.
    Row(char const* codes, MoleculeType molecule = kMoleculeDNA, char const* foregrounds = "", char mark = ' ')
        : codes(codes), molecule(molecule), foregrounds(foregrounds), mark(mark)
    {
    }
    std::string codes;
    MoleculeType molecule;
    std::string foregrounds;
    char mark;
};

// Protein rows become AASequence and every other molecule an NASequence of that molecule, so
// kMoleculeNone and kMoleculeNucleic rows can be built too.
boost::shared_ptr<Alignment> alignmentOf(std::vector<Row> const& rows)
{
    boost::shared_ptr<Alignment> const alignment = Alignment::create();
    for (Row const& row : rows) {
        boost::shared_ptr<Sequence> const sequence =
            row.molecule == kMoleculeProtein ? boost::shared_ptr<Sequence>(AASequence::create(row.codes))
                                             : boost::shared_ptr<Sequence>(NASequence::create(row.codes, row.molecule));
        // The name uses the size before insertion, so rows are named row0, row1, ... in order;
        // SignalLog reports rows by these names.
        sequence->setName("row" + std::to_string(alignment->size()));
        // Only the first foregrounds.size() residues get attributes, so "9" on "ACGT" sets only
        // the first residue and the rest keep the default.
        for (unsigned position = 0; position < row.foregrounds.size(); ++position)
            sequence->getResidue(position)->setAttributes(
                ResidueAttributes{static_cast<unsigned>(row.foregrounds[position] - '0'), 0, 0});
        // An 'X' row is both excluded and wholly selected.
        sequence->excluded = row.mark == 'X';
        unsigned const index = alignment->size();
        alignment->insertSequence(sequence, index, false);
        // 'P' passes 1 as the first argument where 'W' and 'X' pass 0, which is what leaves a 'P'
        // row only partly selected; the length is always that of the whole row.
        if (row.mark != ' ')
            alignment->addSelection(row.mark == 'P' ? 1 : 0, sequence->size(), index, true, boost::any());
    }
    return alignment;
}

// "codes:molecule" of every row.
std::string moleculesOf(Alignment const& alignment)
{
    std::ostringstream out;
    for (unsigned row = 0; row < alignment.size(); ++row) {
        Sequence const& sequence = *alignment.getSequence(row);
        // The molecule is streamed as its number; the cases expect 1 for DNA, 2 for RNA and 4 for
        // protein.
        out << (row ? " " : "") << sequence.getSequenceData() << ':' << sequence.getMolecule();
    }
    return out.str();
}

// The foreground digits of every row, rows separated by spaces.
std::string foregroundsOf(Alignment const& alignment)
{
    std::ostringstream out;
    for (unsigned row = 0; row < alignment.size(); ++row) {
        out << (row ? " " : "");
        // One digit per residue, so a row of four residues gives four characters as long as the
        // foregrounds stay below 10.
        for (Residue const& residue : alignment.getSequence(row)->residues)
            out << residue.getAttributes()->foreground;
    }
    return out.str();
}

// The whole state of every member (codes, molecule, attributes of every residue, ...) and the
// alignment's row texts and selection.
std::string fullState(Alignment const& alignment)
{
    // Each member's sequenceState is appended so that changes to molecules and residue attributes
    // are compared too, not only row texts and selection.
    std::string state = alignmentState(alignment);
    for (unsigned row = 0; row < alignment.size(); ++row)
        state += "\n" + sequenceState(*alignment.getSequence(row));
    return state;
}

// An alignment for the contract, whose state is fullState.
class MembersTarget : public ContractTarget {
public:
    explicit MembersTarget(boost::shared_ptr<Alignment> alignment) : alignment_(std::move(alignment)) {}
    unsigned descriptor() const override { return descriptor_; }
    std::string state() const override { return alignment_ ? fullState(*alignment_) : std::string("<gone>"); }
    void destroy() override { alignment_.reset(); }

private:
    boost::shared_ptr<Alignment> alignment_;
    // This default initializer reads alignment_, which is declared first and so is already set;
    // keeping the descriptor lets descriptor() still answer after destroy() drops the alignment.
    unsigned descriptor_ = alignment_->getDescriptor();
};

// The moleculeChanged notifications of the rows (by name) and of the alignment, and the
// alignmentChanged ones, in the order they came.
class SignalLog {
public:
    // Rows are held by shared pointer so the destructor detaches from the very sequences it
    // attached to, whatever the command did to the alignment in the meantime.
    explicit SignalLog(Alignment& alignment) : alignment_(alignment), molecule_(log_, "alignment"),
                                               changed_(log_, "changed")
    {
        // Only the rows present now are observed; a row inserted later logs nothing.
        for (unsigned row = 0; row < alignment.size(); ++row)
            rows_.push_back(alignment.getSequence(row));
        for (boost::shared_ptr<Sequence> const& sequence : rows_)
            sequence->moleculeChanged.attach(&sequenceLog_);
        alignment_.moleculeChanged.attach(&molecule_);
        alignment_.alignmentChanged.attach(&changed_);
    }
    // Copying is deleted because the observers are attached by address and refer to this object's
    // log.
    SignalLog(SignalLog const&) = delete;
    SignalLog& operator=(SignalLog const&) = delete;
    ~SignalLog()
    {
        for (boost::shared_ptr<Sequence> const& sequence : rows_)
            sequence->moleculeChanged.detach(&sequenceLog_);
        alignment_.moleculeChanged.detach(&molecule_);
        alignment_.alignmentChanged.detach(&changed_);
    }
    // The entries since the last call, separated by spaces.
    std::string take()
    {
        std::string taken;
        // Swapping leaves the log empty, so each take returns only what came since the previous
        // one.
        taken.swap(log_);
        return taken;
    }

private:
    struct SequenceEntry : Observer<Sequence> {
        explicit SequenceEntry(std::string& log) : entries(log) {}
        // All three observers write into the same log, so a space goes before every entry except
        // the first, whatever its kind.
        void update(Sequence& sequence) override { entries += (entries.empty() ? "" : " ") + sequence.name; }
        std::string& entries;
    };
    struct AlignmentEntry : Observer<Alignment> {
        AlignmentEntry(std::string& log, char const* label) : entries(log), label(label) {}
        void update(Alignment&) override { entries += (entries.empty() ? "" : " ") + std::string(label); }
        std::string& entries;
        char const* label;
    };
    // The log is declared before the observers that keep a reference to it.
    std::string log_;
    Alignment& alignment_;
    std::vector<boost::shared_ptr<Sequence> > rows_;
    SequenceEntry sequenceLog_{log_};
    AlignmentEntry molecule_, changed_;
};

// Three unselected DNA rows, enough for a command that lists rows by index.
std::unique_ptr<ContractTarget> nucleicTarget()
{
    return std::unique_ptr<ContractTarget>(new MembersTarget(alignmentOf({{"ACGT"}, {"TTGA"}, {"GGCC"}})));
}

// Both rows are wholly selected, so a copy has target rows to write to.
std::unique_ptr<ContractTarget> selectedTarget()
{
    return std::unique_ptr<ContractTarget>(
        new MembersTarget(alignmentOf({{"ACGT", kMoleculeDNA, "", 'W'}, {"TTGA", kMoleculeDNA, "", 'W'}})));
}

// Marks the case so that the contract expects undo before any execute to fail.
ContractCase refusingUndoBeforeExecute(ContractCase contractCase)
{
    contractCase.undoRefusedBeforeExecute = true;
    return contractCase;
}

// The molecule change lists rows 2 and 0 of the nucleic target, out of order, to become RNA.
INSTANTIATE_TEST_SUITE_P(
    AlignmentAttribute, CommandContract,
    testing::Values(
        refusingUndoBeforeExecute(contractCase<AlignChangeMolecule>(
            "Change Alignment Molecule", 0, nucleicTarget,
            [](ContractTarget&, unsigned d) { return new AlignChangeMolecule(d, kMoleculeRNA, {2, 0}); })),
        contractCase<AlignCopyAttributes>("Copy Attributes", 0, selectedTarget, [](ContractTarget&, unsigned d) {
            // The lower-case "ttga" row matches target row 1 ignoring case, and the RNA "ACGT" row
            // matches row 0, since DNA and RNA go together.
            return new AlignCopyAttributes(d, alignmentOf({{"ttga", kMoleculeDNA, "1234"}, {"ACGT", kMoleculeRNA, "5"}}));
        })),
    ContractCaseName());

struct MoleculeCase {
    char const* label;
    std::vector<Row> rows;
    MoleculeType requested;
    // Row indices handed to the command; repeats and indices past the end are allowed.
    std::vector<unsigned> listed;
    bool executes;
    char const* afterExecute;   // moleculesOf
    // Space-separated names of the rows whose molecule changed, followed by "alignment" for the
    // alignment's own notification.
    char const* signals;        // of execute, and of undo alike
};

// Lets gtest print a case by its label.
std::ostream& operator<<(std::ostream& out, MoleculeCase const& c) { return out << c.label; }

class ChangeAlignmentMolecule : public testing::TestWithParam<MoleculeCase> {};

// Execute changes and notifies what the case says; undo gives back every member exactly and
// notifies the same rows again; redo repeats execute.
TEST_P(ChangeAlignmentMolecule, ChangesTheListedNucleicRowsAndUndoesExactly)
{
    MoleculeCase const& c = GetParam();
    boost::shared_ptr<Alignment> const alignment = alignmentOf(c.rows);
    std::string const before = fullState(*alignment);
    SignalLog signals(*alignment);
    AlignChangeMolecule command(alignment->getDescriptor(), c.requested, c.listed);

    ASSERT_EQ(c.executes, command.execute());
    if (!c.executes) {
        EXPECT_EQ(before, fullState(*alignment));
        EXPECT_EQ("", signals.take());
        EXPECT_FALSE(command.undo()) << "nothing was saved";
        return;
    }
    EXPECT_EQ(c.afterExecute, moleculesOf(*alignment));
    // Only rows whose molecule actually changed are named, and the alignment notifies once after
    // them.
    EXPECT_EQ(c.signals, signals.take());
    std::string const executed = fullState(*alignment);

    ASSERT_TRUE(command.undo());
    EXPECT_EQ(before, fullState(*alignment));
    // Undo notifies the same rows and the alignment again, in the same order as execute.
    EXPECT_EQ(c.signals, signals.take());

    ASSERT_TRUE(command.execute());
    // A redo must reach the very state that the first execute left.
    EXPECT_EQ(executed, fullState(*alignment));
}

// Unlisted rows, rows already of the requested molecule, protein rows and indices past the end are
// passed over, and a row listed twice changes once; a run that changes no row still succeeds and
// notifies the alignment. Only a protein-only or empty alignment is refused. Requesting
// kMoleculeProtein turns rows into DNA. Codes keep their case ("tA" becomes "uA"), and undo
// restores the saved codes instead of converting back, so a U already in a DNA row or a T in an
// RNA row reappears.
INSTANTIATE_TEST_SUITE_P(
    Cases, ChangeAlignmentMolecule,
    testing::Values(
        MoleculeCase{"protein_alignment_refused", {{"MKV", kMoleculeProtein}}, kMoleculeRNA, {0}, false, "", ""},
        MoleculeCase{"empty_alignment_refused", {}, kMoleculeRNA, {0}, false, "", ""},
        MoleculeCase{"rows_1_and_3_to_rna",
                     {{"ACGT"}, {"TTAC", kMoleculeDNA, "12"}, {"GT"}, {"tA"}},
                     kMoleculeRNA, {1, 3}, true, "ACGT:1 UUAC:2 GT:1 uA:2", "row1 row3 alignment"},
        MoleculeCase{"row_already_rna_untouched", {{"ACGT"}, {"ACGU", kMoleculeRNA}}, kMoleculeRNA, {1, 0}, true,
                     "ACGU:2 ACGU:2", "row0 alignment"},
        MoleculeCase{"rows_3_and_0_to_dna",
                     {{"ACGT"}, {"C"}, {"G"}, {"ACGU", kMoleculeRNA}},
                     kMoleculeDNA, {3, 0}, true, "ACGT:1 C:1 G:1 ACGT:1", "row3 alignment"},
        MoleculeCase{"rows_past_the_end_and_twice_listed", {{"TT"}, {"AT"}}, kMoleculeRNA, {4, 1, 0xFFFFFFFFu, 1},
                     true, "TT:1 AU:2", "row1 alignment"},
        MoleculeCase{"nothing_to_change_still_succeeds", {{"TT"}}, kMoleculeDNA, {0, 3}, true, "TT:1", "alignment"},
        MoleculeCase{"protein_rows_passed_over", {{"MKT", kMoleculeProtein}, {"AT"}}, kMoleculeRNA, {0, 1}, true,
                     "MKT:4 AU:2", "row1 alignment"},
        MoleculeCase{"value_without_nucleic_bit_makes_dna", {{"AU", kMoleculeRNA}}, kMoleculeProtein, {0}, true,
                     "AT:1", "row0 alignment"},
        MoleculeCase{"u_in_dna_and_molecules_0_and_3_come_back_exactly",
                     {{"AUTu", kMoleculeDNA, "1"}, {"ACGU", kMoleculeNone, "0102"}, {"UTut", kMoleculeNucleic}},
                     kMoleculeRNA, {0, 1, 2}, true, "AUUu:2 ACGU:2 UUuu:2", "row0 row1 row2 alignment"},
        MoleculeCase{"t_in_rna_comes_back", {{"AUTt", kMoleculeRNA}, {"TU", kMoleculeNone}}, kMoleculeDNA, {0, 1},
                     true, "ATTt:1 TT:1", "row0 row1 alignment"}),
    [](testing::TestParamInfo<MoleculeCase> const& info) { return std::string(info.param.label); });

TEST(AlignChangeMolecule, RedoSavesTheRowsAsTheyAreThen)
{
    boost::shared_ptr<Alignment> const alignment = alignmentOf({{"ATTU"}, {"TTT"}});
    AlignChangeMolecule command(alignment->getDescriptor(), kMoleculeRNA, {0, 1});
    ASSERT_TRUE(command.execute());
    ASSERT_TRUE(command.undo());
    // Between undo and redo, row 1 becomes kMoleculeNucleic with a leading U, so the last undo can
    // only match if the redo saved this changed row rather than reusing the first run's copy.
    boost::static_pointer_cast<NASequence>(alignment->getSequence(1))->setMolecule(kMoleculeNucleic);
    alignment->getSequence(1)->getResidue(0)->setCode('U');
    std::string const before = fullState(*alignment);
    ASSERT_TRUE(command.execute());
    // Row 0's U, present before the first run, and row 1's new U both stay U.
    EXPECT_EQ("AUUU:2 UUU:2", moleculesOf(*alignment));
    ASSERT_TRUE(command.undo());
    EXPECT_EQ(before, fullState(*alignment));
}

struct CopyCase {
    char const* label;
    // The row marks choose which target rows take part.
    std::vector<Row> target;
    std::vector<Row> source;
    bool executes;
    char const* afterExecute;   // foregroundsOf the target
};

std::ostream& operator<<(std::ostream& out, CopyCase const& c) { return out << c.label; }

class CopyAttributes : public testing::TestWithParam<CopyCase> {};

// Execute copies what the case says, keeps the target's codes and notifies alignmentChanged
// once; undo gives back every member exactly, with the selection, and notifies once; redo
// repeats execute.
TEST_P(CopyAttributes, CopiesFromMatchingSourceRowsAndUndoesExactly)
{
    CopyCase const& c = GetParam();
    boost::shared_ptr<Alignment> const target = alignmentOf(c.target);
    std::string const before = fullState(*target);
    // Codes and molecules are kept to check that copying attributes leaves them alone, even when
    // the source is in lower case.
    std::string const codes = moleculesOf(*target);
    SignalLog signals(*target);
    AlignCopyAttributes command(target->getDescriptor(), alignmentOf(c.source));

    ASSERT_EQ(c.executes, command.execute());
    if (!c.executes) {
        EXPECT_EQ(before, fullState(*target));
        EXPECT_EQ("", signals.take());
        return;
    }
    EXPECT_EQ(c.afterExecute, foregroundsOf(*target));
    EXPECT_EQ(codes, moleculesOf(*target));
    // Copying notifies alignmentChanged once and no moleculeChanged at all.
    EXPECT_EQ("changed", signals.take());
    std::string const executed = fullState(*target);

    ASSERT_TRUE(command.undo());
    EXPECT_EQ(before, fullState(*target));
    EXPECT_EQ("changed", signals.take());

    ASSERT_TRUE(command.execute());
    EXPECT_EQ(executed, fullState(*target));
}

// Rows match when their codes are equal ignoring case and have the same length, and the attributes
// of the last matching source row replace the target's, so "2" over "9999" gives "2000". Only
// wholly selected, non-excluded target rows and non-excluded source rows take part. DNA, RNA,
// kMoleculeNone and kMoleculeNucleic rows go together and protein goes with protein, but a protein
// source for a nucleic target, a source that mixes both, or an empty source makes execute refuse.
INSTANTIATE_TEST_SUITE_P(
    Cases, CopyAttributes,
    testing::Values(
        CopyCase{"match_ignoring_case", {{"ACGT", kMoleculeDNA, "9", 'W'}}, {{"acgT", kMoleculeDNA, "1234"}}, true,
                 "1234"},
        CopyCase{"different_length_never_matches", {{"ACGT", kMoleculeDNA, "", 'W'}},
                 {{"ACG", kMoleculeDNA, "123"}, {"ACGTA", kMoleculeDNA, "12345"}}, true, "0000"},
        CopyCase{"partly_selected_and_unselected_rows_get_nothing",
                 {{"ACGT", kMoleculeDNA, "", 'P'}, {"ACGT"}, {"ACGT", kMoleculeDNA, "", 'W'}},
                 {{"ACGT", kMoleculeDNA, "5678"}}, true, "0000 0000 5678"},
        CopyCase{"last_matching_source_row_wins",
                 {{"ACGT", kMoleculeDNA, "9999", 'W'}},
                 {{"ACGT", kMoleculeDNA, "1111"}, {"TTTT", kMoleculeDNA, "3333"}, {"acgt", kMoleculeDNA, "2"}}, true,
                 "2000"},
        CopyCase{"excluded_rows_take_no_part",
                 {{"ACGT", kMoleculeDNA, "", 'X'}, {"TTGA", kMoleculeDNA, "", 'W'}},
                 {{"ACGT", kMoleculeDNA, "1111"}, {"TTGA", kMoleculeDNA, "2222"}, {"TTGA", kMoleculeDNA, "3333", 'X'}},
                 true, "0000 2222"},
        CopyCase{"dna_target_and_rna_source_go_together", {{"ACGU", kMoleculeDNA, "", 'W'}},
                 {{"ACGU", kMoleculeRNA, "4321"}}, true, "4321"},
        CopyCase{"unset_nucleic_types_go_together", {{"ACGU", kMoleculeNone, "", 'W'}},
                 {{"ACGU", kMoleculeNucleic, "4321"}}, true, "4321"},
        CopyCase{"protein_with_protein", {{"MKV", kMoleculeProtein, "", 'W'}}, {{"mkv", kMoleculeProtein, "765"}},
                 true, "765"},
        CopyCase{"protein_source_refused_for_dna", {{"ACGT", kMoleculeDNA, "", 'W'}},
                 {{"ACGT", kMoleculeProtein, "1111"}}, false, ""},
        CopyCase{"mixed_source_refused", {{"ACGT", kMoleculeDNA, "", 'W'}},
                 {{"ACGT", kMoleculeDNA, "1111"}, {"MKV", kMoleculeProtein}}, false, ""},
        CopyCase{"empty_source_refused", {{"ACGT", kMoleculeDNA, "", 'W'}}, {}, false, ""}),
    [](testing::TestParamInfo<CopyCase> const& info) { return std::string(info.param.label); });

TEST(AlignCopyAttributes, NullSourceIsRefused)
{
    boost::shared_ptr<Alignment> const target = alignmentOf({{"ACGT", kMoleculeDNA, "", 'W'}});
    // A null source makes execute refuse, yet canExecute still answers true, so canExecute does
    // not look at the source.
    AlignCopyAttributes command(target->getDescriptor(), boost::shared_ptr<Alignment>());
    EXPECT_FALSE(command.execute());
    EXPECT_TRUE(command.canExecute());
}

// The rows and the selection to restore are those of construction time.
TEST(AlignCopyAttributes, RowsAndSelectionAreFixedAtConstruction)
{
    boost::shared_ptr<Alignment> const target =
        alignmentOf({{"ACGT", kMoleculeDNA, "", 'W'}, {"ACGT", kMoleculeDNA, "", ' '}});
    // The selection is captured before the command is built and is then replaced by one on row 1
    // only.
    std::string const selection = selectionText(target->selection);
    AlignCopyAttributes command(target->getDescriptor(), alignmentOf({{"ACGT", kMoleculeDNA, "1234"}}));
    target->clearSelection(true, boost::any());
    target->addSelection(0, 4, 1, true, boost::any());

    ASSERT_TRUE(command.execute());
    // Row 0 is still the one written, as it was wholly selected when the command was built, and
    // the now-selected row 1 gets nothing.
    EXPECT_EQ("1234 0000", foregroundsOf(*target));
    ASSERT_TRUE(command.undo());
    EXPECT_EQ("0000 0000", foregroundsOf(*target));
    // Undo puts back the selection from construction time, not the one set afterwards.
    EXPECT_EQ(selection, selectionText(target->selection));
}

// Each execute saves afresh: an undo after a redo gives back the attributes from just before
// that redo, not those from before the first execute.
TEST(AlignCopyAttributes, UndoAfterRedoGivesBackTheStateBeforeTheRedo)
{
    boost::shared_ptr<Alignment> const target = alignmentOf({{"ACGT", kMoleculeDNA, "1111", 'W'}});
    AlignCopyAttributes command(target->getDescriptor(), alignmentOf({{"ACGT", kMoleculeDNA, "2222"}}));
    ASSERT_TRUE(command.execute());
    ASSERT_TRUE(command.undo());
    // Changed between undo and redo, so the later undos must give back this 5 and not the state
    // saved by the first execute.
    target->getSequence(0)->getResidue(3)->setAttributes(ResidueAttributes{5, 0, 0});
    std::string const beforeRedo = fullState(*target);
    // Several cycles check that repeated redo and undo keep returning to the same state.
    for (int cycle = 0; cycle < 3; ++cycle) {
        ASSERT_TRUE(command.execute());
        EXPECT_EQ("2222", foregroundsOf(*target));
        ASSERT_TRUE(command.undo());
        EXPECT_EQ(beforeRedo, fullState(*target));
    }
}

} // namespace
} // namespace marltest
