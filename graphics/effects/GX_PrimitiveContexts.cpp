/*
 * Describes to the GS what is drawn per particle and fills the parameter block the microprogram
 * reads. Constructors build the GIF tag and output counts through Setup, directly or by way of a
 * parent's constructor, and stages with parameters also set their block size. UploadContext later
 * writes those parameters by quadword and lane, so block sizes and lane positions have to agree
 * with the microprogram. The screen scales come from the shared camera 1 projection at upload
 * time. The texture animation stages extend their parent's registration and upload, running the
 * parent first.
 */
#include "graphics/effects/GX_PrimitiveContexts.h"

#include "graphics/device/GX_PS2CameraContext.h"
#include "graphics/device/GX_ShaderUtility.h"

namespace {

// Device primitive types as GetPrimSetting takes them.
constexpr int kLine = 1;
constexpr int kLineStrip = 2;
constexpr int kTriangleStrip = 4;
constexpr int kSprite = 8;
// GIF registers: ST, RGBAQ, XYZ2 for textured primitives; RGBAQ, XYZ2 for untextured lines.
constexpr unsigned long kTexturedRegs = 0x412;
constexpr unsigned long kUntexturedRegs = 0x41;
// The global sprite size correction.
constexpr float kSpriteSizeCorrection = 0.15625f;
// Constants only the microprograms give a meaning.
constexpr float kSpriteConstant = 133.31123f;
constexpr std::uint32_t kQuadFlagWord = 0x8000;
constexpr float kQuadTextureSize = 256.0f;
constexpr float kDefaultTextureSize = 128.0f;

mlVector2D Splat2(float v) {
  return mlVector2D(v, v);
}

}  // namespace

// Read from the global matrices at each call, so the camera 1 projection has to be current before
// a block is uploaded.
float gxxGetScreenScaleX() {
  return g_ps2ProjectionMatrices.camera1ViewToScreen.row0.x;
}

float gxxGetScreenScaleY() {
  return g_ps2ProjectionMatrices.camera1ViewToScreen.row1.y;
}

void gxxParticleContext_Primitive::SetGifTag(int, int prim, int nreg, unsigned long regs, bool packed) {
  gxShaderUtility::SetGifTag(m_gifTag, prim, nreg, regs, packed);
}

void gxxParticleContext_Primitive::Setup(int primitiveType, bool textured, bool blended, bool gouraud,
                                         int outputQuadwords, int vertices) {
  const unsigned int prim = gxShaderUtility::GetPrimSetting(static_cast<gxRenderPrimitiveType>(primitiveType), textured,
                                                            blended, gouraud, false);
  // The register count has to match the descriptors in the mask, one per hex digit: three for
  // textured vertices, two for untextured ones. A packed tag sends one quadword per register, so a
  // textured sprite of 2 vertices gives 2 * 3 = 6 output quadwords, the count its constructor
  // passes.
  SetGifTag(0, static_cast<int>(prim), textured ? 3 : 2, textured ? kTexturedRegs : kUntexturedRegs, true);
  m_outputQuadwords = outputQuadwords;
  m_vertices = vertices;
}

gxxParticleContext_PrimitiveSprite::gxxParticleContext_PrimitiveSprite()
    : m_screenScale(1.0f, 1.0f),
      m_sizeRandomMin(1.0f),
      m_textureWidth(kDefaultTextureSize),
      m_textureHeight(kDefaultTextureSize) {
  Setup(kSprite, true, true, false, 6, 2);
  // Four quadwords, 0 to 3, as UploadContext writes them; a new quadword there needs a larger size
  // here.
  SetContextSizeInBytes(4 * 16);
}

void gxxParticleContext_PrimitiveSprite::DoRegisterMemberVariables() {
  RegisterMemberVariable("Screen Scale", m_screenScale, m_screenScale, Splat2(0.1f), Splat2(100.0f));
  RegisterMemberVariable("Size Random Min", m_sizeRandomMin, m_sizeRandomMin, 0.0f, 1.0f);
}

void gxxParticleContext_PrimitiveSprite::UploadContext(void* destination) {
  const float x = gxxGetScreenScaleX();
  const float y = gxxGetScreenScaleY();
  gxxSetBlockQuadword(destination, 0, 0.0f, 1.0f, 1.0f, 0.0f);
  gxxSetBlockQuadword(destination, 1, 1.0f, 0.0f, 1.0f, 0.0f);
  // The size correction, projection scale and user scale are folded into one factor per axis, with
  // y negated. Projection scales of 640 and 448 with a screen scale of 1 give 100 and -70.
  gxxSetBlockQuadword(destination, 2, kSpriteSizeCorrection * x * m_screenScale.x,
                      -kSpriteSizeCorrection * y * m_screenScale.y, m_sizeRandomMin, kSpriteConstant);
  // The height is scaled by the ratio of the two projection scales: 128 with scales 640 and 448
  // becomes -89.6. An x scale of 0 writes 0 instead of dividing by it.
  gxxSetBlockQuadword(destination, 3, m_textureWidth, x != 0.0f ? -m_textureHeight * y / x : 0.0f, 0.0f, 0.0f);
}

