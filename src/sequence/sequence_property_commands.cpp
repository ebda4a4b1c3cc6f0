// SPDX-License-Identifier: BSD-3-Clause
#include <marl/sequence/sequence_property_commands.h>

#include <marl/model/sequence.h>

#include "sequence/sequence_command_steps.h"

namespace Marl {
namespace Cmd {

using detail::executeOnSequence;
using detail::undoOnSequence;

// ChangeName

ChangeName::ChangeName(unsigned target, std::string const& name)
    : newValue(cleanName(name)), descriptor(target), executed(false)
{
}

const char* ChangeName::getName() const { return "Change Name"; }
// executed is the only state these checks read: one execute must be followed by one undo before
// the command can run again.
bool ChangeName::canUndo() const { return executed; }
bool ChangeName::canExecute() const { return !executed; }
// A clone holds only the target and the already cleaned new name, which passes through cleanName
// again; it starts unexecuted with no saved old values, so it runs independently of this command.
Command* ChangeName::clone() const { return new ChangeName(descriptor, newValue); }

bool ChangeName::execute()
{
    return executeOnSequence(descriptor, executed, [this](Sequence& sequence) {
        // An empty name is refused before anything is saved or notified, so the sequence and the
        // command's old values stay as they were.
        if (newValue.empty())
            return false;
        // Both the plain name and the full defline are kept: parseDefline below may replace the
        // sequence ids, and undo parses the saved defline to bring them back.
        oldValue = sequence.name;
        oldDefline = sequence.getDefline();
        // The ids are parsed from the new name before setName runs, and undo repeats the same
        // order with the old values.
        sequence.seqId.parseDefline(newValue);
        sequence.setName(newValue);
        sequence.nameChanged.notify(sequence);
        return true;
    });
}

bool ChangeName::undo()
{
    return undoOnSequence(descriptor, executed, [this](Sequence& sequence) {
        // Undo is refused while no old name is held, leaving the sequence untouched.
        if (oldValue.empty())
            return false;
        // The saved defline, not the old name, is parsed, so the ids come back as they were read
        // before execute.
        sequence.seqId.parseDefline(oldDefline);
        sequence.setName(oldValue);
        sequence.nameChanged.notify(sequence);
        return true;
    });
}

// ChangeComment

ChangeComment::ChangeComment(unsigned target, std::string const& comment)
    : newValue(comment), descriptor(target), executed(false)
{
}

const char* ChangeComment::getName() const { return "Change Comment"; }
bool ChangeComment::canUndo() const { return executed; }
bool ChangeComment::canExecute() const { return !executed; }
Command* ChangeComment::clone() const { return new ChangeComment(descriptor, newValue); }

bool ChangeComment::execute()
{
    return executeOnSequence(descriptor, executed, [this](Sequence& sequence) {
        // Unlike ChangeName, an empty comment is a valid value here: it is saved and later
        // restored like any other.
        oldValue = sequence.comment;
        sequence.setComment(newValue);
        sequence.propertiesChanged.notify(sequence);
        return true;
    });
}

bool ChangeComment::undo()
{
    return undoOnSequence(descriptor, executed, [this](Sequence& sequence) {
        // The saved comment is written back with no check, so an empty one clears the comment
        // again.
        sequence.setComment(oldValue);
        sequence.propertiesChanged.notify(sequence);
        return true;
    });
}

// ChangeDescription

ChangeDescription::ChangeDescription(unsigned target, std::string const& description)
    : newValue(description), descriptor(target), executed(false)
{
}

const char* ChangeDescription::getName() const { return "Change Description"; }
bool ChangeDescription::canUndo() const { return executed; }
bool ChangeDescription::canExecute() const { return !executed; }
Command* ChangeDescription::clone() const { return new ChangeDescription(descriptor, newValue); }

bool ChangeDescription::execute()
{
    return executeOnSequence(descriptor, executed, [this](Sequence& sequence) {
        // Same save, set and notify order as ChangeComment; an empty description is restored as
        // empty.
        oldValue = sequence.desc;
        sequence.setDesc(newValue);
        sequence.propertiesChanged.notify(sequence);
        return true;
    });
}

bool ChangeDescription::undo()
{
    return undoOnSequence(descriptor, executed, [this](Sequence& sequence) {
        sequence.setDesc(oldValue);
        sequence.propertiesChanged.notify(sequence);
        return true;
    });
}

// ChangeLocus

ChangeLocus::ChangeLocus(unsigned target, std::string const& locus)
    : newValue(locus), descriptor(target), executed(false)
{
}

const char* ChangeLocus::getName() const { return "Change Locus"; }
bool ChangeLocus::canUndo() const { return executed; }
bool ChangeLocus::canExecute() const { return !executed; }
Command* ChangeLocus::clone() const { return new ChangeLocus(descriptor, newValue); }

bool ChangeLocus::execute()
{
    return executeOnSequence(descriptor, executed, [this](Sequence& sequence) {
        oldValue = sequence.getLocus();
        sequence.setLocus(newValue);
        sequence.propertiesChanged.notify(sequence);
        return true;
    });
}

bool ChangeLocus::undo()
{
    return undoOnSequence(descriptor, executed, [this](Sequence& sequence) {
        sequence.setLocus(oldValue);
        sequence.propertiesChanged.notify(sequence);
        return true;
    });
}

// ChangeMolecule

ChangeMolecule::ChangeMolecule(unsigned target, MoleculeType molecule)
    : newValue(molecule), oldValue(kMoleculeNone), descriptor(target), executed(false)
{
}

const char* ChangeMolecule::getName() const { return "Change Molecule"; }
bool ChangeMolecule::canUndo() const { return executed; }
bool ChangeMolecule::canExecute() const { return !executed; }
Command* ChangeMolecule::clone() const { return new ChangeMolecule(descriptor, newValue); }

bool ChangeMolecule::execute()
{
    return executeOnSequence(descriptor, executed, [this](Sequence& sequence) {
        // Only nucleotide sequences take this change; for any other sequence the cast yields null
        // and execute is refused.
        NASequence* const nucleotides = dynamic_cast<NASequence*>(&sequence);
        // The requested value must carry a nucleic bit and differ from the current molecule, so an
        // accepted execute always changes something undo can reverse.
        if (nucleotides == nullptr || (newValue & kMoleculeNucleic) == 0 || nucleotides->getMolecule() == newValue)
            return false;
        oldValue = nucleotides->getMolecule();
        // The residue codes are saved with the molecule because setRNA rewrites them; the molecule
        // value alone would not restore the letters.
        oldCodes = nucleotides->getSequenceData();
        // Any accepted value other than kMoleculeRNA is handed to setRNA as false.
        nucleotides->setRNA(newValue == kMoleculeRNA, true);
        sequence.moleculeChanged.notify(sequence);
        return true;
    });
}

bool ChangeMolecule::undo()
{
    return undoOnSequence(descriptor, executed, [this](Sequence& sequence) {
        NASequence* const nucleotides = dynamic_cast<NASequence*>(&sequence);
        // kMoleculeNone is the constructor's value, so it marks that no execute recorded an old
        // molecule.
        if (nucleotides == nullptr || oldValue == kMoleculeNone)
            return false;
        // restoreMolecule writes the saved codes back one by one instead of calling setRNA in
        // reverse, so residues come back exactly as saved.
        detail::restoreMolecule(*nucleotides, oldValue, oldCodes);
        sequence.moleculeChanged.notify(sequence);
        return true;
    });
}

// ChangeStrand

ChangeStrand::ChangeStrand(unsigned target, StrandType strand)
    : newValue(strand), oldValue(kStrandNotSet), descriptor(target), executed(false)
{
}

const char* ChangeStrand::getName() const { return "Change Strand"; }
bool ChangeStrand::canUndo() const { return executed; }
bool ChangeStrand::canExecute() const { return !executed; }
Command* ChangeStrand::clone() const { return new ChangeStrand(descriptor, newValue); }

bool ChangeStrand::execute()
{
    return executeOnSequence(descriptor, executed, [this](Sequence& sequence) {
        NASequence* const nucleotides = dynamic_cast<NASequence*>(&sequence);
        // Setting the strand already held is refused, so a completed execute always has a
        // different old strand to restore.
        if (nucleotides == nullptr || nucleotides->getStrand() == newValue)
            return false;
        oldValue = nucleotides->getStrand();
        // The strand field is written directly; a strand change notifies propertiesChanged, not
        // moleculeChanged.
        nucleotides->strand = newValue;
        sequence.propertiesChanged.notify(sequence);
        return true;
    });
}

bool ChangeStrand::undo()
{
    return undoOnSequence(descriptor, executed, [this](Sequence& sequence) {
        NASequence* const nucleotides = dynamic_cast<NASequence*>(&sequence);
        // kStrandNotSet, the constructor's value, stands for no recorded old strand.
        if (nucleotides == nullptr || oldValue == kStrandNotSet)
            return false;
        nucleotides->strand = oldValue;
        sequence.propertiesChanged.notify(sequence);
        return true;
    });
}

// ChangeTopology

ChangeTopology::ChangeTopology(unsigned target, TopologyType topology)
    : newValue(topology), oldValue(kTopologyNotSet), descriptor(target), executed(false)
{
}

const char* ChangeTopology::getName() const { return "Change Topology"; }
bool ChangeTopology::canUndo() const { return executed; }
bool ChangeTopology::canExecute() const { return !executed; }
Command* ChangeTopology::clone() const { return new ChangeTopology(descriptor, newValue); }

bool ChangeTopology::execute()
{
    return executeOnSequence(descriptor, executed, [this](Sequence& sequence) {
        NASequence* const nucleotides = dynamic_cast<NASequence*>(&sequence);
        // As with the strand, a topology equal to the current one is refused and nothing is saved.
        if (nucleotides == nullptr || nucleotides->getTopology() == newValue)
            return false;
        oldValue = nucleotides->getTopology();
        nucleotides->topology = newValue;
        sequence.propertiesChanged.notify(sequence);
        return true;
    });
}

bool ChangeTopology::undo()
{
    return undoOnSequence(descriptor, executed, [this](Sequence& sequence) {
        NASequence* const nucleotides = dynamic_cast<NASequence*>(&sequence);
        // kTopologyNotSet, set in the constructor, marks that no old topology was recorded.
        if (nucleotides == nullptr || oldValue == kTopologyNotSet)
            return false;
        nucleotides->topology = oldValue;
        sequence.propertiesChanged.notify(sequence);
        return true;
    });
}

// ChangeGeneticCode

ChangeGeneticCode::ChangeGeneticCode(unsigned target, std::string const& codeName)
    : newValue(GeneticCodeList::instance().get(codeName)), descriptor(target), executed(false)
{
}

// Takes the code object itself; clone uses this form, so a copy shares the same GeneticCode
// instance and skips the name lookup.
ChangeGeneticCode::ChangeGeneticCode(unsigned target, boost::shared_ptr<GeneticCode> const& code)
    : newValue(code), descriptor(target), executed(false)
{
}

const char* ChangeGeneticCode::getName() const { return "Change Genetic Code"; }
bool ChangeGeneticCode::canUndo() const { return executed; }
bool ChangeGeneticCode::canExecute() const { return !executed; }
Command* ChangeGeneticCode::clone() const { return new ChangeGeneticCode(descriptor, newValue); }

bool ChangeGeneticCode::execute()
{
    return executeOnSequence(descriptor, executed, [this](Sequence& sequence) {
        // A null code, from either constructor, is refused before anything is saved.
        if (newValue == nullptr)
            return false;
        // The previous code is kept as a shared pointer to the same object, not as a copy of the
        // code.
        oldValue = sequence.getGeneticCode();
        sequence.setGeneticCode(newValue);
        sequence.propertiesChanged.notify(sequence);
        return true;
    });
}

bool ChangeGeneticCode::undo()
{
    return undoOnSequence(descriptor, executed, [this](Sequence& sequence) {
        // A sequence that had no code when executed leaves a null old value, and undo then
        // refuses.
        if (oldValue == nullptr)
            return false;
        sequence.setGeneticCode(oldValue);
        sequence.propertiesChanged.notify(sequence);
        return true;
    });
}

} // namespace Cmd
} // namespace Marl
