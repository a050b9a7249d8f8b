// The shell's version manager: registers itself while it lives. Nothing else reads it.
#pragma once

class shVersionManager {
 public:
  shVersionManager();
  ~shVersionManager();
  shVersionManager(const shVersionManager&) = delete;
  shVersionManager& operator=(const shVersionManager&) = delete;

  static shVersionManager* s_instance;

 private:
  int m_word = 0;
};
