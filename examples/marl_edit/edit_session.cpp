// SPDX-License-Identifier: BSD-3-Clause
#include "edit_session.h"

#include <boost/any.hpp>

#include <ostream>
#include <sstream>

namespace marledit {

// When output is shown, the starting state is recorded so that the first change can be compared
// against it.
EditSession::EditSession(Marl::Alignment& alignment, std::ostream& log, std::ostream& notices, RenderStyle style)
    : alignment_(alignment), log_(log), notices_(notices), style_(style)
{
    if (style_ != RenderStyle::kHidden)
        shownState_ = plainView() + rowRecords();
}

void EditSession::perform(Edit const& edit)
{
    // Each edit is echoed after a blank line, marked with "$ ", before it runs.
    log_ << "\n$ " << edit.words << '\n';
    edit.run(*this);
}

unsigned EditSession::sequenceDescriptor(unsigned row) const
{
    // Rows are checked against the alignment as loaded; an edit may have removed this one since.
    // Descriptor 0 names nothing, so the command refuses.
    boost::shared_ptr<Marl::Sequence> const sequence = alignment_.getSequence(row);
    return sequence != nullptr ? sequence->getDescriptor() : 0;
}

std::string EditSession::plainView() const
{
    // Always rendered plain, whatever the style, so the state compared in showChange does not
    // depend on the display style.
    std::ostringstream view;
    renderAlignment(view, alignment_, RenderStyle::kPlain, slidBlock_.get());
    return view.str();
}

// Descriptions, comments, molecule types and records are added to the compared state. A rename or
// similar edit leaves the plain view as it was but still counts as a change.
std::string EditSession::rowRecords() const
{
    std::ostringstream records;
    for (unsigned row = 0; row < alignment_.size(); ++row) {
        Marl::Sequence const& sequence = *alignment_.getSequence(row);
        records << sequence.desc << '\n' << sequence.comment << '\n' << sequence.getMolecule() << '\n';
        renderRecord(records, sequence);
    }
    return records.str();
}

// An edit that runs but changes nothing is marked, so that the user sees why nothing moved.
void EditSession::showChange(std::string const& label)
{
    // When hidden, nothing is logged and shownState_ is never updated.
    if (style_ == RenderStyle::kHidden)
        return;
    std::string const view = plainView();
    std::string state = view + rowRecords();
    log_ << label << (state == shownState_ ? " (no change)" : "") << '\n';
    shownState_ = std::move(state);
    // The plain style reuses the view already rendered rather than drawing it again.
    if (style_ == RenderStyle::kPlain)
        log_ << view;
    else
        renderAlignment(log_, alignment_, style_, slidBlock_.get());
}

void EditSession::notice(std::string const& message)
{
    notices_ << message << '\n';
}

void EditSession::run(std::unique_ptr<Marl::Command> command)
{
    // The name is read before the command is moved into the stack. A refused push gives only a
    // notice and shows no view.
    std::string const name = command->getName();
    if (undoStack_.push(std::move(command)))
        showChange(name);
    else
        notice(name + ": refused");
}

void EditSession::runOnWholeRows(std::vector<unsigned> const& rows,
                                 std::function<std::unique_ptr<Marl::Command>()> const& build)
{
    // The user's selection is saved, then replaced by whole rows while build runs. It is put back
    // before the command is pushed, so build must read the selection when it is called.
    Marl::Selection const viewed = alignment_.selection;
    alignment_.clearSelection(true, boost::any());
    for (unsigned row : rows)
        alignment_.addSelection(0, alignment_.getTotalLength(row), row, true, boost::any());
    std::unique_ptr<Marl::Command> command = build();
    alignment_.clearSelection(true, boost::any());
    for (std::size_t i = 0; i < viewed.size(); ++i)
        alignment_.addSelection(viewed[i].start, viewed[i].length, viewed[i].row, true, boost::any());
    run(std::move(command));
}

void EditSession::runSlide(std::unique_ptr<Marl::Command> command, boost::shared_ptr<Marl::SlideBlockData> record)
{
    // The slide record stays for all later renderings until the next slide, even if this command
    // is refused.
    slidBlock_ = std::move(record);
    run(std::move(command));
}

void EditSession::undo()
{
    if (!undoStack_.canUndo())
        return notice("Nothing to undo");
    // The label is read while this command is still the one to undo.
    std::string const label = undoStack_.undoText();
    if (undoStack_.undo())
        showChange(label);
    else
        notice(label + ": refused");
}

void EditSession::redo()
{
    if (!undoStack_.canRedo())
        return notice("Nothing to redo");
    std::string const label = undoStack_.redoText();
    if (undoStack_.redo())
        showChange(label);
    else
        notice(label + ": refused");
}

void EditSession::select(unsigned row, unsigned start, unsigned length)
{
    // The new range is added to the existing selection, not put in its place.
    alignment_.addSelection(start, length, row, true, boost::any());
    showChange("Select");
}

void EditSession::clearSelection()
{
    alignment_.clearSelection(true, boost::any());
    showChange("Clear Selection");
}

void EditSession::print()
{
    // Rendered in the session's style; shownState_ is left as it was.
    renderAlignment(log_, alignment_, style_, slidBlock_.get());
}

void EditSession::showRecord(unsigned row)
{
    // The row must exist, as the sequence is dereferenced without a check.
    renderRecord(log_, *alignment_.getSequence(row));
}

void EditSession::refuse(std::string const& message)
{
    // Refusals go to the notices stream, not the log.
    notice(message);
}

} // namespace marledit
