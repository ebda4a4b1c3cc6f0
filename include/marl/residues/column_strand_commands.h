// SPDX-License-Identifier: BSD-3-Clause
// Commands that reverse, complement or reverse-complement the selected residues of the
// nucleotide rows of an alignment, or whole rows when nothing is selected.
//
// The ranges are fixed at construction: each nucleotide row that is not excluded takes the
// entries of its own selection (the alignment's selection projected onto its residues), or,
// when the alignment has no selection and the row holds two residues or more, the whole
// sequence. Execute applies the model's strand operation to each range and keeps the tokens;
// undo hands them back from the last to the first. Protein and excluded rows are never touched,
// and the gap layout is left as it is. Both directions notify alignmentChanged.
#ifndef MARL_RESIDUES_COLUMN_STRAND_COMMANDS_H
#define MARL_RESIDUES_COLUMN_STRAND_COMMANDS_H

#include <marl/command/command.h>
#include <marl/export.h>
#include <marl/model/selection.h>
#include <marl/model/sequence.h>

#include <boost/shared_ptr.hpp>

#include <utility>
#include <vector>

namespace Marl {
namespace Cmd {

// The shared work of the three commands; each supplies its name, its clone and the one strand
// operation it applies. Its own getName is empty and its clone null.
class MARL_EXPORT AlignStrandBase : public Command {
public:
    // Ranges as the model's strand operations take them: first residue, residue count.
    typedef std::pair<unsigned, unsigned> Range;
    struct RowRanges {
        unsigned row;
        std::vector<Range> ranges;
    };

    // Reads the alignment's selection and each row's own selection now. O(R + E)
    explicit AlignStrandBase(unsigned descriptor);
    bool canUndo() const override;
    bool canExecute() const override;
    // Skips rows that are missing, not nucleotide or excluded by now; executes once the
    // alignment exists. O(residues in the ranges)
    bool execute() override;
    // Returns false, staying executed, at the first row that is missing, not nucleotide or
    // excluded; the tokens already handed back are dropped, so a later undo finishes the rest.
    bool undo() override;

protected:
    unsigned getDescriptor() const;
    // Applies the class's strand operation to [start, start+length) and returns its token.
    virtual boost::shared_ptr<Sequence::Delta> executeImpl(NASequence& sequence, unsigned start,
                                                           unsigned length) = 0;

private:
    // One (row, token) per range applied, in the order applied.
    std::vector<std::pair<unsigned, boost::shared_ptr<Sequence::Delta> > > strandDeltas;
    Selection savedSelection;
    std::vector<RowRanges> rowRanges;
    unsigned descriptor;
    bool executed;
};

class MARL_EXPORT AlignReverse : public AlignStrandBase {
public:
    explicit AlignReverse(unsigned descriptor);
    const char* getName() const override;
    Command* clone() const override;

protected:
    boost::shared_ptr<Sequence::Delta> executeImpl(NASequence& sequence, unsigned start, unsigned length) override;
};

class MARL_EXPORT AlignComplement : public AlignStrandBase {
public:
    explicit AlignComplement(unsigned descriptor);
    const char* getName() const override;
    Command* clone() const override;

protected:
    boost::shared_ptr<Sequence::Delta> executeImpl(NASequence& sequence, unsigned start, unsigned length) override;
};

class MARL_EXPORT AlignReverseComplement : public AlignStrandBase {
public:
    explicit AlignReverseComplement(unsigned descriptor);
    const char* getName() const override;
    Command* clone() const override;

protected:
    boost::shared_ptr<Sequence::Delta> executeImpl(NASequence& sequence, unsigned start, unsigned length) override;
};

} // namespace Cmd
} // namespace Marl

#endif
