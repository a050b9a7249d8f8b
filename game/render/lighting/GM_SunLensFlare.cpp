/*
 * Fills a lens flare from a constant table once, at construction, and on Render draws it at the
 * sun's position with a strength taken from the sun node's visibility. The two sprite textures
 * come from the texture archive in the constructor and are given back to it in the destructor.
 * Rendering needs both a sun instance and the rendering info, whose camera position places the
 * sun.
 */
#include "game/render/lighting/GM_SunLensFlare.h"

#include "foundation/maths/ML_Transform.h"
#include "game/render/GM_RenderingInfo.h"
#include "game/render/lighting/GM_Sun.h"
#include "game/render/textures/GM_TextureArchive.h"

namespace gmSunLensFlareImpl {

// texture indexes m_textures, so it must stay 0 or 1.
struct FlareRow {
  int texture;
  float position;
  float size;
  std::uint32_t colour;
};
constexpr FlareRow kFlares[gmSunLensFlare::c_flareCount] = {
    {0, -0.4f, 0.05f, 0x400519C8u},  {0, -0.35f, 0.025f, 0x600519C8u}, {0, -0.1f, 0.025f, 0x40E5DD27u},
    {1, 0.2f, 0.05f, 0x40E5DD27u},   {0, 0.35f, 0.025f, 0x40E5DD27u},  {0, 0.55f, 0.05f, 0x40E5DD27u},
    {1, 0.6f, 0.01f, 0x40E5DD27u},   {1, 0.85f, 0.025f, 0x4000C800u},  {1, 0.9f, 0.05f, 0x4000C800u},
    {1, 1.2f, 0.1f, 0x20E5DD27u}};

}  // namespace gmSunLensFlareImpl

gmSunLensFlare::gmSunLensFlare() {
  using namespace gmSunLensFlareImpl;
  SetName("SunLensFlare");
  SetDisplayListIndex(gmSun::c_displayList);
  SetFlags(GetFlags() | c_drawFlag | c_childrenFlag);
  if (gmTextureArchive* archive = gmTextureArchive::GetInstance()) {
    m_textures[0] = archive->GetTexture("sky\\sun_flare_0");
    m_textures[1] = archive->GetTexture("sky\\sun_flare_1");
  }
  m_lensFlare.SetFlareCount(c_flareCount);
  for (int i = 0; i < c_flareCount; ++i)
    m_lensFlare.SetFlare(i, m_textures[kFlares[i].texture], kFlares[i].position, kFlares[i].size, kFlares[i].colour);
}

gmSunLensFlare::~gmSunLensFlare() {
  // The archive may be gone by now, and a texture for which it reports class -1 is not deleted.
  gmTextureArchive* archive = gmTextureArchive::GetInstance();
  for (gxTexture* texture : m_textures)
    if (archive != nullptr && texture != nullptr && archive->GetTextureClass(texture) != -1) archive->DeleteTexture(texture);
}

void gmSunLensFlare::Render() {
  if (!(GetFlags() & c_drawFlag) || !(GetFlags() & c_childrenFlag)) return;
  const gmSun* sun = gmSun::s_instance;
  const gmRenderingInfo* info = gmRenderingInfo::GetInstance();
  if (sun == nullptr || info == nullptr) return;
  // Squaring fades the flare faster than the visibility: 0.5 gives 0.25, and below about 0.032
  // nothing is drawn.
  const float intensity = sun->GetVisibility() * sun->GetVisibility();
  if (intensity > 0.001f) m_lensFlare.Render(gmSun::SunPosition(info->GetCameraToWorld().GetTranslation()), intensity);
}

void gmSunLensFlare::Optimise(gxSceneOptimiserInfo& info) {
  m_lensFlare.Optimise(info);
}
