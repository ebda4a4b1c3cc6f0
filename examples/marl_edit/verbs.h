// SPDX-License-Identifier: BSD-3-Clause
// The edits a script can name. Each verb reads its arguments and returns what it does to a
// session; command verbs build their library command when they run, since some commands read the
// alignment's selection and fixed blocks as they are constructed.
#ifndef MARLEDIT_VERBS_H
#define MARLEDIT_VERBS_H

#include <functional>
#include <string>
#include <vector>

namespace marledit {

class EditSession;
class ScriptArguments;

using EditAction = std::function<void(EditSession&)>;

struct Verb {
    char const* name;
    char const* arguments;   // as shown in usage messages, e.g. "ROW COL LEN [right] [alt]"
    char const* summary;
    EditAction (*parse)(ScriptArguments&);
};

// The verb with its arguments, as usage messages show it.
std::string usageOf(Verb const& verb);

// Every verb, in the order --help lists them.
std::vector<Verb> const& verbs();

// The verb of that name, or null.
Verb const* findVerb(std::string const& name);

} // namespace marledit

#endif
