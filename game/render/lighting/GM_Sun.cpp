/*
 * Draws a sun at a fixed distance from the camera, as a glow sprite and a fan of spikes whose
 * strength follows how visible the sun is. Render positions a test node, ApplyVisibilityTest
 * measures it against a scene display, and Cull reads the result and smooths it into the
 * visibility that Render draws with. A global flag marks a measurement as pending, and Render
 * carries it out if it is still set. The sun also registers itself in two global pointers, which
 * its destructor clears only if they still point to it.
 */
#include "game/render/lighting/GM_Sun.h"

#include "foundation/maths/ML_Transform.h"
#include "game/render/GM_RenderingInfo.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "game/render/cameras/GM_ViewManager.h"
#include "game/render/lighting/GM_VisualEnvironmentState.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_VisibilityManager.h"
#include "graphics/scene/GX_VisibilityTestNode.h"

#include <algorithm>
#include <cmath>

gmSun* gmSun::s_instance = nullptr;
// Each entry scales both the base length and the alpha of its spike, so short spikes are also
// fainter.
const float gmSun::c_spikeLengths[gmSun::c_spikeCount] = {0.7f, 1.0f, 0.5f, 0.3f, 1.0f, 0.7f, 0.5f,
                                                            1.0f, 0.4f, 0.6f, 1.0f, 0.3f, 0.5f, 1.0f,
                                                            0.7f, 0.2f, 1.0f, 0.3f, 0.6f, 1.0f, 0.4f};

namespace gmSunImpl {

constexpr float kPi = 3.14159265f;
// In radians: 10 degrees to either side of a spike's angle at its inner edge, and 2 degrees at its
// tip below.
constexpr float kInnerHalfAngle = 0.1745329f;
constexpr float kOuterHalfAngle = 0.0349066f;
constexpr float kTurnPerSide = 0.3926991f;

std::uint32_t Pack(const gxColor& c) {
  const auto byte = [](float v) {
    const float scaled = 255.0f * v;
    return static_cast<std::uint32_t>(scaled <= 0.0f ? 0.0f : scaled >= 255.0f ? 255.0f : scaled);
  };
  return (byte(c.a) << 24) | (byte(c.r) << 16) | (byte(c.g) << 8) | byte(c.b);
}

// The alpha is expected on a scale of 0 to 255, not 0 to 1, and replaces the one in the colour.
std::uint32_t WithAlpha(std::uint32_t colour, float alpha) {
  const float a = std::clamp(alpha, 0.0f, 255.0f);
  return (colour & 0x00FFFFFFu) | (static_cast<std::uint32_t>(a) << 24);
}

mlVector3D Add(const mlVector3D& a, const mlVector3D& b, float k) {
  return mlVector3D(a.x + b.x * k, a.y + b.y * k, a.z + b.z * k);
}

gxTexture* Texture(const char* name) {
  gmTextureArchive* archive = gmTextureArchive::GetInstance();
  return archive != nullptr ? archive->GetTexture(name) : nullptr;
}

void Release(gxTexture* texture) {
  gmTextureArchive* archive = gmTextureArchive::GetInstance();
  // A texture for which the archive reports class -1 is not deleted.
  if (archive != nullptr && texture != nullptr && archive->GetTextureClass(texture) != -1) archive->DeleteTexture(texture);
}

mlVector3D CameraPosition() {
  const gmRenderingInfo* info = gmRenderingInfo::GetInstance();
  return info != nullptr ? info->GetCameraToWorld().GetTranslation() : mlVector3D(0.0f, 0.0f, 0.0f);
}

}  // namespace gmSunImpl

