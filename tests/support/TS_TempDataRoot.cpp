#include "tests/support/TS_TempDataRoot.h"

#include "files/PK_Directory.h"
#include "platform/host/HOST_Options.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

tsTempDataRoot::tsTempDataRoot() {
  char pattern[] = "/tmp/robots-data-XXXXXX";
  const char* folder = mkdtemp(pattern);
  EXPECT_NE(folder, nullptr);
  m_folder = folder != nullptr ? folder : "/tmp";
  platform::host::SetDataRoot(m_folder.c_str());
  pkDirectory::Instance().Reset();
}

tsTempDataRoot::~tsTempDataRoot() {
  pkDirectory::Instance().Reset();
  platform::host::SetDataRoot(nullptr);
  std::error_code ignored;
  std::filesystem::remove_all(m_folder, ignored);
}

void tsTempDataRoot::Write(const std::string& name, const std::string& content) const {
  std::filesystem::path path = std::filesystem::path(m_folder) / name;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary);
  out.write(content.data(), static_cast<std::streamsize>(content.size()));
}
