/*
 * Builds the snow's node tree once and then feeds it shared values each frame. The constructor
 * finds the texture, and CreateSnow makes the harmonics, the brush and the chain of cluster,
 * interpolator and proxy for each mesh. Each update advances the clock, reads the weather, works
 * out the gust amplitudes and the focus point, and only then runs the base class's Update. Render
 * draws nothing itself: it records the camera, from which the next update places the focus, and
 * sets up the sprite shader. The harmonics, clock, focus and camera are globals, so two snow
 * effects would share them.
 */
#include "game/environment/weather/GM_SnowEffect.h"

#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/maths/ML_Vector2D.h"
#include "foundation/util/UT_Localisation.h"
#include "game/environment/weather/GM_SnowClusterMotion.h"
#include "game/environment/weather/GM_SnowMeshProxy.h"
#include "game/environment/weather/GM_SnowPattern.h"
#include "game/environment/weather/GM_SnowRandom.h"
#include "game/environment/weather/GM_StaticSnowflakeDistribution.h"
#include "game/environment/weather/GM_WeatherManager.h"
#include "game/flow/executor/GM_Game.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_MicrocodeClient.h"
#include "graphics/device/GX_Shader_DualTransformSprite.h"
#include "graphics/scene/GX_BoundingVolume.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneDisplayView.h"
#include "graphics/scene/GX_SceneNodeMotionInterpolator.h"

#include <algorithm>
#include <cmath>
#include <vector>