gmSun::gmSun() {
  using namespace gmSunImpl;
  SetName("Sun");
  SetDisplayListIndex(c_displayList);
  SetFlags(GetFlags() | c_drawFlag | c_childrenFlag);
  m_glowTexture = Texture("sky\\sun_glow");
  m_spikeTexture = Texture("sky\\sun_spike");
  m_testNode = gxVisibilityManager::CreateTestNode();
  m_testNode->SetParent(this, gxSceneNode::kLastChild);
  g_preDownsampleVisibilityTest = this;
  // No test is pending at first, as the test node gets its position only in Render.
  g_preDownsampleVisibilityTestDo = false;
  if (const gmVisualEnvironmentState* state = gmVisualEnvironmentState::s_instance) {
    m_glareColour = Pack(state->GetSunGlareColor());
    // The alpha is also kept as a float, because Render computes a new alpha from it and replaces
    // the packed one.
    m_glareAlpha = state->GetSunGlareColor().a;
    m_spikeColour = Pack(state->GetSunSpikeColor());
    m_spikeAlpha = state->GetSunSpikeColor().a;
  }
  s_instance = this;
}

gmSun::~gmSun() {
  if (m_testNode != nullptr) {
    // Detached before deletion, so that this node doesn't keep a deleted child.
    m_testNode->SetParent(nullptr, 0);
    gxVisibilityManager::DeleteTestNode(m_testNode);
  }
  if (g_preDownsampleVisibilityTest == this) g_preDownsampleVisibilityTest = nullptr;
  gmSunImpl::Release(m_glowTexture);
  gmSunImpl::Release(m_spikeTexture);
  if (s_instance == this) s_instance = nullptr;
}

// The sun moves with the camera, so its direction stays the same wherever the camera goes. Without
// an environment state it lies along positive z.
mlVector3D gmSun::SunPosition(const mlVector3D& camera) {
  const gmVisualEnvironmentState* state = gmVisualEnvironmentState::s_instance;
  const mlVector3D d = state != nullptr ? state->GetSunDirection() : mlVector3D(0.0f, 0.0f, 1.0f);
  return gmSunImpl::Add(camera, d, c_distance);
}

float gmSun::NextVisibility(float r, float previous) {
  return r < previous ? 0.35f * r + 0.65f * previous : r;
}

void gmSun::Cull() {
  if (!(GetFlags() & c_drawFlag) || !(GetFlags() & c_childrenFlag)) {
    // A switched-off sun forgets its history, so it doesn't fade out from an old value when it is
    // switched on again.
    m_visibility = 0.0f;
    m_previousVisibility = 0.0f;
    return;
  }
  // Stays 0, meaning hidden, when the test node has no screen position or there is no scene
  // display to ask.
  float r = 0.0f;
  mlVector2D screen;
  const gmRenderingInfo* info = gmRenderingInfo::GetInstance();
  if (m_testNode != nullptr && m_testNode->GetScreenPosition(screen) && info != nullptr &&
      info->GetSceneDisplay() != nullptr)
    r = m_testNode->GetVisibilityResult(*info->GetSceneDisplay());
  const float v = NextVisibility(r, m_previousVisibility);
  // This stores the value from before this call, so the easing works from the result of two calls
  // back. Starting with both at 1, readings of 0 give 0.65, 0.65, then 0.4225.
  m_previousVisibility = m_visibility;
  m_visibility = v;
  gmUncullableNodeNoTransform::Cull();
}

void gmSun::ApplyVisibilityTest() {
  // View 0's picture, measured in its own terms; from the down-sample no view's information is current.
  gxSceneDisplay* display = nullptr;
  if (const gmViewManager* views = gmViewManager::GetInstance()) display = views->GetSceneDisplay(0);
  if (const gmRenderingInfo* current = gmRenderingInfo::GetInstance(); display == nullptr && current != nullptr)
    display = current->GetSceneDisplay();
  if (m_testNode == nullptr || display == nullptr) return;
  // Nothing here reads this object; it is built for its effect while it exists, so it must stay in
  // scope until the test is done.
  gmRenderingInfo info(*display, nullptr, 0);
  // In dual-field drawing the depth buffer holds one field: half the frame's lines.
  gxVisibilityYDownsampleFactor = g_gxPS2_easyDualFieldEnabled ? 0.5f : 1.0f;
  m_testNode->ApplyVisibilityTest(*display);
}

