// The movie stream tests' fixture: a temporary disc holding movies encoded from the sample movies' generator,
// the movie library started, and the engine's allocations served from low memory (DMA channel 4 reads the
// stream's ring by its bus address, as the console's would). Header-only.
#pragma once
#include "game/movie/FMV_StreamPS2.h"
#include "game/movie/FMV_System.h"
#include "tests/support/TS_MovieFixture.h"
#include "tests/support/TS_PlatformReset.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tsMovie {

class MovieStreams : public ::testing::Test {
 protected:
  void SetUp() override {
    tsResetPlatform();
    fmvSystem::Startup(true);
  }
  void TearDown() override {
    fmvSystem::Shutdown();
    tsResetPlatform();
  }
  void Write(const std::string& name, const std::vector<std::uint8_t>& bytes) {
    root.Write(name, std::string(bytes.begin(), bytes.end()));
  }
  fmvStreamPS2* Create(const std::string& name, float rate = 29.97f, int ring = 0x68000) {
    return static_cast<fmvStreamPS2*>(fmvSystem::CreateStream(name, rate, 1.0f, ring, 0));
  }
  // Display refreshes until the stream has its texture; false when it never came.
  static bool UntilReady(fmvStream& stream, int limit = 500) {
    for (int i = 0; i < limit && stream.GetTexture() == nullptr; ++i) stream.Update();
    return stream.GetTexture() != nullptr;
  }

  LowHeap heap;
  tsTempDataRoot root;
};

}  // namespace tsMovie
