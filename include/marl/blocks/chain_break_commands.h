// SPDX-License-Identifier: BSD-3-Clause
// Undoable copying and deletion of chain breaks: "chain_break" features that mark where one
// polypeptide chain of a protein sequence ends and the next begins, as a site just before a
// residue.
//
// Both change features only: residues, gaps and fixed blocks stay as they are. Both notify
// alignmentChanged at execute and undo.
#ifndef MARL_BLOCKS_CHAIN_BREAK_COMMANDS_H
#define MARL_BLOCKS_CHAIN_BREAK_COMMANDS_H

#include <marl/command/command.h>
#include <marl/export.h>
#include <marl/model/feature.h>
#include <marl/model/selection.h>

#include <boost/shared_ptr.hpp>

#include <utility>
#include <vector>

namespace Marl {
namespace Cmd {

// Copies the chain breaks of the source row onto the residues of the target row in the same
// columns. A break whose column holds a gap in the target row, or that would fall before the
// target's first residue, is not copied. Refused when a row is out of range or its sequence is
// excluded; with nothing to copy it still executes. The copies made by the first execute are
// the ones every redo puts back, so later commands that name them keep working. Update hint 2.
class MARL_EXPORT AlignCopyChainBreaks : public Command {
public:
    AlignCopyChainBreaks(unsigned descriptor, unsigned sourceRow, unsigned targetRow);
    const char* getName() const override;
    int getUpdateHint() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    // O(b log g + F b) for b chain breaks of the source and F features of the target.
    bool execute() override;
    bool undo() override;

private:
    // The copies the target row received; kept through undo for the next redo.
    std::vector<boost::shared_ptr<Feature> > addedFeatures;
    unsigned sourceRow;
    unsigned targetRow;
    unsigned descriptor;
    bool executed;
    bool copiesMade;
};

// Removes from every protein row the chain breaks whose residue is selected. Rows that are not
// protein, are excluded, or take their chain breaks from a linked 3-D structure are left alone.
// Undo puts back each touched row's feature table as it was, in its order, and the selection as
// construction found it.
class MARL_EXPORT AlignDeleteChainBreaks : public Command {
public:
    explicit AlignDeleteChainBreaks(unsigned descriptor);
    const char* getName() const override;
    bool canUndo() const override;
    bool canExecute() const override;
    Command* clone() const override;
    // O(R + F) over the rows' feature tables.
    bool execute() override;
    bool undo() override;

private:
    // Per row touched by execute, in ascending row order, its feature table before the removal.
    std::vector<std::pair<unsigned, std::vector<boost::shared_ptr<Feature> > > > savedFeatureTables;
    Selection savedSelection;
    unsigned descriptor;
    bool executed;
};

} // namespace Cmd
} // namespace Marl

#endif
