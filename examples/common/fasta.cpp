#include "fasta.h"

#include "input_error.h"

#include <marl/model/types.h>

#include <istream>
#include <ostream>

namespace marledit {

namespace {

bool isSpace(char c) { return (Marl::CharType::s_cmpTab[static_cast<unsigned char>(c)] & Marl::CharType::kSpace) != 0; }
bool isColumnCharacter(char c)
{
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '*' || c == '-' || c == '.';
}

std::string describeCharacter(char c)
{
    unsigned char const byte = static_cast<unsigned char>(c);
    if (byte < 0x20 || byte >= 0x7F) {
        static char const digits[] = "0123456789abcdef";
        return std::string("byte 0x") + digits[byte >> 4] + digits[byte & 0xF];
    }
    return std::string("character '") + c + "'";
}

// A record being read, with the line of its header for the messages about the whole row.
struct OpenRecord {
    FastaRecord record;
    unsigned headerLine;
};

FastaRecord parseHeader(std::string const& line, std::string const& sourceName, unsigned lineNumber)
{
    std::size_t const nameStart = 1;
    std::size_t nameEnd = nameStart;
    while (nameEnd < line.size() && !isSpace(line[nameEnd]))
        ++nameEnd;
    if (nameEnd == nameStart)
        throw InputError(sourceName, lineNumber, "the header has no name right after '>'");
    FastaRecord record;
    record.name = line.substr(nameStart, nameEnd - nameStart);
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
    if (text.empty())
        throw InputError(sourceName, open.headerLine, "row '" + open.record.name + "' has no columns");
    if (!records.empty() && text.size() != records.front().rowText.size())
        throw InputError(sourceName, open.headerLine,
                         "row '" + open.record.name + "' has " + std::to_string(text.size()) +
                             " columns, but the first row has " + std::to_string(records.front().rowText.size()));
    records.push_back(open.record);
}

} // namespace

std::vector<FastaRecord> readAlignedFasta(std::istream& in, std::string const& sourceName)
{
    std::vector<FastaRecord> records;
    OpenRecord open{{}, 0};
    bool haveRecord = false;
    std::string line;
    unsigned lineNumber = 0;
    while (std::getline(in, line)) {
        ++lineNumber;
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (!line.empty() && line.front() == '>') {
            if (haveRecord)
                finishRecord(open, records, sourceName);
            open = OpenRecord{parseHeader(line, sourceName, lineNumber), lineNumber};
            haveRecord = true;
            continue;
        }
        for (char const c : line) {
            if (isSpace(c))
                continue;
            if (!isColumnCharacter(c))
                throw InputError(sourceName, lineNumber,
                                 "unexpected " + describeCharacter(c) + " (residues are letters or '*', gaps '-' or '.')");
            if (!haveRecord)
                throw InputError(sourceName, lineNumber, "residues before the first '>' header");
            open.record.rowText += c;
        }
    }
    if (!haveRecord)
        throw InputError(sourceName, lineNumber == 0 ? 1 : lineNumber, "no '>' header: this is not aligned FASTA");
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
        for (std::size_t start = 0; start < record.rowText.size(); start += lineWidth) {
            std::string chunk = record.rowText.substr(start, lineWidth);
            for (char& c : chunk)
                if (Marl::isGapChar(c))
                    c = '-';
            out << chunk << '\n';
        }
    }
}

} // namespace marledit
