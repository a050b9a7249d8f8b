// The level stream: one read of whole sectors, the scene fed one node an update, binary before text, a zip's
// scene read from inside it, one load at a time, and names it cannot load refused at once.
#include "game/flow/level/GM_LevelStream.h"

#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneStreamConnection.h"
#include "graphics/scene/GX_System.h"
#include "tests/support/TS_SceneNodeIO.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_TextScene.h"
#include "tests/support/TS_ZipWriter.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace {

// "Level" with A, B and C below it, and D below C.
std::string LevelBytes(bool binary) {
  // The root lives on the stack and is needed only until its bytes are written. With A, B, C and D
  // it makes the five nodes that the tests count.
  gxSceneNode root;
  root.SetName("Level");
  const char* names[] = {"A", "B", "C"};
  // Holds C after the loop, which is where D is attached.
  gxSceneNode* last = nullptr;
  for (const char* name : names) {
    last = new gxSceneNode;
    last->SetName(name);
    last->SetParent(&root, gxSceneNode::kLastChild);
  }
  auto* d = new gxSceneNode;
  d->SetName("D");
  d->SetParent(last, gxSceneNode::kLastChild);
  return ts::WriteNode(root, binary);
}

class LevelStream : public ::testing::Test {
 protected:
  // The stream is started last, after the system and the scene manager, and TearDown shuts it down
  // first.
  void SetUp() override {
    gxSystem::Startup();
    gxSceneManager::Startup();
    gmLevelStream::Startup();
  }
  void TearDown() override {
    gmLevelStream::Shutdown();
    gxSystem::Shutdown();
  }

  // Updates until the scene is done (at most `limit` times); the number of updates.
  static int RunToTheEnd(int limit = 100) {
    // The limit keeps a load that never delivers from looping for ever; in that case the result
    // equals the limit and IsLoadingDone stays false.
    int updates = 0;
    while (!gmLevelStream::IsLoadingDone() && updates < limit) {
      gmLevelStream::Update();
      ++updates;
    }
    return updates;
  }

  tsTempDataRoot m_root;
};

TEST_F(LevelStream, TheReadIsWholeSectors) {
  const std::string scene = LevelBytes(true);
  // The length is the file size rounded up to a multiple of 2048: exact multiples stay as they
  // are, while 4097 needs a third sector and gives 6144. The first case is the bare scene, which
  // fits into one sector.
  const struct {
    int fileSize;
    int length;
  } cases[] = {{static_cast<int>(scene.size()), 2048}, {2048, 2048}, {4096, 4096}, {4097, 6144}, {6144, 6144}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.fileSize);
    ASSERT_LE(scene.size(), static_cast<std::size_t>(c.fileSize));
    // Pads the scene with zero bytes up to the wanted size. The loader must stop at the end of the
    // scene and not take the padding for more nodes, hence the count of 5 below.
    m_root.Write("LEVEL.GBIN", scene + std::string(static_cast<std::size_t>(c.fileSize) - scene.size(), '\0'));
    ASSERT_TRUE(gmLevelStream::LoadAsync("level.gbin"));
    EXPECT_EQ(gmLevelStream::GetFileLength(), c.length);
    EXPECT_EQ(reinterpret_cast<std::uintptr_t>(gmLevelStream::GetFileBuffer()) % 64, 0u);
    EXPECT_TRUE(gmLevelStream::IsAsync());
    RunToTheEnd();
    ASSERT_TRUE(gmLevelStream::IsLoadingDone());
    // TakeScene passes ownership to the caller. It also frees the stream, without which the next
    // round's LoadAsync would be refused.
    std::unique_ptr<gxSceneNode> taken(gmLevelStream::TakeScene());
    ASSERT_NE(taken, nullptr);
    EXPECT_EQ(ts::CountNodes(*taken), 5);
    EXPECT_EQ(gmLevelStream::GetFileLength(), 0) << "the buffer goes once the scene is read";
  }
}

