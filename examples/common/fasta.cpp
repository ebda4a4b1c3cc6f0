// SPDX-License-Identifier: BSD-3-Clause
#include "fasta.h"

#include "input_error.h"

#include <marl/model/seq_align.h>
#include <marl/model/types.h>

#include <algorithm>
#include <istream>
#include <ostream>

namespace marledit {

namespace {

// Whitespace is whatever the Marl character table marks as space. Header splitting and row reading
// both skip it.
bool isSpace(char c) { return (Marl::CharType::s_cmpTab[static_cast<unsigned char>(c)] & Marl::CharType::kSpace) != 0; }
bool isColumnCharacter(char c)
{
    // Only ASCII letters, '*', '-' and '.' count as columns. Any other non-space byte on a row
    // line is an input error.
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '*' || c == '-' || c == '.';
}

// Control bytes and bytes from 0x7F up are shown in hex so the message stays printable. Byte 0xC3
// gives high nibble 12 and low nibble 3, which prints as "byte 0xc3".
std::string describeCharacter(char c)
{
    unsigned char const byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) {
        static char const digits[] = "0123456789abcdef";
        return std::string("byte 0x") + digits[byte >> 4] + digits[byte & 0xF];
    }
    return std::string("character '") + c + "'";
}

// A record being read, with the line of its header for the messages about the whole row. Past
// the most a row can hold, columns are only counted.
struct OpenRecord {
    FastaRecord record;
    // The header's line number, used for errors about the whole row, since those are found only
    // when the row ends.
    unsigned headerLine;
    // Every column read, including those past the cap that rowText no longer keeps, so the error
    // can give the true count.
    unsigned long long columns;
};

FastaRecord parseHeader(std::string const& line, std::string const& sourceName, unsigned lineNumber)
{
    // The name must begin right at index 1. A space after '>' leaves it empty, which is an error.
    std::size_t const nameStart = 1;
    std::size_t nameEnd = nameStart;
    while (nameEnd < line.size() && !isSpace(line[nameEnd]))
        ++nameEnd;
    if (nameEnd == nameStart)
        throw InputError(sourceName, lineNumber, "the header has no name right after '>'");
    FastaRecord record;
    record.name = line.substr(nameStart, nameEnd - nameStart);
    // The description is trimmed at both ends. ">beta  sample row two  " gives name "beta" and
    // description "sample row two".
    std::size_t descriptionStart = nameEnd;
    while (descriptionStart < line.size() && isSpace(line[descriptionStart]))
        ++descriptionStart;
    std::size_t descriptionEnd = line.size();
    while (descriptionEnd > descriptionStart && isSpace(line[descriptionEnd - 1]))
        --descriptionEnd;
    record.description = line.substr(descriptionStart, descriptionEnd - descriptionStart);
    return record;
}

void finishRecord(OpenRecord const& open, std::vector<FastaRecord>& records, std::string const& sourceName)
{
    std::string const& text = open.record.rowText;
    // Checked first and against columns, not rowText, because rowText stops growing at the cap.
    if (open.columns > Marl::SeqAlign::kMaxTotalLength)
        throw InputError(sourceName, open.headerLine,
                         "row '" + open.record.name + "' has " + withThousands(open.columns) +
                             " columns; the most a row can hold is " + withThousands(Marl::SeqAlign::kMaxTotalLength));
    // A header followed only by blank or whitespace lines is rejected here.
    if (text.empty())
        throw InputError(sourceName, open.headerLine, "row '" + open.record.name + "' has no columns");
    // Each row is compared with the first kept row. A mismatch is reported at the mismatching
    // row's header line.
    if (!records.empty() && text.size() != records.front().rowText.size())
        throw InputError(sourceName, open.headerLine,
                         "row '" + open.record.name + "' has " + std::to_string(text.size()) +
                             " columns, but the first row has " + std::to_string(records.front().rowText.size()));
    records.push_back(open.record);
}

// Every character that isColumnCharacter accepts, to take a line of them at once.
char const kColumnCharacters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz*-.";

void appendColumns(OpenRecord& open, std::string const& columns)
{
    unsigned long long const kept = open.record.rowText.size();
    // kept never exceeds the cap, since every append is limited to room, so this subtraction
    // cannot wrap. With 3 places left and a 10-column line, 3 are kept and columns grows by 10.
    unsigned long long const room = Marl::SeqAlign::kMaxTotalLength - kept;
    open.record.rowText.append(columns, 0,
                               static_cast<std::size_t>(std::min<unsigned long long>(room, columns.size())));
    open.columns += columns.size();
}

} // namespace