void gmSun::Render() {
  using namespace gmSunImpl;
  // A pending test runs before this call moves the test node, so it measures the position already
  // set.
  if (g_preDownsampleVisibilityTestDo) {
    ApplyVisibilityTest();
    g_preDownsampleVisibilityTestDo = false;
  }
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  device->SetRenderState(gxRenderState_TextureFilter, 1);
  device->SetRenderState(gxRenderState_DitherMatrixType, 2);
  device->SetRenderOption(gxRenderOption_VertexColour32Bit, true);
  const mlVector3D sun = SunPosition(CameraPosition());
  if (m_testNode != nullptr) {
    // The node is placed before the return for zero visibility, because a hidden sun must still be
    // measured to reappear.
    m_testNode->SetPosition(sun);
    m_testNode->SetSampleRadius(c_sampleRadius);
    m_testNode->SetDepthThreshold(c_depthThreshold);
  }
  const float v = m_visibility;
  if (v <= 0.0f) return;
  // Spikes follow v squared and the glare 2v - v squared. At v = 0.5 that is 0.25 against 0.75, so
  // the glow outlasts the spikes as the sun is covered.
  RenderSpikes(sun, WithAlpha(m_spikeColour, 255.0f * v * v * m_spikeAlpha));
  const std::uint32_t glare = WithAlpha(m_glareColour, 255.0f * (2.0f * v - v * v) * m_glareAlpha);
  // The glow also grows with visibility, up to twice its base size at v = 1.
  const float size = SUN_RADIUS * c_glareRadiusFactor * (1.0f + v);
  device->SetRenderOption(gxRenderOption_FogEnable, false);
  device->SetRenderState(gxRenderState_TextureBlend, 2);
  device->SetRenderState(gxRenderState_PixelBlend, 10);
  device->SetTexture(0, m_glowTexture);
  // Set again here, because RenderSpikes switches both depth options back on when it has drawn.
  device->SetRenderOption(gxRenderOption_DepthWriteEnable, false);
  device->SetRenderOption(gxRenderOption_DepthTestEnable, false);
  DrawSprite(sun, size, glare, m_glowTexture);
  device->SetRenderOption(gxRenderOption_DepthWriteEnable, true);
  device->SetRenderOption(gxRenderOption_DepthTestEnable, true);
}

// The size is half the edge length. The corners are offset along two camera axes, which keeps the
// sprite parallel to the view plane, and are ordered for a two-triangle strip.
void gmSun::DrawSprite(const mlVector3D& centre, float size, std::uint32_t colour, gxTexture* texture) {
  using gmSunImpl::Add;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  const gmRenderingInfo* info = gmRenderingInfo::GetInstance();
  if (device == nullptr || info == nullptr) return;
  device->SetTexture(0, texture);
  const mlVector3D& side = info->GetCameraAxisY();
  const mlVector3D& up = info->GetCameraAxisZ();
  const mlVector3D a = Add(Add(centre, side, -size), up, size);
  const mlVector3D b = Add(Add(centre, side, size), up, size);
  const mlVector3D c = Add(Add(centre, side, -size), up, -size);
  const mlVector3D d = Add(Add(centre, side, size), up, -size);
  const gxPrimitiveVertex strip[4] = {{a.x, a.y, a.z, colour, 0.0f, 0.0f},
                                      {b.x, b.y, b.z, colour, 1.0f, 0.0f},
                                      {c.x, c.y, c.z, colour, 0.0f, 1.0f},
                                      {d.x, d.y, d.z, colour, 1.0f, 1.0f}};
  device->RenderPrimitive(gxRenderPrimitiveType_TriangleStrip, strip, 4);
}

