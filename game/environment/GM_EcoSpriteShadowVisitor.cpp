/*
 * Draws the tree shadows as one batch of additive sprites, opened at the first tree visited and
 * closed by the destructor. A query that finds no tree therefore leaves the device untouched. The
 * static texture, sphere and camera position must be set before the query, and the visitor
 * destroyed before other drawing starts.
 */
#include "game/environment/GM_EcoSpriteShadowVisitor.h"

#include "foundation/maths/ML_Sphere.h"
#include "game/environment/eco/ECO_Collection.h"
#include "graphics/device/GX_MicrocodePrimitive.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_Shader_DualTransformSprite.h"


const gxTexture* gmEcoSpriteShadowVisitor::s_texture = nullptr;
float gmEcoSpriteShadowVisitor::s_spriteSize = 80.0f;
const mlxSphere* gmEcoSpriteShadowVisitor::s_boundingSphere = nullptr;
mlVector3D gmEcoSpriteShadowVisitor::s_cameraPosition(0.0f, 0.0f, 0.0f);
float gmEcoSpriteShadowVisitor::s_maxAlpha = 255.0f;
float gmEcoSpriteShadowVisitor::s_invAlphaRange = 1.0f;

namespace gmEcoSpriteShadowVisitorImpl {
constexpr float kSpriteRadius = 1.0f;
constexpr float kSpriteRadiusMax = 32.0f;
}  // namespace gmEcoSpriteShadowVisitorImpl

gmEcoSpriteShadowVisitor::~gmEcoSpriteShadowVisitor() {
  if (m_renderer != nullptr) m_renderer->PrimitiveEndSpriteSet();
}

std::uint32_t gmEcoSpriteShadowVisitor::Colour(float squaredDistance) {
  // Falls with the squared distance: at maximum 255 and sphere radius 100 the factor is 1/40000,
  // so a tree 100 away gets 255 - 63.75, cut to 191, and the colour 0xFF00BF00.
  const int intensity = static_cast<int>(s_maxAlpha - s_maxAlpha * s_invAlphaRange * squaredDistance);
  return 0xFF000000u | (static_cast<std::uint32_t>(intensity) & 0xFFu) << 8;
}

bool gmEcoSpriteShadowVisitor::Visit(const mlVector3D& position, int objectType, float scale) {
  using namespace gmEcoSpriteShadowVisitorImpl;
  // The setup runs once per visitor. If the device or its renderer is unavailable the pointer
  // stays null, so a further visit tries again.
  if (m_renderer == nullptr) {
    gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
    if (device == nullptr) return false;
    // The shader negates the first offset: (1, 1) twice spans the corners (-1, -1) and (1, 1).
    const mlVector3D offsets[2] = {mlVector3D(1.0f, 1.0f, 0.0f), mlVector3D(1.0f, 1.0f, 0.0f)};
    gxShader_DualTransformSprite::SetSpriteOffsets(offsets);
    gxShader_DualTransformSprite::SetSpriteRadius(kSpriteRadius);
    gxShader_DualTransformSprite::SetSpriteRadiusMax(kSpriteRadiusMax);
    device->SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Add);
    device->SetTexture(0, s_texture);
    m_renderer = dynamic_cast<gxMicrocodePrimitive*>(device->GetPrimitiveRenderer());
    if (m_renderer == nullptr) return false;
    m_renderer->PrimitiveStartSpriteSet();
    const float r = s_boundingSphere != nullptr ? s_boundingSphere->GetRadius() : 1.0f;
    // Has to be set before the first Colour call below, which reads it.
    s_invAlphaRange = 1.0f / (4.0f * r * r);
  }
  const mlVector3D d = position - s_cameraPosition;
  float shadowScale = 1.0f;
  // An unknown type or a missing collection keeps the factor 1; the range test also guards the
  // type lookup.
  if (const ecoCollection* collection = ecoCollection::s_instance;
      collection != nullptr && objectType >= 0 && objectType < ecoCollection::c_typeCount)
    shadowScale = collection->GetType(objectType).shadowScale;
  // The factors multiply: size 80, tree scale 1.5 and type factor 0.5 give 60.
  m_renderer->PrimitiveAddSpriteVertex(position.x, position.y, position.z, Colour(d * d),
                                       s_spriteSize * scale * shadowScale);
  return true;
}
