/*
 * Draws a picture whose width swings with an angle, then the menu text on top of it. The corners
 * and the texture name come from the data object or from SetIcon, and loading turns the name into
 * a texture, so the name has to be set before LoadResources runs. Update advances the angle and
 * Render turns it into a width. Loading and moving in both put the angle back to 0.
 */
#include "game/ui/items/GM_ItemIconText.h"

#include "files/data/DB_Util.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/ui/framework/FE_Screen.h"
#include "graphics/device/GX_Material.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_TextureArchive.h"

#include <cmath>
#include <numbers>

namespace {

constexpr std::uint32_t kIconWhite = 0xFFFFFFFFu;
constexpr float kIconTurn = 2.0f * std::numbers::pi_v<float>;
constexpr int kIconModulate = 0;
constexpr int kIconAlpha = 2;

}  // namespace

void gmItemIconText::GetVersion(std::string& chain) const {
  gmItemText::GetVersion(chain);
  addVersionNumberToString(chain, c_version);
}

bool gmItemIconText::serialiseCheck(std::string& chain) const {
  return serialiseCheckTest(chain, c_version) && gmItemText::serialiseCheck(chain);
}

void gmItemIconText::BrindleToMirelle() {
  gmItemText::BrindleToMirelle();
  const dbObject* object = GetDbObject();
  // Without a data object the corners and the texture name keep whatever SetIcon gave them.
  if (object == nullptr) return;
  m_iconX1 = dbUtil::Get(object, "m_X1", 0.0f);
  m_iconY1 = dbUtil::Get(object, "m_Y1", 0.0f);
  m_iconX2 = dbUtil::Get(object, "m_X2", 0.0f);
  m_iconY2 = dbUtil::Get(object, "m_Y2", 0.0f);
  m_iconFile = dbUtil::Get(object, "m_TextureFile", qorEmptyString).c_str();
}

bool gmItemIconText::LoadResources() {
  const feScreen* screen = GetParentScreen();
  gxTextureArchive* archive = screen != nullptr ? screen->GetTextureArchive() : gxTextureArchive::GetInstance();
  if (archive == nullptr) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gmItemIconText: no texture archive for \"%s\"\n", m_iconFile.c_str()));
    qorFatalErrorMinimal();
  }
  m_icon = archive->GetTexture(m_iconFile.c_str());
  m_spin = 0.0f;
  return gmItemText::LoadResources();
}

void gmItemIconText::ExecTransition_MoveIn() {
  gmItemText::ExecTransition_MoveIn();
  m_spin = 0.0f;
}

void gmItemIconText::Update(float dt) {
  gmItemText::Update(dt);
  m_spin += c_spinSpeed * dt;
  // One subtraction is enough while a step stays under a full turn, which at 4 radians a second
  // means a dt below about 1.57 seconds.
  if (m_spin > kIconTurn) m_spin -= kIconTurn;
}

void gmItemIconText::Render() {
  const feScreen* screen = GetParentScreen();
  if (gxRenderDeviceBase* device = screen != nullptr ? screen->GetDevice() : nullptr) {
    const float half = (m_iconX2 - m_iconX1) / 2.0f;
    // The inset runs from 0, the full width, when the sine is -1 to half the width when it is 1,
    // where both edges meet in the middle. A 100 wide icon at spin 0 is inset by 25 on each side
    // and drawn 50 wide.
    const float squeeze = half * (0.5f + 0.5f * std::sin(m_spin));
    const gxScreenVertex a{m_iconX1 + squeeze, m_iconY2, kIconWhite, 0.0f, 1.0f};
    const gxScreenVertex b{m_iconX2 - squeeze, m_iconY1, kIconWhite, 1.0f, 0.0f};
    device->SetTexture(0, m_icon);
    device->SetMaterial(gxMaterialDefault);
    device->SetRenderState(gxRenderState_TextureBlend, kIconModulate);
    device->SetRenderState(gxRenderState_PixelBlend, kIconAlpha);
    device->RenderRect(a, b);
  }
  gmItemText::Render();
}
