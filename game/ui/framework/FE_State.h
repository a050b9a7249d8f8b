// A screen to return to on "@pop": the screen, its focused item and whether to wait for the screen being
// left to finish moving out.
#pragma once
#include <string>

class feState {
 public:
  // Flag mask: wait for the current screen to finish moving out.
  static constexpr int c_wait = 1;

  int m_flags = 0;
  std::string m_returnScreen;
  std::string m_focusedItem;
};
