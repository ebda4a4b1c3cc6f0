// SPDX-License-Identifier: BSD-3-Clause
// One editing session on an alignment: runs edits through the undo stack and reports each step
// the way an editor's menu and views would show it, a label followed by the alignment.
#ifndef MARLEDIT_EDIT_SESSION_H
#define MARLEDIT_EDIT_SESSION_H

#include "renderer.h"
#include "script.h"
#include "undo_stack.h"

#include <marl/blocks/slide_block_data.h>
#include <marl/command/command.h>
#include <marl/model/alignment.h>

#include <functional>
#include <boost/shared_ptr.hpp>

#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace marledit {

class EditSession {
public:
    // log receives the steps and the alignment after each; notices the refusals and the undos
    // with nothing to undo (they may be the same stream). With RenderStyle::kHidden no view is
    // drawn and no change is looked for.
    EditSession(Marl::Alignment& alignment, std::ostream& log, std::ostream& notices, RenderStyle style);

    // Writes the edit's words, then runs it.
    void perform(Edit const& edit);

    unsigned alignmentDescriptor() const { return alignment_.getDescriptor(); }
    unsigned sequenceDescriptor(unsigned row) const;

    // Executes the command and keeps it for undo; a refusal is reported and the command dropped.
    void run(std::unique_ptr<Marl::Command> command);
    // Builds a command that reads the selection at construction as if exactly the rows were
    // selected whole, puts the user's selection back, and runs the command.
    void runOnWholeRows(std::vector<unsigned> const& rows, std::function<std::unique_ptr<Marl::Command>()> const& build);
    // Runs a block slide; from then on the views mark the block where its record says it stands.
    void runSlide(std::unique_ptr<Marl::Command> command, boost::shared_ptr<Marl::SlideBlockData> record);
    void undo();
    void redo();
    // The selection is view state, as in an editor: changing it is not an undoable edit.
    void select(unsigned row, unsigned start, unsigned length);
    void clearSelection();
    void print();
    // Shows the row's sequence record.
    void showRecord(unsigned row);
    // Reports an edit that names something the alignment lacks, the way a refusal is reported.
    void refuse(std::string const& message);

private:
    void showChange(std::string const& label);
    // What a user can see of the alignment is its plain view and the rows' records.
    std::string plainView() const;
    std::string rowRecords() const;
    void notice(std::string const& message);

    Marl::Alignment& alignment_;
    std::ostream& log_;
    std::ostream& notices_;
    RenderStyle style_;
    UndoStack undoStack_;
    boost::shared_ptr<Marl::SlideBlockData> slidBlock_;
    std::string shownState_;   // the plain view and row records as last shown
};

} // namespace marledit

#endif
