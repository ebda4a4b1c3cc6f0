// SPDX-License-Identifier: BSD-3-Clause
// marl-view's window driven like a user does: a mouse drag on the grid makes the change that the
// matching gap command makes, as one undo step, and Ctrl+Z takes it back.
#include "alignment_io.h"
#include "main_window.h"
#include "samples.h"
#include "support/model_state.h"

#include <marl/gaps/gap_commands.h>
#include <marl/qt/undo_command.h>
#include <marl/residues/selection_deletion_commands.h>

#include <QApplication>
#include <QTemporaryDir>
#include <QMouseEvent>
#include <QTest>

#include <boost/any.hpp>

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

namespace {

using Marl::GapChangeData;
using Marl::Qt::GapGestureCommand;

// Builds the same sample the window shows, with its fixed block, so that a command applied to it
// can be compared with the result of a drag.
boost::shared_ptr<Marl::Alignment> sampleTwin()
{
    std::istringstream sample(marledit::kSampleAlignment);
    boost::shared_ptr<Marl::Alignment> const alignment =
        marledit::buildAlignment(marledit::readAlignedFasta(sample, marledit::kSampleSource));
    alignment->addFixedBlocks({marledit::kSampleFixedBlock}, false);
    return alignment;
}

void sendMouse(QWidget& widget, QEvent::Type type, QPoint point, Qt::MouseButton button, Qt::KeyboardModifiers modifiers)
{
    // Press and move report the button as held and release reports none. A move event carries
    // NoButton as its own button.
    Qt::MouseButtons const held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, point, widget.mapToGlobal(point), type == QEvent::MouseMove ? Qt::NoButton : button, held,
                      modifiers);
    QApplication::sendEvent(&widget, &event);
}

// Press on one cell of the row, move column by column to another and release, as a user drags.
void drag(marlview::AlignmentView& view, unsigned row, unsigned from, unsigned to, Qt::MouseButton button,
          Qt::KeyboardModifiers modifiers)
{
    sendMouse(view, QEvent::MouseButtonPress, view.cellCentre(row, from), button, modifiers);
    // Steps one column at a time towards to, in either direction, so every cell between the two
    // gets a move event.
    for (unsigned column = from; column != to;) {
        column = to > column ? column + 1 : column - 1;
        sendMouse(view, QEvent::MouseMove, view.cellCentre(row, column), button, modifiers);
    }
    sendMouse(view, QEvent::MouseButtonRelease, view.cellCentre(row, to), button, modifiers);
}

// Shown and active, so that the window's shortcuts work.
bool showSample(marlview::MainWindow& window)
{
    window.showSample();
    window.show();
    window.activateWindow();
    // Returns false if the window does not become active in time, and the tests stop there.
    return QTest::qWaitForWindowActive(&window);
}

struct DragCase {
    char const* what;
    unsigned row, fromColumn, toColumn;
    Qt::MouseButton button;
    Qt::KeyboardModifiers modifiers;
    GapGestureCommand::Kind kind;   // the command that makes the same change in one go
    // Row, start column, count and three flags. Dragging 1 to 3 gives count 2 and Alt sets the
    // second flag. Dragging left from 5 to 3 deletes two gaps from column 3. A right-button drag
    // from 1 to 0 adds one gap with the first flag set.
    GapChangeData gesture;
};

