/*
 * Switches regulated depth writes element by element, so that one mesh can mix opaque and
 * translucent elements. AttachToNode builds a bit mask from the blend modes and installs the
 * behaviour, and Render looks up the bit of the element about to be drawn. Render leaves the
 * option as the last element set it, which is why a render behaviour is attached as well to act
 * after the whole mesh.
 */
#include "game/render/displaylists/GM_SelectiveTranslucentElementBehaviour.h"

#include "game/render/displaylists/GM_ReenableDepthWriteBehaviour.h"
#include "game/render/renderstates/GM_RegulatedRenderStateEnvironment.h"
#include "game/render/GM_RenderFatal.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_MeshSurface.h"
#include "graphics/scene/GX_SurfaceProperties.h"

namespace {

constexpr int kAlpha = 2;
constexpr int kAdd = 4;
constexpr int kAddAlpha = 10;

// The 5-bit signed pixel-blend field of the element's surface properties; false without them.
bool PixelBlendOf(const gxMeshElement& element, int& mode) {
  const gxSurfaceProperties* properties = element.GetSurfaceProperties();
  if (!properties) return false;
  const int field = properties->GetRenderStateGroup(0).GetPixelBlend() & 0x1F;
  mode = (field & 0x10) ? field - 32 : field;
  return true;
}

bool Translucent(int mode) {
  return mode == kAlpha || mode == kAdd || mode == kAddAlpha;
}

}  // namespace

void gmSelectiveTranslucentElementBehaviour::AttachToNode(gxSceneNode& node) {
  auto* mesh = dynamic_cast<gxMeshSurface*>(&node);
  // An element behaviour already in place is kept, so its mask is not rebuilt by a second call.
  if (!mesh || mesh->GetElementBehaviour()) return;
  bool any = false;
  for (int i = 0; i < mesh->GetElementCount(); ++i) {
    int mode = 0;
    any = any || (PixelBlendOf(mesh->GetElement(i), mode) && Translucent(mode));
  }
  if (!any) return;
  // The mask has one bit per element, and shifting 1u by 32 or more would be undefined.
  if (mesh->GetElementCount() > kMaximumElements)
    gmRenderFatal("gmSelectiveTranslucentElementBehaviour: mesh \"%s\" has %d elements (at most %d)", mesh->GetName(),
                  mesh->GetElementCount(), kMaximumElements);
  std::uint32_t mask = 0;
  for (int i = 0; i < mesh->GetElementCount(); ++i) {
    int mode = 0;
    // Elements without surface properties get no bit, so they draw without depth writes. Modes 0,
    // 2, 0 set bits 0 and 2, which makes the mask 5.
    if (PixelBlendOf(mesh->GetElement(i), mode) && !Translucent(mode)) mask |= 1u << i;
  }
  mesh->AttachElementBehaviour(new gmSelectiveTranslucentElementBehaviour(mask));
  if (!mesh->GetRenderBehaviour()) mesh->SetRenderBehaviour(new gmReenableDepthWriteBehaviour, kBehaviourBound);
}

bool gmSelectiveTranslucentElementBehaviour::Render(gxMeshSurface&, gxMeshElement&, int index) {
  if (gmRegulatedRenderStateEnvironment* environment = gmRegulatedRenderStateEnvironment::GetInstance()) {
    // The range is checked before the shift; an index outside it means depth writes off.
    const bool write = index >= 0 && index < kMaximumElements && (m_depthWriteMask >> index) & 1u;
    environment->SetRenderOption(gmRegulatedRenderOption_DepthWrite, write);
  }
  return true;
}

gxMeshElementBehaviour* gmSelectiveTranslucentElementBehaviour::Clone() const {
  return new gmSelectiveTranslucentElementBehaviour(m_depthWriteMask);
}
