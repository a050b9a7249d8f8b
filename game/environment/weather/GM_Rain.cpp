/*
 * Moves a small set of rain patches inside one cube and draws that cube again in each visible cell
 * around the world's origin. The constructor makes the brush and the random patch positions; each
 * Render then measures the time step, moves the patches, hands the drawing values to the base node
 * and walks the oct-tree. The leaves of that walk do the drawing, so the positions and the frustum
 * must be up to date before it starts.
 */
#include "game/environment/weather/GM_Rain.h"

#include "foundation/maths/ML_AlignedBox.h"
#include "game/environment/weather/GM_CheckSinceLastGameTime.h"
#include "game/environment/weather/GM_WeatherManager.h"
#include "game/render/shaders/GM_Shader_Rain.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/scene/GX_SceneDisplayUtil.h"
#include "graphics/scene/GX_SceneDisplayView.h"
#include "sound/game/GM_SoundRandom.h"

#include <algorithm>

gmRain* g_rainNode = nullptr;
int g_rainNodesDrawn = 0;
bool updateViewPosition = true;
float fadeDistanceToDrawDistanceRatio = 0.85f;
gxMicrocodeClient* gmRain::s_brush = nullptr;

namespace gmRainImpl {

// A value in [0, m] from the shared generator.
float Random(float m) { return m * static_cast<float>(gmSoundRandom::Draw()) * gmSoundRandom::kReciprocalMax; }

const gmRainSettings& CurrentRain() {
  static const gmRainSettings none{};
  const gmWeatherManager* weather = gmWeatherManager::GetInstance();
  // Without a weather manager the default settings stand in, so callers need no null test.
  return weather != nullptr ? weather->currentRain : none;
}

}  // namespace gmRainImpl

gmRain::gmRain() {
  SetFlags(GetFlags() | 0x1u);
  SetDisplayListIndex(c_displayList);
  // The order matters: PushRainData passes on the brush, the colour and the start and end arrays
  // that these two calls set up.
  InitialiseRainBrush();
  InitialiseRainCube();
  PushRainData();
  g_rainNode = this;
}

gmRain::~gmRain() {
  if (g_rainNode == this) g_rainNode = nullptr;
  // The node's own destruction deletes the brush.
  if (s_brush == GetBrush()) s_brush = nullptr;
}

float gmRain::WrapIntoCube(float value, float size) {
  // With a size of zero or less the loops below could run without end.
  if (!(size > 0.0f)) return value;
  while (value < 0.0f) value += size;
  while (!(value < size)) value -= size;
  return value;
}

void gmRain::InitialiseRainBrush() {
  using gmRainImpl::Random;
  m_rainColour = gmRainImpl::CurrentRain().color;
  const gmRainGlobals& g = *gmWeatherManager::GetRainGlobals();
  gxPrimitiveVertex drops[c_dropCount] = {};
  for (gxPrimitiveVertex& d : drops) {
    d.x = Random(g.brushWidth);
    d.y = Random(g.brushWidth);
    d.z = Random(g.brushHeight);
  }
  s_brush = gmShader_Rain::CreateRainPatch(drops, c_dropCount);
}

void gmRain::InitialiseRainCube() {
  using gmRainImpl::Random;
  m_start = m_positions[0];
  m_end = m_positions[1];
  const float size = gmWeatherManager::GetRainGlobals()->cubeSize;
  for (int i = 0; i < c_patchCount; ++i) {
    const float x = Random(size);
    const float y = Random(size);
    const float z = Random(size);
    // Start and end are equal, so the patches have no movement until the first update.
    m_start[i] = mlVector4D(x, y, z, 1.0f);
    m_end[i] = m_start[i];
  }
}

void gmRain::PushRainData() {
  const gmRainGlobals& g = *gmWeatherManager::GetRainGlobals();
  // The arrays hold 50 patches: a setting of 80 draws 50, a negative one none.
  const int count = std::clamp(gmRainImpl::CurrentRain().particleCount, 0, c_patchCount);
  SetRainData(s_brush, 1, m_rainColour, g.drawDistance * fadeDistanceToDrawDistanceRatio, 128.0f * g.alphaClampMax);
  SetPatches(count, m_start, m_end);
}

