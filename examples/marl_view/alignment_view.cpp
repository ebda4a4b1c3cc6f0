// SPDX-License-Identifier: BSD-3-Clause
#include "alignment_view.h"

#include "alignment_io.h"

#include <marl/gaps/gap_change_data.h>
#include <marl/gaps/gap_commands.h>
#include <marl/qt/undo_command.h>
#include <marl/residues/selection_deletion_commands.h>

#include <QFontDatabase>
#include <QMouseEvent>
#include <QPainter>
#include <QUndoStack>

#include <boost/any.hpp>

#include <algorithm>
#include <string>

namespace marlview {

namespace {

using Marl::Qt::GapGestureCommand;

QColor const kGapColour(0xFF, 0xFF, 0xFF);
QColor const kNameBackground(0xEE, 0xEE, 0xEE);

// Nucleotides in their customary four colours; amino acids by chemical kind.
QColor residueColour(char residue, bool nucleic)
{
    // Folds lower case to upper by ASCII arithmetic, so both cases of a residue get one colour;
    // any other byte passes unchanged and takes the default colour unless a case names it.
    char const upper = static_cast<char>(residue >= 'a' && residue <= 'z' ? residue - 'a' + 'A' : residue);
    if (nucleic) {
        switch (upper) {
        case 'A': return QColor(0x9C, 0xE0, 0x8C);
        case 'C': return QColor(0x8C, 0xB8, 0xF0);
        case 'G': return QColor(0xF5, 0xC8, 0x6E);
        case 'T': case 'U': return QColor(0xF0, 0x96, 0x96);
        default: return QColor(0xD8, 0xD8, 0xD8);
        }
    }
    switch (upper) {
    case 'A': case 'V': case 'L': case 'I': case 'M': case 'C': return QColor(0x9D, 0xBE, 0xF0);   // hydrophobic
    case 'F': case 'W': case 'Y': case 'H': return QColor(0x8E, 0xDC, 0xDC);                       // aromatic
    case 'K': case 'R': return QColor(0xF0, 0x96, 0x96);                                            // basic
    case 'D': case 'E': return QColor(0xE6, 0xA0, 0xE6);                                            // acidic
    case 'S': case 'T': case 'N': case 'Q': return QColor(0x9C, 0xE0, 0x8C);                       // polar
    case 'G': case 'P': return QColor(0xF5, 0xC8, 0x6E);                                            // special
    default: return QColor(0xD8, 0xD8, 0xD8);
    }
}

} // namespace

AlignmentView::AlignmentView(QUndoStack& undoStack, QWidget* parent) : QWidget(parent), undoStack_(undoStack)
{
    // Every cell size in relayout is measured from this font, so it is set before the
    // constructor's relayout call.
    QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
    fixed.setPointSize(fixed.pointSize() + 2);
    setFont(fixed);
    setFocusPolicy(Qt::StrongFocus);
    // Some gap commands notify nobody, so every step of the stack repaints too.
    connect(&undoStack_, &QUndoStack::indexChanged, this, [this] { relayout(); });
    // The cell and name sizes have no initial values and sizeHint reads them, so they are computed
    // here, before any alignment is set; with none, nameWidth_ is the width of "name" plus 16.
    relayout();
}

AlignmentView::~AlignmentView() = default;

void AlignmentView::setAlignment(boost::shared_ptr<Marl::Alignment> const& alignment)
{
    // Both drags hold rows, columns and residue indexes of the old alignment; dropping them first
    // stops a later mouse move from stepping a gesture on the new one.
    gapDrag_.reset();
    selectionDrag_.reset();
    // The signals object observes the old alignment, so it is destroyed while alignment_ still
    // holds that alignment, before the assignment below can release it.
    signals_.reset();
    alignment_ = alignment;
    if (alignment_) {
        signals_ = std::make_unique<Marl::Qt::AlignmentSignals>(*alignment_);
        connect(signals_.get(), &Marl::Qt::AlignmentSignals::alignmentChanged, this, [this] { relayout(); });
        connect(signals_.get(), &Marl::Qt::AlignmentSignals::memberChanged, this, [this] { relayout(); });
    }
    relayout();
}

unsigned AlignmentView::columnCount() const
{
    // The widest row's total length; 0 without an alignment, so sizeHint and paintEvent lay out no
    // columns.
    return alignment_ ? alignment_->layout.getMaxTotalLength() : 0;
}

void AlignmentView::relayout()
{
    QFontMetrics const metrics(font());
    // A column is the advance of 'W' plus 4 pixels: an advance of 10 gives 14-pixel cells; the
    // ruler adds 10 to the font height to hold the number and the tick.
    cellWidth_ = metrics.horizontalAdvance(QLatin1Char('W')) + 4;
    cellHeight_ = metrics.height() + 4;
    rulerHeight_ = metrics.height() + 10;
    nameWidth_ = metrics.horizontalAdvance(QStringLiteral("name"));
    // The loop tests alignment_ on each pass, so a null alignment leaves just the width of the
    // "name" text; otherwise the widest sequence name wins.
    for (unsigned row = 0; alignment_ && row < alignment_->size(); ++row)
        nameWidth_ = std::max(nameWidth_, metrics.horizontalAdvance(QString::fromStdString(alignment_->getSequence(row)->name)));
    nameWidth_ += 16;
    updateGeometry();
    // Inside a scroll area the widget keeps its own size, so after updateGeometry the view resizes
    // itself to the new hint to grow or shrink its scrolled area.
    resize(sizeHint());
    update();
}

QSize AlignmentView::sizeHint() const
{
    unsigned const rows = alignment_ ? alignment_->size() : 0;
    return QSize(nameWidth_ + static_cast<int>(columnCount()) * cellWidth_ + 8,
                 rulerHeight_ + static_cast<int>(rows) * cellHeight_ + 8);
}

QPoint AlignmentView::cellCentre(unsigned row, unsigned column) const
{
    // With nameWidth_ 80 and cellWidth_ 14, column 2 has its centre at x = 80 + 28 + 7 = 115.
    return QPoint(nameWidth_ + static_cast<int>(column) * cellWidth_ + cellWidth_ / 2,
                  rulerHeight_ + static_cast<int>(row) * cellHeight_ + cellHeight_ / 2);
}

int AlignmentView::columnAt(int x) const
{
    int const offset = x - nameWidth_;
    // Floor division for negative offsets, so every pixel left of the grid maps below 0: with
    // cellWidth_ 14, offsets -1 to -14 give -1 and -15 gives -2, where plain division would turn
    // -1 to -13 into column 0; there is no upper bound.
    return offset >= 0 ? offset / cellWidth_ : -1 - (-offset - 1) / cellWidth_;
}

int AlignmentView::rowAt(int y) const
{
    int const offset = y - rulerHeight_;
    // -1 above the ruler, below the last row, and with no alignment, so callers never index a row
    // that does not exist.
    if (!alignment_ || offset < 0 || offset / cellHeight_ >= static_cast<int>(alignment_->size()))
        return -1;
    return offset / cellHeight_;
}

void AlignmentView::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), Qt::white);
    if (!alignment_)
        return;
    unsigned const width = columnCount();
    int const gridRight = nameWidth_ + static_cast<int>(width) * cellWidth_;

    // Ruler: a tick every column, longer every 5, numbered every 10 (1-based, as users count).
    painter.setPen(Qt::darkGray);
    for (unsigned column = 0; column < width; ++column) {
        int const x = nameWidth_ + static_cast<int>(column) * cellWidth_ + cellWidth_ / 2;
        unsigned const number = column + 1;
        // Column 10 gets a 6-pixel tick, 15 a 4-pixel one, 7 a 2-pixel one; numbers sit in a
        // 60-pixel box centred on the tick.
        int const tick = number % 10 == 0 ? 6 : number % 5 == 0 ? 4 : 2;
        painter.drawLine(x, rulerHeight_ - 2 - tick, x, rulerHeight_ - 2);
        if (number % 10 == 0 || number == 1)
            painter.drawText(QRect(x - 30, 0, 60, rulerHeight_ - 8), Qt::AlignHCenter | Qt::AlignBottom,
                             QString::number(number));
    }

    for (unsigned row = 0; row < alignment_->size(); ++row) {
        boost::shared_ptr<Marl::Sequence> const sequence = alignment_->getSequence(row);
        int const y = rulerHeight_ + static_cast<int>(row) * cellHeight_;
        QRect const nameCell(0, y, nameWidth_ - 4, cellHeight_);
        painter.fillRect(nameCell, kNameBackground);
        painter.setPen(Qt::black);
        painter.drawText(nameCell.adjusted(6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                         QString::fromStdString(sequence->name));
        // Only this row's own characters are drawn, so rows shorter than the widest leave blank
        // space on the right.
        std::string const text = marledit::rowText(*alignment_, row);
        for (unsigned column = 0; column < text.size(); ++column) {
            QRect const cell(nameWidth_ + static_cast<int>(column) * cellWidth_, y, cellWidth_, cellHeight_);
            bool const gap = Marl::isGapChar(text[column]);
            painter.fillRect(cell, gap ? kGapColour : residueColour(text[column], sequence->isNucleic()));
            // Overlays go in a fixed order: the residue colour, then the fixed-block shading and
            // hatch, then the selection tint, then the letter, so the letter stays on top of all
            // of them.
            if (alignment_->isInFixedBlock(row, column)) {
                painter.fillRect(cell, QColor(0x60, 0x60, 0x60, 0x50));
                painter.fillRect(cell, QBrush(QColor(0x40, 0x40, 0x40, 0x70), Qt::BDiagPattern));
            }
            if (alignment_->isSelected(column, 1, row))
                painter.fillRect(cell, QColor(0x20, 0x50, 0xC8, 0x80));
            painter.setPen(gap ? Qt::gray : Qt::black);
            painter.drawText(cell, Qt::AlignCenter, QString(QLatin1Char(text[column])));
        }
    }

    // Outlines, so that a block or a selection reads as one rectangle.
    painter.setBrush(Qt::NoBrush);
    painter.setPen(QPen(QColor(0x30, 0x30, 0x30), 2));
    // Block bounds are inclusive, hence the +1: a block from column 3 to column 5 is 3 cells wide.
    for (Marl::FixedBlock const& block : alignment_->fixedBlocks)
        painter.drawRect(QRect(nameWidth_ + static_cast<int>(block.startColumn) * cellWidth_,
                               rulerHeight_ + static_cast<int>(block.firstRow) * cellHeight_,
                               static_cast<int>(block.endColumn - block.startColumn + 1) * cellWidth_,
                               static_cast<int>(block.lastRow - block.firstRow + 1) * cellHeight_));
    painter.setPen(QPen(QColor(0xA0, 0xA0, 0xA0), 1));
    painter.drawLine(nameWidth_, rulerHeight_ - 1, gridRight, rulerHeight_ - 1);
}

