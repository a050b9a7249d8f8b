// A scene stream's text form turned into its binary form by the engine's own reader and the writing
// serialiser: the node tree is read from the text and written again. The graphics library (node factory)
// must be started, and the node classes the stream names linked in. Header-only.
#pragma once
#include "graphics/device/GX_Texture.h"
#include "graphics/device/GX_TextureArchive.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneNodeSerialise.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <map>
#include <memory>
#include <string>

namespace tl {

// Stands in for the game's textures while a stream is converted: any name gives a texture of that name, so
// that what reads a texture by name writes the same name again.
class NamedTextureArchive : public gxTextureArchive {
 public:
  gxTexture* GetTexture(const char* name) override {
    std::unique_ptr<gxTexture>& texture = m_textures[name];
    if (!texture) texture = std::make_unique<gxTexture>(name, name);
    return texture.get();
  }

 private:
  std::map<std::string, std::unique_ptr<gxTexture>> m_textures;
};

// The binary form of the text stream's root node, or "" with `error` set when the text holds no node the
// factory knows.
inline std::string SceneStreamToBinary(const std::string& text, std::string& error) {
  // Textures come from the archive that exists; without one, from placeholders named as asked.
  std::unique_ptr<NamedTextureArchive> textures;
  if (gxTextureArchive::GetInstance() == nullptr) textures = std::make_unique<NamedTextureArchive>();
  ts::SerialiserReader reader(text, false);
  const std::unique_ptr<gxSceneNode> root(gxInternal_CreateSceneNodeFromSerialiser(*reader));
  if (!root || !reader->Good()) {
    error = "the text does not read as a scene node";
    return {};
  }
  tsWritingSerialiser writer(true);
  root->Serialise(writer);
  return writer.Bytes();
}

}  // namespace tl
