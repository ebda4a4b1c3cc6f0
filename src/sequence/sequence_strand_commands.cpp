// SPDX-License-Identifier: BSD-3-Clause
#include <marl/sequence/sequence_strand_commands.h>

#include "sequence/sequence_command_steps.h"

namespace Marl {
namespace Cmd {

using detail::executeOnSequence;
using detail::undoOnSequence;

namespace {

// A pointer to a Sequence member taking a start and a length and returning a delta token;
// Sequence::reverse, complement and reverseComplement are passed through it.
typedef boost::shared_ptr<Sequence::Delta> (Sequence::*StrandOperation)(unsigned, unsigned);

// The three commands differ only in the model operation they call. A held token means an
// execute has not been undone yet, so a second one is refused.
bool executeStrandEdit(unsigned descriptor, bool& executed, boost::shared_ptr<Sequence::Delta>& delta,
                       StrandOperation operation, unsigned start, unsigned length)
{
    // The lambda captures delta and executed by reference, so the token taken inside lands in the
    // command's own field.
    return executeOnSequence(descriptor, executed, [&](Sequence& sequence) {
        if (delta != nullptr)
            return false;
        // The token is the only record undo gets: no residues or range are saved here, and the
        // model alone reverses the edit from it.
        delta = (sequence.*operation)(start, length);
        return true;
    });
}

// Hands the token back to the model and lets it go, so that the next execute takes a new one.
bool undoStrandEdit(unsigned descriptor, bool& executed, boost::shared_ptr<Sequence::Delta>& delta)
{
    return undoOnSequence(descriptor, executed, [&](Sequence& sequence) {
        if (delta == nullptr)
            return false;
        // The model reverts from the token alone, so start and length play no part in undo.
        sequence.undo(*delta);
        delta.reset();
        return true;
    });
}

} // namespace

// Reverse

Reverse::Reverse(unsigned target, unsigned first, unsigned count)
    : descriptor(target), start(first), length(count), executed(false)
{
}

const char* Reverse::getName() const { return "Reverse"; }
bool Reverse::canUndo() const { return executed; }
bool Reverse::canExecute() const { return !executed; }
// A clone copies the range but not the token, so it starts unexecuted and performs its own edit.
Command* Reverse::clone() const { return new Reverse(descriptor, start, length); }

bool Reverse::execute()
{
    // The member pointer selects the model operation; everything else is shared with Complement
    // and ReverseComplement.
    return executeStrandEdit(descriptor, executed, delta, &Sequence::reverse, start, length);
}

bool Reverse::undo() { return undoStrandEdit(descriptor, executed, delta); }

// Complement

Complement::Complement(unsigned target, unsigned first, unsigned count)
    : descriptor(target), start(first), length(count), executed(false)
{
}

const char* Complement::getName() const { return "Complement"; }
bool Complement::canUndo() const { return executed; }
bool Complement::canExecute() const { return !executed; }
Command* Complement::clone() const { return new Complement(descriptor, start, length); }

bool Complement::execute()
{
    return executeStrandEdit(descriptor, executed, delta, &Sequence::complement, start, length);
}

// Complement and ReverseComplement undo the same way, through the token their execute stored.
bool Complement::undo() { return undoStrandEdit(descriptor, executed, delta); }

// ReverseComplement

ReverseComplement::ReverseComplement(unsigned target, unsigned first, unsigned count)
    : descriptor(target), start(first), length(count), executed(false)
{
}

const char* ReverseComplement::getName() const { return "Reverse Complement"; }
bool ReverseComplement::canUndo() const { return executed; }
bool ReverseComplement::canExecute() const { return !executed; }
Command* ReverseComplement::clone() const { return new ReverseComplement(descriptor, start, length); }

bool ReverseComplement::execute()
{
    return executeStrandEdit(descriptor, executed, delta, &Sequence::reverseComplement, start, length);
}

bool ReverseComplement::undo() { return undoStrandEdit(descriptor, executed, delta); }

} // namespace Cmd
} // namespace Marl
