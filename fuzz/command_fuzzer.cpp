// SPDX-License-Identifier: BSD-3-Clause
// libFuzzer target over every command class: the input bytes choose a small alignment, a
// sequence record and a run of commands with their arguments; the commands are executed,
// undone, redone and undone again under the same checks as the round-trip test. A broken
// promise prints the world and the commands and aborts, so that libFuzzer keeps the input.
#include "support/round_trip_harness.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace {

// Reads the choices from the input: one byte for a bound up to 256, four above; 0 once the
// input is spent, so that every input decodes to some world.
class InputChoices : public marltest::Choices {
public:
    InputChoices(std::uint8_t const* data, std::size_t size) : data_(data), size_(size) {}

    unsigned below(unsigned bound) override
    {
        unsigned value = next();
        if (bound > 256)
            for (int i = 0; i < 3; ++i)
                value = value << 8 | next();
        return value % bound;
    }

private:
    unsigned next() { return position_ < size_ ? data_[position_++] : 0; }

    std::uint8_t const* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    InputChoices choices(data, size);
    marltest::World world = marltest::makeWorld(choices);
    std::string const failure = marltest::runSession(world, choices, 1 + choices.below(6));
    if (!failure.empty()) {
        std::fprintf(stderr, "%s\n", failure.c_str());
        std::abort();
    }
    return 0;
}
