// SPDX-License-Identifier: BSD-3-Clause
// Reverse, complement and reverse-complement of a residue range, and their undo tokens.
#include <marl/model/sequence.h>

#include <boost/make_shared.hpp>

#include <algorithm>
#include <stdexcept>
#include <utility>

namespace Marl {

namespace {

// The IUPAC complement of one code, case kept; A becomes U on RNA. Other bytes stay.
char complementCode(char code, bool rna)
{
    // Case is tested on ASCII letters only; the switch works on the upper-case form so one table
    // serves both cases.
    bool const lower = code >= 'a' && code <= 'z';
    char const upper = lower ? static_cast<char>(code - 'a' + 'A') : code;
    char result = upper;
    switch (upper) {
    case 'A': result = rna ? 'U' : 'T'; break;
    case 'T': case 'U': result = 'A'; break;
    case 'G': result = 'C'; break;
    case 'C': result = 'G'; break;
    case 'R': result = 'Y'; break;
    case 'Y': result = 'R'; break;
    case 'K': result = 'M'; break;
    case 'M': result = 'K'; break;
    case 'B': result = 'V'; break;
    case 'V': result = 'B'; break;
    case 'D': result = 'H'; break;
    case 'H': result = 'D'; break;
    // Codes outside the switch, such as S, W, N, gap characters or any other byte, come back
    // exactly as given.
    default: return code;
    }
    // The result is folded back to lower case when the input was: 'a' on RNA gives 'U' and then
    // 'u'.
    return lower ? static_cast<char>(result - 'A' + 'a') : result;
}

// [start, start+length) clamped to size, as (start, length).
std::pair<unsigned, unsigned> clampRange(unsigned start, unsigned length, unsigned size)
{
    // A start at or past the end gives (size, 0), so both of the caller's iterators land on end()
    // and nothing is touched.
    if (start >= size)
        return std::make_pair(size, 0u);
    // The sum is taken in 64 bits so it cannot wrap: start 5, length 0xFFFFFFFF and size 8 give
    // end 8 and length 3.
    unsigned long long const end = std::min<unsigned long long>(static_cast<unsigned long long>(start) + length, size);
    return std::make_pair(start, static_cast<unsigned>(end - start));
}

} // namespace

Sequence::Delta::Delta(unsigned descriptor, unsigned start, unsigned length, Kind kind, std::string savedCodes)
    : descriptor_(descriptor), start_(start), length_(length), kind_(kind), savedCodes_(std::move(savedCodes))
{
}

boost::shared_ptr<Sequence::Delta> Sequence::reverse(unsigned start, unsigned length)
{
    // Reversing is its own inverse, so the token carries no saved codes and undo just reverses the
    // same clamped range again.
    std::pair<unsigned, unsigned> const range = clampRange(start, length, size());
    std::reverse(residues.begin() + range.first, residues.begin() + range.first + range.second);
    return boost::make_shared<Delta>(descriptor_, range.first, range.second, Delta::kReverse, std::string());
}

boost::shared_ptr<Sequence::Delta> Sequence::complement(unsigned start, unsigned length)
{
    return complementRange(start, length, false);
}

boost::shared_ptr<Sequence::Delta> Sequence::reverseComplement(unsigned start, unsigned length)
{
    return complementRange(start, length, true);
}

// Backs both complement and reverseComplement; the token's kind tells undo whether a reversal has
// to be taken back as well.
boost::shared_ptr<Sequence::Delta> Sequence::complementRange(unsigned start, unsigned length, bool reverseFirst)
{
    std::pair<unsigned, unsigned> range = clampRange(start, length, size());
    // On a sequence that is not nucleic the range is cut to zero length, so nothing changes but a
    // token for the clamped start is still returned.
    if (!isNucleic())
        range.second = 0;
    std::vector<Residue>::iterator const first = residues.begin() + range.first;
    // The reversal comes before the codes are saved, so savedCodes holds the reversed order; undo
    // therefore restores the codes first and reverses second.
    if (reverseFirst)
        std::reverse(first, first + range.second);
    std::string saved;
    saved.reserve(range.second);
    bool const rna = getMolecule() == kMoleculeRNA;
    for (unsigned i = 0; i < range.second; ++i) {
        // Each code is saved before it is overwritten, giving one saved byte per residue in the
        // range.
        saved += first[i].getCode();
        first[i].setCode(complementCode(first[i].getCode(), rna));
    }
    return boost::make_shared<Delta>(descriptor_, range.first, range.second,
                                     reverseFirst ? Delta::kReverseComplement : Delta::kComplement, std::move(saved));
}

void Sequence::undo(Delta const& delta)
{
    // A token already undone is ignored, so a second undo with it changes nothing; undone_ is set
    // through a const reference.
    if (delta.undone_)
        return;
    if (delta.descriptor_ != descriptor_)
        throw std::invalid_argument("Sequence::undo: the token belongs to another sequence");
    // Checked in 64 bits; a token whose range no longer lies inside a since-shortened sequence is
    // refused rather than read past the end.
    if (static_cast<unsigned long long>(delta.start_) + delta.length_ > size())
        throw std::invalid_argument("Sequence::undo: the token's range no longer fits the sequence");
    std::vector<Residue>::iterator const first = residues.begin() + delta.start_;
    if (delta.kind_ != Delta::kReverse)
        for (unsigned i = 0; i < delta.length_; ++i)
            first[i].setCode(delta.savedCodes_[i]);
    // Trace for reverseComplement of "AAC" on DNA: the reversal gives "CAA", "CAA" is saved and
    // the codes become "GTT"; undo writes back "CAA" and then reverses to "AAC".
    if (delta.kind_ != Delta::kComplement)
        std::reverse(first, first + delta.length_);
    delta.undone_ = true;
}

} // namespace Marl
