/*
 * Draws a picture behind the screen's items and a black rectangle over them whose alpha follows
 * the transition fraction. LoadResources finds the texture by the name from the database object or
 * from SetTextureFilename, so the name must be set before it runs. Render works the corners out
 * from the viewport on every frame in which there is a picture, and the fade reuses those corners.
 * For the splash screen, move-in and move-out also set and unset the device's default texture
 * region size.
 */
#include "game/ui/screens/GM_ScreenBG.h"

#include "files/data/DB_Util.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/flow/executor/GM_Executor.h"
#include "game/ui/framework/FE_ItemText.h"
#include "graphics/device/GX_Material.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/device/GX_TextureArchive.h"
#include "graphics/device/GX_TextureRegion.h"

namespace {

// Alpha sits in the top byte, the same layout the fade builds with its shift.
constexpr std::uint32_t kBackgroundBlack = 0xFF000000u;
constexpr std::uint32_t kBackgroundWhite = 0xFFFFFFFFu;
// In the post-game the picture sits in a white frame: 5 % of the viewport on every side, its foot cut.
constexpr float kPostGameMargin = 0.05f;
// Of a picture 512 rows high, the top 448 are shown.
constexpr float kPostGameBottomV = 0.875f;
// One sixteenth and fifteen sixteenths: of 512 rows, 32 to 480 are stretched over the full height.
constexpr float kCroppedTop = 0.0625f;
constexpr float kCroppedBottom = 0.9375f;
// Render state 6 and option 7 of the device, as the background sets them.
constexpr gxRenderState kBackgroundState6 = static_cast<gxRenderState>(6);
constexpr gxRenderState kBackgroundState7 = static_cast<gxRenderState>(7);
constexpr gxRenderOption kBackgroundOption7 = static_cast<gxRenderOption>(7);
constexpr int kPixelBlendOpaque = 0;
constexpr int kPixelBlendAlpha = 2;
constexpr int kTextureBlendModulateAlpha = 2;

[[noreturn]] void BackgroundFatal(const std::string& message) {
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmScreenBG: %s\n", message.c_str()));
  qorFatalErrorMinimal();
}

}  // namespace

gmScreenBG::gmScreenBG() {
  // Both corners at the origin make an empty rectangle until LoadResources or Render gives it a
  // size.
  m_quad[0] = gxScreenVertex{0.0f, 0.0f, kBackgroundBlack, 0.0f, 0.0f};
  m_quad[1] = m_quad[0];
}

void gmScreenBG::GetVersion(std::string& chain) const {
  gmScreen::GetVersion(chain);
  addVersionNumberToString(chain, c_version);
}

bool gmScreenBG::serialiseCheck(std::string& chain) const {
  // The own version is tested first, the reverse of the order in which GetVersion appends; a
  // failure skips the base's check.
  return serialiseCheckTest(chain, c_version) && gmScreen::serialiseCheck(chain);
}

void gmScreenBG::BrindleToMirelle() {
  gmScreen::BrindleToMirelle();
  const dbObject* object = GetDbObject();
  if (object == nullptr) return;
  m_textureFilename = dbUtil::Get(object, "m_textureFilename", qorEmptyString).c_str();
}

void gmScreenBG::ExecTransition_MoveIn() {
  if (GetItem(c_background) != nullptr) ChangeItemRenderOrder(c_background, false);
  // Moved after "Background", the quad item takes the rearmost place when both exist.
  if (GetItem(c_quadItem) != nullptr) ChangeItemRenderOrder(c_quadItem, false);
  if (GetName() != nullptr && *GetName() == c_splashScreen) {
    // The device counts the region in blocks, so the byte size is divided by the block size.
    gxPS2Internal_SetDefaultTextureRegionSize(c_splashRegionBytes / gxTextureRegionBlockBytes);
  }
}

void gmScreenBG::ExecTransition_MoveOut() {
  // Must pass the same name test as move-in: a screen renamed in between would leave the splash
  // region size in force.
  if (GetName() != nullptr && *GetName() == c_splashScreen) gxPS2Internal_UnsetDefaultTextureRegionSize();
}

