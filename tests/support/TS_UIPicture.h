// Pictures of the game's UI drawn on the console device: the cube-screenshot frame with performance switch 12
// on for the test (restored after it), and the sample disc's English string table as the default when a test
// asks for it. Header-only.
#pragma once
#include "files/ST_StringTable.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "tests/support/TS_CubeScreenshot.h"
#include "tests/support/TS_SampleDataFile.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

namespace ts {

class UIPicture : public CubeScreenshot {
 protected:
  void SetUp() override {
    switch12 = gxPerformanceManager::GetSwitch(static_cast<gxPerformanceSwitch>(12));
    gxPerformanceManager::SetSwitch(static_cast<gxPerformanceSwitch>(12), true);
    CubeScreenshot::SetUp();
  }
  void TearDown() override {
    parlix::stringtable::SetDefaultStringTable(parlix::stringtable::Default_StringTable);
    CubeScreenshot::TearDown();
    gxPerformanceManager::SetSwitch(static_cast<gxPerformanceSwitch>(12), switch12);
  }
  // The sample disc's English table, in the test's data root and as the default table.
  void UseEnglish(const tsTempDataRoot& root) {
    root.Write("Strings/English.txt", ts::SampleDataFile("Strings/English.txt"));
    ASSERT_TRUE(english.SerialiseFromFilename("Strings/English.txt"));
    parlix::stringtable::SetDefaultStringTable(english);
  }

  parlix::stringtable::StringTable english;

 private:
  bool switch12 = false;
};

}  // namespace ts
