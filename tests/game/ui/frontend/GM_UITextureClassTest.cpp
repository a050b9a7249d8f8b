// The game texture archive as the UI uses it: textures tagged with the class in force when they came in,
// deleted by class, and read under the archive's path prefix.
#include "game/render/textures/GM_TextureArchive.h"
#include "game/render/textures/GM_TextureArchiveDirectoryContext.h"
#include "graphics/device/GX_Texture.h"

#include <gtest/gtest.h>

namespace {

TEST(UITextureClass, TexturesKeepTheirClassAndGoByIt) {
  gmTextureArchive archive;
  archive.SetClassForNewTextures(4);
  gxTexture* tabs = archive.GetTexture("UserInterface/Textures/InGame/tabs");
  gxTexture* grid = archive.GetTexture("UserInterface/Textures/Background/grid");
  archive.SetClassForNewTextures(9);
  gxTexture* hud = archive.GetTexture("HUD/Health");
  ASSERT_NE(tabs, nullptr);
  EXPECT_EQ(archive.GetTexture("UserInterface/Textures/InGame/tabs"), tabs) << "found again, not loaded again";
  EXPECT_EQ(archive.GetTextureClass(tabs), 4) << "the class it came in with";
  EXPECT_EQ(archive.GetTextureClass(hud), 9);
  // One deleted by name loses its tag; the class's others go together; other classes stay.
  archive.DeleteTexture("grid");
  EXPECT_EQ(archive.GetTextureClass(grid), -1);
  archive.DeleteTexturesByClass(4);
  EXPECT_EQ(archive.GetTextureClass(tabs), -1);
  EXPECT_EQ(archive.GetTextureClass(hud), 9);
  EXPECT_EQ(archive.GetNextTexture(nullptr), hud) << "the HUD's texture is the archive's last";
  archive.DeleteTexturesByClass(4);
  EXPECT_EQ(archive.GetNextTexture(nullptr), hud);
}

TEST(UITextureClass, AReplacedTextureIsNoLongerTheClasssToDelete) {
  gmTextureArchive archive;
  archive.SetClassForNewTextures(4);
  gxTexture* first = archive.GetTexture("Panel");
  auto* second = new gxTexture("Panel", "Panel");
  archive.AddTexture(second);
  EXPECT_EQ(archive.GetTextureClass(first), -1);
  EXPECT_EQ(archive.GetTextureClass(second), 4);
  archive.DeleteTexturesByClass(4);
  EXPECT_EQ(archive.GetNextTexture(nullptr), nullptr);
  delete first;  // the archive no longer held it
}

TEST(UITextureClass, TheFileIsReadUnderTheModelTextureDirectory) {
  gmTextureArchive archive;
  gxTexture* texture = nullptr;
  {
    gmTextureArchiveDirectoryContext directory("Levels/Sample/");
    texture = archive.GetTexture("Textures/Crate");
  }
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->GetName(), "CRATE");
  EXPECT_EQ(texture->GetFileName(), "Levels/Sample/Textures/CRATE");
  EXPECT_EQ(archive.GetTexture("Textures/Other")->GetFileName(), "Textures/OTHER");
}

}  // namespace
