// A fresh folder that stands in for the disc while a test runs: files written into it open through the
// engine's file layer by their names, and it is removed afterwards.
#pragma once
#include <string>

class tsTempDataRoot {
 public:
  tsTempDataRoot();
  ~tsTempDataRoot();
  tsTempDataRoot(const tsTempDataRoot&) = delete;
  tsTempDataRoot& operator=(const tsTempDataRoot&) = delete;

  // Writes a file below the folder, creating its folders; `name` uses "/".
  void Write(const std::string& name, const std::string& content) const;
  const std::string& Folder() const { return m_folder; }

 private:
  std::string m_folder;
};