void AlignmentView::mousePressEvent(QMouseEvent* event)
{
    // Any press ends the previous gesture, so drag state left over from an earlier press never
    // continues.
    gapDrag_.reset();
    selectionDrag_.reset();
    if (!alignment_)
        return;
    QPoint const point = event->position().toPoint();
    int const row = rowAt(point.y());
    int const column = columnAt(point.x());
    if (row < 0)
        return;
    if (column < 0) {
        // A left click in the name area selects the whole row; the row's length passed as the last
        // column is clamped to length - 1 by selectRectangle.
        if (event->button() == Qt::LeftButton)
            selectRectangle(row, 0, row, alignment_->getTotalLength(row));
        return;
    }
    // Cells right of this row's end, where only longer rows have residues, start nothing.
    if (static_cast<unsigned>(column) >= alignment_->getTotalLength(row))
        return;
    if (event->button() == Qt::LeftButton && (event->modifiers() & Qt::ShiftModifier)) {
        // The anchor stays fixed for the drag and the pressed cell is selected at once, before any
        // move.
        selectionDrag_.reset(new SelectionDrag{static_cast<unsigned>(row), static_cast<unsigned>(column)});
        selectRectangle(row, column, row, column);
        return;
    }
    if (event->button() != Qt::LeftButton && event->button() != Qt::RightButton)
        return;
    // A residue is recorded by its index in the sequence, not its column, because each step moves
    // it; lastMouseColumn starts at the pressed column, so the first move steps only by the
    // difference, and each drag takes a new id that every command of that drag receives.
    Marl::SeqAlign::Segment const& segment = alignment_->layout[row];
    bool const onGap = segment.isGapAlign(column);
    gapDrag_.reset(new GapDrag{static_cast<unsigned>(row), onGap, onGap ? 0u : segment.calcIndexAlign(column),
                               static_cast<unsigned>(column), event->button() == Qt::RightButton, column,
                               nextDragId_++});
}

