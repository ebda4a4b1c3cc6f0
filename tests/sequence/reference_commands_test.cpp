// SPDX-License-Identifier: BSD-3-Clause
#include "support/command_contract.h"
#include "support/sequence_target.h"

#include <marl/sequence/reference_commands.h>

#include <boost/make_shared.hpp>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace marltest {
namespace {

using namespace Marl;
using Marl::Cmd::AddReference;
using Marl::Cmd::ChangeAnnotation;
using Marl::Cmd::ChangeReference;
using Marl::Cmd::RemoveReference;

typedef boost::shared_ptr<Reference> ReferencePtr;
typedef boost::shared_ptr<Annotation> AnnotationPtr;

// Builds a reference in which only the title varies. The other fields are fixed, so text() of any
// result ends in "|Roe R|Nucleic Notes|7" and two references can differ by title alone.
ReferencePtr makeReference(char const* title)
{
    ReferencePtr const reference = boost::make_shared<Reference>();
    reference->title = title;
    reference->authors = "Roe R";
    reference->journal = "Nucleic Notes";
    reference->pubmedId = 7;
    return reference;
}

// The constructor takes the name and then the value, and places() reads them back through
// getName() and value.
AnnotationPtr makeAnnotation(char const* name, char const* value) { return boost::make_shared<Annotation>(name, value); }

// Joins the four fields with '|', for example "Revised|Roe R|Nucleic Notes|7". One string
// comparison then checks a reference's whole contents, separately from its pointer identity.
std::string text(Reference const& r) { return r.title + '|' + r.authors + '|' + r.journal + '|' + std::to_string(r.pubmedId); }

// The record holds the references "First" and "Second", in that order.
ReferencePtr held(ContractTarget& target, std::size_t index) { return targetSequence(target).pubs()[index]; }

// Each factory builds its command from the target's descriptor d. Remove and Change take
// references the record target holds at indexes 1 and 0, so they point at objects the record
// really contains, while Add gets a new "Third".
INSTANTIATE_TEST_SUITE_P(
    Reference, CommandContract,
    testing::Values(
        contractCase<AddReference>("Add Reference", 0, recordTarget, [](ContractTarget&, unsigned d) { return new AddReference(d, makeReference("Third")); }),
        contractCase<RemoveReference>("Remove Reference", 0, recordTarget, [](ContractTarget& t, unsigned d) { return new RemoveReference(d, held(t, 1)); }),
        contractCase<ChangeReference>("Change Reference", 0, recordTarget, [](ContractTarget& t, unsigned d) { return new ChangeReference(d, held(t, 0), makeReference("Revised")); }),
        contractCase<ChangeAnnotation>("Change Annotation", 0, recordTarget, [](ContractTarget&, unsigned d) { return new ChangeAnnotation(d, makeAnnotation("note", "n2")); })));

// One command on a fresh record: whether execute goes through, which signals execute and undo
// fire, and that a refused execute leaves the record as it was.
struct RecordCase {
    char const* label;
    std::function<Command*(Sequence&)> makeCommand;
    // Whether execute must return true. A false case also expects no signal, an unchanged record
    // and a command that can still execute.
    bool executes;
    // Compared with SequenceSignals::fired(), in the recorder's name=count form, for example
    // "reference=1".
    char const* fired;   // on execute and on undo alike
};

// Lets gtest print the case label when a parameterized case fails.
std::ostream& operator<<(std::ostream& out, RecordCase const& c) { return out << c.label; }

class ReferenceOrAnnotationCommand : public testing::TestWithParam<RecordCase> {};

TEST_P(ReferenceOrAnnotationCommand, ExecutesUndoesAndNotifiesAsRequired)
{
    RecordCase const& c = GetParam();
    boost::shared_ptr<Sequence> const sequence = makeRecordSequence();
    // The command is built before the state snapshot, so construction is not judged, only execute
    // and undo.
    std::unique_ptr<Command> command(c.makeCommand(*sequence));
    std::string const before = sequenceState(*sequence);

    // The recorder starts after construction, so every signal it counts comes from execute.
    std::unique_ptr<SequenceSignals> signals(new SequenceSignals(*sequence));
    EXPECT_EQ(c.executes, command->execute());
    // A refused execute must fire nothing, whatever the case lists in fired.
    EXPECT_EQ(c.executes ? c.fired : "", signals->fired());
    if (!c.executes) {
        EXPECT_EQ(before, sequenceState(*sequence));
        // A refusal leaves the command able to try again rather than spent.
        EXPECT_TRUE(command->canExecute());
        return;
    }
    // A successful execute must change the state text, so a command that returns true but does
    // nothing fails here.
    EXPECT_NE(before, sequenceState(*sequence));

    // A fresh recorder checks undo's signals on their own instead of adding them to execute's.
    signals.reset(new SequenceSignals(*sequence));
    EXPECT_TRUE(command->undo());
    EXPECT_EQ(c.fired, signals->fired());
    EXPECT_EQ(before, sequenceState(*sequence));
}

// Null references and annotations are refused. In remove_foreign_reference the reference is a copy
// with equal fields, and its refusal shows that removal matches the held object by identity, not
// by contents. Replacing the existing "note" and adding a new "lab" each fire one properties
// signal.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReferenceOrAnnotationCommand,
    testing::Values(
        RecordCase{"add_reference", [](Sequence& s) { return new AddReference(s.getDescriptor(), makeReference("Third")); }, true, "reference=1"},
        RecordCase{"add_null_reference", [](Sequence& s) { return new AddReference(s.getDescriptor(), ReferencePtr()); }, false, ""},
        RecordCase{"remove_reference", [](Sequence& s) { return new RemoveReference(s.getDescriptor(), s.pubs()[1]); }, true, "reference=1"},
        RecordCase{"remove_null_reference", [](Sequence& s) { return new RemoveReference(s.getDescriptor(), ReferencePtr()); }, false, ""},
        RecordCase{"remove_foreign_reference", [](Sequence& s) { return new RemoveReference(s.getDescriptor(), ReferencePtr(new Reference(*s.pubs()[0]))); }, false, ""},
        RecordCase{"change_reference", [](Sequence& s) { return new ChangeReference(s.getDescriptor(), s.pubs()[0], makeReference("Revised")); }, true, "reference=1"},
        RecordCase{"change_null_reference", [](Sequence& s) { return new ChangeReference(s.getDescriptor(), ReferencePtr(), makeReference("Revised")); }, false, ""},
        RecordCase{"change_to_null_replacement", [](Sequence& s) { return new ChangeReference(s.getDescriptor(), s.pubs()[0], ReferencePtr()); }, false, ""},
        RecordCase{"replace_annotation", [](Sequence& s) { return new ChangeAnnotation(s.getDescriptor(), makeAnnotation("note", "n2")); }, true, "properties=1"},
        RecordCase{"new_annotation", [](Sequence& s) { return new ChangeAnnotation(s.getDescriptor(), makeAnnotation("lab", "x")); }, true, "properties=1"},
        RecordCase{"null_annotation", [](Sequence& s) { return new ChangeAnnotation(s.getDescriptor(), AnnotationPtr()); }, false, ""}));

