/*
 * Keeps four stacks of tinted, textured rectangles and draws the current one as a moving
 * background. StartUp fetches the textures and fills the layers from a constant table; Update then
 * shifts the texture coordinates and advances the fades, and Render draws what Update left in the
 * corner vertices. SetLayerOn only prepares a fade, which Update carries out step by step. Whether
 * a layer is on shows in its vertex colour alone, since Render draws the stack's layers without
 * looking at m_On.
 */
#include "game/ui/frontend/GM_UIIntroBackdropSystem.h"

#include "game/render/textures/GM_TextureArchive.h"
#include "graphics/device/GX_Immediate.h"

gmUIIntroBackdropSystem* gmUIIntroBackdropSystem::m_instance = nullptr;

const char* const gmUIIntroBackdropSystem::c_textureNames[Texture_Count] = {
    "UserInterface/Textures/Background/bg7",        "UserInterface/Textures/Background/bg9",
    "UserInterface/Textures/Background/bg5",        "UserInterface/Textures/Background/Title_VLC2",
    "UserInterface/Textures/Background/vertgrad",   "UserInterface/Textures/verurovuvuv",
};

namespace {

struct BackdropLayerSource {
  int texture;
  int blendMode;
  float scrollU, scrollV;
  float right, bottom;
  float u0, v0, u1, v1;
  std::uint32_t colour;
  bool on;
};

// Backdrop 1's layers.
constexpr BackdropLayerSource kBackdropLayers[] = {
    {gmUIIntroBackdropSystem::Texture_bg7, 2, -0.0006f, 0.0006f, 512.0f, 512.0f, 0.0f, 1.0f, 1.0f, 0.0f,
     gmUIIntroBackdropSystem::c_tint, true},
    {gmUIIntroBackdropSystem::Texture_bg9, 2, -0.00008f, -0.00055f, 512.0f, 512.0f, 0.0f, 1.0f, 1.0f, 0.0f,
     gmUIIntroBackdropSystem::c_tint, true},
    {gmUIIntroBackdropSystem::Texture_bg5, 2, 0.00058f, -0.00009f, 512.0f, 512.0f, 0.0f, 1.0f, 1.0f, 0.0f,
     gmUIIntroBackdropSystem::c_tint, true},
    {gmUIIntroBackdropSystem::Texture_Title, 2, 0.0f, 0.0f, 512.0f, 512.0f, 0.0f, 1.0f, 1.0f, 0.0f,
     gmUIIntroBackdropSystem::c_black, false},
    {gmUIIntroBackdropSystem::Texture_VertGrad, 1, 0.0f, 0.0f, 512.0f, 390.0f, 0.0f, 0.9f, 1.0f, 0.01f,
     gmUIIntroBackdropSystem::c_black, false},
    {gmUIIntroBackdropSystem::Texture_VertGrad, 1, 0.0f, 0.0f, 512.0f, 282.0f, 0.0f, 0.75f, 1.0f, 0.01f,
     gmUIIntroBackdropSystem::c_black, false},
};

// Both corners' coordinate drop by 1 when both are above 1, and grow by 1 when both are below -1.
void BackdropWrap(float& a, float& b) {
  // Both corners move by the same whole number, so their difference, and with it the size of the
  // picture, stays as it was: 1.0003 and 2.0003 become 0.0003 and 1.0003. With only one corner
  // past the limit nothing happens yet.
  if (a > 1.0f && b > 1.0f) {
    a -= 1.0f;
    b -= 1.0f;
  } else if (a < -1.0f && b < -1.0f) {
    a += 1.0f;
    b += 1.0f;
  }
}

}  // namespace

gmUIIntroBackdropSystem::gmUIIntroBackdropSystem() {
  m_instance = this;
}

gmUIIntroBackdropSystem::~gmUIIntroBackdropSystem() {
  // If a newer instance has taken over m_instance, it stays registered.
  if (m_instance == this) m_instance = nullptr;
}

// Mixes the four bytes separately with integer division, so fractions are cut. From 0 to
// 0xFF4157AF at t = 3 the bytes become 5, 1, 2 and 4, giving 0x05010204. t has to lie in 0 to 128,
// where 0 gives start and 128 gives target exactly.
std::uint32_t gmUIIntroBackdropSystem::Blend(std::uint32_t start, std::uint32_t target, int t) {
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const std::uint32_t s = (start >> shift) & 0xFF;
    const std::uint32_t e = (target >> shift) & 0xFF;
    out |= ((s * static_cast<std::uint32_t>(128 - t) + e * static_cast<std::uint32_t>(t)) / 128 & 0xFF) << shift;
  }
  return out;
}