void AlignmentView::mouseMoveEvent(QMouseEvent* event)
{
    if (!alignment_)
        return;
    int const column = columnAt(event->position().toPoint().x());
    if (selectionDrag_) {
        int const row = std::max(0, std::min(rowAt(event->position().toPoint().y()), static_cast<int>(alignment_->size()) - 1));
        // A negative column from the name area is clamped to 0; selectRectangle clamps the far
        // side to each row's length.
        selectRectangle(selectionDrag_->anchorRow, selectionDrag_->anchorColumn, row, std::max(0, column));
        return;
    }
    if (!gapDrag_)
        return;
    bool const altKeyDown = (event->modifiers() & Qt::AltModifier) != 0;
    // One column per step, so each command changes exactly one column: a quick move across three
    // columns pushes three commands, and Alt as held now applies to all of them.
    while (gapDrag_->lastMouseColumn != column) {
        bool const toRight = column > gapDrag_->lastMouseColumn;
        if (!stepGapDrag(toRight, altKeyDown))
            break;
        gapDrag_->lastMouseColumn += toRight ? 1 : -1;
    }
    // When a step is refused the loop stops, and the mouse column is recorded anyway, so moving
    // back steps from where the mouse now is, not from where the gesture stopped.
    gapDrag_->lastMouseColumn = column;
}

