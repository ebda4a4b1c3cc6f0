// SPDX-License-Identifier: BSD-3-Clause
// The error raised for a fault in an input file, a script line or the command line: it carries
// its place as SOURCE:LINE so that the user can find the line to fix.
#ifndef MARLEDIT_INPUT_ERROR_H
#define MARLEDIT_INPUT_ERROR_H

#include <stdexcept>
#include <string>

namespace marledit {

class InputError : public std::runtime_error {
public:
    // what() reads "source:line: message".
    InputError(std::string const& source, unsigned line, std::string const& message)
        : std::runtime_error(source + ":" + std::to_string(line) + ": " + message)
    {
    }
};

// A count with its thousands separated by commas, as messages print large numbers.
inline std::string withThousands(unsigned long long value)
{
    std::string digits = std::to_string(value);
    for (std::size_t at = digits.size(); at > 3; at -= 3)
        digits.insert(at - 3, ",");
    return digits;
}

} // namespace marledit

#endif
