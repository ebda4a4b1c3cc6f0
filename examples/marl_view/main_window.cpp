// SPDX-License-Identifier: BSD-3-Clause
#include "main_window.h"

#include "alignment_io.h"
#include "fasta.h"
#include "samples.h"

#include <QDockWidget>
#include <QFileDialog>
#include <QFileInfo>
#include <QMenuBar>
#include <QMessageBox>
#include <QScrollArea>
#include <QStatusBar>
#include <QUndoView>

#include <exception>
#include <fstream>
#include <sstream>

namespace marlview {

// undoStack_ is declared before view_, so the stack exists when the view takes its reference; the
// view has no parent until the scroll area takes it.
MainWindow::MainWindow(QWidget* parent) : QMainWindow(parent), view_(new AlignmentView(undoStack_))
{
    auto* scroll = new QScrollArea;
    scroll->setWidget(view_);
    scroll->setBackgroundRole(QPalette::Base);
    setCentralWidget(scroll);

    QMenu* file = menuBar()->addMenu(tr("&File"));
    file->addAction(tr("&Open..."), QKeySequence::Open, this, &MainWindow::open);
    file->addAction(tr("Save &As..."), QKeySequence::SaveAs, this, &MainWindow::saveAs);
    file->addSeparator();
    file->addAction(tr("&Quit"), QKeySequence::Quit, this, &QWidget::close);

    // The stack's actions read "Undo Add Gaps" / "Redo Add Gaps" after the command on top.
    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    QAction* undo = undoStack_.createUndoAction(this, tr("&Undo"));
    undo->setShortcut(QKeySequence::Undo);
    QAction* redo = undoStack_.createRedoAction(this, tr("&Redo"));
    redo->setShortcut(QKeySequence::Redo);
    edit->addAction(undo);
    edit->addAction(redo);
    edit->addSeparator();
    // The Delete shortcut reaches the view's slot directly, whatever widget has focus inside the
    // window.
    edit->addAction(tr("&Delete Selection"), QKeySequence::Delete, view_, &AlignmentView::deleteSelection);

    auto* history = new QDockWidget(tr("History"));
    // Clicking an entry in the history moves the stack's index, and the view repaints on each
    // index change.
    history->setWidget(new QUndoView(&undoStack_));
    addDockWidget(Qt::RightDockWidgetArea, history);

    statusBar()->showMessage(tr("Drag a residue to open or close gaps, a gap to move it; right button: the part "
                                "on the left; Alt: every row; Shift-drag: select"));
    // The clean state drives the "[*]" marker in the titles set by display and saveFile; undoing
    // past the saved point marks the window modified again.
    connect(&undoStack_, &QUndoStack::cleanChanged, this, [this](bool clean) { setWindowModified(!clean); });
}

void MainWindow::display(boost::shared_ptr<Marl::Alignment> const& alignment, QString const& title)
{
    // The commands on the stack name the alignment they edited; a new one starts a new history.
    undoStack_.clear();
    view_->setAlignment(alignment);
    setWindowTitle(title + QStringLiteral("[*] - marl-view"));
    // Set explicitly, because the stack may already have been clean and then emits no change.
    setWindowModified(false);
}

void MainWindow::showSample()
{
    std::istringstream sample(marledit::kSampleAlignment);
    boost::shared_ptr<Marl::Alignment> const alignment =
        marledit::buildAlignment(marledit::readAlignedFasta(sample, marledit::kSampleSource));
    // The sample goes through the same reader and builder as a file, then gets its fixed block.
    alignment->addFixedBlocks({marledit::kSampleFixedBlock}, false);
    // With no path, the dialogs open without a current file.
    path_.clear();
    display(alignment, QStringLiteral("sample"));
}

bool MainWindow::openFile(QString const& path, QString& error)
{
    std::ifstream file(path.toStdString());
    if (!file) {
        error = tr("Cannot read %1").arg(path);
        return false;
    }
    // Not aligned FASTA, or rows the model cannot hold: the window keeps what it shows.
    try {
        // The alignment is built completely before path_, the view or the stack change, so a throw
        // from reading or building leaves the window as it was.
        boost::shared_ptr<Marl::Alignment> const alignment =
            marledit::buildAlignment(marledit::readAlignedFasta(file, path.toStdString()));
        path_ = path;
        display(alignment, QFileInfo(path).fileName());
        return true;
    } catch (std::exception const& failure) {
        error = QString::fromStdString(failure.what());
        return false;
    }
}

bool MainWindow::saveFile(QString const& path, QString& error)
{
    std::ofstream file(path.toStdString());
    if (file)
        marledit::writeAlignedFasta(file, marledit::alignmentRecords(*view_->alignment()));
    // Covers both a file that would not open and a write that failed, since flush returns the
    // stream with its error state.
    if (!file || !file.flush()) {
        error = tr("Cannot write %1").arg(path);
        return false;
    }
    path_ = path;
    setWindowTitle(QFileInfo(path).fileName() + QStringLiteral("[*] - marl-view"));
    // Marks the current step as the saved one, so cleanChanged clears the modified marker.
    undoStack_.setClean();
    return true;
}

void MainWindow::open()
{
    QString const path = QFileDialog::getOpenFileName(this, tr("Open Alignment"), QFileInfo(path_).path(),
                                                      tr("Aligned FASTA (*.fasta *.fa *.fas *.afa);;All files (*)"));
    QString error;
    // A cancelled dialog returns an empty path and nothing happens.
    if (!path.isEmpty() && !openFile(path, error))
        QMessageBox::warning(this, tr("Open Alignment"), error);
}

void MainWindow::saveAs()
{
    QString const path = QFileDialog::getSaveFileName(this, tr("Save Alignment"), path_,
                                                      tr("Aligned FASTA (*.fasta *.fa *.fas *.afa)"));
    QString error;
    if (!path.isEmpty() && !saveFile(path, error))
        QMessageBox::warning(this, tr("Save Alignment"), error);
}

} // namespace marlview
