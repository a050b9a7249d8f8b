/*
 * Keeps a fixed pool of sprites drifting in a box that wraps round the camera. Render measures the
 * time step, lets UpdateParticles copy the weather's values, adjust the number of particles, fade
 * and move them, and then has Draw place them in the world. A particle is in one of four lists at
 * a time (free, fading in, active, fading out), and moving its pointer between them is its whole
 * life cycle. The copied settings and globals are shared by the update and the drawing, so a frame
 * without a time step draws with the values of the last update.
 */
#include "game/environment/GM_Mist.h"

#include "foundation/maths/ML_Transform.h"
#include "game/effects/creature/GM_CreatureEffectSwitcher.h"
#include "game/environment/weather/GM_CheckSinceLastGameTime.h"
#include "game/environment/weather/GM_WeatherManager.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "graphics/device/GX_MicrocodePrimitive.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDeviceTypes.h"
#include "graphics/device/GX_Shader_DualTransformSprite.h"
#include "graphics/scene/GX_BoundingVolume.h"
#include "graphics/scene/GX_Camera.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneDisplayView.h"
#include "sound/game/GM_SoundRandom.h"

#include <algorithm>
#include <cmath>

bool gmMist_Enabled = true;
// When off, the box stays where the last frame put it, and opacity is measured from the box's
// centre instead of the camera.
bool gmMist_UpdateSector = true;
bool gmMist_ForceOpaque = false;
bool gmMist_NoMotion = false;

gmMist* gmMist::s_instance = nullptr;

namespace gmMistImpl {

// The weather's values as the last update copied them.
gmMistSettings s_settings;
// Held outside the class instance, so the static OpacityAt can read it.
gmMistGlobals s_globals;

float Random() { return gmSoundRandom::DrawUnit(); }

// The low 8 bits of int(255 x value).
std::uint32_t Byte(float value) {
  const float scaled = 255.0f * value;
  // Converting a float outside the int range, or one that is not a number, is undefined, so those
  // give 0. Inside the range the value wraps and is not clamped: 1.0 gives 255, but 2.0 gives 510,
  // of which 254 is left.
  if (!(scaled > -2147483648.0f && scaled < 2147483648.0f)) return 0;
  return static_cast<std::uint32_t>(static_cast<int>(scaled)) & 0xFFu;
}

// A coordinate brought into the box once: a box size added below 0, taken off above it.
float WrapOnce(float value, float size) {
  // One shift brings back a step shorter than the box: with size 75, -2 becomes 73 and 76 becomes
  // 1.
  if (value < 0.0f) return value + size;
  if (value > size) return value - size;
  return value;
}

// The order within a list has no meaning, so a finished particle's slot is filled from the back.
// The index then stays where it is, because the particle moved into the slot still needs its own
// step.
void Fade(std::vector<gmMistParticle*>& list, float change, std::vector<gmMistParticle*>& done, bool in) {
  for (std::size_t i = 0; i < list.size();) {
    gmMistParticle* p = list[i];
    p->alpha += change;
    const bool finished = in ? p->alpha >= 1.0f : p->alpha <= 0.0f;
    if (!finished) {
      ++i;
      continue;
    }
    // An overshoot is cut back to full alpha. A particle that has faded out keeps its last value,
    // since InitialiseParticle sets the alpha again when it leaves the free list.
    if (in) p->alpha = 1.0f;
    done.push_back(p);
    list[i] = list.back();
    list.pop_back();
  }
}

}  // namespace gmMistImpl

gmMist::gmMist() {
  s_instance = this;
  SetFlags(GetFlags() | 0x1u);
  SetDisplayListIndex(c_displayList);
  // The box follows the camera: no bounds to cull it by.
  SetBoundingVolume(gxSharedBoundingVolumeInfinite);
  // Each list has room for the whole pool, so moving particles during play allocates nothing. The
  // lists point into m_particles, which is why the object must not be copied.
  for (auto* list : {&m_fadingIn, &m_active, &m_fadingOut, &m_free}) list->reserve(c_particleCount);
  if (gmTextureArchive* archive = gmTextureArchive::GetInstance())
    m_texture = archive->GetTextureInClassDir("Mist", gmTextureArchive::FX);
  for (int i = 0; i < c_particleCount; ++i) {
    if (i < c_initiallyActive) {
      InitialiseParticle(&m_particles[i], 1.0f);
      m_active.push_back(&m_particles[i]);
    } else {
      m_particles[i] = gmMistParticle{mlVector3D(0.0f, 0.0f, 0.0f), 0.0f};
      m_free.push_back(&m_particles[i]);
    }
  }
}

gmMist::~gmMist() {
  // The texture stays the archive's: the effects' texture group lists it until that group goes, and the archive
  // frees it with the level's other effect textures.
  if (s_instance == this) s_instance = nullptr;
}

