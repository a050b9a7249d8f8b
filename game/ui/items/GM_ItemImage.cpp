/*
 * Draws one textured rectangle with a texture blend mode and a pixel blend mode of its own. The
 * modes come from the data object, the serialised data or SetBlendModes, and Render hands them to
 * the device as plain numbers. In serialised text they appear as names, and the two name tables
 * translate between name and number.
 */
#include "game/ui/items/GM_ItemImage.h"

#include "files/PK_Serialiser.h"
#include "files/data/DB_Util.h"
#include "foundation/support/QOR_String.h"
#include "game/ui/framework/FE_Screen.h"
#include "game/ui/framework/FE_System.h"
#include "graphics/device/GX_Material.h"
#include "graphics/device/GX_RenderDeviceBase.h"

#include <strings.h>

// The position of a name is the mode's number, which binary data stores and the device receives.
// Reordering either table would change the meaning of text data against binary data.
const char* const gmItemImage::c_textureBlendName[c_textureBlendNames] = {
    "Modulate", "Decal", "ModulateAlpha", "DecalAlpha", "MonochromeSpecular", ""};
const char* const gmItemImage::c_pixelBlendName[c_pixelBlendNames] = {
    "Opaque",           "AlphaPremultiplied", "Alpha",    "Multiply",     "Add",      "AddSmooth",
    "AlphaThreshold",   "Multiply2X",         "MultiplyAlpha2X", "AddSmoothAlpha2X", "AddAlpha",
    "AlphaMultiplyDestination", "Subtract", "AlphaInverse", "", ""};

namespace {

constexpr std::uint32_t kImageWhite = 0xFFFFFFFFu;

// One mode: an int in binary; in text its name, matched on reading without regard to case, the first match
// winning; no match keeps the mode.
void SerialiseMode(pkSerialiser& s, int& mode, const char* const* names, int count) {
  if (s.Binary()) {
    s.Serialise(mode);
    return;
  }
  if (!s.Input()) {
    // A mode outside the table is written as an empty word instead of indexing past the end.
    qorString word(mode >= 0 && mode < count ? names[mode] : "");
    s.Word(word);
    s.TextFormatting(" ");
    return;
  }
  qorString word;
  s.Word(word);
  for (int i = 0; i < count; ++i) {
    // The whole name has to match, so "alpha" in the pixel table gives 2 and does not stop at
    // "AlphaPremultiplied" before it.
    if (strcasecmp(word.c_str(), names[i]) == 0) {
      mode = i;
      return;
    }
  }
}

}  // namespace

void gmItemImage::GetVersion(std::string& chain) const {
  feItemImage::GetVersion(chain);
  addVersionNumberToString(chain, c_version);
}

bool gmItemImage::serialiseCheck(std::string& chain) const {
  return serialiseCheckTest(chain, c_version) && feItemImage::serialiseCheck(chain);
}

void gmItemImage::BrindleToMirelle() {
  feItemImage::BrindleToMirelle();
  const dbObject* object = GetDbObject();
  if (object == nullptr) return;
  // The present mode is passed as the fallback, so a mode set earlier is not reset to 0 here.
  m_textureBlendMode = dbUtil::GetEnum(object, "m_textureBlendMode", m_textureBlendMode);
  m_pixelBlendMode = dbUtil::GetEnum(object, "m_pixelBlendMode", m_pixelBlendMode);
}

void gmItemImage::serialiseData(pkSerialiser& s) {
  feItemImage::serialiseData(s);
  if (!s.Input()) s.TextNewLine();
  SerialiseMode(s, m_textureBlendMode, c_textureBlendName, c_textureBlendNames);
  SerialiseMode(s, m_pixelBlendMode, c_pixelBlendName, c_pixelBlendNames);
  if (!s.Input()) s.TextNewLine();
}

void gmItemImage::Render() {
  feScreen* screen = GetParentScreen();
  gxRenderDeviceBase* device = screen != nullptr ? screen->GetDevice() : nullptr;
  if (device == nullptr) return;
  mlVector2D offset(0.0f, 0.0f);
  // The screen needs no further null check, since a device can only have come from an existing
  // one. Without a parent system the offset stays zero.
  if (screen->GetParentSystem() != nullptr) screen->GetParentSystem()->GetVideoModeOffset(offset);
  const gxScreenVertex a{GetX1() - offset.x, GetY2() - offset.y, kImageWhite, 0.0f, 1.0f};
  const gxScreenVertex b{GetX2() - offset.x, GetY1() - offset.y, kImageWhite, 1.0f, 0.0f};
  device->SetTexture(0, GetLoadedTexture());
  device->SetMaterial(gxMaterialDefault);
  device->SetRenderState(gxRenderState_TextureBlend, m_textureBlendMode);
  device->SetRenderState(gxRenderState_PixelBlend, m_pixelBlendMode);
  device->RenderRect(a, b);
}
