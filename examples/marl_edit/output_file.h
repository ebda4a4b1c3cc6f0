// SPDX-License-Identifier: BSD-3-Clause
// Writing marl-edit's output so that a failure is never taken for success and never costs the
// user a file: every write is checked, and a file is replaced only once its new contents are
// safely on disk.
#ifndef MARLEDIT_OUTPUT_FILE_H
#define MARLEDIT_OUTPUT_FILE_H

#include <functional>
#include <ostream>
#include <stdexcept>
#include <streambuf>
#include <string>

namespace marledit {

// A write that failed; what() reads "cannot write NAME: REASON".
class WriteError : public std::runtime_error {
public:
    WriteError(std::string const& name, int error);
};

// A buffered stream buffer over a file descriptor that keeps the reason of its first failed
// write, which std::ostream's state alone would lose.
class DescriptorBuffer : public std::streambuf {
public:
    explicit DescriptorBuffer(int descriptor);
    ~DescriptorBuffer() override;
    // The errno of the first failed write, 0 while none has failed.
    int error() const { return error_; }

protected:
    int_type overflow(int_type c) override;
    int sync() override;

private:
    bool drain();

    int descriptor_;
    int error_ = 0;
    char buffer_[1 << 16];
};

// An output stream over a descriptor that throws WriteError, naming the output, once a write
// to it has failed.
class CheckedOutput {
public:
    CheckedOutput(int descriptor, std::string name);
    std::ostream& stream() { return stream_; }
    // Throws when a write so far has failed.
    void check();
    // Flushes, then checks.
    void finish();

private:
    DescriptorBuffer buffer_;
    std::ostream stream_;
    std::string name_;
};

// Writes a file through write, into a temporary file in the same folder that is synced and
// then renamed over path. On any failure the temporary file is removed, path is left as it
// was, and WriteError is thrown. A file that is replaced keeps its permission bits. A device or
// pipe (/dev/null, /dev/stdout) is written in place, with every write checked.
void replaceFile(std::string const& path, std::function<void(std::ostream&)> const& write);

} // namespace marledit

#endif