WindHarmonic g_windHarmonicArray[c_windHarmonicCount];
float g_windHarmonicScaleArray[c_windHarmonicCount] = {1.0f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
// Direction x scale x gust amplitude, worked out again by UpdateWind in each update and read by
// the clusters.
mlVector3D g_windHarmonicAmplitude[c_windHarmonicCount];
float g_currentTime = 0.0f;
float g_focusDistance = 35.0f;
mlVector3D g_focusPosition(0.0f, 0.0f, 0.0f);
// Both camera values are zero until the first Render, so until then the focus point is the origin.
mlVector3D g_cameraPosition(0.0f, 0.0f, 0.0f);
mlVector3D g_cameraForward(0.0f, 0.0f, 0.0f);
gmSnowEffect* gmSnowEffect::s_instance = nullptr;

namespace gmSnowEffectImpl {

// Each node of the snow's tree draws in the snow's list.
void ApplyDisplayList(gxSceneNode* node, int index) {
  node->SetDisplayListIndex(index);
  for (gxSceneNode* child = node->GetFirstChild(); child != nullptr; child = node->GetNextChild(child))
    ApplyDisplayList(child, index);
}

}  // namespace gmSnowEffectImpl

gxMicrocodeClient* CreateSpriteBrush(int flakeCount) {
  const int n = std::max(flakeCount, 0);
  std::vector<mlVector4D> positions(static_cast<std::size_t>(n));
  std::vector<gxColor> colours(static_cast<std::size_t>(n));
  std::vector<mlVector2D> coords(static_cast<std::size_t>(n));
  // The strip holds the flake count and then the indices: three flakes give 3, 0, 1, 2. The
  // entries are 16-bit, so the count must not exceed 65535.
  std::vector<unsigned short> strip(static_cast<std::size_t>(n) + 1);
  strip[0] = static_cast<unsigned short>(n);
  const gmStaticSnowflakeDistribution distribution(1.0f);
  // With no flakes the loop is skipped, so the division by n never meets zero.
  for (int i = 0; i < n; ++i) {
    mlVector3D p(0.0f, 0.0f, 0.0f);
    mlVector3D normal(0.0f, 0.0f, 1.0f);
    mlVector2D uv(0.0f, 0.0f);
    distribution.Visit(p, normal, colours[static_cast<std::size_t>(i)], uv, static_cast<float>(i) / static_cast<float>(n));
    positions[static_cast<std::size_t>(i)] = mlVector4D(p.x, p.y, p.z, 1.0f);
    coords[static_cast<std::size_t>(i)] = uv;
    strip[static_cast<std::size_t>(i) + 1] = static_cast<unsigned short>(i);
  }
  return new gxMicrocodeClientPermanent(6, true, false, true, false, strip.data(), static_cast<int>(strip.size()), 1,
                                        positions.data(), colours.data(), nullptr, coords.data(), nullptr);
}

gmSnowEffect::gmSnowEffect() {
  s_instance = this;
  SetFlags(GetFlags() | 0x3u);
  SetBoundingVolume(gxSharedBoundingVolumeInfinite);
  // Must come before CreateSnow, since each proxy is given m_texture when it is made. Without an
  // archive it stays null.
  if (gmTextureArchive* archive = gmTextureArchive::GetInstance())
    m_texture = archive->GetTextureInClassDir("snowflake", gmTextureArchive::FX);
  CreateSnow(c_clusters, c_meshesPerCluster, c_flakeCount);
  // Done last, because nodes added after this walk would not get the list index.
  gmSnowEffectImpl::ApplyDisplayList(this, c_displayList);
}

gmSnowEffect::~gmSnowEffect() {
  // The tree's proxies name the brush: the tree goes first.
  while (gxSceneNode* child = GetFirstChild()) delete child;
  delete m_brush;
  // The texture stays the archive's: the effects' texture group lists it until that group goes, and the archive
  // frees it with the level's other effect textures.
  if (s_instance == this) s_instance = nullptr;
}

// The order of the random draws decides the layout: harmonics first, then the brush's flakes, then
// the clusters. Adding, removing or moving one draw changes everything made after it.
void gmSnowEffect::CreateSnow(int clusters, int meshesPerCluster, int flakeCount) {
  auto r = [] { return gmSnowRandom(); };
  for (int i = 0; i < c_windHarmonicCount; ++i) {
    WindHarmonic& h = g_windHarmonicArray[i];
    g_windHarmonicScaleArray[i] = 1.0f;
    const float dx = r() - 0.5f;
    const float dy = r() - 0.5f;
    const float dz = r() - 0.5f;
    h.direction = mlVector3D(dx, dy, dz);
    // Harmonics 0 to 2 get multiple 1 and 3 to 5 get multiple 2, each trio covering axes 0, 1 and
    // 2. For example, i = 4 has multiple 2 and axis 1.
    h.harmonic = i / 3 + 1;
    // The faster trio pushes a fifth as hard: its components stay within 0.1 either way instead of
    // 0.5.
    if (h.harmonic == 2) h.direction = mlVector3D(0.2f * dx, 0.2f * dy, 0.2f * dz);
    // From 0.05 to just under 0.25. FastNormalisedSin multiplies the whole phase by the harmonic,
    // so the second trio gusts at twice this rate.
    h.frequency = 0.05f + r() * 0.2f;
    h.axis = i % 3;
  }
  m_brush = CreateSpriteBrush(flakeCount);
  const float R = g_snowPatternRepeatDistance;
  for (int c = 0; c < clusters; ++c) {
    // Spread over one cell about the origin, -25 to just under 25 for R = 50. This uses the repeat
    // distance in force now; a later weather update may change it.
    const float x = r() * R - R / 2.0f;
    const float y = r() * R - R / 2.0f;
    const float z = r() * R - R / 2.0f;
    // The meshes of one group start at the same point, so they drift and jump alike; their
    // proxies' random orientations set them apart.
    for (int m = 0; m < meshesPerCluster; ++m) {
      auto* proxy = new gmSnowMeshProxy(m_brush, m_texture, gmSnowMeshProxy::c_scale);
      mlQuaternion q;
      // Points outside the unit ball are drawn again, so that the normalised orientations favour
      // no direction; zero is refused because it cannot be normalised.
      do {
        q = mlQuaternion(2.0f * r() - 1.0f, 2.0f * r() - 1.0f, 2.0f * r() - 1.0f, 2.0f * r() - 1.0f);
      } while (q.MagnitudeSquared() > 1.0f || q.MagnitudeSquared() == 0.0f);
      q.Normalise();
      proxy->SetOrientation(q);
      auto* cluster = new gmSnowClusterMotion;
      // Clusters are attached in the order they are made, directly under the snow; GetCluster
      // relies on that and on there being no other direct children.
      cluster->SetParent(this, kLastChild);
      cluster->SetPosition(x, y, z);
      // Must follow SetPosition: it copies the node's transform into the base position, which
      // Update then advances and writes back.
      cluster->TakeTransform();
      auto* interpolator = new gxSceneNodeMotionInterpolator(cluster);
      proxy->SetParent(interpolator, kLastChild);
      cluster->SetChildren(interpolator, proxy);
    }
  }
  m_meshCount = clusters * meshesPerCluster;
}

gmSnowClusterMotion* gmSnowEffect::GetCluster(int i) const {
  return static_cast<gmSnowClusterMotion*>(GetChild(i));
}

void gmSnowEffect::UpdateFromWeatherSettings() {
  const gmWeatherManager* weather = gmWeatherManager::GetInstance();
  const gmSnowSettings s = weather != nullptr ? weather->currentSnow : gmSnowSettings{};
  const gmSnowGlobals& g = *gmWeatherManager::GetSnowGlobals();
  // Truncated, so a density of 0.5 with 45 meshes asks for 22. The clusters approach this number
  // as they jump, not at once.
  m_targetCount = static_cast<int>(std::clamp(s.density, 0.0f, 1.0f) * static_cast<float>(m_meshCount));
  float descent = s.descentSpeed;
  // A speed beyond 100 either way is replaced by 1, not clamped to the limit.
  if (std::fabs(descent) > 100.0f) descent = 1.0f;
  const mlVector3D wind = weather != nullptr ? weather->GetWindVelocity() : mlVector3D(0.0f, 0.0f, 0.0f);
  // Descent is taken from z, so a positive speed falls. It is not multiplied by the wind scale.
  m_velocity = mlVector3D(wind.x * g.windSpeedScale, wind.y * g.windSpeedScale, wind.z * g.windSpeedScale - descent);
  m_gustAmplitude = s.gustAmplitude;
  // The result lies between 25 and 115; a setting of 20 gives 35.
  g_focusDistance = 15.0f + std::clamp(s.focusDistance, 10.0f, 100.0f);
  g_brushScale = g.brushScale;
  // The pattern functions divide by this, so it must not be zero.
  g_snowPatternRepeatDistance = g.repeatDistance;
  g_snowPatternRepeatBias.z = s.focusZOffset;
}

void gmSnowEffect::UpdateWind() {
  for (int i = 0; i < c_windHarmonicCount; ++i) {
    const mlVector3D& d = g_windHarmonicArray[i].direction;
    // With a direction x of 0.4, a scale of 1 and a gust amplitude of 2, the amplitude is 0.8; the
    // cluster's factor of 7 makes that a swing of 5.6 in its velocity.
    const float k = g_windHarmonicScaleArray[i] * m_gustAmplitude;
    g_windHarmonicAmplitude[i] = mlVector3D(d.x * k, d.y * k, d.z * k);
  }
  g_focusPosition = mlVector3D(g_cameraPosition.x + g_cameraForward.x * g_focusDistance,
                               g_cameraPosition.y + g_cameraForward.y * g_focusDistance,
                               g_cameraPosition.z + g_cameraForward.z * g_focusDistance);
}

void gmSnowEffect::Update() {
  const gmGame* game = gmGame::GetInstance();
  // The fallback step, used when there is no game, has no simulation scale applied.
  UpdateWithTimeStep(game != nullptr ? game->GetTimeStep() * game->GetSimulationTimeScale()
                                     : utLocalisation::GetTimeStep());
}

void gmSnowEffect::UpdateWithTimeStep(float timeStep) {
  g_currentTime += timeStep;
  gmSnowClusterMotion::s_timeStep = timeStep;
  UpdateFromWeatherSettings();
  UpdateWind();
  // The clusters read the step, clock, velocity, amplitudes and focus in their own Update, so all
  // of these must be set before this call.
  gxSceneNode::Update();
}

void gmSnowEffect::Render() {
  // Without a camera transform the position falls back to the origin, while the forward vector
  // keeps its last value.
  g_cameraPosition = mlVector3D(0.0f, 0.0f, 0.0f);
  const gxCamera* camera = g_currentSceneDisplay != nullptr ? g_currentSceneDisplay->GetCamera() : nullptr;
  if (const mlTransform* t = camera != nullptr ? camera->GetLocalToParentTransform() : nullptr) {
    g_cameraPosition = t->GetTranslation();
    const mlMatrix3x4& m = t->GetMatrix();
    mlVector3D forward(m.row0.x, m.row0.y, m.row0.z);
    const float scale = t->GetScale();
    // Divides the node's scale out of the matrix row, so the focus distance is not stretched by
    // it; a scale of 0 is left alone to avoid dividing by zero.
    if (scale != 1.0f && scale != 0.0f) forward = mlVector3D(forward.x / scale, forward.y / scale, forward.z / scale);
    g_cameraForward = forward;
  }
  const mlVector3D offsets[2] = {mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(2.0f, 2.0f, 0.0f)};
  // These settings belong to the shader class, not to this node, so they hold for later sprite
  // draws until set again.
  gxShader_DualTransformSprite::SetSpriteOffsets(offsets);
  gxShader_DualTransformSprite::SetSpriteRadius(1.0f);
  gxShader_DualTransformSprite::SetSpriteRadiusMax(32.0f);
}
