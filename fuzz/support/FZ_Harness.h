// What every fuzz target shares: a run that survives the engine's fatal-error path (which would end the
// process) by jumping back here, so that a fatal error on bad input counts as a handled outcome.
#pragma once
#include <cstddef>
#include <cstdint>

// Runs body(data, size). Returns false when the body ended in the fatal-error path. With the environment
// variable FZ_QUIET set, the body's debug output (fatal reports) is discarded while it runs.
bool fzRunSurvivingFatalErrors(void (*body)(const std::uint8_t* data, std::size_t size), const std::uint8_t* data,
                               std::size_t size);