TEST_F(LevelStream, OneNodeAnUpdateInBothForms) {
  for (const bool binary : {true, false}) {
    SCOPED_TRACE(binary ? "binary" : "text");
    const char* name = binary ? "level.gbin" : "level.gtxt";
    m_root.Write(binary ? "LEVEL.GBIN" : "LEVEL.GTXT", LevelBytes(binary));
    ASSERT_TRUE(gmLevelStream::LoadAsync(name));
    gmLevelStream::Update();  // the read completes: the connection reads the root
    ASSERT_NE(gmLevelStream::GetConnection(), nullptr);
    EXPECT_FALSE(gmLevelStream::IsAsync());
    // Taken after the root has been read, so the loop measures only the nodes below it.
    int previous = gmLevelStream::GetConnection()->GetCounter(gxSceneStreamConnection::kCounterNodesRead);
    int updates = 0;
    while (gmLevelStream::GetConnection() != nullptr) {
      gmLevelStream::Update();
      ++updates;
      ASSERT_LT(updates, 50);
      // The connection is fetched again after each update because the last one drops it; a pointer
      // kept from before could be stale.
      if (gxSceneStreamConnection* connection = gmLevelStream::GetConnection()) {
        const int read = connection->GetCounter(gxSceneStreamConnection::kCounterNodesRead);
        // At most one node, not exactly one: an update may also pass without finishing a node.
        EXPECT_LE(read - previous, 1);
        previous = read;
      }
    }
    EXPECT_GE(updates, 4) << "four nodes below the root, one an update";
    ASSERT_TRUE(gmLevelStream::IsLoadingDone());
    std::unique_ptr<gxSceneNode> taken(gmLevelStream::TakeScene());
    ASSERT_NE(taken, nullptr);
    EXPECT_STREQ(taken->GetName(), "Level");
    EXPECT_EQ(ts::CountNodes(*taken), 5);
  }
}

TEST_F(LevelStream, TheSceneIsHandedOverOnce) {
  m_root.Write("LEVEL.GBIN", LevelBytes(true));
  ASSERT_TRUE(gmLevelStream::LoadAsync("level.gbin"));
  EXPECT_TRUE(gmLevelStream::IsLoadStarted());
  RunToTheEnd();
  std::unique_ptr<gxSceneNode> taken(gmLevelStream::TakeScene());
  EXPECT_NE(taken, nullptr);
  // Taking the scene clears both states at once. The later Update must not bring the scene back,
  // so the second and third calls give null.
  EXPECT_FALSE(gmLevelStream::IsLoadingDone());
  EXPECT_FALSE(gmLevelStream::IsLoadStarted());
  EXPECT_EQ(gmLevelStream::TakeScene(), nullptr);
  gmLevelStream::Update();
  EXPECT_EQ(gmLevelStream::TakeScene(), nullptr);
}

TEST_F(LevelStream, AZipsSceneIsTheLastComponentLowerCased) {
  // The member is named after the archive, without its folder and in lower case: "Foo/LEVEL.zip"
  // leads to "level.gbin".
  m_root.Write("FOO/LEVEL.ZIP", ts::ZipWriter().Add("level.gbin", LevelBytes(true)).Build());
  ASSERT_TRUE(gmLevelStream::LoadAsync("Foo/LEVEL.zip"));
  RunToTheEnd();
  ASSERT_TRUE(gmLevelStream::IsLoadingDone());
  std::unique_ptr<gxSceneNode> taken(gmLevelStream::TakeScene());
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(ts::CountNodes(*taken), 5);
  // The archive went with the load: its member is no longer found.
  EXPECT_FALSE(gmLevelStream::Load("level.gbin"));
}

