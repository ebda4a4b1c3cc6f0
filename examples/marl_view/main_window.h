// SPDX-License-Identifier: BSD-3-Clause
// marl-view's window: the alignment view in a scroll area, the Edit menu with Undo and Redo
// labelled after the commands, a history panel, and opening and saving aligned FASTA.
#ifndef MARLVIEW_MAIN_WINDOW_H
#define MARLVIEW_MAIN_WINDOW_H

#include "alignment_view.h"

#include <QMainWindow>
#include <QString>
#include <QUndoStack>

namespace marlview {

class MainWindow : public QMainWindow {
    Q_OBJECT
public:
    explicit MainWindow(QWidget* parent = nullptr);

    // Shows the built-in sample with its fixed block.
    void showSample();
    // Loads aligned FASTA; false, with the message in error and the window unchanged, when the
    // file cannot be read or is not aligned FASTA.
    bool openFile(QString const& path, QString& error);
    // Writes the alignment as aligned FASTA and marks the history clean; false with a message
    // in error when the file cannot be written.
    bool saveFile(QString const& path, QString& error);

    AlignmentView& view() { return *view_; }
    QUndoStack& undoStack() { return undoStack_; }

private:
    void display(boost::shared_ptr<Marl::Alignment> const& alignment, QString const& title);
    void open();
    void saveAs();

    QUndoStack undoStack_;
    AlignmentView* view_;
    QString path_;
};

} // namespace marlview

#endif