TEST(ChangeReference, TheSameObjectStaysAndGetsItsFirstContentsBack)
{
    boost::shared_ptr<Sequence> const sequence = makeRecordSequence();
    ReferencePtr const first = sequence->pubs()[0];
    std::string const firstText = text(*first);
    ReferencePtr const replacement = makeReference("Revised");
    ChangeReference command(sequence->getDescriptor(), first, replacement);

    // Execute swaps the contents, not the pointer. The held object stays at index 0 and takes the
    // replacement's fields, and the replacement receives the old ones.
    ASSERT_TRUE(command.execute());
    EXPECT_EQ(first, sequence->pubs()[0]);
    EXPECT_EQ("Revised|Roe R|Nucleic Notes|7", text(*first));
    EXPECT_EQ(firstText, text(*replacement));

    // Undo swaps the contents back. Any outside holder of either pointer sees both changes.
    ASSERT_TRUE(command.undo());
    EXPECT_EQ(first, sequence->pubs()[0]);
    EXPECT_EQ(firstText, text(*first));
    EXPECT_EQ("Revised|Roe R|Nucleic Notes|7", text(*replacement));
}

TEST(RemoveReference, UndoNeverBringsInAReferenceRemovedElsewhere)
{
    boost::shared_ptr<Sequence> const sequence = makeRecordSequence();
    ReferencePtr const second = sequence->pubs()[1];
    // Two commands aim at the same held object, index 1.
    RemoveReference first(sequence->getDescriptor(), second);
    RemoveReference again(sequence->getDescriptor(), second);

    ASSERT_TRUE(first.execute());
    // After the first remove, that pointer is no longer held, so the second is refused like a
    // foreign reference.
    EXPECT_FALSE(again.execute()) << "the reference is gone already";
    ASSERT_TRUE(first.undo());
    // Undo of the first restores exactly one entry, at its old index 1. The refused command added
    // nothing that needs undoing.
    EXPECT_EQ(2u, sequence->pubs().size());
    EXPECT_EQ(second, sequence->pubs()[1]);
}

TEST(ChangeAnnotation, UndoPutsTheVeryReplacedObjectBack)
{
    boost::shared_ptr<Sequence> const sequence = makeRecordSequence();
    // The record's annotations are "source"=lab then "note"=n1.
    AnnotationPtr const note = *sequence->findAnnotation("note");
    AnnotationPtr const revised = makeAnnotation("note", "n2");
    ChangeAnnotation command(sequence->getDescriptor(), revised);

    ASSERT_TRUE(command.execute());
    // Replacing by name swaps the object in place, so the count stays at two.
    EXPECT_EQ(revised, *sequence->findAnnotation("note"));
    EXPECT_EQ(2u, sequence->annotations().size());

    ASSERT_TRUE(command.undo());
    // Undo puts back the original pointer, whose value was never touched, instead of writing n1
    // into the new object.
    EXPECT_EQ(note, *sequence->findAnnotation("note"));
    EXPECT_EQ("n1", note->value);
    EXPECT_EQ(2u, sequence->annotations().size());
}

