#include "tests/support/TS_TempDataRoot.h"

#include "files/PK_Directory.h"
#include "platform/ee/EE_Process_Testing.h"
#include "platform/host/HOST_Options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <vector>

namespace {

// The folders alive in this process. A death test's child ends through the fatal path, which skips
// destructors; its exit hook removes them so that the child's copy of the disc does not stay behind.
std::vector<std::string>& LiveFolders() {
  static std::vector<std::string> folders;
  return folders;
}

void RemoveLiveFolders(int) {
  std::error_code ignored;
  for (const std::string& folder : LiveFolders()) std::filesystem::remove_all(folder, ignored);
  LiveFolders().clear();
}

}  // namespace

tsTempDataRoot::tsTempDataRoot() {
  char pattern[] = "/tmp/robots-data-XXXXXX";
  const char* folder = mkdtemp(pattern);
  EXPECT_NE(folder, nullptr);
  m_folder = folder != nullptr ? folder : "/tmp";
  if (folder != nullptr) {
    if (LiveFolders().empty()) platform::ee::SetExitHandler(RemoveLiveFolders);
    LiveFolders().push_back(m_folder);
  }
  platform::host::SetDataRoot(m_folder.c_str());
  pkDirectory::Instance().Reset();
}

tsTempDataRoot::~tsTempDataRoot() {
  pkDirectory::Instance().Reset();
  platform::host::SetDataRoot(nullptr);
  std::vector<std::string>& live = LiveFolders();
  for (auto it = live.begin(); it != live.end(); ++it) {
    if (*it != m_folder) continue;
    live.erase(it);
    std::error_code ignored;
    std::filesystem::remove_all(m_folder, ignored);
    break;
  }
  if (live.empty()) platform::ee::SetExitHandler(nullptr);
}

void tsTempDataRoot::Write(const std::string& name, const std::string& content) const {
  std::filesystem::path path = std::filesystem::path(m_folder) / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}
