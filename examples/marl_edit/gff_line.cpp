// SPDX-License-Identifier: BSD-3-Clause
#include "gff_line.h"

#include <seqan/gff_io.h>

#include <stdexcept>

namespace marledit {

GffLine parseGffLine(std::string const& text)
{
    // The text is copied into a SeqAn string so that readRecord can read it through a rooted
    // iterator; buffer is scratch space for the reader.
    seqan::CharString input = text;
    seqan::CharString buffer;
    seqan::GffRecord record;
    auto position = seqan::begin(input, seqan::Rooted());
    seqan::readRecord(record, buffer, position);

    GffLine line;
    line.seqId = seqan::toCString(record.ref);
    line.source = seqan::toCString(record.source);
    line.type = seqan::toCString(record.type);
    // The positions are kept as SeqAn gives them, 0-based with the end excluded, which is what
    // GffLine holds.
    line.begin = record.beginPos;
    line.end = record.endPos;
    line.strand = record.strand;
    // Tag names and values are parallel sequences, paired up by their index.
    for (unsigned i = 0; i < seqan::length(record.tagNames); ++i)
        line.attributes.emplace_back(seqan::toCString(record.tagNames[i]), seqan::toCString(record.tagValues[i]));
    return line;
}

std::string formatGffLine(GffLine const& line)
{
    // SeqAn skips a record without a sequence id, which would lose the feature unnoticed.
    if (line.seqId.empty())
        throw std::invalid_argument("a feature line needs a sequence id");
    seqan::GffRecord record;
    record.ref = line.seqId;
    record.source = line.source;
    record.type = line.type;
    record.beginPos = line.begin;
    record.endPos = line.end;
    record.strand = line.strand;
    for (auto const& attribute : line.attributes) {
        seqan::appendValue(record.tagNames, seqan::CharString(attribute.first));
        seqan::appendValue(record.tagValues, seqan::CharString(attribute.second));
    }
    seqan::CharString text;
    // The record is written into text, and then copied out as a std::string.
    seqan::writeRecord(text, record, seqan::Gff());
    return std::string(seqan::begin(text), seqan::end(text));
}

} // namespace marledit
