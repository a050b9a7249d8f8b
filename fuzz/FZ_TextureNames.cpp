// Any bytes as texture names, as data hands them to the game's texture archive ("Texture",
// "ReflectionTexture", "TextureName"): the input split at line ends and zero bytes, each name fetched in
// every texture class, by the archive and from its class's directory, joined to a long model-texture
// directory, split into its parts, then deleted by name and by class. No file is read: loading is deferred
// and the queue is dropped.
#include "files/PK_Directory.h"
#include "foundation/util/UT_Filename.h"
#include "fuzz/support/FZ_Harness.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/render/textures/GM_TextureArchiveDirectoryContext.h"
#include "graphics/device/GX_Texture.h"

#include <cstring>
#include <string>
#include <vector>

namespace {

std::vector<std::string> fzTextureNames_Split(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> names(1);
  for (std::size_t i = 0; i < size && names.size() < 64; ++i) {
    const char c = static_cast<char>(data[i]);
    if (c == '\n' || c == '\0') {
      names.emplace_back();
    } else {
      names.back() += c;
    }
  }
  return names;
}

void fzTextureNames_Run(const std::uint8_t* data, std::size_t size) {
  const std::vector<std::string> names = fzTextureNames_Split(data, size);
  gmTextureArchive archive;
  std::vector<gxTexture*> unmanaged;
  for (int textureClass = gmTextureArchive::None; textureClass <= gmTextureArchive::UnManaged; ++textureClass) {
    archive.SetClassForNewTextures(textureClass);
    for (const std::string& name : names) {
      const utFilename split(name.c_str());
      (void)std::strlen(split.GetDrive());
      gxTexture* fetched = archive.GetTexture(name.c_str());
      if (textureClass == gmTextureArchive::UnManaged && fetched != nullptr) unmanaged.push_back(fetched);
      gxTexture* fromClassDirectory = archive.GetTextureInClassDir(name.c_str(), textureClass);
      if (textureClass == gmTextureArchive::UnManaged && fromClassDirectory != nullptr)
        unmanaged.push_back(fromClassDirectory);
      {
        gmTextureArchiveDirectoryContext directory((std::string(300, 'd') + name).c_str());
        gxTexture* nested = archive.GetTexture(name.c_str());
        if (textureClass == gmTextureArchive::UnManaged && nested != nullptr) unmanaged.push_back(nested);
      }
      (void)archive.ConcatenateTextureNames(name.c_str(), name.c_str());
    }
  }
  archive.RecalculateTextureStats();
  if (!names.empty()) archive.DeleteTexture(names.front().c_str());
  for (int textureClass = gmTextureArchive::None; textureClass <= gmTextureArchive::UnManaged; textureClass += 2)
    archive.DeleteTexturesByClass(textureClass);
  for (gxTexture* texture : unmanaged) delete texture;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  gxTexture::SetLoadingMode(TextureLoadingDeferred);
  fzRunSurvivingFatalErrors(fzTextureNames_Run, data, size);
  // Nothing is read: the queued textures are gone with the archive.
  pkDirectory::Instance().Reset();
  return 0;
}
