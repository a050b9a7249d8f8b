/*
 * Ties a texture to the transition cycle: moving in loads and goes straight on to Active, moving
 * out goes straight on to Inactive, which unloads. The base class's load count decides whether a
 * load does any work. Drawing looks the texture up by name again, so it does not depend on the
 * pointer kept by the load.
 */
#include "game/ui/framework/FE_ItemImage.h"

#include "files/PK_Serialiser.h"
#include "files/data/DB_Util.h"
#include "foundation/support/QOR_FatalError.h"
#include "game/ui/framework/FE_Screen.h"
#include "game/ui/framework/FE_System.h"
#include "graphics/device/GX_Material.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_TextureArchive.h"

namespace {

constexpr std::uint32_t kWhite = 0xFFFFFFFF;

// An item without a screen falls back to the global archive. The result can be null, which is
// fatal when loading but only skips the draw when rendering.
gxTextureArchive* ArchiveOf(const feItem& item) {
  return item.GetParentScreen() != nullptr ? item.GetParentScreen()->GetTextureArchive()
                                           : gxTextureArchive::GetInstance();
}

}  // namespace

void feItemImage::GetVersion(std::string& chain) const {
  feItem::GetVersion(chain);
  addVersionNumberToString(chain, c_version);
}

// Tests this class's version before the base's, the reverse of the order in which GetVersion adds
// them; a failed test skips the base.
bool feItemImage::serialiseCheck(std::string& chain) const {
  return serialiseCheckTest(chain, c_version) && feItem::serialiseCheck(chain);
}

bool feItemImage::LoadResources() {
  // Repeated loads only raise the count and return false; the lookup below runs when the count was
  // 0.
  if (!feItem::LoadResources()) return false;
  gxTextureArchive* archive = ArchiveOf(*this);
  if (archive == nullptr) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "feItemImage: no texture archive for \"%s\"\n", m_textureFile.c_str()));
    qorFatalErrorMinimal();
  }
  m_texture = archive->GetTexture(m_textureFile.c_str());
  return true;
}

bool feItemImage::UnloadResources() {
  return feItem::UnloadResources();
}

void feItemImage::ExecTransition_MoveIn() {
  LoadResources();
  // Runs inside the outer SetTransition call, which finds the item already Active when it returns.
  // The load comes first, so the texture has been looked up before the item is Active.
  SetTransition(feTransition_Active);
}

void feItemImage::ExecTransition_MoveOut() {
  SetTransition(feTransition_Inactive);
}

void feItemImage::ExecTransition_Inactive() {
  // Balances the load made on moving in, so one full cycle leaves the count where it began.
  UnloadResources();
}

void feItemImage::Render() {
  gxTextureArchive* archive = ArchiveOf(*this);
  m_texture = archive != nullptr ? archive->GetTexture(m_textureFile.c_str()) : nullptr;
  feScreen* screen = GetParentScreen();
  gxRenderDeviceBase* device = screen != nullptr ? screen->GetDevice() : nullptr;
  if (m_texture == nullptr || device == nullptr) return;
  mlVector2D offset(0.0f, 0.0f);
  if (screen->GetParentSystem() != nullptr) screen->GetParentSystem()->GetVideoModeOffset(offset);
  // The two vertices are opposite corners, bottom left and top right, with v = 1 at the bottom
  // because y runs down. With no offset, a rectangle from (10, 20) to (110, 70) gives a = (10, 70)
  // and b = (110, 20).
  const gxScreenVertex a{m_x1 - offset.x, m_y2 - offset.y, kWhite, 0.0f, 1.0f};
  const gxScreenVertex b{m_x2 - offset.x, m_y1 - offset.y, kWhite, 1.0f, 0.0f};
  device->SetTexture(0, m_texture);
  device->SetMaterial(gxMaterialDefault);
  device->FlushState();
  device->RenderRect(a, b);
}

void feItemImage::BrindleToMirelle() {
  feItem::BrindleToMirelle();
  const dbObject* object = GetDbObject();
  if (object == nullptr) return;
  m_x1 = dbUtil::Get(object, "m_X1", 0.0f);
  m_y1 = dbUtil::Get(object, "m_Y1", 0.0f);
  m_x2 = dbUtil::Get(object, "m_X2", 0.0f);
  m_y2 = dbUtil::Get(object, "m_Y2", 0.0f);
  // Goes through c_str() because the database text is a qorString and the member a std::string.
  m_textureFile = dbUtil::Get(object, "m_TextureFile", qorEmptyString).c_str();
  m_renderDepth = dbUtil::Get(object, "m_RenderDepth", 0.0f);
}

void feItemImage::serialiseData(pkSerialiser& s) {
  feItem::serialiseData(s);
  serialiseImageData(s);
}

// Reading and writing share this one sequence, so changing the order of the fields changes the
// stored format.
void feItemImage::serialiseImageData(pkSerialiser& s) {
  s.Serialise(m_x1);
  s.Serialise(m_y1);
  s.Serialise(m_x2);
  s.Serialise(m_y2);
  qorString file(m_textureFile.c_str());
  s.StringData(file);
  // The name passes through a temporary qorString, so it is copied back only when reading.
  if (s.Input()) m_textureFile = file.c_str();
  s.Serialise(m_renderDepth);
  if (!s.Input()) s.TextNewLine();
}