TEST_F(LevelStream, AZipWithoutItsSceneDeliversNothing) {
  m_root.Write("LEVEL.ZIP", ts::ZipWriter().Add("other.gbin", LevelBytes(true)).Build());
  // The archive itself exists, so the load is accepted. That "level.gbin" is not in it shows only
  // during the updates, which must then leave the stream idle with no scene.
  ASSERT_TRUE(gmLevelStream::LoadAsync("level.zip"));
  // The scene will never be done, so a few updates are enough here.
  RunToTheEnd(5);
  EXPECT_FALSE(gmLevelStream::IsLoadingDone());
  EXPECT_FALSE(gmLevelStream::IsAsync());
  EXPECT_EQ(gmLevelStream::GetConnection(), nullptr);
  EXPECT_TRUE(gmLevelStream::LoadAsync("level.zip")) << "the stream is free again";
}

TEST_F(LevelStream, ASecondLoadWhileOneRunsIsRefused) {
  m_root.Write("LEVEL.GBIN", LevelBytes(true));
  m_root.Write("OTHER.GBIN", LevelBytes(true));
  // The load passes through two busy phases, and both must refuse a second one: the read, up to
  // the first Update, and then the streaming through the connection.
  ASSERT_TRUE(gmLevelStream::LoadAsync("level.gbin"));
  EXPECT_FALSE(gmLevelStream::LoadAsync("other.gbin")) << "reading";
  gmLevelStream::Update();
  ASSERT_NE(gmLevelStream::GetConnection(), nullptr);
  EXPECT_FALSE(gmLevelStream::LoadAsync("other.gbin")) << "streaming";
  RunToTheEnd();
  // The finished scene is taken and deleted first, which brings the stream back to idle.
  delete gmLevelStream::TakeScene();
  EXPECT_TRUE(gmLevelStream::LoadAsync("other.gbin")) << "idle again";
}

TEST_F(LevelStream, NamesItCannotLoadAreRefusedAtOnce) {
  m_root.Write("LEVEL.ZIP", ts::ZipWriter().Add("level.gbin", LevelBytes(true)).Build());
  m_root.Write("LEVEL.BIN", LevelBytes(true));
  // The first two names have a file behind them and fail on the ending alone: "ZIP" in upper case
  // does not count as a zip, and "bin" is no known form even though the bytes are a valid scene.
  // The third has no ending, and the last two have good endings but no file.
  for (const char* name : {"level.ZIP", "level.bin", "level", "missing.gbin", "missing.zip"}) {
    SCOPED_TRACE(name);
    EXPECT_FALSE(gmLevelStream::LoadAsync(name));
    EXPECT_FALSE(gmLevelStream::IsAsync());
    EXPECT_FALSE(gmLevelStream::IsLoadStarted());
  }
  EXPECT_TRUE(gmLevelStream::LoadAsync("level.zip")) << "nothing was left behind";
}

TEST_F(LevelStream, TextIsTriedWhenTheBinaryFormDoesNotOpen) {
  // Only the text form is on disk, so the scene can arrive only if the loader goes on to text
  // after the binary form fails.
  m_root.Write("LEVEL.GTXT", LevelBytes(false));
  EXPECT_TRUE(gmLevelStream::Load("level.gtxt"));
  RunToTheEnd();
  std::unique_ptr<gxSceneNode> taken(gmLevelStream::TakeScene());
  ASSERT_NE(taken, nullptr);
  EXPECT_EQ(ts::CountNodes(*taken), 5);
  // With neither form to open, Load reports failure and leaves no connection behind.
  EXPECT_FALSE(gmLevelStream::Load("missing.gbin"));
  EXPECT_EQ(gmLevelStream::GetConnection(), nullptr);
}

TEST_F(LevelStream, ShutdownDropsAnUntakenScene) {
  m_root.Write("LEVEL.GBIN", LevelBytes(true));
  ASSERT_TRUE(gmLevelStream::LoadAsync("level.gbin"));
  RunToTheEnd();
  ASSERT_TRUE(gmLevelStream::IsLoadingDone());
  // The finished scene is still held by the stream at this point. TearDown calls Shutdown a second
  // time, so it has to bear being repeated.
  gmLevelStream::Shutdown();
  EXPECT_FALSE(gmLevelStream::IsLoadingDone());
  EXPECT_EQ(gmLevelStream::TakeScene(), nullptr);
}

}  // namespace