// alpha is ATG--CCAGT-ACGTTA; beta and gamma share a fixed block over columns 5 to 8.
TEST(MarlViewWindow, ADragChangesTheRowsAsItsGapCommandAndCtrlZPutsThemBack)
{
    std::vector<DragCase> const cases = {
        {"residue dragged right", 0, 1, 3, Qt::LeftButton, Qt::NoModifier, GapGestureCommand::kAddGaps,
         GapChangeData(0, 1, 2, false, false, false)},
        {"residue dragged right with Alt", 0, 1, 3, Qt::LeftButton, Qt::AltModifier, GapGestureCommand::kAddGaps,
         GapChangeData(0, 1, 2, false, true, false)},
        {"residue dragged left over the gaps before it", 0, 5, 3, Qt::LeftButton, Qt::NoModifier,
         GapGestureCommand::kDeleteGaps, GapChangeData(0, 3, 2, false, false, false)},
        {"residue dragged left with the right button", 0, 1, 0, Qt::RightButton, Qt::NoModifier,
         GapGestureCommand::kAddGaps, GapChangeData(0, 1, 1, true, false, false)},
        {"gap dragged right", 0, 10, 12, Qt::LeftButton, Qt::NoModifier, GapGestureCommand::kMoveGaps,
         GapChangeData(0, 10, 2, false, false, false)},
        {"residue in front of a fixed block dragged right", 1, 3, 4, Qt::LeftButton, Qt::NoModifier,
         GapGestureCommand::kAddGaps, GapChangeData(1, 3, 1, false, false, false)},
    };
    for (DragCase const& c : cases) {
        SCOPED_TRACE(c.what);
        // A new window for each case, so every drag starts from the unedited sample.
        marlview::MainWindow window;
        ASSERT_TRUE(showSample(window));
        marlview::AlignmentView& view = window.view();
        std::vector<std::string> const before = marltest::rowTexts(*view.alignment());

        drag(view, c.row, c.fromColumn, c.toColumn, c.button, c.modifiers);

        boost::shared_ptr<Marl::Alignment> const twin = sampleTwin();
        // Applies the matching command directly to the twin; the window's rows and fixed blocks
        // must end up the same.
        GapGestureCommand(twin->getDescriptor(), c.kind, c.gesture, 0).redo();
        EXPECT_EQ(marltest::rowTexts(*view.alignment()), marltest::rowTexts(*twin));
        EXPECT_EQ(marltest::fixedBlockText(view.alignment()->fixedBlocks), marltest::fixedBlockText(twin->fixedBlocks));
        // The whole drag, press to release, leaves exactly one undo step.
        EXPECT_EQ(window.undoStack().count(), 1);

        // Ctrl+Z reaches the window's shortcut only because showSample made the window active.
        QTest::keyClick(&window, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(marltest::rowTexts(*view.alignment()), before);
        EXPECT_EQ(window.undoStack().index(), 0);
    }
}

TEST(MarlViewWindow, DeleteDeletesTheSelectionAsOneStep)
{
    marlview::MainWindow window;
    ASSERT_TRUE(showSample(window));
    marlview::AlignmentView& view = window.view();
    // Shift plus a drag selects instead of moving, and the result must match the selection set on
    // the twin.
    drag(view, 0, 2, 11, Qt::LeftButton, Qt::ShiftModifier);
    boost::shared_ptr<Marl::Alignment> const twin = sampleTwin();
    twin->addSelection(2, 10, 0, true, boost::any());
    EXPECT_EQ(marltest::selectionText(view.alignment()->selection), marltest::selectionText(twin->selection));

    // The Delete key must change the rows exactly as AlignDeleteSelected does on the twin, as one
    // step named "Delete Selection".
    QTest::keyClick(&view, Qt::Key_Delete);
    Marl::Cmd::AlignDeleteSelected(twin->getDescriptor()).execute();
    EXPECT_EQ(marltest::rowTexts(*view.alignment()), marltest::rowTexts(*twin));
    EXPECT_EQ(window.undoStack().undoText(), "Delete Selection");
}

TEST(MarlViewWindow, SaveWritesTheEditedRowsAndOpenReadsThemBack)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QString const path = folder.filePath(QStringLiteral("edited.fasta"));
    marlview::MainWindow window;
    ASSERT_TRUE(showSample(window));
    drag(window.view(), 0, 1, 3, Qt::LeftButton, Qt::NoModifier);
    // Saved rows are padded with gaps to the widest.
    std::vector<std::string> edited;
    for (marledit::FastaRecord const& record : marledit::alignmentRecords(*window.view().alignment()))
        edited.push_back(record.rowText);
    // The drag marks the window modified. Saving marks the undo stack clean and clears that mark.
    ASSERT_TRUE(window.isWindowModified());

    QString error;
    ASSERT_TRUE(window.saveFile(path, error)) << error.toStdString();
    EXPECT_TRUE(window.undoStack().isClean());
    EXPECT_FALSE(window.isWindowModified());

    marlview::MainWindow reopened;
    ASSERT_TRUE(reopened.openFile(path, error)) << error.toStdString();
    EXPECT_EQ(marltest::rowTexts(*reopened.view().alignment()), edited);

    // A file that is not aligned FASTA leaves the window as it was.
    std::ofstream(path.toStdString()) << ">one\nACGT\n>two\nAC\n";
    EXPECT_FALSE(reopened.openFile(path, error));
    EXPECT_TRUE(error.contains(path)) << error.toStdString();
    EXPECT_EQ(marltest::rowTexts(*reopened.view().alignment()), edited);
}

} // namespace
