// SPDX-License-Identifier: BSD-3-Clause
#include "output_file.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace marledit {

WriteError::WriteError(std::string const& name, int error)
    : std::runtime_error("cannot write " + name + ": " + std::strerror(error))
{
}

// The whole fixed array serves as the put area; output goes to the descriptor only when it fills
// or the stream is flushed.
DescriptorBuffer::DescriptorBuffer(int descriptor) : descriptor_(descriptor)
{
    setp(buffer_, buffer_ + sizeof buffer_);
}

// A failure here stays in error_ only, since a destructor cannot report it; CheckedOutput::finish
// is how a caller learns of a failed write.
DescriptorBuffer::~DescriptorBuffer()
{
    drain();
}

bool DescriptorBuffer::drain()
{
    char const* next = pbase();
    // Once a write has failed, error_ stops every later write, and the unwritten bytes are dropped
    // when the put area is reset below.
    while (error_ == 0 && next < pptr()) {
        ssize_t const written = ::write(descriptor_, next, static_cast<std::size_t>(pptr() - next));
        // A write interrupted by a signal is simply tried again.
        if (written < 0 && errno == EINTR)
            continue;
        // A write that takes no bytes would loop forever, so it is treated as an I/O error.
        if (written <= 0)
            error_ = written < 0 ? errno : EIO;
        else
            next += written;
    }
    setp(buffer_, buffer_ + sizeof buffer_);
    return error_ == 0;
}

DescriptorBuffer::int_type DescriptorBuffer::overflow(int_type c)
{
    // The character that overflowed is stored only after the buffer has been emptied, so it lands
    // at the start of the fresh put area.
    if (!drain())
        return traits_type::eof();
    if (!traits_type::eq_int_type(c, traits_type::eof()))
        sputc(traits_type::to_char_type(c));
    return traits_type::not_eof(c);
}

int DescriptorBuffer::sync()
{
    return drain() ? 0 : -1;
}

CheckedOutput::CheckedOutput(int descriptor, std::string name)
    : buffer_(descriptor), stream_(&buffer_), name_(std::move(name))
{
}

void CheckedOutput::check()
{
    if (buffer_.error() != 0)
        throw WriteError(name_, buffer_.error());
    // Catches a stream that went bad without a recorded errno, for instance after overflow
    // returned eof.
    if (!stream_)
        throw WriteError(name_, EIO);
}

void CheckedOutput::finish()
{
    stream_.flush();
    // flush calls sync, which drains the buffer, so every byte has been written or has failed
    // before the check.
    check();
}

namespace {

// The permission bits a replaced file keeps, or those a new file gets under the umask.
mode_t modeFor(std::string const& path)
{
    struct stat existing;
    if (::stat(path.c_str(), &existing) == 0)
        return existing.st_mode & 07777;
    // umask can only be read by setting it, so it is set to 0 and put straight back; a mask of 022
    // gives 0644.
    mode_t const mask = ::umask(0);
    ::umask(mask);
    return 0666 & ~mask;
}

// The temporary file of one replacement: removed unless it has been renamed into place.
class TemporaryFile {
public:
    explicit TemporaryFile(std::string const& target)
    {
        std::filesystem::path const targetPath(target);
        std::string const pattern =
            (targetPath.parent_path() / ("." + targetPath.filename().string() + ".XXXXXX")).string();
        // The terminating null is copied as well, because mkstemp replaces the X's in place in a
        // writable C string.
        name_.assign(pattern.c_str(), pattern.c_str() + pattern.size() + 1);
        descriptor_ = ::mkstemp(name_.data());
        created_ = descriptor_ >= 0;
    }
    ~TemporaryFile()
    {
        if (descriptor_ >= 0)
            ::close(descriptor_);
        if (created_ && !placed_)
            ::unlink(name_.data());
    }
    TemporaryFile(TemporaryFile const&) = delete;
    TemporaryFile& operator=(TemporaryFile const&) = delete;

    bool created() const { return created_; }
    int descriptor() const { return descriptor_; }
    // False with errno set when the close reports an error, as it may for a delayed write.
    bool close()
    {
        int const descriptor = descriptor_;
        // The descriptor is forgotten before closing, so the destructor never closes it a second
        // time, even when this close fails.
        descriptor_ = -1;
        return ::close(descriptor) == 0;
    }
    bool renameTo(std::string const& target)
    {
        placed_ = ::rename(name_.data(), target.c_str()) == 0;
        return placed_;
    }

private:
    std::vector<char> name_;
    int descriptor_ = -1;
    bool created_ = false;
    bool placed_ = false;
};

// A device or pipe cannot be replaced by renaming a file over it: that would put a regular file
// in its place. It is written in place instead.
bool isSpecialFile(std::string const& path)
{
    struct stat status;
    // A path that does not exist yet is not special, and a directory goes on to the rename path.
    return ::stat(path.c_str(), &status) == 0 && !S_ISREG(status.st_mode) && !S_ISDIR(status.st_mode);
}

void writeInPlace(std::string const& path, std::function<void(std::ostream&)> const& write)
{
    int const descriptor = ::open(path.c_str(), O_WRONLY);
    if (descriptor < 0)
        throw WriteError(path, errno);
    // closer is declared before output, so output is destroyed and drains its buffer before the
    // descriptor is closed.
    struct Closer {
        int descriptor;
        ~Closer() { ::close(descriptor); }
    } const closer{descriptor};
    CheckedOutput output(descriptor, path);
    write(output.stream());
    output.finish();
}

} // namespace

void replaceFile(std::string const& path, std::function<void(std::ostream&)> const& write)
{
    if (isSpecialFile(path))
        return writeInPlace(path, write);
    mode_t const mode = modeFor(path);
    TemporaryFile temporary(path);
    if (!temporary.created())
        throw WriteError(path, errno);
    {
        CheckedOutput output(temporary.descriptor(), path);
        write(output.stream());
        output.finish();
    }
    // The steps run in order and stop at the first failure, so errno still describes that failure;
    // if anything throws, the temporary file's destructor removes it and the target keeps its old
    // contents.
    if (::fchmod(temporary.descriptor(), mode) != 0 || ::fsync(temporary.descriptor()) != 0 || !temporary.close() ||
        !temporary.renameTo(path))
        throw WriteError(path, errno);
}

} // namespace marledit