void AlignmentView::mouseReleaseEvent(QMouseEvent*)
{
    gapDrag_.reset();
    selectionDrag_.reset();
}

bool AlignmentView::stepGapDrag(bool toRight, bool altKeyDown)
{
    GapDrag& drag = *gapDrag_;
    // Read through a const layout: the non-const access would detach it from the undo snapshots.
    Marl::SeqAlign const& layout = static_cast<Marl::SeqAlign const&>(alignment_->layout);
    auto const isGap = [&layout, &drag](unsigned column) { return layout[drag.row].isGapAlign(column); };
    unsigned const descriptor = alignment_->getDescriptor();
    auto push = [&](GapGestureCommand::Kind kind, Marl::GapChangeData const& gesture) {
        return Marl::Qt::push(undoStack_, std::make_unique<GapGestureCommand>(descriptor, kind, gesture, drag.id));
    };

    if (drag.onGap) {
        // The run moves one column; a run at the row's edge goes no further.
        unsigned start = drag.gapColumn;
        // Widens the grabbed gap to its whole run: with gaps in columns 4 to 6 and column 5
        // grabbed, start is 4 and end is 6.
        while (start > 0 && isGap(start - 1))
            --start;
        unsigned end = drag.gapColumn;
        while (isGap(end + 1))
            ++end;
        // To the right the run stops once it reaches the row's last column; to the left, once it
        // starts at column 0.
        if (toRight ? end + 1 >= layout[drag.row].getTotalLength() : start == 0)
            return false;
        // One column of the run moves; the last argument is true for a move to the left.
        if (!push(GapGestureCommand::kMoveGaps,
                  Marl::GapChangeData(drag.row, drag.gapColumn, 1, drag.rightButton, altKeyDown, !toRight)))
            return false;
        // The grabbed column follows the run, so the next step searches from the gap that moved.
        drag.gapColumn = toRight ? drag.gapColumn + 1 : drag.gapColumn - 1;
        return true;
    }

    // Recomputed on every step from the residue index, since earlier steps shifted the residue.
    unsigned const column = layout[drag.row].calcIndexSeq(drag.residueIndex);
    // The left button moves the residue and what follows it; the right button what precedes it.
    bool const opening = drag.rightButton ? !toRight : toRight;
    if (opening)
        return push(GapGestureCommand::kAddGaps, Marl::GapChangeData(drag.row, column, 1, drag.rightButton, altKeyDown, false));
    unsigned const gapColumn = drag.rightButton ? column + 1 : column - 1;
    // Closing takes the gap next to the residue on the side the moving part approaches; the column
    // == 0 test comes first, since with the left button column - 1 would wrap.
    if ((!drag.rightButton && column == 0) || !isGap(gapColumn))
        return false;
    return push(GapGestureCommand::kDeleteGaps,
                Marl::GapChangeData(drag.row, drag.rightButton ? column : gapColumn, 1, drag.rightButton, altKeyDown, false));
}

void AlignmentView::selectRectangle(unsigned row1, unsigned column1, unsigned row2, unsigned column2)
{
    // The selection is cleared and rebuilt, so each mouse move replaces the rectangle instead of
    // growing it.
    alignment_->clearSelection(true, boost::any());
    for (unsigned row = std::min(row1, row2); row <= std::max(row1, row2); ++row) {
        unsigned const length = alignment_->getTotalLength(row);
        unsigned const first = std::min(std::min(column1, column2), length);
        // Each row is clamped to its own length: columns 5 to 9 on a row of length 7 select 5 and
        // 6; a row of length 0 would make length - 1 wrap, hence the length test.
        unsigned const last = std::min(std::max(column1, column2), length - 1);
        if (length > 0 && first <= last)
            alignment_->addSelection(first, last - first + 1, row, true, boost::any());
    }
    update();
}

void AlignmentView::deleteSelection()
{
    // With nothing selected nothing is pushed, so Delete adds no empty step to the history.
    if (alignment_ && !alignment_->selection.empty())
        Marl::Qt::push(undoStack_, std::make_unique<Marl::Cmd::AlignDeleteSelected>(alignment_->getDescriptor()));
}

} // namespace marlview
