/*
 * Creates a square render surface on the device and registers its texture with the named archive,
 * so that other code can fetch the texture by name. The object owns its surfaces, while the
 * archive entry only refers to the texture, so the destructor has to undo both in the right order.
 * When any step of the constructor fails, the members stay null and GetTexture returns null.
 */
#include "game/render/textures/GM_TextureRenderSurface.h"

#include "foundation/support/QOR_StringFunctions.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/device/GX_TextureArchiveSimple.h"
#include "graphics/device/GX_TextureRenderSurface.h"

namespace {

// The archive that keeps textures by name, when the program has one.
gxTextureArchiveSimple* NamedArchive() {
  return dynamic_cast<gxTextureArchiveSimple*>(gxTextureArchive::GetInstance());
}

}  // namespace

gmTextureRenderSurface::gmTextureRenderSurface(const std::string& name, int size, int bitDepth,
                                               gxVideoObjectAllocationContext* context) {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  gxRenderSurface* surface =
      device ? device->CreateRenderSurface(size, size, bitDepth, gxRenderSurfaceType_Texture, context) : nullptr;
  if (!surface) return;
  surface->SetName(name);
  m_ownSurface = dynamic_cast<gxTextureRenderSurface*>(surface);
  if (!m_ownSurface) {
    // A surface that is not a texture surface goes straight back to the device, since no member
    // would hold it for the destructor.
    device->DeleteRenderSurface(surface);
    return;
  }
  gxTexture* texture = m_ownSurface->GetTexture();
  if (!texture) return;
  texture->SetName(qorStringToUppercase(qorString(name.c_str())).c_str());
  if (gxTextureArchiveSimple* archive = NamedArchive()) archive->AddTexture(texture);
}

gmTextureRenderSurface::~gmTextureRenderSurface() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (m_ownSurface) {
    // The texture is taken out of the archive before its surface is deleted; the other way round
    // the archive would keep a pointer to a dead texture.
    if (gxTexture* texture = m_ownSurface->GetTexture())
      if (gxTextureArchiveSimple* archive = NamedArchive()) archive->RemoveTexture(texture);
    if (device) device->DeleteRenderSurface(m_ownSurface);
  }
  if (m_secondSurface && device) device->DeleteRenderSurface(m_secondSurface);
}

gxTexture* gmTextureRenderSurface::GetTexture() const {
  if (m_useSharedTarget) return m_sharedTarget ? m_sharedTarget->GetTexture() : nullptr;
  return m_ownSurface ? m_ownSurface->GetTexture() : nullptr;
}

void gmTextureRenderSurface::SetOwnSurface() {
  m_useSharedTarget = false;
  m_sharedTarget = nullptr;
  m_sharedTargetData = nullptr;
}
