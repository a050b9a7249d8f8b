// The game texture archive: texture classes and their descriptions, effect textures under "FX_" names from
// their own directory, the model-texture directory, deleting by class and by name, and name joining.
#include "game/render/textures/GM_TextureArchive.h"
#include "game/render/textures/GM_TextureArchiveDirectoryContext.h"
#include "files/PK_Directory.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/device/GX_TextureGroup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records the file-system directory in force whenever a texture is made.
class RecordingArchive : public gmTextureArchive {
 public:
  // The base class makes the texture first and the directory is read after it returns. A null
  // result adds no entry, so the length of the list counts textures made, and a request answered
  // from the map leaves it unchanged.
  gxTexture* CreateTexture(const char* name) override {
    gxTexture* texture = gmTextureArchive::CreateTexture(name);
    if (texture != nullptr) directories.push_back(pkDirectory::Instance().Get());
    return texture;
  }
  std::vector<qorString> directories;
};

class TextureArchive : public testing::Test {
 protected:
  // The directory object is shared by the whole process, so a Push without a matching Pop, as in
  // the next test, would carry over into later tests.
  void TearDown() override { pkDirectory::Instance().Reset(); }
  RecordingArchive archive;
};

TEST_F(TextureArchive, AnEffectTextureIsOneObjectUnderItsFxNameAndALevelTextureAnother) {
  pkDirectory::Instance().Push("/Levels/Sample");
  const qorString before = pkDirectory::Instance().Get();
  gxTexture* first = archive.GetTextureInClassDir("snowflake", gmTextureArchive::FX);
  gxTexture* again = archive.GetTextureInClassDir("snowflake", gmTextureArchive::FX);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(again, first);
  // The FX_ prefix goes in front of the requested spelling, while the file part is put in upper
  // case behind the effect directory: snowflake gives the name FX_snowflake and the file
  // FXtxtr\SNOWFLAKE.
  EXPECT_EQ(first->GetName(), "FX_snowflake");
  EXPECT_EQ(first->GetFileName(), "FXtxtr\\SNOWFLAKE");
  ASSERT_EQ(archive.directories.size(), 1u) << "made once";
  EXPECT_EQ(archive.directories[0], pkDirectory::Instance().Simplify("/")) << "made from the root";
  EXPECT_EQ(pkDirectory::Instance().Get(), before);
  EXPECT_EQ(archive.GetDirForModelTextures(), "");
  EXPECT_EQ(archive.GetClassForNewTextures(), gmTextureArchive::None) << "the class in force comes back";
  EXPECT_EQ(archive.GetTextureClass(first), gmTextureArchive::FX);

  gxTexture* world = archive.GetTextureInClassDir("snowflake", gmTextureArchive::World);
  ASSERT_NE(world, nullptr);
  EXPECT_NE(world, first);
  EXPECT_EQ(world->GetName(), "SNOWFLAKE");
  EXPECT_EQ(world->GetFileName(), "SNOWFLAKE");
  EXPECT_EQ(archive.GetTextureClass(world), gmTextureArchive::World);
  EXPECT_EQ(archive.GetTextureInClassDir("SnowFlake", gmTextureArchive::World), world) << "names without case";
}

TEST_F(TextureArchive, UnmanagedTexturesAreNewEachTimeAndNeverDeletedByClass) {
  archive.SetClassForNewTextures(gmTextureArchive::UnManaged);
  gxTexture* a = archive.GetTexture("Scratch");
  gxTexture* b = archive.GetTexture("Scratch");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  EXPECT_NE(a, b);
  EXPECT_EQ(archive.GetTextureClass(a), -1);
  EXPECT_TRUE(archive.GetDescriptions().empty());
  archive.DeleteTexturesByClass(gmTextureArchive::UnManaged);
  EXPECT_EQ(archive.GetNextTexture(nullptr), nullptr) << "neither went into the map";
  EXPECT_EQ(a->GetName(), "SCRATCH") << "still alive";
  // The archive keeps no hold on unmanaged textures, so whoever asked for them has to delete them.
  delete a;
  delete b;
}

TEST_F(TextureArchive, TheDirectoryAndExtensionOfARequestAreHandled) {
  gxTexture* mist = archive.GetTexture("Mist.tex");
  EXPECT_EQ(mist->GetName(), "MIST");
  EXPECT_EQ(archive.GetTexture("Mist"), mist) << "looked up as Mist";
  {
    gmTextureArchiveDirectoryContext directory("Levels");
    // The request is taken apart: the drive letter and the extension are dropped, the directory
    // keeps its spelling and the name goes to upper case. The context's directory is then put in
    // front with a backslash, so C:fxtxtr/Fog.bak becomes Levels\fxtxtr/FOG.
    gxTexture* fog = archive.GetTexture("C:fxtxtr/Fog.bak");
    EXPECT_EQ(fog->GetFileName(), "Levels\\fxtxtr/FOG");
    EXPECT_EQ(archive.GetDirForModelTextures(), "Levels") << "unchanged by the request";
  }
  EXPECT_EQ(archive.GetDirForModelTextures(), "");
}

