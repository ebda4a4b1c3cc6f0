// SPDX-License-Identifier: BSD-3-Clause
// Commands that set one property of a sequence record and put the old value back on undo:
// name (with the identifier parsed from it), comment, description, locus, molecule, strand,
// topology and genetic code.
//
// The new value is fixed at construction; execute captures the old value from the sequence,
// applies the new one and notifies; undo restores the old value and notifies. Undo is refused
// when the captured old value is an empty name, 0 (molecule, strand, topology) or null (genetic
// code); a comment, description or locus that was empty is put back empty.
#ifndef MARL_SEQUENCE_SEQUENCE_PROPERTY_COMMANDS_H
#define MARL_SEQUENCE_SEQUENCE_PROPERTY_COMMANDS_H

#include <marl/command/command.h>
#include <marl/export.h>
#include <marl/model/genetic_code.h>
#include <marl/model/types.h>

#include <boost/shared_ptr.hpp>

#include <string>

namespace Marl {
namespace Cmd {

// Renames a sequence; its identifier follows the name, and undo restores the identifier from
// the whole saved definition line. Notifies nameChanged.
class MARL_EXPORT ChangeName : public Command {
public:
    // Stores cleanName(name); a name that cleans to "" makes execute fail.
    ChangeName(unsigned descriptor, std::string const& name);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    std::string newValue;
    std::string oldValue;
    std::string oldDefline;
    unsigned descriptor;
    bool executed;
};

// Sets the comment. Notifies propertiesChanged, also when the value does not change.
class MARL_EXPORT ChangeComment : public Command {
public:
    ChangeComment(unsigned descriptor, std::string const& comment);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    std::string newValue;
    std::string oldValue;
    unsigned descriptor;
    bool executed;
};

// Sets the description. Notifies propertiesChanged, also when the value does not change.
class MARL_EXPORT ChangeDescription : public Command {
public:
    ChangeDescription(unsigned descriptor, std::string const& description);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    std::string newValue;
    std::string oldValue;
    unsigned descriptor;
    bool executed;
};

// Sets the locus. Notifies propertiesChanged, also when the value does not change.
class MARL_EXPORT ChangeLocus : public Command {
public:
    ChangeLocus(unsigned descriptor, std::string const& locus);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    std::string newValue;
    std::string oldValue;
    unsigned descriptor;
    bool executed;
};

// Makes a nucleotide sequence DNA or RNA, converting T and U. Refused on a protein sequence,
// for a value without a nucleic bit, and when the molecule already is that value. Undo gives
// back the exact residue codes and molecule value from before execute (a U the DNA held stays
// a U). Notifies moleculeChanged.
class MARL_EXPORT ChangeMolecule : public Command {
public:
    ChangeMolecule(unsigned descriptor, MoleculeType molecule);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    MoleculeType newValue;
    MoleculeType oldValue;
    std::string oldCodes;   // the residue codes before execute
    unsigned descriptor;
    bool executed;
};

// Sets the strand of a nucleotide sequence; refused when it already has that strand.
// Notifies propertiesChanged.
class MARL_EXPORT ChangeStrand : public Command {
public:
    ChangeStrand(unsigned descriptor, StrandType strand);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    StrandType newValue;
    StrandType oldValue;
    unsigned descriptor;
    bool executed;
};

// Sets the topology of a nucleotide sequence; refused when it already has that topology.
// Notifies propertiesChanged.
class MARL_EXPORT ChangeTopology : public Command {
public:
    ChangeTopology(unsigned descriptor, TopologyType topology);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    TopologyType newValue;
    TopologyType oldValue;
    unsigned descriptor;
    bool executed;
};

// Sets the genetic code. Notifies propertiesChanged, also when the code does not change.
class MARL_EXPORT ChangeGeneticCode : public Command {
public:
    // Looks the code up by name, id or abbreviation now; an unknown name makes execute fail.
    ChangeGeneticCode(unsigned descriptor, std::string const& codeName);
    ChangeGeneticCode(unsigned descriptor, boost::shared_ptr<GeneticCode> const& code);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    boost::shared_ptr<GeneticCode> newValue;
    boost::shared_ptr<GeneticCode> oldValue;
    unsigned descriptor;
    bool executed;
};

} // namespace Cmd
} // namespace Marl

#endif
