// What every fuzz target shares: a run that survives the engine's fatal-error path (which would end the
// process). In a harness the fatal path unwinds back here, so the run's destructors free what it holds and a
// fatal error on bad input counts as a handled outcome, leak-free.
#pragma once
#include <cstddef>
#include <cstdint>

// Runs body(data, size). Returns false when the body ended in the fatal-error path. With the environment
// variable FZ_QUIET set, the engine's debug output (start-up lines, fatal reports) is dropped while the body
// runs; the fuzzer's own reports still reach standard error.
bool fzRunSurvivingFatalErrors(void (*body)(const std::uint8_t* data, std::size_t size), const std::uint8_t* data,
                               std::size_t size);