void gmMist::InitialiseParticle(gmMistParticle* particle, float alpha) {
  using gmMistImpl::Random;
  // Drawing into separate locals fixes which random number goes to which axis; the order in which
  // function arguments are evaluated is not fixed.
  const float z = m_boxSize * Random();
  const float y = m_boxSize * Random();
  const float x = m_boxSize * Random();
  particle->position = mlVector3D(x, y, z);
  particle->alpha = alpha;
}

int gmMist::MoveFromBack(std::vector<gmMistParticle*>& from, std::vector<gmMistParticle*>& to, int count) {
  int moved = 0;
  while (moved < count && !from.empty()) {
    to.push_back(from.back());
    from.pop_back();
    ++moved;
  }
  return moved;
}

// The count covers the particles fading in and the active ones. With 200 active and 30 fading out,
// a count of 250 brings those 30 back and starts 20 free ones at alpha 0. When both lists run dry
// the number stays below the request.
void gmMist::SetParticleCount(int count) {
  const int current = static_cast<int>(m_fadingIn.size() + m_active.size());
  if (count > current) {
    int need = count - current;
    // Those fading out come back first, with the alpha they have.
    need -= MoveFromBack(m_fadingOut, m_fadingIn, need);
    while (need > 0 && !m_free.empty()) {
      gmMistParticle* p = m_free.back();
      m_free.pop_back();
      InitialiseParticle(p, 0.0f);
      m_fadingIn.push_back(p);
      --need;
    }
  } else if (count < current) {
    int excess = current - count;
    // Particles still fading in are taken first and keep the alpha they have reached, so none
    // jumps in brightness. Active ones make up what is missing.
    excess -= MoveFromBack(m_fadingIn, m_fadingOut, excess);
    MoveFromBack(m_active, m_fadingOut, excess);
  }
}

void gmMist::UpdateFadingInParticles(float timeStep) {
  gmMistImpl::Fade(m_fadingIn, c_fadeRate * timeStep, m_active, true);
}

void gmMist::UpdateFadingOutParticles(float timeStep) {
  gmMistImpl::Fade(m_fadingOut, -c_fadeRate * timeStep, m_free, false);
}

void gmMist::UpdateParticles(float timeStep) {
  using namespace gmMistImpl;
  const gmWeatherManager* weather = gmWeatherManager::GetInstance();
  // The copies come first because the particle count, the wind and the colour below, and the
  // drawing later, all read them. Without a weather manager the default settings apply and the
  // wind is still.
  s_globals = *gmWeatherManager::GetMistGlobals();
  s_settings = weather != nullptr ? weather->currentMist : gmMistSettings{};
  const mlVector3D wind = weather != nullptr ? weather->GetWindVelocity() : mlVector3D(0.0f, 0.0f, 0.0f);
  const float windScale = timeStep * s_globals.windSpeedScale;
  const mlVector3D w(wind.x * windScale, wind.y * windScale, wind.z * windScale);
  m_rise = s_settings.verticalDriftSpeed * timeStep;
  SetParticleCount(s_settings.particleCount);
  // While the sensor override is on, a colour given through SetColor stays in place and is not
  // overwritten by the weather's.
  if (!gmCreatureEffectSwitcher::s_vitrionSensorOverride) {
    const gxColor& c = s_settings.color;
    m_colour = Byte(c.a) << 24 | Byte(c.r) << 16 | Byte(c.g) << 8 | Byte(c.b);
  }
  // The fades follow SetParticleCount, so particles it has just moved take their first step in
  // this same update.
  UpdateFadingInParticles(timeStep);
  UpdateFadingOutParticles(timeStep);
  if (gmMist_NoMotion) return;
  for (auto* list : {&m_active, &m_fadingIn, &m_fadingOut}) {
    for (gmMistParticle* p : *list) {
      // Each axis gets its own factor, 0.8 to 1.2 for a draw between 0 and 1, so the sprites do
      // not move as one sheet. The vertical drift is added without that spread.
      const float sx = w.x * (0.8f + 0.4f * Random());
      const float sy = w.y * (0.8f + 0.4f * Random());
      const float sz = w.z * (0.8f + 0.4f * Random()) + m_rise;
      p->position.x = WrapOnce(p->position.x + sx, m_boxSize);
      p->position.y = WrapOnce(p->position.y + sy, m_boxSize);
      p->position.z = WrapOnce(p->position.z + sz, m_boxSize);
    }
  }
}

float gmMist::OpacityAt(float r) {
  const gmMistGlobals& g = gmMistImpl::s_globals;
  // The order of the tests keeps both divisors above 0. With near distances 0.1 and 0.3, r = 0.2
  // gives 0.5; with a far distance of 0.8, r = 0.9 gives 0.5 on the way down.
  if (r <= g.nearAlpha0Distance || r >= 1.0f) return 0.0f;
  if (r < g.nearAlpha1Distance) return (r - g.nearAlpha0Distance) / (g.nearAlpha1Distance - g.nearAlpha0Distance);
  if (r <= g.farAlphaDistance) return 1.0f;
  return (1.0f - r) / (1.0f - g.farAlphaDistance);
}