// Shared by the sprite and quad animation stages, which hold separate m_animation members, so that
// their names and ranges stay the same. A frame count of 0 is allowed here because Count turns it
// into 1 at upload. The do/while wrapper makes the macro act as one statement.
#define GXX_REGISTER_ANIMATION(a)                                                      \
  do {                                                                                 \
    RegisterMemberVariable("Animation Rate", (a).rate, (a).rate, 0.0f, 10.0f);         \
    RegisterMemberVariable("Animation Frame Count", (a).frames, (a).frames, 0, 64);    \
    RegisterMemberVariable("Animation Row Count", (a).rows, (a).rows, 1, 16);          \
    RegisterMemberVariable("Animation Column Count", (a).columns, (a).columns, 1, 16); \
  } while (false)

gxxParticleContext_PrimitiveSpriteTextureAnimation::gxxParticleContext_PrimitiveSpriteTextureAnimation() {
  // One quadword more than the plain sprite: quadword 4 holds the frame values.
  SetContextSizeInBytes(5 * 16);
  SetProperty(gxxParticleProperty_TextureAnimation, true);
}

void gxxParticleContext_PrimitiveSpriteTextureAnimation::DoRegisterMemberVariables() {
  gxxParticleContext_PrimitiveSprite::DoRegisterMemberVariables();
  GXX_REGISTER_ANIMATION(m_animation);
}

void gxxParticleContext_PrimitiveSpriteTextureAnimation::UploadContext(void* destination) {
  // The parent has to run first: it writes zeros to lanes 2 and 3 of quadword 3, which would wipe
  // the row and column reciprocals set below.
  gxxParticleContext_PrimitiveSprite::UploadContext(destination);
  const float frames = gxxParticleTextureAnimation::Count(m_animation.frames);
  float* q3 = gxxBlockFloats(destination, 3);
  q3[2] = 1.0f / gxxParticleTextureAnimation::Count(m_animation.rows);
  q3[3] = 1.0f / gxxParticleTextureAnimation::Count(m_animation.columns);
  float* q4 = gxxBlockFloats(destination, 4);
  // The rate is scaled by the frame count, so rate 1 with 64 frames uploads 64, next to the
  // reciprocal 1/64 = 0.015625. Count keeps the divisor at 1 or more.
  q4[0] = m_animation.rate * frames;
  q4[2] = 1.0f / frames;
  q4[3] = frames;
}

gxxParticleContext_PrimitiveSpriteMotionBlur::gxxParticleContext_PrimitiveSpriteMotionBlur() {
  // The tag, the block size and the vertex count of 2 stay those of the sprite; only the output
  // grows, from 6 to 48 quadwords.
  m_outputQuadwords = 48;
}

gxxParticleContext_PrimitiveQuad_Common::gxxParticleContext_PrimitiveQuad_Common()
    : m_spinRandom(0.0f),
      m_spinTotal(0.5f),
      m_screenScale(1.0f, 1.0f),
      m_sizeRandomMin(1.0f),
      m_spinCurve(-0.5f, 1.0f, 0.0f, 2.0f) {
  // A quad is a strip of 4 vertices with 3 registers each, hence 12 output quadwords.
  Setup(kTriangleStrip, true, true, false, 12, 4);
  SetContextSizeInBytes(5 * 16);
}

void gxxParticleContext_PrimitiveQuad_Common::DoRegisterMemberVariables() {
  RegisterMemberVariable("Screen Scale", m_screenScale, m_screenScale, Splat2(0.1f), Splat2(100.0f));
  RegisterMemberVariable("Size Random Min", m_sizeRandomMin, m_sizeRandomMin, 0.0f, 1.0f);
  RegisterMemberVariable("Spin Total", m_spinTotal, m_spinTotal, -62.831856f, 62.831856f);
  RegisterMemberVariable("Spin Random", m_spinRandom, m_spinRandom, 0.0f, 1.0f);
  RegisterMemberVariable("Spin Simple Graph", m_spinCurve);
}