TEST(ChangeAnnotation, UndoOnlyRemovesWhenNothingWasReplaced)
{
    boost::shared_ptr<Sequence> const sequence = makeRecordSequence();
    // A copy of the vector of pointers, so the later comparison checks both order and identity.
    std::vector<AnnotationPtr> const before = sequence->annotations();
    ChangeAnnotation command(sequence->getDescriptor(), makeAnnotation("lab", "x"));

    ASSERT_TRUE(command.execute());
    // "lab" is a new name, so execute adds it as a third annotation instead of replacing one.
    EXPECT_EQ(3u, sequence->annotations().size());
    ASSERT_TRUE(command.undo());
    // Undo removed only the added "lab" and left the other two untouched and in order.
    EXPECT_EQ(before, sequence->annotations());
}

TEST(ChangeAnnotation, RedoForgetsTheAnnotationAnEarlierExecuteReplaced)
{
    boost::shared_ptr<Sequence> const sequence = makeRecordSequence();
    AnnotationPtr const note = *sequence->findAnnotation("note");
    ChangeAnnotation command(sequence->getDescriptor(), makeAnnotation("note", "n2"));
    ASSERT_TRUE(command.execute());
    ASSERT_TRUE(command.undo());
    // Once "note" is deleted between undo and redo, the redo finds nothing to replace. It adds a
    // new "note", and its undo only removes that, so each execute must look up anew what it
    // replaces.
    ASSERT_TRUE(sequence->removeAnnotation(note)) << "another edit deletes the note meanwhile";

    ASSERT_TRUE(command.execute());
    ASSERT_TRUE(command.undo());
    EXPECT_EQ(sequence->annotationsEnd(), sequence->findAnnotation("note")) << "the deleted note stays deleted";
    // The one annotation left is "source".
    EXPECT_EQ(1u, sequence->annotations().size());
}

// Undo puts references and annotations back in their places, not at the end.
struct PlaceCase {
    char const* label;
    std::function<Command*(Sequence&)> makeCommand;
    char const* afterExecute;   // reference titles, then annotation names
};

std::ostream& operator<<(std::ostream& out, PlaceCase const& c) { return out << c.label; }

// Titles, each followed by a space, then name=value pairs, each followed by a space. That is why
// every expected string ends in a space.
std::string places(Sequence const& sequence)
{
    std::string text;
    for (ReferencePtr const& reference : sequence.pubs())
        text += reference->title + ' ';
    for (AnnotationPtr const& annotation : sequence.annotations())
        text += annotation->getName() + '=' + annotation->value + ' ';
    return text;
}

class ReferenceAndAnnotationPlaces : public testing::TestWithParam<PlaceCase> {};

TEST_P(ReferenceAndAnnotationPlaces, StayPutThroughExecuteAndUndo)
{
    boost::shared_ptr<Sequence> const sequence = makeRecordSequence();
    std::unique_ptr<Command> command(GetParam().makeCommand(*sequence));
    // Snapshot taken after construction. sequenceState includes order, so the final check catches
    // an undo that appends instead of reinserting.
    std::string const before = sequenceState(*sequence);
    ASSERT_TRUE(command->execute());
    EXPECT_EQ(GetParam().afterExecute, places(*sequence));
    ASSERT_TRUE(command->undo());
    // A removed first reference must return to index 0, and a replaced first annotation must
    // return to its first position.
    EXPECT_EQ(before, sequenceState(*sequence));
}

// Adding a reference already held appends a second entry at the end, and undo must drop that
// appended one, not the first. Setting an annotation to an object already held still executes and
// leaves everything where it was. The last argument names each test after its label.
INSTANTIATE_TEST_SUITE_P(
    Cases, ReferenceAndAnnotationPlaces,
    testing::Values(
        PlaceCase{"remove_the_first_reference", [](Sequence& s) { return new RemoveReference(s.getDescriptor(), s.pubs()[0]); }, "Second source=lab note=n1 "},
        PlaceCase{"add_a_reference_held_already", [](Sequence& s) { return new AddReference(s.getDescriptor(), s.pubs()[0]); }, "First Second First source=lab note=n1 "},
        PlaceCase{"replace_the_first_annotation", [](Sequence& s) { return new ChangeAnnotation(s.getDescriptor(), makeAnnotation("source", "field")); }, "First Second source=field note=n1 "},
        PlaceCase{"set_a_held_annotation_again", [](Sequence& s) { return new ChangeAnnotation(s.getDescriptor(), s.annotations()[0]); }, "First Second source=lab note=n1 "}),
    [](testing::TestParamInfo<PlaceCase> const& info) { return std::string(info.param.label); });

} // namespace
} // namespace marltest