void gmRain::UpdateRainCube(float timeStep, const mlVector3D& velocity) {
  // Last step's ends become this step's starts, which keeps the motion continuous.
  std::swap(m_start, m_end);
  const float size = gmWeatherManager::GetRainGlobals()->cubeSize;
  const mlVector4D step(velocity.x * timeStep, velocity.y * timeStep, velocity.z * timeStep, 0.0f);
  for (int i = 0; i < c_patchCount; ++i) {
    mlVector4D& s = m_start[i];
    s.x = WrapIntoCube(s.x, size);
    s.y = WrapIntoCube(s.y, size);
    s.z = WrapIntoCube(s.z, size);
    // The end is left unwrapped so that it lies exactly one step from its start. In a cube of size
    // 10, a start of 9.5 and a step of 1 end at 10.5; the next update wraps that to a start of 0.5
    // and ends at 1.5.
    m_end[i] = mlVector4D(s.x + step.x, s.y + step.y, s.z + step.z, s.w);
  }
}

void gmRain::Render() {
  float timeStep = 0.0f;
  // Comes before the test for rain being on, so the clock is followed while it is off and the
  // first step after switching on is an ordinary one.
  if (!CheckSinceLastGameTime(m_lastGameTime, timeStep)) return;
  const gmRainSettings& rain = gmRainImpl::CurrentRain();
  if (!g_enableRain || rain.particleCount == 0) return;
  const gmRainGlobals& g = *gmWeatherManager::GetRainGlobals();
  mlVector3D wind(0.0f, 0.0f, 0.0f);
  if (const gmWeatherManager* weather = gmWeatherManager::GetInstance()) wind = weather->GetWindVelocity();
  const mlVector3D velocity(wind.x * g.windSpeedScale, wind.y * g.windSpeedScale,
                            wind.z * g.windSpeedScale - rain.fallSpeed);
  m_rainColour = rain.color;
  if (timeStep > 0.0f) UpdateRainCube(timeStep, velocity);
  PushRainData();
  // With updateViewPosition off the last frustum stays, and the cells drawn no longer follow the
  // camera.
  if (updateViewPosition && g_currentSceneDisplay != nullptr) {
    gxSceneDisplayUtil::BuildFrustum(*g_currentSceneDisplay, m_frustum, g.drawDistance);
    m_frustumBuilt = true;
  }
  if (!m_frustumBuilt) return;
  g_rainNodesDrawn = 0;
  // 512 is 2 to the power of c_octTreeDepth, so nine halvings end at exactly one cube: with a cube
  // size of 10, from 5120 down to 10. The volume is centred on the origin in x and y and starts
  // two brush heights below zero in z.
  const float size = 512.0f * g.cubeSize;
  OctTreeCull(c_octTreeDepth, size, mlVector3D(-size / 2.0f, -size / 2.0f, -2.0f * g.brushHeight));
}

void gmRain::OctTreeCull(int depth, float size, const mlVector3D& corner) {
  const gmRainGlobals& g = *gmWeatherManager::GetRainGlobals();
  // Patches start anywhere in the cell and their drops reach up to a brush further, so the box is
  // widened by the brush. Without that, cells just outside the view would vanish with drops still
  // in sight.
  const mlxAlignedBox box(corner, mlVector3D(corner.x + size + g.brushWidth, corner.y + size + g.brushWidth,
                                             corner.z + size + g.brushHeight));
  mlxFrustum::ClipStatus status = mlxFrustum::ClipStatus_All;
  // Rejecting a node drops all the cells beneath it, which keeps the walk short.
  if (m_frustum.Test(box, status) == mlxFrustum::kOutside) return;
  if (depth == 0) {
    ++g_rainNodesDrawn;
    // Each leaf draws the same patches; only this offset differs, so it has to be set before the
    // base node renders.
    SetOffset(corner);
    gmRainNode::Render();
    return;
  }
  const float h = size / 2.0f;
  static constexpr float kOctants[8][3] = {{0, 0, 0}, {0, 0, 1}, {0, 1, 0}, {0, 1, 1},
                                           {1, 0, 0}, {1, 0, 1}, {1, 1, 0}, {1, 1, 1}};
  for (const auto& o : kOctants)
    OctTreeCull(depth - 1, h, mlVector3D(corner.x + o[0] * h, corner.y + o[1] * h, corner.z + o[2] * h));
}