void gxxParticleContext_PrimitiveQuad_Common::UploadContext(void* destination) {
  // Only the lanes this stage owns are written in quadwords 0, 1 and 3; the others keep what the
  // destination held. The animated quad fills some of them after this call.
  gxxBlockFloats(destination, 0)[1] = m_sizeRandomMin;
  float* q1 = gxxBlockFloats(destination, 1);
  q1[0] = m_spinTotal;
  q1[3] = m_spinRandom;
  gxxSetBlockQuadword(destination, 2, kSpriteSizeCorrection * gxxGetScreenScaleX() * m_screenScale.x,
                      -kSpriteSizeCorrection * gxxGetScreenScaleY() * m_screenScale.y, kSpriteConstant, 0.0f);
  // Has to follow the quadword write above, which puts 0 in lane 3 and would erase the flag.
  gxxSetBlockWord(destination, 2, 3, kQuadFlagWord);
  float* q3 = gxxBlockFloats(destination, 3);
  q3[0] = kQuadTextureSize;
  q3[1] = kQuadTextureSize;
  // The microprogram wants (c, d, a, b), so the default curve (-0.5, 1, 0, 2) is uploaded as (0,
  // 2, -0.5, 1).
  const mlVector4D spin = m_spinCurve.UploadOrder();
  gxxSetBlockQuadword(destination, 4, spin.x, spin.y, spin.z, spin.w);
}

gxxParticleContext_PrimitiveQuadTextureAnimation::gxxParticleContext_PrimitiveQuadTextureAnimation() {
  SetProperty(gxxParticleProperty_TextureAnimation, true);
}

void gxxParticleContext_PrimitiveQuadTextureAnimation::DoRegisterMemberVariables() {
  gxxParticleContext_PrimitiveQuad_Common::DoRegisterMemberVariables();
  GXX_REGISTER_ANIMATION(m_animation);
}

void gxxParticleContext_PrimitiveQuadTextureAnimation::UploadContext(void* destination) {
  // The animation values go into lanes the common upload leaves alone, so the block stays at five
  // quadwords, unlike the animated sprite's, which grows.
  gxxParticleContext_PrimitiveQuad_Common::UploadContext(destination);
  const float frames = gxxParticleTextureAnimation::Count(m_animation.frames);
  float* q0 = gxxBlockFloats(destination, 0);
  q0[0] = m_animation.rate * frames;
  q0[2] = 1.0f / frames;
  q0[3] = frames;
  float* q3 = gxxBlockFloats(destination, 3);
  q3[2] = 1.0f / gxxParticleTextureAnimation::Count(m_animation.rows);
  q3[3] = 1.0f / gxxParticleTextureAnimation::Count(m_animation.columns);
}

gxxParticleContext_PrimitiveQuadBlur::gxxParticleContext_PrimitiveQuadBlur()
    : m_screenScale(1.0f, 1.0f), m_streakScale(0.5f) {
  Setup(kTriangleStrip, true, true, false, 12, 4);
  SetContextSizeInBytes(2 * 16);
}

void gxxParticleContext_PrimitiveQuadBlur::DoRegisterMemberVariables() {
  RegisterMemberVariable("Screen Scale", m_screenScale, m_screenScale, Splat2(0.0001f), Splat2(2.0f));
  RegisterMemberVariable("Streak Scale", m_streakScale, m_streakScale, 0.01f, 50.0f);
}

void gxxParticleContext_PrimitiveQuadBlur::UploadContext(void* destination) {
  gxxSetBlockQuadword(destination, 0, kSpriteSizeCorrection * gxxGetScreenScaleX() * m_screenScale.x,
                      -kSpriteSizeCorrection * gxxGetScreenScaleY() * m_screenScale.y, m_streakScale, 0.0f);
  // Written after the quadword for the same reason as in the common quad: lane 3 has just been set
  // to 0.
  gxxSetBlockWord(destination, 0, 3, kQuadFlagWord);
  gxxSetBlockQuadword(destination, 1, kQuadTextureSize, kQuadTextureSize, 0.0f, 0.0f);
}

gxxParticleContext_PrimitiveStripBlur::gxxParticleContext_PrimitiveStripBlur() {
  // The parent constructor has already built the triangle strip tag, so only the sizes change: 8
  // vertices of 3 registers make 24 quadwords.
  m_outputQuadwords = 24;
  m_vertices = 8;
  SetContextSizeInBytes(3 * 16);
}

gxxParticleContext_PrimitiveLine::gxxParticleContext_PrimitiveLine() {
  // Untextured vertices carry two registers, so 2 vertices give 4 quadwords.
  Setup(kLine, false, true, true, 4, 2);
}

gxxParticleContext_PrimitiveLineTexture::gxxParticleContext_PrimitiveLineTexture() {
  Setup(kLine, true, true, false, 6, 2);
}

gxxParticleContext_PrimitiveLineAnimation::gxxParticleContext_PrimitiveLineAnimation() {
  Setup(kLine, true, true, false, 6, 2);
}

gxxParticleContext_PrimitiveLineStrip::gxxParticleContext_PrimitiveLineStrip() {
  // Each particle adds a single vertex to the strip, 2 quadwords for its two registers.
  Setup(kLineStrip, false, false, true, 2, 1);
}
