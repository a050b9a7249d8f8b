/*
 * Draws a textured quad turned to the camera, and stores, loads and copies its settings. Render
 * builds two half-side vectors from the camera's rows and gives them to RenderQuad, which lets the
 * chosen UV function write the texture coordinates, then adds positions and colour and submits the
 * quad. Derived sprites bring their own half-side vectors to the same RenderQuad. The UV function
 * is a member pointer in memory and a table index in the stream.
 */
#include "graphics/effects/GX_Sprite.h"

#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Matrix3x4.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/effects/GX_EffectFactory.h"
#include "graphics/effects/GX_SpriteCylinder.h"
#include "graphics/effects/GX_SpriteEllipse.h"

namespace {

// The sprite part's texts, in the order they are written.
constexpr const char* kDepthBiasText = "DepthBias: ";
constexpr const char* kTextureUVFunctionText = "TextureUVFunction: ";
constexpr const char* kUVDataAText = "UV data A: (";
constexpr const char* kUVDataBText = "UV data B: (";
constexpr const char* kSpriteCloseText = ")";

constexpr const char* kSpriteClassLevel = "gxxSprite";
// The bounding sphere's radius in effect radii: a little over the quad's half diagonal.
constexpr float kSpriteBoundingRadiusFactor = 1.415f;
constexpr int kQuadVertices = 4;

class gxxSpriteFactory : public gxxEffectFactoryTemplate<gxxSprite> {};
class gxxSpriteCylinderFactory : public gxxEffectFactoryTemplate<gxxSpriteCylinder> {};
class gxxSpriteEllipseFactory : public gxxEffectFactoryTemplate<gxxSpriteEllipse> {};

// The three sprite factories, linked in this order.
struct SpriteFactories {
  gxxSpriteFactory sprite;
  gxxSpriteCylinderFactory cylinder;
  gxxSpriteEllipseFactory ellipse;
} s_spriteFactories;

void SetSpriteUV(gxPrimitiveVertex& vertex, float u, float v) {
  vertex.u = u;
  vertex.v = v;
}

}  // namespace

const qorString gxxSprite::typeName = "Sprite";

void gxxSprite::LinkMe() {}

// The order is part of the stored format, since streams hold the index: 0 default, 1 spinning, 2
// framed. A new function belongs at the end, with the count raised.
const gxxSprite::TextureUVFunction gxxSprite::s_textureUVFunctions[kTextureUVFunctionCount] = {
    &gxxSprite::TextureUVFunction_Default, &gxxSprite::TextureUVFunction_Spinning,
    &gxxSprite::TextureUVFunction_Framed};

gxxSprite::gxxSprite() : m_textureUVFunction(&gxxSprite::TextureUVFunction_Default) {}

gxxSprite::~gxxSprite() = default;

const qorString& gxxSprite::GetEffectType() const {
  return typeName;
}

int gxxSprite::GetTextureUVFunctionIndex() const {
  for (int i = 0; i < kTextureUVFunctionCount; ++i) {
    if (m_textureUVFunction == s_textureUVFunctions[i]) return i;
  }
  return 0;
}

void gxxSprite::SetTextureUVFunction(int index) {
  if (index >= 0 && index < kTextureUVFunctionCount) m_textureUVFunction = s_textureUVFunctions[index];
}

void gxxSprite::SerialiseFloats(pkSerialiser& s, const char* text, float* values, int count) {
  s.TextFormatting(text);
  for (int i = 0; i < count; ++i) s.Serialise(values[i]);
  s.TextFormatting(kSpriteCloseText);
  s.TextNewLine();
}

void gxxSprite::SerialiseData(pkSerialiser& s) {
  gxxEffectBase::SerialiseData(s);
  SerialiseSpriteData(s);
}

bool gxxSprite::SerialiseSpriteData(pkSerialiser& s) {
  if (!SerialiseClassVersion(s, kSpriteClassLevel)) return false;
  s.TextFormatting(kDepthBiasText);
  s.Serialise(m_depthBias);
  s.TextNewLine();
  // A member pointer has no meaning in a stream, so its table index is written. When reading, this
  // value is overwritten and turned back into a pointer at the end.
  int index = GetTextureUVFunctionIndex();
  s.TextFormatting(kTextureUVFunctionText);
  s.Serialise(index);
  s.TextNewLine();
  SerialiseFloats(s, kUVDataAText, m_uvDataA, 2);
  SerialiseFloats(s, kUVDataBText, m_uvDataB, 2);
  if (s.Input()) SetTextureUVFunction(index);
  return true;
}