void gmMist::Render() {
  float timeStep = 0.0f;
  m_spritesDrawn = 0;
  // The time check stands before the enabled switch, so time is still followed while the mist is
  // off and switching it on again brings no long step.
  if (!CheckSinceLastGameTime(m_lastTime, timeStep)) return;
  if (!gmMist_Enabled) return;
  if (timeStep > 0.0f) UpdateParticles(timeStep);
  if (g_currentSceneDisplay == nullptr) return;
  Draw();
}

void gmMist::Draw() {
  using namespace gmMistImpl;
  mlVector3D camera(0.0f, 0.0f, 0.0f);
  if (const gxCamera* node = g_currentSceneDisplay->GetCamera())
    if (const mlTransform* t = node->GetLocalToParentTransform()) camera = t->GetTranslation();
  const float half = m_boxSize / 2.0f;
  mlVector3D reference;
  if (gmMist_UpdateSector) {
    m_sectorOrigin = mlVector3D(camera.x - half, camera.y - half, camera.z - half);
    reference = camera;
  } else {
    reference = mlVector3D(m_sectorOrigin.x + half, m_sectorOrigin.y + half, m_sectorOrigin.z + half);
  }
  // The lower corner of the grid cell that holds the box's corner. The box reaches at most into
  // the next cell, so one shift per axis is enough below: with the corner at 100 the cell starts
  // at 75, and a particle at 10 lands on 85, is below 100 and moves to 160. floor also rounds
  // negative corners down, so -10 gives -75.
  const mlVector3D cell(m_boxSize * std::floor(m_sectorOrigin.x / m_boxSize),
                        m_boxSize * std::floor(m_sectorOrigin.y / m_boxSize),
                        m_boxSize * std::floor(m_sectorOrigin.z / m_boxSize));
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return;
  auto* sprites = dynamic_cast<gxMicrocodePrimitive*>(device->GetPrimitiveRenderer());
  if (sprites == nullptr) return;
  device->SetTexture(0, m_texture);
  // Without the depth test the mist is drawn over what is already on the screen. The early returns
  // lie above the first state change, so every path that changes these settings also reaches the
  // lines that set them again at the end.
  device->SetRenderOption(gxRenderOption_DepthWriteEnable, false);
  device->SetRenderOption(gxRenderOption_DepthTestEnable, false);
  device->SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Alpha);
  // Square sprites about their points, a sprite's size its half width.
  const mlVector3D offsets[2] = {mlVector3D(1.0f, 1.0f, 0.0f), mlVector3D(1.0f, 1.0f, 0.0f)};
  gxShader_DualTransformSprite::SetSpriteOffsets(offsets);
  gxShader_DualTransformSprite::SetSpriteRadius(1.0f);
  gxShader_DualTransformSprite::SetSpriteRadiusMax(256.0f);
  sprites->PrimitiveStartSpriteSet();
  const float mistAlpha = s_settings.alpha;
  for (const auto* list : {&m_active, &m_fadingIn, &m_fadingOut}) {
    for (const gmMistParticle* p : *list) {
      mlVector3D q(p->position.x + cell.x, p->position.y + cell.y, p->position.z + cell.z);
      if (q.x < m_sectorOrigin.x) q.x += m_boxSize;
      if (q.y < m_sectorOrigin.y) q.y += m_boxSize;
      if (q.z < m_sectorOrigin.z) q.z += m_boxSize;
      const float dx = q.x - reference.x, dy = q.y - reference.y, dz = q.z - reference.z;
      // Half a box away, 37.5 units, gives 1. The corners of the box lie beyond that and stay
      // clear unless the mist is forced opaque.
      const float r = 2.0f * std::sqrt(dx * dx + dy * dy + dz * dz) / m_boxSize;
      const float f = (gmMist_ForceOpaque ? 1.0f : OpacityAt(r)) * mistAlpha;
      const float a = p->alpha * f;
      if (!(a > 0.0f)) continue;
      // The alpha byte of m_colour is dropped here; the sprite's opacity comes from its fade, its
      // distance and the settings' alpha.
      const std::uint32_t colour = (m_colour & 0x00FFFFFFu) | Byte(a) << 24;
      sprites->PrimitiveAddSpriteVertex(q.x, q.y, q.z, colour, s_globals.spriteScale);
      ++m_spritesDrawn;
    }
  }
  sprites->PrimitiveEndSpriteSet();
  device->SetRenderOption(gxRenderOption_DepthWriteEnable, true);
  device->SetRenderOption(gxRenderOption_DepthTestEnable, true);
  gxShader_DualTransformSprite::SetSpriteRadiusMax(128.0f);
}
