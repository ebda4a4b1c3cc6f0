// SPDX-License-Identifier: BSD-3-Clause
// The reliability net's shared half: random worlds (an alignment and a standalone sequence
// record), one table entry per command class that builds the class from random arguments and
// says what its undo puts back, and a driver that executes, undoes and redoes commands while
// checking every promise. The round-trip test feeds it random numbers, the command fuzzer its
// input bytes; nothing here depends on the test framework.
//
// A new command class joins by adding one entry to commandClasses() in round_trip_harness.cpp.
#ifndef MARL_TESTS_SUPPORT_ROUND_TRIP_HARNESS_H
#define MARL_TESTS_SUPPORT_ROUND_TRIP_HARNESS_H

#include "support/model_state.h"

#include <marl/command/command.h>
#include <marl/model/alignment.h>
#include <marl/model/sequence.h>

#include <boost/shared_ptr.hpp>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace marltest {

// Where the world's choices come from.
class Choices {
public:
    virtual ~Choices() {}
    // A value in [0, bound); bound is at least 1.
    virtual unsigned below(unsigned bound) = 0;
    bool oneIn(unsigned n) { return below(n) == 0; }
};

// What a command may act on: an alignment with members, and a sequence record on its own with
// features, references and annotations.
struct World {
    boost::shared_ptr<Marl::Alignment> alignment;
    boost::shared_ptr<Marl::Sequence> record;
};

// An alignment of 0 to 6 DNA, RNA and protein rows of varied lengths with gap runs, sometimes
// ragged, sometimes with a consensus or excluded row or a shared link id, with a selection and
// fixed blocks (now and then far outside the rows), and a record of random kind and contents.
World makeWorld(Choices& choices);
// Row names, kinds and layouts, the selection, the fixed blocks and the record.
std::string describeWorld(World const& world);

// The parts of a world's state; a command's undo promises some of them.
enum StatePart : unsigned {
    kLayout = 1,      // row order and gap layout, tree string, update flags, insertion row
    kSelection = 2,   // the alignment's selection and each member's own selection
    kFixedBlocks = 4,
    kRecords = 8,     // every sequence: names, properties, residues with attributes, features...
    kAllParts = 15
};

struct WorldState {
    std::string parts[4];   // indexed by the bit number of a StatePart
};

// Sequences are named by object, so a redo that built new objects shows.
WorldState captureState(World const& world);
// "" when the chosen parts are equal, else the first differing part, expected against actual.
std::string stateDifference(WorldState const& expected, WorldState const& actual, unsigned parts);

struct CommandClass {
    char const* name;
    // The parts that undo puts back as they were before execute.
    unsigned restores;
    // Undo may refuse, as documented, when the old value it captured is empty or unset.
    bool undoMayRefuse;
    // Builds a command on some object of the world with random, also invalid, arguments, and
    // writes those arguments to the stream for a replay.
    std::function<Marl::Command*(World&, Choices&, std::ostream&)> build;
    // The command inserts gaps: after execute every fixed block still covers its residues,
    // unless the gesture moved the block or tore it.
    bool blocksFollowResidues = false;
};

// One entry per command class.
std::vector<CommandClass> const& commandClasses();

// Builds commands of classes chosen from the table, each on the world as it stands just before
// its first execute, as a host builds one per user action. Executes them in order (a refused
// one is dropped, as a host drops it), undoes them from the last to the first, redoes them in
// order and undoes them again. After every step it checks the alignment's invariants; after
// each undo the parts its class restores equal the state before its execute; a redo repeats the
// first execute; a refused execute changes nothing; no exception escapes. Returns "" or a
// report of the first broken promise with the world and the commands, for a replay.
std::string runSession(World& world, Choices& choices, unsigned commandCount);

} // namespace marltest

#endif