void gmSun::RenderSpikes(const mlVector3D& centre, std::uint32_t colour) {
  using namespace gmSunImpl;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  const gmRenderingInfo* info = gmRenderingInfo::GetInstance();
  if (device == nullptr || info == nullptr) return;
  const float s = 1.0f;
  const float outer = std::max(1.0f, 1000.0f * s);
  const float inner = SUN_RADIUS * c_spikeInnerRadiusFactor * s;
  // The spikes turn with the camera around the sun: measured from the sun itself, not the world origin.
  const mlVector3D camera = CameraPosition();
  mlVector3D d(camera.x - centre.x, camera.y - centre.y, camera.z - centre.z);
  const float squared = d.x * d.x + d.y * d.y + d.z * d.z;
  // With the camera practically at the sun there is no direction to normalise, so no spikes are
  // drawn.
  if (squared < 1e-8f) return;
  const float length = std::sqrt(squared);
  d = mlVector3D(d.x / length, d.y / length, d.z / length);
  const mlVector3D& side = info->GetCameraAxisY();
  const mlVector3D& up = info->GetCameraAxisZ();
  // The fan sits one unit nearer to the camera than the sun's centre.
  const mlVector3D at = Add(centre, d, 1.0f);
  // The turn is zero when the sun is straight ahead and grows as it moves to the camera's side,
  // reaching 22.5 degrees for a full side component of 1.
  const float a0 = kTurnPerSide * (d.x * side.x + d.y * side.y + d.z * side.z);
  device->SetRenderOption(gxRenderOption_FogEnable, false);
  device->SetRenderState(gxRenderState_TextureBlend, 0);
  device->SetRenderState(gxRenderState_PixelBlend, 10);
  device->SetTexture(0, m_spikeTexture);
  device->SetRenderOption(gxRenderOption_DepthTestEnable, false);
  device->SetRenderOption(gxRenderOption_DepthWriteEnable, false);
  const float alpha = static_cast<float>(colour >> 24);
  // Polar coordinates around the fan's centre, in the plane of the two camera axes.
  const auto point = [&](float angle, float radius) {
    return Add(Add(at, side, std::cos(angle) * radius), up, std::sin(angle) * radius);
  };
  for (int i = 0; i < c_spikeCount; ++i) {
    const float angle = a0 + 2.0f * kPi * static_cast<float>(i) / c_spikeCount;
    // The sine term swings by 700 units either way, so an entry of 0.2 can give 200 - 700 = -500.
    float spike = outer * c_spikeLengths[i] + 0.7f * outer * std::sin(4.0f * (a0 + angle));
    // Lengths short of the inner circle are mirrored across it, so a spike doesn't point inwards.
    // If the inner radius were 50, -500 would become 100 + 500 = 600.
    if (spike <= inner) spike = 2.0f * inner - spike;
    const std::uint32_t c = WithAlpha(colour, alpha * c_spikeLengths[i]);
    const mlVector3D p0 = point(angle - kInnerHalfAngle, inner);
    const mlVector3D p1 = point(angle + kInnerHalfAngle, inner);
    const mlVector3D p2 = point(angle - kOuterHalfAngle, spike);
    const mlVector3D p3 = point(angle + kOuterHalfAngle, spike);
    // The texture's v coordinate runs from 1 at the inner edge to 0 at the tip.
    const gxPrimitiveVertex strip[4] = {{p0.x, p0.y, p0.z, c, 0.0f, 1.0f},
                                        {p1.x, p1.y, p1.z, c, 1.0f, 1.0f},
                                        {p2.x, p2.y, p2.z, c, 0.0f, 0.0f},
                                        {p3.x, p3.y, p3.z, c, 1.0f, 0.0f}};
    device->RenderPrimitive(gxRenderPrimitiveType_TriangleStrip, strip, 4);
  }
  device->SetRenderOption(gxRenderOption_DepthWriteEnable, true);
  device->SetRenderOption(gxRenderOption_DepthTestEnable, true);
}
