/*
 * Reads or writes a packed render-state group as a labelled, versioned block, and compares two
 * groups. One routine serves both directions: each field goes out of the word into a temporary,
 * through the serialiser and back into the word.
 */
#include "graphics/device/GX_RenderStatePackedGroup.h"

#include "files/PK_Serialiser.h"
#include "foundation/support/QOR_FatalError.h"

namespace {

constexpr const char* kRenderStateGroupBlock = "RenderStateGroup";
// The texture filter joined the block with version 2.
constexpr int kFirstVersionWithFilter = 2;

// A labelled int through a temporary, so that a field is read or written the same way.
int SerialiseGroupField(pkSerialiser& s, int value, const char* label) {
  // When writing, the value comes back unchanged; when reading, it is replaced by the one in the
  // file. The temporary is needed because a bit field cannot be bound to a reference.
  s.TextLabel(label);
  s.Serialise(value);
  s.TextNewLine();
  return value;
}

}  // namespace

void gxRenderStatePackedGroup::Serialise(pkSerialiser& s) {
  s.BeginBlock(kRenderStateGroupBlock, nullptr);
  // Taken before the version is read, so the message below points at the version itself.
  const int offset = s.Tell();
  int version = kVersion;
  s.TextFormatting("Version\t");
  s.Serialise(version);
  if (version > kVersion) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gxRenderStatePackedGroup::Serialise: %s at offset %d: version %d where at most %d is read\n",
        s.FileName().c_str(), offset, version, kVersion));
    qorFatalErrorMinimal();
  }
  s.TextNewLine();
  // The order of these calls is the file layout. Setters cut to the field's width and getters
  // extend the sign, so a pixel blend of 16 comes back as -16.
  SetPixelBlend(SerialiseGroupField(s, GetPixelBlend(), "PixelBlend"));
  SetTextureBlend(SerialiseGroupField(s, GetTextureBlend(), "TextureBlend"));
  SetTextureClamp(SerialiseGroupField(s, GetTextureClamp(), "TextureClamp"));
  SetTextureFlip(SerialiseGroupField(s, GetTextureFlip(), "TextureFlip"));
  if (version >= kFirstVersionWithFilter) SetTextureFilter(SerialiseGroupField(s, GetTextureFilter(), "TextureFilter"));
  SetCullMode(SerialiseGroupField(s, GetCullMode(), "CullMode"));
  s.EndBlock(pkSerialiser::c_defaultComment);
}

bool operator!=(const gxRenderStatePackedGroup& a, const gxRenderStatePackedGroup& b) {
  // These are the same three fields that gxRenderStateManager::ApplyStateGroup sends to the
  // device.
  return a.GetPixelBlend() != b.GetPixelBlend() || a.GetTextureBlend() != b.GetTextureBlend() ||
         a.GetTextureClamp() != b.GetTextureClamp();
}
