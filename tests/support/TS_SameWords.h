// Word-for-word comparison of two copies of synthesiser memory, for tests that draw the same thing two ways.
#pragma once
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

// True when the two are the same; otherwise one failure naming `what` and the first word that differs.
inline bool tsSameWords(const std::string& what, const std::vector<std::uint32_t>& expected,
                        const std::vector<std::uint32_t>& actual) {
  if (expected.size() != actual.size()) {
    ADD_FAILURE() << what << ": " << actual.size() << " words, not " << expected.size();
    return false;
  }
  if (expected == actual) return true;
  for (std::size_t w = 0; w < expected.size(); ++w) {
    if (expected[w] != actual[w]) {
      ADD_FAILURE() << what << ": word " << w << " is 0x" << std::hex << actual[w] << ", not 0x" << expected[w];
      return false;
    }
  }
  return true;
}