void skipByteOrderMark(std::string& firstLine)
{
    // rfind at position 0 is a starts-with test. The three bytes are dropped only when the line
    // begins with them.
    if (firstLine.rfind("\xEF\xBB\xBF", 0) == 0)
        firstLine.erase(0, 3);
}

std::vector<FastaRecord> readAlignedFasta(std::istream& in, std::string const& sourceName)
{
    std::vector<FastaRecord> records;
    // The empty record is never finished, because haveRecord stays false until a header replaces
    // it.
    OpenRecord open{{}, 0, 0};
    bool haveRecord = false;
    std::string line;
    unsigned lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        // Dropping a trailing '\r' makes files with CRLF line ends read the same as LF ones.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (lineNumber == 1)
            skipByteOrderMark(line);
        if (!line.empty() && line.front() == '>') {
            // A new header first closes the previous record, so its checks run in file order.
            if (haveRecord)
                finishRecord(open, records, sourceName);
            open = OpenRecord{parseHeader(line, sourceName, lineNumber), lineNumber, 0};
            haveRecord = true;
            continue;
        }
        // A line of columns alone, the usual case, is taken whole.
        if (haveRecord && line.find_first_not_of(kColumnCharacters) == std::string::npos) {
            appendColumns(open, line);
            continue;
        }
        // Slow path for lines holding spaces or other bytes: each character is checked, and the
        // first bad one is reported with its line.
        std::string columns;
        for (char const c : line) {
            if (isSpace(c))
                continue;
            if (!isColumnCharacter(c))
                throw InputError(sourceName, lineNumber,
                                 "unexpected " + describeCharacter(c) + " (residues are letters or '*', gaps '-' or '.')");
            // Validity is checked before the header, so a bad byte before any header is reported
            // as that byte.
            if (!haveRecord)
                throw InputError(sourceName, lineNumber, "residues before the first '>' header");
            columns += c;
        }
        // Blank or whitespace-only lines before the first header get here with no columns.
        // Appending nothing leaves the unused record empty, so such lines are tolerated.
        appendColumns(open, columns);
    }
    if (!haveRecord)
        throw InputError(sourceName, lineNumber == 0 ? 1 : lineNumber, "no '>' header: this is not aligned FASTA");
    // The last record has no following header to close it, so it is finished here.
    finishRecord(open, records, sourceName);
    return records;
}

void writeAlignedFasta(std::ostream& out, std::vector<FastaRecord> const& records, unsigned lineWidth)
{
    for (FastaRecord const& record : records) {
        out << '>' << record.name;
        if (!record.description.empty())
            out << ' ' << record.description;
        out << '\n';
        // Each row is cut into lineWidth-sized pieces. A 17-column row at width 5 prints lines of
        // 5, 5, 5 and 2.
        for (std::size_t start = 0; start < record.rowText.size(); start += lineWidth) {
            std::string chunk = record.rowText.substr(start, lineWidth);
            // Every character isGapChar accepts is written as '-', so a '.' gap read in comes out
            // as '-'.
            for (char& c : chunk)
                if (Marl::isGapChar(c))
                    c = '-';
            out << chunk << '\n';
        }
    }
}

} // namespace marledit
