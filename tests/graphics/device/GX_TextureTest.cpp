/*
 * Checks deferred texture loading and the defaults of a bare gxTexture. A recording subclass logs
 * the current directory and file name at each load, so a test can read order, count and directory
 * from one log. Textures are queued while a directory is pushed and loaded later by one static
 * call. The deferred list and the loading mode are shared by all textures, so the fixture empties
 * the one and resets the other after each test.
 */
#include "graphics/device/GX_Texture.h"

#include "files/PK_Directory.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the directory and file of every load.
class RecordingTexture : public gxTexture {
 public:
  RecordingTexture(const char* file, std::vector<std::string>& log) : gxTexture(file, file), m_log(log) {}
  // Logs before the base load, as "directory|file", so an entry shows the directory in force when
  // the load began.
  void Load() override {
    m_log.push_back(std::string(pkDirectory::Instance().Get().c_str()) + "|" + GetFileName().c_str());
    gxTexture::Load();
  }

 private:
  std::vector<std::string>& m_log;
};

class TextureLoading : public ::testing::Test {
 protected:
  ~TextureLoading() override {
    gxTexture::LoadDeferredTextures();
    gxTexture::SetLoadingMode(TextureLoadingImmediate);
  }
  // The directory is popped straight after queueing, so a load that still logs it proves the list
  // keeps a directory for each entry.
  void Queue(gxTexture& texture, const char* directory) {
    pkDirectory::Instance().Push(directory);
    gxTexture::AddToDeferredList(&texture);
    pkDirectory::Instance().Pop();
  }

  tsTempDataRoot root;
  std::vector<std::string> log;
};

// Queued as z, y, x, but loaded as a/x, a/z, B/y. A comparison by character code would put "B/"
// first, since 'B' is less than 'a'.
TEST_F(TextureLoading, DeferredTexturesLoadByDirectoryThenFileWithoutCase) {
  RecordingTexture z("z", log), y("y", log), x("x", log);
  Queue(z, "a/");
  Queue(y, "B/");
  Queue(x, "a/");
  EXPECT_EQ(gxTexture::GetDeferredCount(), 3);
  const qorString before = pkDirectory::Instance().Get();
  gxTexture::LoadDeferredTextures();
  ASSERT_EQ(log.size(), 3u);
  EXPECT_NE(log[0].find("a/|x"), std::string::npos) << log[0];
  EXPECT_NE(log[1].find("a/|z"), std::string::npos) << log[1];
  EXPECT_NE(log[2].find("B/|y"), std::string::npos) << log[2];
  EXPECT_EQ(pkDirectory::Instance().Get(), before);
  EXPECT_EQ(gxTexture::GetDeferredCount(), 0);
}

TEST_F(TextureLoading, QueuedTwiceLoadsOnceAndLoadedOnesAreSkipped) {
  RecordingTexture twice("twice", log), loaded("loaded", log);
  Queue(twice, "a/");
  Queue(twice, "a/");
  Queue(loaded, "a/");
  // The qualified call skips the override, so the texture becomes loaded without a log entry.
  loaded.gxTexture::Load();
  gxTexture::LoadDeferredTextures();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("twice"), std::string::npos);
  gxTexture::LoadDeferredTextures();
  EXPECT_EQ(log.size(), 1u);
}

TEST_F(TextureLoading, TextureDestroyedWhileQueuedIsNeverLoaded) {
  RecordingTexture kept("kept", log);
  // On the heap, so that it can be destroyed between queueing and loading.
  auto* gone = new RecordingTexture("gone", log);
  Queue(*gone, "a/");
  Queue(kept, "a/");
  gxTexture::AddToDeferredList(nullptr);
  delete gone;
  gxTexture::LoadDeferredTextures();
  ASSERT_EQ(log.size(), 1u);
  EXPECT_NE(log[0].find("kept"), std::string::npos);
}

TEST(Texture, BaseTextureHasNoImageAndWhitePalettes) {
  gxTexture texture("name", "file");
  EXPECT_EQ(texture.GetWidth(), -1);
  EXPECT_EQ(texture.GetDepth(), -1);
  EXPECT_EQ(texture.GetPaletteCount(), 0);
  EXPECT_EQ(texture.GetPixelFormat(), gxPixelFormat{});
  EXPECT_EQ(gxTexture::GetLoadingMode(), TextureLoadingImmediate);
  texture.SetOption(gxTexture::TextureOptionIndexed, true);
  EXPECT_EQ(texture.GetPaletteCount(), 1);
  EXPECT_EQ(texture.GetPaletteEntryCount(), 0);  // depth still unknown
  texture.SetOption(gxTexture::TextureOptionIndexed, false);
  EXPECT_EQ(texture.GetOptions(), 0u);
  texture.Load();
  EXPECT_TRUE(texture.IsLoaded());
}

}  // namespace
