// SPDX-License-Identifier: BSD-3-Clause
// The alignment as a grid: row names, a ruler, residues coloured by kind, the selection and the
// fixed blocks. Mouse drags are the gap gestures, pushed on the window's undo stack:
//   - drag a residue with the left button: right opens gaps in front of it, left closes the gaps
//     before it; the rest of the row follows;
//   - with the right button the part of the row left of the residue moves instead;
//   - drag a gap: its run moves along the row;
//   - hold Alt to make the change in every row;
//   - Shift-drag selects a rectangle, a click on a row name selects the row.
// Each drag is one step on the undo stack.
#ifndef MARLVIEW_ALIGNMENT_VIEW_H
#define MARLVIEW_ALIGNMENT_VIEW_H

#include <marl/model/alignment.h>
#include <marl/qt/model_signals.h>

#include <QWidget>

#include <boost/shared_ptr.hpp>

#include <memory>

class QUndoStack;

namespace marlview {

class AlignmentView : public QWidget {
    Q_OBJECT
public:
    explicit AlignmentView(QUndoStack& undoStack, QWidget* parent = nullptr);
    ~AlignmentView() override;

    void setAlignment(boost::shared_ptr<Marl::Alignment> const& alignment);
    boost::shared_ptr<Marl::Alignment> const& alignment() const { return alignment_; }

    // The centre of a cell, in widget coordinates.
    QPoint cellCentre(unsigned row, unsigned column) const;

    QSize sizeHint() const override;

public Q_SLOTS:
    // Deletes what is selected, as one undo step.
    void deleteSelection();

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    // A gap drag under way: the row, the cell grabbed, the button, and the column of the mouse
    // at the last step.
    struct GapDrag {
        unsigned row;
        bool onGap;
        unsigned residueIndex;   // the residue grabbed, when not onGap
        unsigned gapColumn;      // the gap grabbed, when onGap
        bool rightButton;
        int lastMouseColumn;
        int id;
    };
    struct SelectionDrag {
        unsigned anchorRow, anchorColumn;
    };

    int columnAt(int x) const;      // may be negative or past the last column
    int rowAt(int y) const;         // -1 outside the rows
    unsigned columnCount() const;
    void relayout();
    // One column of a gap drag toward the mouse; false when the gesture can go no further.
    bool stepGapDrag(bool toRight, bool altKeyDown);
    void selectRectangle(unsigned row1, unsigned column1, unsigned row2, unsigned column2);

    QUndoStack& undoStack_;
    boost::shared_ptr<Marl::Alignment> alignment_;
    std::unique_ptr<Marl::Qt::AlignmentSignals> signals_;
    int cellWidth_, cellHeight_, nameWidth_, rulerHeight_;
    std::unique_ptr<GapDrag> gapDrag_;
    std::unique_ptr<SelectionDrag> selectionDrag_;
    int nextDragId_ = 1;
};

} // namespace marlview

#endif
