// SPDX-License-Identifier: BSD-3-Clause
// Randomized round trips over every command class: each case builds a random world and one
// command with random, also invalid, arguments (every fourth case a run of three), then
// executes, undoes, executes and undoes, checking what undo promises to restore, that the redo
// repeats the execute, that a refusal changes nothing, and the model's invariants after every
// step.
//
// CI runs a fixed seed and a bounded count. For longer runs set MARL_ROUNDTRIP_CASES and
// MARL_ROUNDTRIP_SEED; MARL_ROUNDTRIP_CASE replays the one case a failure names.
#include "support/round_trip_harness.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <random>
#include <string>

namespace marltest {
namespace {

class RandomChoices : public Choices {
public:
    explicit RandomChoices(unsigned long long seed) : engine_(seed) {}
    unsigned below(unsigned bound) override { return std::uniform_int_distribution<unsigned>(0, bound - 1)(engine_); }

private:
    std::mt19937_64 engine_;
};

unsigned long long environmentNumber(char const* name, unsigned long long fallback)
{
    char const* const value = std::getenv(name);
    return value != nullptr && *value != '\0' ? std::strtoull(value, nullptr, 0) : fallback;
}

// Each case draws from its own engine, so that a case replays without those before it.
std::string runCase(unsigned long long seed, unsigned long long index)
{
    RandomChoices choices(seed * 0x9E3779B97F4A7C15ull + index);
    World world = makeWorld(choices);
    return runSession(world, choices, index % 4 == 3 ? 3 : 1);
}

TEST(RoundTrip, EveryCommandUndoesAndRedoesExactly)
{
    unsigned long long const seed = environmentNumber("MARL_ROUNDTRIP_SEED", 20261213);
    if (std::getenv("MARL_ROUNDTRIP_CASE") != nullptr) {
        unsigned long long const index = environmentNumber("MARL_ROUNDTRIP_CASE", 0);
        std::string const failure = runCase(seed, index);
        EXPECT_EQ("", failure) << "seed " << seed << ", case " << index;
        return;
    }
    unsigned long long const cases = environmentNumber("MARL_ROUNDTRIP_CASES", 1500);
    int failures = 0;
    for (unsigned long long index = 0; index < cases && failures < 5; ++index) {
        std::string const failure = runCase(seed, index);
        if (!failure.empty()) {
            ++failures;
            ADD_FAILURE() << "seed " << seed << ", case " << index << " (replay with MARL_ROUNDTRIP_SEED=" << seed
                          << " MARL_ROUNDTRIP_CASE=" << index << ")\n" << failure;
        }
    }
}

} // namespace
} // namespace marltest