TEST_F(TextureArchive, ATextureFlaggedAsASurfaceLosesItsDescriptionButLives) {
  archive.SetClassForNewTextures(gmTextureArchive::Creatures);
  gxTexture* surface = archive.GetTexture("Screen");
  gxTexture* plain = archive.GetTexture("Plain");
  surface->SetOption(gxTexture::TextureOptionSurface, true);
  // Both textures lose their description here, but the one without the surface flag is also
  // destroyed. The pointer to the plain one is dead from here on and must not be followed.
  archive.DeleteTexturesByClass(gmTextureArchive::Creatures);
  EXPECT_TRUE(archive.GetDescriptions().empty());
  EXPECT_EQ(archive.GetNextTexture(nullptr), surface) << "still in the map; the plain one is gone";
  // The walk goes round: after the last texture comes the first again. A loop over the archive
  // must stop when it is back at its start, since waiting for null would not end it.
  EXPECT_EQ(archive.GetNextTexture(surface), surface) << "the only one";
  (void)plain;

  archive.SetClassForNewTextures(gmTextureArchive::World);
  gxTexture* other = archive.GetTexture("Other");
  other->SetOption(gxTexture::TextureOptionSurface, true);
  archive.DeleteTexture("OTHER");
  EXPECT_EQ(archive.GetTextureClass(other), -1);
  EXPECT_EQ(archive.GetTexture("Other"), other) << "alive under its name";
}

TEST_F(TextureArchive, DeletingByNameRemovesTheDescriptionAndTheTexture) {
  archive.SetClassForNewTextures(gmTextureArchive::UI);
  archive.GetTexture("Panel");
  gxTexture* kept = archive.GetTexture("Frame");
  // The name is matched without regard to case, so panel finds the texture asked for as Panel. The
  // remaining description moves to index 0, so an index into the list does not survive a deletion.
  archive.DeleteTexture("panel");
  ASSERT_EQ(archive.GetDescriptions().size(), 1u);
  EXPECT_EQ(archive.GetDescriptions()[0].texture, kept);
  EXPECT_EQ(archive.GetNextTexture(nullptr), kept);
  archive.DeleteTexture(kept);
  EXPECT_TRUE(archive.GetDescriptions().empty());
  EXPECT_EQ(archive.GetNextTexture(nullptr), nullptr);
}

TEST_F(TextureArchive, TexturesGoToAGroupByClassInTheOrderTheyCame) {
  archive.SetClassForNewTextures(gmTextureArchive::Creatures);
  // B is asked for before A, with a world texture between them. The group must hold B, then A:
  // sorting by name would swap them, and ignoring the class would make the count 3.
  gxTexture* b = archive.GetTexture("B");
  archive.SetClassForNewTextures(gmTextureArchive::World);
  archive.GetTexture("C");
  archive.SetClassForNewTextures(gmTextureArchive::Creatures);
  gxTexture* a = archive.GetTexture("A");
  gxTextureGroup group;
  archive.AddTexturesToGroupByClass(&group, gmTextureArchive::Creatures);
  ASSERT_EQ(group.GetTextureCount(), 2);
  EXPECT_EQ(group.GetTexture(0), b);
  EXPECT_EQ(group.GetTexture(1), a);
}

// Two parts and the exact text expected. Either slash counts as a separator, on either part, and
// is kept as written: FXtxtr/ and ABC give FXtxtr/ABC. An empty part brings no separator with it.
struct JoinCase {
  const char* directory;
  const char* name;
  const char* joined;
};

class TextureNameJoin : public testing::TestWithParam<JoinCase> {};

TEST_P(TextureNameJoin, PutsOneBackslashBetweenWhenNeitherHasOne) {
  gmTextureArchive archive;
  EXPECT_EQ(archive.ConcatenateTextureNames(GetParam().directory, GetParam().name), GetParam().joined);
}

INSTANTIATE_TEST_SUITE_P(Names, TextureNameJoin,
                         testing::Values(JoinCase{"FXtxtr", "ABC", "FXtxtr\\ABC"},
                                         JoinCase{"FXtxtr/", "ABC", "FXtxtr/ABC"},
                                         JoinCase{"FXtxtr\\", "ABC", "FXtxtr\\ABC"},
                                         JoinCase{"FXtxtr", "/ABC", "FXtxtr/ABC"},
                                         JoinCase{"", "ABC", "ABC"},
                                         JoinCase{"FXtxtr", "", "FXtxtr"}));

TEST(TextureArchiveNames, NamesOfAnyLengthAreJoinedWhole) {
  gmTextureArchive archive;
  const std::string directory(900, 'd');
  const std::string name(700, 'n');
  EXPECT_EQ(std::string(archive.ConcatenateTextureNames(directory.c_str(), name.c_str()).c_str()),
            directory + "\\" + name);
  gxTexture* texture = nullptr;
  {
    gmTextureArchiveDirectoryContext context(directory.c_str());
    // The request brings 400 characters of directory behind the context's 900. The texture is
    // still made, and its name is cut from 700 characters to 255.
    texture = archive.GetTexture((std::string(400, 'x') + "/" + name).c_str());
  }
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->GetName().size(), 255u) << "the name part cut to its field";
}

TEST(TextureArchiveNames, ANameClimbingAboveTheDataRootReadsNoFile) {
  gmTextureArchive archive;
  gxTexture* texture = archive.GetTexture("../../../etc/passwd");
  ASSERT_NE(texture, nullptr);
  // The request still yields a texture object, but one with an empty file name. An empty request
  // differs: it yields no object at all.
  EXPECT_EQ(texture->GetFileName(), "");
  EXPECT_EQ(archive.GetTexture(""), nullptr);
}

TEST(TextureArchiveLife, TheInstanceIsTheArchiveWhileItLives) {
  {
    gmTextureArchive archive;
    EXPECT_EQ(gmTextureArchive::GetInstance(), &archive);
    // Two textures of different classes are still held when the block ends, so the destructor runs
    // on an archive that is not empty.
    archive.SetClassForNewTextures(gmTextureArchive::FX);
    archive.GetTexture("one");
    archive.SetClassForNewTextures(gmTextureArchive::HUD);
    archive.GetTexture("two");
  }
  EXPECT_EQ(gmTextureArchive::GetInstance(), nullptr);
}

}  // namespace