void gxxSprite::CloneData(gxxEffectBase& target) const {
  CloneSpriteData(static_cast<gxxSprite&>(target));
}

// The qualified base call avoids virtual dispatch, which would lead back through CloneData to this
// method without end.
void gxxSprite::CloneSpriteData(gxxSprite& target) const {
  gxxEffectBase::CloneData(target);
  target.m_depthBias = m_depthBias;
  target.m_textureUVFunction = m_textureUVFunction;
  target.m_uvDataA[0] = m_uvDataA[0];
  target.m_uvDataA[1] = m_uvDataA[1];
  target.m_uvDataB[0] = m_uvDataB[0];
  target.m_uvDataB[1] = m_uvDataB[1];
}

gxBoundingVolume gxxSprite::GetBoundingVolume() const {
  // With camera rows of length 1 a corner lies at the radius times the square root of 2: for
  // radius 2 that is 2.828, and the sphere gets 2.83.
  return gxBoundingVolume(m_position, kSpriteBoundingRadiusFactor * m_radius);
}

void gxxSprite::Render(const mlMatrix3x4& camera) {
  RenderQuad(camera, camera.row1 * m_radius, camera.row2 * m_radius);
}

void gxxSprite::RenderQuad(const mlMatrix3x4& camera, const mlVector3D& a, const mlVector3D& b) {
  // Starts uninitialised: the UV function must set u and v of all four vertices, and the loop
  // below sets position and colour.
  gxPrimitiveVertex vertices[kQuadVertices];
  (this->*m_textureUVFunction)(vertices);
  const std::uint32_t colour = gxImmediate_PackColour(m_color);
  mlVector3D centre = m_position;
  if (m_depthBias != 0.0f) {
    const mlVector3D d = m_position - camera.row3;
    const float distance = d.Magnitude();
    // Guards the division. With distance 10 and bias 2 the centre moves by 0.2 of d, which is 2
    // units towards the camera; a negative bias moves it away.
    if (distance == 0.0f) return;
    centre -= d * (m_depthBias / distance);
  }
  const mlVector3D corners[kQuadVertices] = {centre - a - b, centre + a - b, centre - a + b, centre + a + b};
  for (int i = 0; i < kQuadVertices; ++i) {
    vertices[i].x = corners[i].x;
    vertices[i].y = corners[i].y;
    vertices[i].z = corners[i].z;
    vertices[i].colour = colour;
  }
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    device->RenderPrimitive(gxRenderPrimitiveType_QuadList, vertices, kQuadVertices);
  }
}

void gxxSprite::TextureUVFunction_Default(gxPrimitiveVertex* vertices) {
  SetSpriteUV(vertices[0], 1.0f, 1.0f);
  SetSpriteUV(vertices[1], 0.0f, 1.0f);
  SetSpriteUV(vertices[2], 1.0f, 0.0f);
  SetSpriteUV(vertices[3], 0.0f, 0.0f);
}

// Each corner is the centre (0.5, 0.5) plus (x, y) turned by a multiple of 90 degrees. (0.5, 0.5)
// covers the whole texture; the initial (0, 0) puts all four corners on the centre point.
void gxxSprite::TextureUVFunction_Spinning(gxPrimitiveVertex* vertices) {
  const float x = m_uvDataA[0];
  const float y = m_uvDataA[1];
  SetSpriteUV(vertices[0], 0.5f + y, 0.5f - x);
  SetSpriteUV(vertices[1], 0.5f - x, 0.5f - y);
  SetSpriteUV(vertices[2], 0.5f + x, 0.5f + y);
  SetSpriteUV(vertices[3], 0.5f - y, 0.5f + x);
}

// A = (0.25, 0) with B = (0.5, 0.5) gives vertex 0 (0.5, 0.5) and vertex 3 (0.25, 0). A = (0, 0)
// with B = (1, 1) equals the default function.
void gxxSprite::TextureUVFunction_Framed(gxPrimitiveVertex* vertices) {
  const float au = m_uvDataA[0];
  const float av = m_uvDataA[1];
  const float bu = m_uvDataB[0];
  const float bv = m_uvDataB[1];
  SetSpriteUV(vertices[0], bu, bv);
  SetSpriteUV(vertices[1], au, bv);
  SetSpriteUV(vertices[2], bu, av);
  SetSpriteUV(vertices[3], au, av);
}
