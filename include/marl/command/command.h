// SPDX-License-Identifier: BSD-3-Clause
// The abstract command every editing operation of the library derives from.
//
// A host builds one command per user action, asks canExecute, calls execute, keeps the command
// on its undo stack, calls undo, and redoes by calling execute again. getName gives the menu
// label and getUpdateHint how much of its views to refresh (0 or 2).
//
// The base holds no data and is declared wholly here.
//
// Failures: a command that cannot act leaves its executed flag as it was. An exception the
// sequence model throws passes through execute and undo unchanged, and the executed flag keeps
// the value it had before the call. Those a host can meet are std::invalid_argument when a model undo token no longer fits its object (a
// strand change undone after the sequence was edited outside the undo stack), std::length_error
// when residues or gaps would push a row past the maximum row length or when more distinct
// residue attribute sets are made than a residue can name (2^24), and std::bad_alloc.
#ifndef MARL_COMMAND_COMMAND_H
#define MARL_COMMAND_COMMAND_H

#include <marl/export.h>

namespace Marl {

class MARL_EXPORT Command {
public:
    Command() {}
    Command(Command const&) {}
    Command& operator=(Command const&) { return *this; }
    virtual ~Command() {}

    // The display name for Undo/Redo labels; a static string the caller must not free.
    virtual const char* getName() const { return ""; }
    // 2 when the host must rebuild its row list, 0 otherwise.
    virtual int getUpdateHint() const { return 0; }
    virtual bool canUndo() const { return false; }
    virtual bool canExecute() const { return true; }
    // A fresh, unexecuted command built from the construction arguments; the caller owns it.
    virtual Command* clone() const { return nullptr; }
    // Returns the executed flag after the call.
    virtual bool execute() = 0;
    // Returns the negation of the executed flag after the call.
    virtual bool undo() { return false; }
};

} // namespace Marl

#endif