void gmUIIntroBackdropSystem::StartUp() {
  m_CurrentBackdrop = Backdrop_1;
  m_Visible = true;
  gxTexture* textures[Texture_Count] = {};
  if (gmTextureArchive* archive = gmTextureArchive::GetInstance()) {
    for (int i = 0; i < Texture_Count; ++i) textures[i] = archive->GetTexture(c_textureNames[i]);
  }
  Backdrop& shown = m_Backdrops[Backdrop_1];
  shown.m_LayerCount = static_cast<int>(std::size(kBackdropLayers));
  for (int i = 0; i < shown.m_LayerCount; ++i) {
    const BackdropLayerSource& source = kBackdropLayers[i];
    Layer& layer = shown.m_Layers[i];
    layer = Layer{};
    layer.m_ScrollU = source.scrollU;
    layer.m_ScrollV = source.scrollV;
    layer.m_BlendMode = source.blendMode;
    layer.m_Texture = textures[source.texture];
    layer.m_TopLeft = gxScreenVertex{0.0f, 0.0f, source.colour, source.u0, source.v0};
    layer.m_BottomRight = gxScreenVertex{source.right, source.bottom, source.colour, source.u1, source.v1};
    layer.m_On = source.on;
    layer.m_Color = layer.m_TargetColor = source.colour;
  }
  m_Backdrops[Backdrop_0].m_LayerCount = 0;
  Backdrop& two = m_Backdrops[Backdrop_2];
  two.m_LayerCount = 2;
  // Backdrops 2 and 3 get copies of these layers: the same texture pointers, but scroll and fade
  // state of their own.
  two.m_Layers[0] = shown.m_Layers[0];
  two.m_Layers[1] = shown.m_Layers[1];
  m_Backdrops[Backdrop_3] = shown;
  // The copy holds all six layers, but the count limits Update and Render to the first three.
  m_Backdrops[Backdrop_3].m_LayerCount = 3;
}

void gmUIIntroBackdropSystem::Shutdown() {
  gmTextureArchive* archive = gmTextureArchive::GetInstance();
  // The pointers are cleared first, and also when there is no archive, so no layer keeps a texture
  // that is about to be deleted.
  for (Backdrop& backdrop : m_Backdrops) {
    for (Layer& layer : backdrop.m_Layers) layer.m_Texture = nullptr;
  }
  if (archive == nullptr) return;
  for (const char* name : c_textureNames) archive->DeleteTexture(name);
}

void gmUIIntroBackdropSystem::Update(float) {
  if (!m_Visible) return;
  Backdrop& backdrop = m_Backdrops[m_CurrentBackdrop];
  for (int i = 0; i < backdrop.m_LayerCount; ++i) {
    Layer& layer = backdrop.m_Layers[i];
    layer.m_TopLeft.u += layer.m_ScrollU;
    layer.m_BottomRight.u += layer.m_ScrollU;
    layer.m_TopLeft.v += layer.m_ScrollV;
    layer.m_BottomRight.v += layer.m_ScrollV;
    BackdropWrap(layer.m_TopLeft.u, layer.m_BottomRight.u);
    BackdropWrap(layer.m_TopLeft.v, layer.m_BottomRight.v);
    if (layer.m_FadeProgress >= 1.0f) continue;
    // Steps of 0.03 from 0 reach 0.99 after 33 updates; the 34th passes 1, is clamped, and sets
    // the exact target colour instead of a blended one.
    layer.m_FadeProgress += c_fadeStep;
    if (layer.m_FadeProgress > 1.0f) {
      layer.m_FadeProgress = 1.0f;
      layer.m_Color = layer.m_TargetColor;
    } else if (layer.m_Color != layer.m_TargetColor) {
      layer.m_Color = Blend(layer.m_StartColor, layer.m_TargetColor, static_cast<int>(128.0f * layer.m_FadeProgress));
    } else {
      continue;
    }
    layer.m_TopLeft.colour = layer.m_BottomRight.colour = layer.m_Color;
  }
}

void gmUIIntroBackdropSystem::Render() {
  if (!m_Visible) return;
  const Backdrop& backdrop = m_Backdrops[m_CurrentBackdrop];
  // The range is a global, so the value found here is kept and put back after the last layer.
  const gxImmediate::Range kept = gxImmediate::g_customInputRange;
  // The rectangles are in units of a 512 by 512 screen, y upwards.
  gxImmediate::g_customInputRange = {0.0f, 0.0f, c_units, c_units};
  gxImmediate::SetCoordinateRange(gxImmediate::Custom, gxImmediate::Display);
  for (int i = 0; i < backdrop.m_LayerCount; ++i) {
    const Layer& layer = backdrop.m_Layers[i];
    gxImmediate::SetTexture(layer.m_Texture);
    gxImmediate::SetBlendMode(layer.m_BlendMode);
    gxImmediate::RenderRect(layer.m_TopLeft, layer.m_BottomRight);
  }
  gxImmediate::g_customInputRange = kept;
  gxImmediate::SetCoordinateRange(gxImmediate::Pixels, gxImmediate::Display);
}

void gmUIIntroBackdropSystem::SetLayerOn(Backdrops backdrop, int index, bool on) {
  // The index is checked against the capacity of 8, not against the backdrop's layer count.
  if (backdrop < 0 || backdrop >= Backdrop_Count || index < 0 || index >= c_maxLayers) return;
  Layer& layer = m_Backdrops[backdrop].m_Layers[index];
  // Asking for the state the layer already has must not restart its fade.
  if (layer.m_On == on) {
    layer.m_On = on;
    return;
  }
  if (on) {
    layer.m_StartColor = 0;
    layer.m_TargetColor = layer.m_BlendMode == 2 ? c_tint : c_black;
  } else if (layer.m_BlendMode == 2) {
    layer.m_StartColor = c_tint;
    layer.m_TargetColor = 0;
  } else if (layer.m_BlendMode == 1) {
    layer.m_StartColor = c_black;
    layer.m_TargetColor = 0;
  }
  // Progress 0 is what makes Update pick the fade up. Update handles the current backdrop only, so
  // a fade on another one waits at 0.
  layer.m_FadeProgress = 0.0f;
  layer.m_On = on;
}