void gmScreenBG::LoadResources() {
  if (!m_textureFilename.empty()) {
    gxTextureArchive* archive = GetTextureArchive();
    if (archive == nullptr) BackgroundFatal("no texture archive for \"" + m_textureFilename + "\"");
    m_texture = archive->GetTexture((c_backgroundFolder + m_textureFilename).c_str());
    // Only a texture that was found is checked; a null one is let through, and Render then leaves
    // the picture out.
    if (m_texture != nullptr && m_texture->GetHeight() <= 0) {
      BackgroundFatal("the background \"" + m_textureFilename + "\" has no height");
    }
    gxDeviceViewport viewport{};
    if (const gxRenderDeviceBase* device = GetDevice()) device->GetViewport(viewport);
    const std::uint32_t colour = feItemText::PackedFromColour(m_colour);
    m_quad[0] = gxScreenVertex{0.0f, 0.0f, colour, 0.0f, 0.0f};
    m_quad[1] = gxScreenVertex{static_cast<float>(viewport.width), static_cast<float>(viewport.height), colour,
                               1.0f, 1.0f};
  }
  gmScreen::LoadResources();
}

void gmScreenBG::UnloadResources() {
  m_texture = nullptr;
  gmScreen::UnloadResources();
}

void gmScreenBG::Render() {
  gxRenderDeviceBase* device = GetDevice();
  if (m_texture != nullptr && device != nullptr) {
    gxDeviceViewport viewport{};
    device->GetViewport(viewport);
    const bool cropped = m_textureFilename == c_croppedPicture;
    m_quad[0].x = 0.0f;
    m_quad[0].y = 0.0f;
    m_quad[0].u = 0.0f;
    m_quad[0].v = cropped ? kCroppedTop : 0.0f;
    m_quad[1].x = static_cast<float>(viewport.width);
    m_quad[1].y = static_cast<float>(viewport.height);
    m_quad[1].u = 1.0f;
    m_quad[1].v = cropped ? kCroppedBottom : 1.0f;
    const bool postGame = gmExecutor::GetGameContext() == gmExecutor::c_postGameContext;
    // The area is cleared first: white behind the post-game's framed picture, black otherwise.
    gxScreenVertex clear[2] = {m_quad[0], m_quad[1]};
    // The copies in clear take this colour, so m_quad stays untouched for the picture.
    clear[0].colour = clear[1].colour = postGame ? kBackgroundWhite : kBackgroundBlack;
    device->SetRenderState(gxRenderState_PixelBlend, kPixelBlendOpaque);
    device->SetRenderOption(kBackgroundOption7, false);
    device->SetTexture(0, nullptr);
    device->RenderRect(clear[0], clear[1]);
    if (postGame) {
      // On a viewport of 640 by 448 the corners become (32, 22.4) and (608, 425.6). Only the lower
      // v changes with them; the u range and the upper v stay as set above.
      m_quad[0].x = kPostGameMargin * static_cast<float>(viewport.width);
      m_quad[0].y = kPostGameMargin * static_cast<float>(viewport.height);
      m_quad[1].x = (1.0f - kPostGameMargin) * static_cast<float>(viewport.width);
      m_quad[1].y = (1.0f - kPostGameMargin) * static_cast<float>(viewport.height);
      m_quad[1].v = kPostGameBottomV;
    }
    device->SetRenderState(gxRenderState_PixelBlend, kPixelBlendAlpha);
    device->SetRenderState(gxRenderState_TextureBlend, kTextureBlendModulateAlpha);
    device->SetRenderState(kBackgroundState7, 1);
    device->SetRenderState(kBackgroundState6, 3);
    device->SetRenderOption(kBackgroundOption7, false);
    device->SetMaterial(gxMaterialDefault);
    // Packed again each frame, so a SetColour after loading still shows.
    m_quad[0].colour = m_quad[1].colour = feItemText::PackedFromColour(m_colour);
    device->SetTexture(0, m_texture);
    device->RenderRect(m_quad[0], m_quad[1]);
    // Set to fixed values before the items draw, not to whatever was in force earlier.
    device->SetRenderState(kBackgroundState6, 0);
    device->SetRenderOption(kBackgroundOption7, true);
    device->SetRenderState(gxRenderState_PixelBlend, kPixelBlendOpaque);
  }
  gmScreen::Render();
  if (device == nullptr) return;
  // The fade: black, opaque at fraction 0 and clear at 1.
  const auto alpha = static_cast<std::uint32_t>((1.0f - GetTransitionFraction()) * 255.0f);
  // At fraction 0.25 the alpha is 0.75 * 255 = 191.25, cut to 191; the shift leaves red, green and
  // blue at 0. A fraction within 0 to 1 keeps the alpha inside its byte.
  gxScreenVertex fade[2] = {m_quad[0], m_quad[1]};
  fade[0].colour = fade[1].colour = alpha << 24;
  device->SetTexture(0, nullptr);
  device->SetRenderState(gxRenderState_PixelBlend, kPixelBlendAlpha);
  device->RenderRect(fade[0], fade[1]);
}
