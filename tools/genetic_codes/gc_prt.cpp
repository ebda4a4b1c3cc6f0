// SPDX-License-Identifier: BSD-3-Clause
#include "gc_prt.h"

#include <cctype>
#include <sstream>
#include <stdexcept>

namespace gcprt {

namespace {

// The text with "--" comments removed; quoted strings are kept whole.
std::string stripComments(std::istream& in)
{
    // Strips "--" comments line by line and appends a newline after each line, so the text keeps
    // its original line breaks.
    std::string text, line;
    bool inString = false;
    while (std::getline(in, line)) {
        for (std::size_t i = 0; i < line.size(); ++i) {
            // The flag carries over from one line to the next, so a "--" inside a string that
            // spans lines is kept.
            if (line[i] == '"')
                inString = !inString;
            if (!inString && line.compare(i, 2, "--") == 0)
                break;
            text += line[i];
        }
        text += '\n';
    }
    return text;
}

std::string collapseWhitespace(std::string const& raw)
{
    std::string out;
    bool space = false;
    for (char c : raw) {
        if (std::isspace(static_cast<unsigned char>(c))) {
            // Any run of whitespace becomes one pending space. It is written only before the next
            // non-space byte, and never at the start, so " Standard\n  Code " becomes "Standard
            // Code".
            space = !out.empty();
            continue;
        }
        if (space)
            out += ' ';
        space = false;
        out += c;
    }
    return out;
}

class Scanner {
public:
    explicit Scanner(std::string text) : text_(std::move(text)) {}
    // The next token: a quoted string (without quotes), a word, or a single punctuation byte.
    bool next(std::string& token, bool& quoted)
    {
        while (pos_ < text_.size() && std::isspace(static_cast<unsigned char>(text_[pos_])))
            ++pos_;
        if (pos_ >= text_.size())
            return false;
        quoted = text_[pos_] == '"';
        if (quoted) {
            // The first later quote closes the string, with no escapes, and the string may span
            // line breaks.
            std::size_t const close = text_.find('"', pos_ + 1);
            if (close == std::string::npos)
                throw std::runtime_error("gc.prt: unterminated string");
            token = text_.substr(pos_ + 1, close - pos_ - 1);
            pos_ = close + 1;
            return true;
        }
        std::size_t const start = pos_;
        // A word runs over letters, digits and '-', so a value such as -1 stays one token.
        if (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '-') {
            while (pos_ < text_.size() &&
                   (std::isalnum(static_cast<unsigned char>(text_[pos_])) || text_[pos_] == '-'))
                ++pos_;
        } else {
            ++pos_;
        }
        token = text_.substr(start, pos_ - start);
        return true;
    }

private:
    std::string text_;
    std::size_t pos_ = 0;
};

} // namespace

std::vector<Code> parse(std::istream& in)
{
    Scanner scanner(stripComments(in));
    std::vector<Code> codes;
    std::string token, value;
    bool quoted = false, valueQuoted = false;
    int depth = 0;
    int names = 0;
    while (scanner.next(token, quoted)) {
        // Quoted tokens are never keys, so a keyword written inside a string is not taken as a
        // field.
        if (quoted)
            continue;
        if (token == "{") {
            // Depth 1 is the whole table; each brace pair at depth 2 opens one code, and fields
            // nested deeper are ignored.
            if (++depth == 2) {
                codes.push_back(Code());
                names = 0;
            }
            continue;
        }
        if (token == "}") {
            --depth;
            continue;
        }
        if (depth != 2 || (token != "name" && token != "id" && token != "ncbieaa" && token != "sncbieaa"))
            continue;
        if (!scanner.next(value, valueQuoted))
            throw std::runtime_error("gc.prt: missing value after " + token);
        // At depth 2 a code has already been pushed, so back() has an element.
        Code& code = codes.back();
        if (token == "id") {
            // std::stoi throws if the value does not start with a number.
            code.id = std::stoi(value);
        } else if (token == "name") {
            (names++ == 0 ? code.name : code.abbreviation) = collapseWhitespace(value);
        } else if (token == "ncbieaa") {
            code.aminoAcids = value;
        } else {
            code.starts = value;
        }
    }
    // Every code needs a positive id, a name and 64-character strings, one byte per codon.
    for (Code const& code : codes)
        if (code.id <= 0 || code.name.empty() || code.aminoAcids.size() != 64 || code.starts.size() != 64)
            throw std::runtime_error("gc.prt: incomplete code " + std::to_string(code.id));
    return codes;
}

} // namespace gcprt
