// SPDX-License-Identifier: BSD-3-Clause
// Commands that reverse, complement or reverse-complement a range of residues of one sequence
// record.
//
// The model does the residue work and returns an undo token, which the command keeps until its
// undo hands it back. The range is passed through as given: the model clamps it to the residues,
// and leaves residues alone where the operation does not apply (complementing a protein). None of
// the three notifies a signal.
#ifndef MARL_SEQUENCE_SEQUENCE_STRAND_COMMANDS_H
#define MARL_SEQUENCE_SEQUENCE_STRAND_COMMANDS_H

#include <marl/command/command.h>
#include <marl/export.h>
#include <marl/model/sequence.h>

#include <boost/shared_ptr.hpp>

namespace Marl {
namespace Cmd {

// Reverses the order of the residues in [start, start+length); attributes move with them.
class MARL_EXPORT Reverse : public Command {
public:
    Reverse(unsigned descriptor, unsigned start, unsigned length);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    unsigned descriptor;
    unsigned start;
    unsigned length;
    // Held from a successful execute to the next undo; copies of the command share it.
    boost::shared_ptr<Sequence::Delta> delta;
    bool executed;
};

// Replaces each nucleotide in [start, start+length) by its complement, keeping case and
// attributes.
class MARL_EXPORT Complement : public Command {
public:
    Complement(unsigned descriptor, unsigned start, unsigned length);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    unsigned descriptor;
    unsigned start;
    unsigned length;
    boost::shared_ptr<Sequence::Delta> delta;
    bool executed;
};

// Reverses [start, start+length), then complements it.
class MARL_EXPORT ReverseComplement : public Command {
public:
    ReverseComplement(unsigned descriptor, unsigned start, unsigned length);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    bool execute() override;
    bool undo() override;

private:
    unsigned descriptor;
    unsigned start;
    unsigned length;
    boost::shared_ptr<Sequence::Delta> delta;
    bool executed;
};

} // namespace Cmd
} // namespace Marl

#endif
