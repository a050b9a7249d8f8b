/*
 * Checks an archive that finds textures by name, makes them on first request and owns them until
 * they are removed. The test archive creates textures that raise a counter when destroyed, so the
 * count shows who deleted what. Archive and textures hold that counter by reference, so each test
 * declares it before the archive.
 */
#include "graphics/device/GX_TextureArchiveSimple.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Counts its destructions.
class CountedTexture : public gxTexture {
 public:
  CountedTexture(const char* name, int& deleted, int size = 0)
      : gxTexture(name, name), m_deleted(deleted), m_size(size) {}
  ~CountedTexture() override { ++m_deleted; }
  int GetMemorySize() const override { return m_size; }

 private:
  int& m_deleted;
  int m_size;
};

// Makes counted textures instead of loading files.
class TestArchive : public gxTextureArchiveSimple {
 public:
  explicit TestArchive(int& deleted) : m_deleted(deleted) {}
  // A null result plays the part of a texture that cannot be loaded. The fixed size of 256 makes
  // the archive's total show how many entries it has.
  gxTexture* CreateTexture(const char* name) override {
    if (name[0] == '\0' || std::string(name) == "absent") return nullptr;
    return new CountedTexture(name, m_deleted, 256);
  }

 private:
  int& m_deleted;
};

TEST(TextureArchiveSimple, LookupIgnoresCaseAndCreatesOnce) {
  int deleted = 0;
  {
    // The inner scope ends the archive's life before the last two checks: its destructor has to
    // delete the texture and clear the global instance.
    TestArchive archive(deleted);
    EXPECT_EQ(gxTextureArchive::GetInstance(), &archive);
    gxTexture* texture = archive.GetTexture("Rock");
    ASSERT_NE(texture, nullptr);
    EXPECT_EQ(archive.GetTexture("rOCK"), texture);
    EXPECT_EQ(archive.GetTexture(""), nullptr);
    EXPECT_EQ(archive.GetTexture("absent"), nullptr);
    EXPECT_EQ(archive.GetNextTexture(nullptr), texture);
    // With a single entry the search wraps round to the texture it started from.
    EXPECT_EQ(archive.GetNextTexture(texture), texture);
    // One texture's worth: neither the second spelling nor the two failed names left an entry.
    EXPECT_EQ(archive.GetTotalMemorySize(), 256);
  }
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(gxTextureArchive::GetInstance(), nullptr);
}

TEST(TextureArchiveSimple, NextAndPreviousWrapInNameOrder) {
  int deleted = 0;
  TestArchive archive(deleted);
  EXPECT_EQ(archive.GetNextTexture(nullptr), nullptr);
  EXPECT_EQ(archive.GetPreviousTexture(nullptr), nullptr);
  // Requested as b, A, c but walked as A, b, c, so the order comes from the names. Null yields the
  // first entry in both directions.
  gxTexture* b = archive.GetTexture("b");
  gxTexture* a = archive.GetTexture("A");
  gxTexture* c = archive.GetTexture("c");
  EXPECT_EQ(archive.GetNextTexture(nullptr), a);
  EXPECT_EQ(archive.GetPreviousTexture(nullptr), a);
  EXPECT_EQ(archive.GetNextTexture(a), b);
  EXPECT_EQ(archive.GetNextTexture(c), a);
  EXPECT_EQ(archive.GetPreviousTexture(a), c);
  EXPECT_EQ(archive.GetPreviousTexture(c), b);
}

TEST(TextureArchiveSimple, DeletingAndRemovingEntries) {
  int deleted = 0;
  TestArchive archive(deleted);
  gxTexture* first = archive.GetTexture("shared");
  archive.DeleteTexture("nothing");
  EXPECT_EQ(deleted, 0);
  // A second texture of the same name replaces the entry; the first is not deleted.
  auto* second = new CountedTexture("shared", deleted);
  archive.AddTexture(second);
  EXPECT_EQ(archive.GetTexture("shared"), second);
  EXPECT_EQ(deleted, 0);
  // Deleting the first by pointer removes the name's entry (the second's) and deletes only the first.
  archive.DeleteTexture(first);
  EXPECT_EQ(deleted, 1);
  EXPECT_EQ(archive.GetNextTexture(nullptr), nullptr);
  // Its entry went with the name, so the archive will not delete it and the test has to.
  delete second;
  EXPECT_EQ(deleted, 2);

  gxTexture* kept = archive.GetTexture("kept");
  // Removing hands the texture back undeleted. The final count of 4 is the earlier 2, plus this
  // one and "named".
  archive.RemoveTexture(kept);
  EXPECT_EQ(deleted, 2);
  delete kept;
  archive.GetTexture("named");
  archive.DeleteTexture("NAMED");
  EXPECT_EQ(deleted, 4);
}

TEST(TextureArchiveSimple, LoadAndUnloadEveryTextureAndOneOptionFlag) {
  int deleted = 0;
  TestArchive archive(deleted);
  gxTexture* a = archive.GetTexture("a");
  gxTexture* b = archive.GetTexture("b");
  archive.LoadTextures(7);
  EXPECT_TRUE(a->IsLoaded() && b->IsLoaded());
  archive.UnloadTextures(0);
  EXPECT_FALSE(a->IsLoaded() || b->IsLoaded());
  EXPECT_TRUE(archive.GetOption(gxTexture::TextureOptionOpaque));
  // The archive keeps one flag whichever option is named: clearing it through Indexed changes the
  // answer for Opaque.
  archive.SetOption(gxTexture::TextureOptionIndexed, false);
  EXPECT_FALSE(archive.GetOption(gxTexture::TextureOptionOpaque));
}

}  // namespace
