/*
 * Chooses how a creature is drawn and sets up each of its passes. SetEffect records a request, and
 * Update lets a running effect finish before the current effect follows it. Culling gathers the
 * creature into a sub-list, which BuildEffect files under one or more phases with a pass index;
 * PreRender turns that index into a render mode, colours and light, and PostRender puts the shared
 * state back. Shader values and light states are globals shared by all switchers, so a pass must
 * set what it needs before it draws.
 */
#include "game/effects/creature/GM_CreatureEffectSwitcher.h"

#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Scalar.h"
#include "foundation/maths/ML_Sphere.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/util/UT_Localisation.h"
#include "game/actors/creatures/GM_CreatureWarpGate.h"
#include "game/effects/creature/GM_EcoPlayerShadowVisitor.h"
#include "game/effects/creature/GM_EcoShadowVisitor.h"
#include "game/effects/creature/GM_StealthSuitParameters.h"
#include "game/environment/eco/ECO_Collection.h"
#include "game/flow/UT_RandomSeed.h"
#include "game/flow/executor/GM_GameTime.h"
#include "game/render/GM_CreatureEffectsManager.h"
#include "game/render/GM_RenderingInfo.h"
#include "game/render/displaylists/GM_DisplayListIndex.h"
#include "game/render/displaylists/GM_DisplayList_CreatureEffects.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/shaders/GM_ShaderLighting.h"
#include "game/render/shadows/GM_CompressedShadowMap.h"
#include "graphics/device/GX_PS2ShaderSources.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/scene/GX_MeshElement.h"
#include "graphics/scene/GX_SceneTraversalInfo.h"

#include <algorithm>
#include <cmath>

// While set, a creature gets a single pass in phase 5 with code 6 whatever its current effect, and
// creatures other than the player fade with distance.
bool gmCreatureEffectSwitcher::s_vitrionSensorOverride = false;
// When false, culling finds no effects list, and so no effect passes are built.
bool gmCreatureEffectSwitcher::s_effectsEnabled = true;
bool gmCreatureEffectSwitcher::skipEmptyStuff = true;

namespace gmCreatureEffectSwitcherImpl {

// The sub-list of the creature being culled, between its two cull counts.
unsigned short s_subList = 0;

// Colours as the shaders take them: alpha first.
constexpr gxColor Argb(float a, float r, float g, float b) {
  return gxColor(r, g, b, a);
}

// The fraction is not limited here; callers that can leave 0 to 1 clamp it first.
float Lerp(float from, float to, float t) {
  return from + t * (to - from);
}

gxColor Lerp(const gxColor& from, const gxColor& to, float t) {
  return gxColor(Lerp(from.r, to.r, t), Lerp(from.g, to.g, t), Lerp(from.b, to.b, t), Lerp(from.a, to.a, t));
}

// A texture offset steps by its speed less the whole part it had, so that it wraps.
float StepOffset(float offset, float speed) {
  // An offset of 0.95 with a speed of 0.1 becomes 1.05, and the next step gives 0.15. The speed is
  // an amount per call, not per second.
  return offset + speed - std::trunc(offset);
}

// Relative to the node's parent; a missing node or transform counts as the origin.
mlVector3D Translation(const gxSceneNode* node) {
  const mlTransform* transform = node != nullptr ? node->GetLocalToParentTransform() : nullptr;
  return transform != nullptr ? transform->GetTranslation() : mlVector3DZero;
}

mlQuaternion Rotation(const gxSceneNode* node) {
  const mlTransform* transform = node != nullptr ? node->GetLocalToParentTransform() : nullptr;
  return transform != nullptr ? transform->GetRotation() : mlQuaternionIdentity;
}

float Dot(const mlVector3D& a, const mlVector3D& b) {
  return a.x * b.x + a.y * b.y + a.z * b.z;
}

// The two quarter turns about Z that face the tunnel across the gate, built on first use.
const mlQuaternion& QuarterTurn(bool positive) {
  static const mlQuaternion s_positive(mlAxis::Z, gmCreatureEffectSwitcher::c_quarterTurn);
  static const mlQuaternion s_negative(mlAxis::Z, -gmCreatureEffectSwitcher::c_quarterTurn);
  return positive ? s_positive : s_negative;
}

// Culls a model into a new sub-list of the list at world placement (the walk's camera matrix), returning the
// sub-list's number. A missing model leaves the sub-list empty, which draws nothing.
unsigned short CullIntoSubList(gmDisplayList_CreatureEffects& list, gxSceneNode* model) {
  const unsigned short subList = list.BeginSubList();
  gxSceneTraversalInfo* walk = gxSceneTraversalInfo::s_current_traversal_info;
  if (model != nullptr && walk != nullptr && walk->GetMatrixDepth() > 0) {
    // The matrix stack is contiguous, so the bottom entry lies depth - 1 entries below the top:
    // two below it at depth 3. A copy of it is pushed, which leaves the walk's own matrices
    // untouched.
    const mlMatrix3x4& world = *(&walk->GetTopMatrix() - (walk->GetMatrixDepth() - 1));
    *walk->PushMatrix() = world;
    model->Cull();
    walk->PopMatrix();
  }
  // Reached without a model too, so that each BeginSubList has its EndSubList.
  list.EndSubList();
  return subList;
}

// The models are shared, and a new placement overwrites the last one. Each placement must
// therefore be culled before the model is placed again.
void Place(gxSceneNode* model, const mlVector3D& position, const mlQuaternion& rotation, float scale) {
  if (model == nullptr) return;
  model->SetDisplayListIndex(gmDisplayListIndex_CreatureEffects);
  model->SetLocalToParentTransform(mlTransform(rotation, position, scale));
}

// Null without a manager; Place and CullIntoSubList both accept that.
gxSceneNode* Model(int slot) {
  const gmCreatureEffectsManager* manager = gmCreatureEffectsManager::s_instance;
  return manager != nullptr ? manager->GetModel(slot) : nullptr;
}

float GameTime() {
  return gmGameTime::s_instance != nullptr ? gmGameTime::s_instance->Get(0.0f) : 0.0f;
}

// fmod(k x game time, length): the tunnel's texture scroll.
float Scroll(float k, float length) {
  // With k 0.3 and length 4, 20 seconds give 6 and wrap to 2. The tunnel's lengths of 4 and 3 are
  // whole numbers and are multiplied by whole numbers, so the jump at the wrap is a whole number
  // of texture repeats.
  return std::fmod(k * GameTime(), length);
}

void SetTextureTranslation(float u, float v) {
  mlMatrix4x4& m = *g_transformStateSource_texture.GetData();
  // The translation sits in the fourth row. The matrix is written in place, so MarkChanged has to
  // follow.
  m = mlMatrix4x4(mlVector4D(1.0f, 0.0f, 0.0f, 0.0f), mlVector4D(0.0f, 1.0f, 0.0f, 0.0f),
                  mlVector4D(0.0f, 0.0f, 1.0f, 0.0f), mlVector4D(u, v, 0.0f, 1.0f));
  g_transformStateSource_texture.MarkChanged();
}

void* TunnelTexture(int which) {
  const gmCreatureEffectsManager* manager = gmCreatureEffectsManager::s_instance;
  return manager != nullptr ? manager->GetStateBlockOrNull(gmCreatureEffectSwitcher::c_tunnelTextureBlocks[which])
                            : nullptr;
}

// These are globals, overwritten by the next shock, field, glow or boss pass of any creature.
void SetShock(float expansion, float offsetU, float offsetV, const gxColor& colour) {
  g_gmElectricShockExpansion = expansion;
  g_gmElectricShockOffset[0] = offsetU;
  g_gmElectricShockOffset[1] = offsetV;
  g_gmElectricShockColor = colour;
}

}  // namespace gmCreatureEffectSwitcherImpl

namespace SwitcherImpl = gmCreatureEffectSwitcherImpl;

// A serves both plain shocks, B the ragdoll glow, C the electro field, D the heavy shock, E the
// boss hit and F the boss slap. The six blocks belong to the switcher; the stealth parameters
// start as a pointer to a shared global and are not deleted with them.
gmCreatureEffectSwitcher::gmCreatureEffectSwitcher(gxSceneNode* creatureNode)
    : m_stateA(new ShockState),
      m_stateB(new GlowState),
      m_stealth(&g_defaultStealthSuitParameters),
      m_stateC(new FieldState),
      m_stateD(new ShockState),
      m_stateE(new BossState),
      m_stateF(new BossState{8.0f, 0.01f, 2.0f, 0.0f}),
      m_creatureNode(creatureNode) {}

gmCreatureEffectSwitcher::~gmCreatureEffectSwitcher() {
  delete m_stateA;
  delete m_stateB;
  delete m_stateC;
  delete m_stateD;
  delete m_stateE;
  delete m_stateF;
}

// Requests.

void gmCreatureEffectSwitcher::SetEffect(int effect) {
  // Asking for the same effect again does nothing, so a caller may repeat its request each frame
  // without restarting the timer. To restart an effect, another one has to be requested in
  // between.
  if (effect == m_requestedEffect) return;
  m_requestedEffect = effect;

  FieldState& field = *m_stateC;
  // The timer is refilled as soon as the effect is requested, even if the effect itself has to
  // wait for another to end.
  switch (effect) {
    case CreatureEffect_BossSlap:
      m_stateF->remaining = m_stateF->duration;
      break;
    case CreatureEffect_BossHit:
      m_stateE->remaining = m_stateE->duration;
      break;
    case CreatureEffect_ShockHeavy:
      m_stateD->remaining = m_stateD->duration;
      break;
    case CreatureEffect_Ragdoll:
      m_stateB->remaining = m_stateB->duration;
      break;
    case CreatureEffect_Shock:
    case CreatureEffect_ShockTimed:
      m_stateA->remaining = m_stateA->duration;
      break;
    case CreatureEffect_ElectroField:
      if (field.phase == FieldState::FadingOut) {
        // The timer is rescaled to keep the strength the field has reached. With a fade-out of 2
        // seconds and a fade-in of 1, a timer of 1.5 becomes 0.75, which is three quarters in both
        // phases.
        field.timer = field.timer * field.fadeInTime / field.fadeOutTime;
        field.phase = FieldState::FadingIn;
      } else if (field.phase == FieldState::Off) {
        field.timer = 0.0f;
        field.phase = FieldState::FadingIn;
      }
      break;
    default:
      break;
  }

  // Dropping to no effect does not cut a running one short. The early returns leave the current
  // effect different from the requested one, and that difference is what tells Update to run it
  // down. A request for another named effect takes over at once, apart from the boss slap below.
  if (effect == CreatureEffect_None) {
    switch (m_currentEffect) {
      case CreatureEffect_StealthSuit:
        // Update counts this down. With 10 fade-out frames it starts at 11, the first update
        // brings it to 10, which is full strength, and it reaches 0 after eleven updates; the next
        // one ends the suit.
        m_frameCounter = m_stealth->fadeOutFrames + 1;
        return;
      case CreatureEffect_Shock:
      case CreatureEffect_ShockTimed:
        if (m_stateA->remaining > 0.0f) return;
        break;
      case CreatureEffect_Ragdoll:
        if (m_stateB->remaining > 0.0f) return;
        break;
      case CreatureEffect_ShockHeavy:
        if (m_stateD->remaining > 0.0f) return;
        break;
      case CreatureEffect_BossHit:
        if (m_stateE->remaining > 0.0f) return;
        break;
      case CreatureEffect_BossSlap:
        if (m_stateF->remaining > 0.0f) return;
        break;
      case CreatureEffect_ElectroField:
        if (field.phase == FieldState::FadingIn) {
          // The same rescaling in the other direction, so that a field turned off halfway through
          // its fade-in fades from half strength.
          field.timer = field.timer * field.fadeOutTime / field.fadeInTime;
          field.phase = FieldState::FadingOut;
          return;
        }
        if (field.phase == FieldState::On) {
          field.timer = field.fadeOutTime;
          field.phase = FieldState::FadingOut;
          return;
        }
        if (field.phase == FieldState::FadingOut) return;
        break;
      default:
        break;
    }
  }
  // A slap does not interrupt a hit that still has time left. It stays requested, and Update
  // switches to it when the hit has run out; the slap's own timer does not run until then.
  if (effect == CreatureEffect_BossSlap && m_currentEffect == CreatureEffect_BossHit && m_stateE->remaining > 0.0f)
    return;
  // The next Update raises this to 0, which makes the first frame of an effect frame 0.
  m_frameCounter = -1;
  m_currentEffect = m_requestedEffect;
}

void gmCreatureEffectSwitcher::TickShock(ShockState& state) {
  state.remaining -= utLocalisation::GetTimeStep();
  state.offsetU = SwitcherImpl::StepOffset(state.offsetU, state.speedU);
  state.offsetV = SwitcherImpl::StepOffset(state.offsetV, state.speedV);
  // The upper 16 bits of the seed, divided by 65535 below, give a random fraction from 0 to 1.
  const float r = static_cast<float>(StepRandomSeed() >> 16);
  // Makes a flicker that dies away. With three quarters of the time left and a random fraction of
  // 0.5 the result is 1.5 - 1 = 0.5. Near the end the first term is close to 0, so nearly all
  // draws are clamped to 0.
  state.intensity = std::clamp(2.0f * state.remaining / state.duration - 2.0f * r / 65535.0f, 0.0f, 1.0f);
}

void gmCreatureEffectSwitcher::Update() {
  const float dt = utLocalisation::GetTimeStep();
  // Counts frames only while the effect is the requested one. During a run-down it stands still,
  // which leaves it free for the stealth suit to count down.
  if (m_currentEffect == m_requestedEffect) ++m_frameCounter;

  if (m_currentEffect == CreatureEffect_StealthSuit && m_requestedEffect != CreatureEffect_StealthSuit) {
    if (m_frameCounter > 0)
      --m_frameCounter;
    else
      m_currentEffect = m_requestedEffect;
  }
  // A plain shock runs its timer only after the request has moved on, whereas the timed shock runs
  // from its first update.
  if ((m_currentEffect == CreatureEffect_Shock && m_requestedEffect != CreatureEffect_Shock) ||
      m_currentEffect == CreatureEffect_ShockTimed) {
    if (m_stateA->remaining > 0.0f)
      TickShock(*m_stateA);
    else
      m_currentEffect = m_requestedEffect;
  }
  if (m_currentEffect == CreatureEffect_Ragdoll && m_requestedEffect != CreatureEffect_Ragdoll) {
    GlowState& glow = *m_stateB;
    if (glow.remaining > 0.0f) {
      glow.remaining -= dt;
      // With a duration of 2 seconds and 0.5 left, the fraction is 0.25 and the expansion 0.125;
      // the fraction also serves as the glow's alpha.
      glow.remainingFraction = glow.remaining / glow.duration;
      glow.expansion = 0.5f * glow.remainingFraction;
    } else {
      m_currentEffect = m_requestedEffect;
    }
  }
  if (m_currentEffect == CreatureEffect_ShockHeavy && m_requestedEffect != CreatureEffect_ShockHeavy) {
    if (m_stateD->remaining > 0.0f)
      TickShock(*m_stateD);
    else
      m_currentEffect = m_requestedEffect;
  }
  if (m_currentEffect == CreatureEffect_ElectroField) {
    FieldState& field = *m_stateC;
    // The texture scrolls in all phases, but the timer moves only during the two fades. In the On
    // phase the field waits for SetEffect to start the fade-out.
    field.offsetU = SwitcherImpl::StepOffset(field.offsetU, field.speedU);
    field.offsetV = SwitcherImpl::StepOffset(field.offsetV, field.speedV);
    if (field.phase == FieldState::FadingOut) {
      field.timer -= dt;
      if (field.timer <= 0.0f) field.phase = FieldState::Off;
    } else if (field.phase == FieldState::FadingIn) {
      field.timer += dt;
      if (field.timer >= field.fadeInTime) field.phase = FieldState::On;
    }
    // Off is the only phase that lets go of the effect, so the fade-out is seen to its end.
    if (field.phase == FieldState::Off) m_currentEffect = m_requestedEffect;
  }
  const auto runDown = [&](int effect, BossState& state) {
    // While the boss effect is still requested its time stands still, so it holds its starting
    // look until the request changes.
    if (m_currentEffect != effect || m_requestedEffect == effect) return;
    if (state.remaining > 0.0f)
      state.remaining -= dt;
    else
      m_currentEffect = m_requestedEffect;
  };
  runDown(CreatureEffect_BossHit, *m_stateE);
  runDown(CreatureEffect_BossSlap, *m_stateF);
}

float gmCreatureEffectSwitcher::GetShadowIntensity() const {
  if (m_currentEffect != CreatureEffect_StealthSuit) return 1.0f;
  float t;
  if (m_requestedEffect != CreatureEffect_StealthSuit)
    t = static_cast<float>(m_frameCounter) / static_cast<float>(m_stealth->fadeOutFrames);
  else if (m_frameCounter > m_stealth->fadeInFrames)
    t = 1.0f;
  else
    t = static_cast<float>(m_frameCounter) / static_cast<float>(m_stealth->fadeInFrames);
  // Kept within the fade (the counter is -1 in the frame of the switch and fade-out + 1 when it starts) so that
  // the strength stays between the plain shadow and the suit's.
  t = std::clamp(t, 0.0f, 1.0f);
  // With a suit strength of 0.2 and a fade-in of 20 frames, frame 5 gives t = 0.25 and a shadow of
  // 1 - 0.25 * 0.8 = 0.8.
  return 1.0f + t * (m_stealth->shadowIntensityOn - 1.0f);
}

// Culling.

void gmCreatureEffectSwitcher::Cull() {
  // The two count calls bracket the walk: what the tree adds to the effects list between them
  // lands in this creature's sub-list.
  PreTreeCullCount();
  gxSceneStateSwitcher::Cull();
  PostTreeCullCount();
}

void gmCreatureEffectSwitcher::PreTreeCullCount() {
  gxSceneStateSwitcher::PreTreeCullCount();
  // Cleared first, so that a cull without effects leaves no list from an earlier frame; the later
  // steps take null as nothing to do.
  m_effectsList = nullptr;
  gxSceneTraversalInfo* walk = gxSceneTraversalInfo::s_current_traversal_info;
  if (!s_effectsEnabled || walk == nullptr) return;
  m_effectsList =
      dynamic_cast<gmDisplayList_CreatureEffects*>(walk->GetDisplayList(gmDisplayListIndex_CreatureEffects));
  if (m_effectsList != nullptr) SwitcherImpl::s_subList = m_effectsList->BeginSubList();
}

void gmCreatureEffectSwitcher::PostTreeCullCount() {
  gxSceneStateSwitcher::PostTreeCullCount();
  if (m_effectsList == nullptr) return;
  const unsigned short subList = SwitcherImpl::s_subList;
  const int count = m_effectsList->EndSubList();
  // The player is exempt, because the warp tunnel is built from the player's switcher even when
  // the player's own sub-list is nearly empty.
  if (!IsPlayer() && skipEmptyStuff && count < 3) return;
  BuildEffect(subList);
}

void gmCreatureEffectSwitcher::BuildEffect(unsigned short subList) {
  gmDisplayList_CreatureEffects* list = m_effectsList;
  if (list == nullptr) return;
  // The tunnel comes first and does not depend on the current effect. Unless the player is also to
  // be drawn during the warp, it is all that gets built.
  if (IsPlayer() && gmCreatureWarpGate::s_activeWarpGate != nullptr) {
    BuildEffect_WarpTunnel(subList);
    if (!m_drawDuringWarp) return;
  }
  // This also sets the fade that PreRender later uses as opacity, so it has to run before any pass
  // is added. False means too faint to draw.
  if (!AdjustEffectsForFade()) return;
  const auto add = [&](int phase, int index) { list->AddToPhase(phase, subList, this, index); };
  if (s_vitrionSensorOverride) {
    add(5, 0);
    return;
  }
  switch (m_currentEffect) {
    case CreatureEffect_BossSlap:
    case CreatureEffect_BossHit:
    case CreatureEffect_ShockHeavy:
    case CreatureEffect_ElectroField:
    case CreatureEffect_MotionBlur:
    case CreatureEffect_Ragdoll:
    case CreatureEffect_Shock:
      // Pass 0 is the plain creature, drawn with code 0, and pass 1 lays the effect over it. The
      // indices must agree with the tests for 0 in the PreRender methods.
      add(1, 0);
      add(6, 1);
      return;
    case CreatureEffect_Fade:
      add(5, 0);
      add(5, 1);
      return;
    case CreatureEffect_ExtraPass:
      add(1, 0);
      add(5, 0);
      return;
    case CreatureEffect_Teleport:
      BuildEffect_Teleport(subList);
      return;
    case CreatureEffect_StealthSuit:
      // The suit has no plain pass; the creature is seen only through its refraction.
      add(6, 0);
      return;
    case CreatureEffect_ShockTimed:
      add(1, 0);
      add(1, 1);
      return;
    default:
      break;
  }
  // With the flag set, display lists 7, 8 and 9 go to phases 2, 3 and 4; other lists stay in phase
  // 1.
  int phase = 1;
  if (m_flags & c_flagPhaseByDisplayList) {
    switch (GetDisplayListIndex()) {
      case 9:
        phase = 4;
        break;
      case 8:
        phase = 3;
        break;
      case 7:
        phase = 2;
        break;
      default:
        break;
    }
  }
  add(phase, 0);
}

// Drawing.

void gmCreatureEffectSwitcher::SetCode(int code) {
  if (m_effectsList != nullptr) m_effectsList->SetRenderMode(code);
}

void gmCreatureEffectSwitcher::SetEffectAlpha(float alpha) {
  if (m_effectsList != nullptr) m_effectsList->SetEffectOpacity(alpha);
}

void gmCreatureEffectSwitcher::PreRender(int phase, int index) {
  using SwitcherImpl::Argb;
  bool lit = false;
  // The indices from -100 to -90 are set aside for the tunnel's passes. One that
  // PreRender_WarpTunnel does not know goes on below as an ordinary pass, already lit.
  if (IsPlayer() && index >= -100 && index <= -90) {
    PreRender_Lighting();
    lit = true;
    if (PreRender_WarpTunnel(phase, index)) return;
  }
  SetEffectAlpha(m_fade);
  // Applies to the meshes drawn from here on, until PostRender sets it back to 0.
  gxMeshElement::s_activeRenderStateBlockIndex = m_renderStateBlockIndex;
  if (s_vitrionSensorOverride) {
    SetCode(6);
    return;
  }
  // One drawing, one step of the shade blend: a pass that is no tunnel pass keeps the lighting it took.
  if (!lit) PreRender_Lighting();
  switch (m_currentEffect) {
    case CreatureEffect_BossSlap:
      PreRender_Boss(index, *m_stateF, CreatureEffect_BossSlap);
      break;
    case CreatureEffect_BossHit:
      PreRender_Boss(index, *m_stateE, CreatureEffect_BossHit);
      break;
    case CreatureEffect_ShockHeavy:
      PreRender_Shock(index, *m_stateD, CreatureEffect_ShockHeavy);
      break;
    case CreatureEffect_ElectroField: {
      if (index == 0) {
        SetCode(0);
        break;
      }
      const FieldState& field = *m_stateC;
      float t = 1.0f;
      if (field.phase == FieldState::FadingOut)
        t = field.timer / field.fadeOutTime;
      else if (field.phase == FieldState::FadingIn)
        t = field.timer / field.fadeInTime;
      // Halfway through a fade the expansion is 0.1 and red, green and blue are 0.25, 0.0625 and
      // 0.125. Green falls off fastest and red slowest, so the field shifts in hue as it fades.
      SwitcherImpl::SetShock(SwitcherImpl::Lerp(-0.1f, 0.3f, t), field.offsetU, field.offsetV,
                             Argb(1.0f, t * t, t * t * t * t, t * t * t));
      SetCode(CreatureEffect_ElectroField);
      break;
    }
    case CreatureEffect_Ragdoll: {
      if (index == 0) {
        SetCode(0);
        break;
      }
      const GlowState& glow = *m_stateB;
      SwitcherImpl::SetShock(glow.expansion, 0.0f, 0.0f, Argb(glow.remainingFraction, 0.725f, 0.988f, 0.416f));
      SetCode(CreatureEffect_Ragdoll);
      break;
    }
    case CreatureEffect_Shock:
    case CreatureEffect_ShockTimed:
      // Both shocks share one state, and the current effect decides which of the two codes is
      // used.
      PreRender_Shock(index, *m_stateA, m_currentEffect);
      break;
    case CreatureEffect_Fade:
      if (m_fade >= 1.0f) {
        m_currentEffect = CreatureEffect_None;
        break;
      }
      if (index == 0) {
        SetCode(12);
      } else if (index == 1) {
        SetEffectAlpha(m_fade);
        SetCode(CreatureEffect_Fade);
      }
      break;
    case CreatureEffect_StealthSuit:
      PreRender_StealthSuit();
      break;
    case CreatureEffect_MotionBlur:
      PreRender_MotionBlur(index);
      break;
    case CreatureEffect_ExtraPass:
      SetCode(0);
      break;
    default:
      // Covers no effect, the teleport's four passes and values without a case here. The fade set
      // above is replaced by full opacity, and the effect's value is itself the render mode.
      SetEffectAlpha(1.0f);
      SetCode(m_currentEffect);
      break;
  }
}

void gmCreatureEffectSwitcher::PreRender_Shock(int index, const ShockState& state, int code) {
  if (index == 0) {
    SetCode(0);
    return;
  }
  // The intensity is used as a grey level, so a flicker value of 0 gives black with full alpha.
  const float i = state.intensity;
  SwitcherImpl::SetShock(0.5f, state.offsetU, state.offsetV, SwitcherImpl::Argb(1.0f, i, i, i));
  SetCode(code);
}

void gmCreatureEffectSwitcher::PreRender_Boss(int index, const BossState& state, int code) {
  if (index == 0) {
    SetCode(0);
    return;
  }
  // Runs from 1 at the start to 0 at the end, while the expansion goes from its start value to its
  // end value.
  const float t = state.remaining / state.duration;
  const float expansion = SwitcherImpl::Lerp(state.expansionStart, state.expansionEnd, 1.0f - t);
  // The slap's alpha is 0 at both ends and peaks at 0.25 halfway. The hit starts white and darkens
  // through red: at t = 0.5 its colour is 0.5, 0.25, 0.125.
  const gxColor colour = code == CreatureEffect_BossSlap ? SwitcherImpl::Argb(t * (1.0f - t), 0.98f, 0.004f, 0.289f)
                                                         : SwitcherImpl::Argb(1.0f, t, t * t, t * t * t);
  SwitcherImpl::SetShock(expansion, 0.0f, 0.0f, colour);
  SetCode(code);
}

void gmCreatureEffectSwitcher::PreRender_StealthSuit() {
  using SwitcherImpl::Lerp;
  const gmStealthSuitParameters& p = *m_stealth;
  float refraction;
  gxColor colour;
  if (m_requestedEffect != CreatureEffect_StealthSuit) {
    // The counter runs downwards here, so t falls from 1 to 0 and the look moves from the full
    // suit to the fade-out's end values.
    const float t = std::clamp(static_cast<float>(m_frameCounter) / static_cast<float>(p.fadeOutFrames), 0.0f, 1.0f);
    refraction = Lerp(p.refractionFadeOutEnd, p.refractionOn, t);
    colour = Lerp(p.colourFadeOutEnd, p.colourOn, t);
  } else {
    const float t = std::clamp(static_cast<float>(m_frameCounter) / static_cast<float>(p.fadeInFrames), 0.0f, 1.0f);
    refraction = Lerp(p.refractionFadeInStart, p.refractionOn, t);
    colour = Lerp(p.colourFadeInStart, p.colourOn, t);
    // The reveal is blended over the fade-in's result, and only while the suit is still requested.
    // An amount of 1 or more gives the revealed look alone.
    if (p.revealAmount > 0.0f) {
      const float s = std::min(p.revealAmount, 1.0f);
      refraction = Lerp(refraction, p.refractionRevealed, s);
      colour = Lerp(colour, p.colourRevealed, s);
    }
  }
  *gmShaderContextSource::RefractionCoefficient.GetData() = refraction;
  gmShaderContextSource::RefractionCoefficient.MarkChanged();
  *gmShaderContextSource::Crystal_MaterialColor.GetData() = colour;
  gmShaderContextSource::Crystal_MaterialColor.MarkChanged();
  SetCode(CreatureEffect_StealthSuit);
  SetEffectAlpha(m_fade);
}

void gmCreatureEffectSwitcher::PreRender_MotionBlur(int index) {
  if (index == 0) {
    SetCode(0);
    return;
  }
  // Pass 1 draws the trail. Its four inputs are shared shader sources, so they are written again
  // before each drawing.
  SetCode(CreatureEffect_MotionBlur);
  *gmShaderContextSource::MotionBlur_MotionVector.GetData() = m_motionVector;
  gmShaderContextSource::MotionBlur_MotionVector.MarkChanged();
  *gmShaderContextSource::MotionBlur_StartColor.GetData() = m_motionBlurStartColour;
  gmShaderContextSource::MotionBlur_StartColor.MarkChanged();
  *gmShaderContextSource::MotionBlur_EndColor.GetData() = m_motionBlurEndColour;
  gmShaderContextSource::MotionBlur_EndColor.MarkChanged();
  *gmShaderContextSource::MotionBlur_MaxTrailLength.GetData() = m_motionBlurMaxTrailLength;
  gmShaderContextSource::MotionBlur_MaxTrailLength.MarkChanged();
}

void gmCreatureEffectSwitcher::PostRender(int, int) {
  // Only a light state saved for this drawing goes back: a drawing that took no lighting (the energy-sensor
  // view) leaves the light state as it is rather than putting an older one back.
  if (m_lightSaved) {
    gxPS2Internal_LightState& light = *g_materialStateSource_lightState.GetData();
    light.direction = m_savedLight.rows[0];
    light.cameraDirection = m_savedLight.rows[1];
    light.modelDirection = m_savedLight.rows[2];
    light.ambient = m_savedLight.ambient;
    light.colour = m_savedLight.diffuse;
    light.ambientScale = m_savedLight.ambientIntensity;
    light.lightScale = m_savedLight.diffuseIntensity;
    g_materialStateSource_lightState.MarkChanged();
    // Cleared so that the next drawing, if it takes no lighting, does not restore this state a
    // second time.
    m_lightSaved = false;
  }
  // Other drawings from the same list would otherwise inherit this creature's render mode or a
  // tunnel texture.
  if (m_effectsList != nullptr) {
    m_effectsList->SetRenderMode(0);
    m_effectsList->SetTextureTransformStateBlock(nullptr);
  }
  gxMeshElement::s_activeRenderStateBlockIndex = 0;
}

// Shadow lighting and distance fade.

mlVector3D gmCreatureEffectSwitcher::CreaturePosition() const {
  return SwitcherImpl::Translation(m_creatureNode);
}

bool gmCreatureEffectSwitcher::InShadowOfVegetation(const mlVector3D& position) const {
  const ecoCollection* collection = ecoCollection::s_instance;
  // The visitors report through static flags, which have to be reset before each query. The caller
  // makes sure that a collection exists.
  if (IsPlayer()) {
    gmEcoPlayerShadowVisitor::s_isInShadow = false;
    const mlxSphere sphere(position, c_shadowRangePlayer);
    gmEcoPlayerShadowVisitor::s_playerSphere = &sphere;
    gmEcoPlayerShadowVisitor visitor;
    collection->Query(&visitor, sphere);
    // The static pointer refers to a local sphere and must not outlive this call.
    gmEcoPlayerShadowVisitor::s_playerSphere = nullptr;
    return gmEcoPlayerShadowVisitor::s_isInShadow;
  }
  gmEcoShadowVisitor::Begin();
  gmEcoShadowVisitor visitor;
  collection->Query(&visitor, mlxSphere(position, c_shadowRangeCreature));
  return gmEcoShadowVisitor::s_isInShadow;
}

void gmCreatureEffectSwitcher::PreRender_Lighting() {
  gxPS2Internal_LightState& light = *g_materialStateSource_lightState.GetData();
  // Saved before anything below changes the light, both for PostRender and as the base for the
  // ambient colour.
  m_savedLight.rows[0] = light.direction;
  m_savedLight.rows[1] = light.cameraDirection;
  m_savedLight.rows[2] = light.modelDirection;
  m_savedLight.ambient = light.ambient;
  m_savedLight.diffuse = light.colour;
  m_savedLight.ambientIntensity = light.ambientScale;
  m_savedLight.diffuseIntensity = light.lightScale;
  m_lightSaved = true;

  // Without a shadow map the creature is fully lit. With one, the shade is tested only while the
  // motion vector is not zero, so a creature standing still keeps the blend it had.
  const gmCompressedShadowMap* shadowMap = gmCompressedShadowMap::s_instance;
  if (shadowMap == nullptr) {
    m_shadowBlend = 0.0f;
  } else if (m_motionVector.x != 0.0f || m_motionVector.y != 0.0f || m_motionVector.z != 0.0f) {
    // The map's lowest height level counts as shade in every cell, and a creature's position is its feet on
    // the ground: it is tested one level up, so that open ground does not shade everyone standing on it.
    mlVector3D p = CreaturePosition();
    const mlxAlignedBox& bounds = shadowMap->GetBounds();
    // One level is 1/256 of the map's height: 2 units for bounds 512 units high.
    p.z += (bounds.GetUpper().z - bounds.GetLower().z) / 256.0f;
    bool inShadow = shadowMap->IsPointInShadow(p);
    m_inShadow = false;
    // Vegetation is queried only where the map finds no shadow, so m_inShadow records shade from
    // vegetation alone.
    if (!inShadow && ecoCollection::s_instance != nullptr) {
      m_inShadow = InShadowOfVegetation(p);
      inShadow = m_inShadow;
    }
    // Moves one step per lit pass towards 1 in shade or 0 in light, so the change is gradual and
    // an effect with two passes blends twice as fast. The limits keep the mixes below between
    // their lit and shaded values.
    m_shadowBlend = inShadow ? std::min(m_shadowBlend + c_transitionStepSize, 1.0f)
                             : std::max(m_shadowBlend - c_transitionStepSize, 0.0f);
  }
  const float b = m_shadowBlend;
  const gmShaderLighting& in = gmShaderLighting::Get();
  using SwitcherImpl::Lerp;
  const auto scaled = [](const gxColor& c, float k) { return gxColor(c.r * k, c.g * k, c.b * k, c.a); };

  // Full shade halves the highlights, and a blend of 0.5 leaves three quarters of them.
  g_gmSpecularIntensityFactor = in.specularIntensity * (1.0f - 0.5f * b);
  gmShaderContextSource::SpecularIntensity.MarkChanged();
  light.colour = g_gmShader_diffuseLightColor;
  light.lightScale = Lerp(in.diffuseIntensity, in.shadowDiffuse, b);
  const float a = Lerp(in.ambientIntensity, in.shadowAmbient, b);
  // Scaled from the saved colour rather than the current one, so repeated drawings do not darken
  // it further; alpha is left alone.
  light.ambient = scaled(m_savedLight.ambient, a);
  light.ambientScale = a;
  g_materialStateSource_lightState.MarkChanged();

  gxPS2Internal_LightState& reflection = *g_materialStateSource_refl_lightState.GetData();
  reflection.colour = g_gmShader_refl_diffuseLightColor;
  reflection.lightScale = Lerp(in.reflectiveDiffuseIntensity, in.reflectiveShadowDiffuse, b);
  const float ra = Lerp(in.reflectiveAmbientIntensity, in.reflectiveShadowAmbient, b);
  // The reflection's ambient is also derived from the main light's saved colour, but with its own
  // intensity.
  reflection.ambient = scaled(m_savedLight.ambient, ra);
  reflection.ambientScale = ra;
  g_materialStateSource_refl_lightState.MarkChanged();

  g_gmShader_currentReflectiveIntensity = Lerp(in.reflectiveIntensity, in.shadowReflectiveIntensity, b);
}

bool gmCreatureEffectSwitcher::AdjustEffectsForFade() {
  if (IsPlayer()) return true;
  // Reset on each build, so a creature that is not seen through the sensor is opaque again.
  // Missing camera data or a volume that is not a sphere also leaves it at full strength.
  m_fade = 1.0f;
  if (!s_vitrionSensorOverride) return true;
  const gmRenderingInfo* info = gmRenderingInfo::GetInstance();
  if (info == nullptr || m_creatureNode == nullptr) return true;
  const gxBoundingVolume& volume = m_creatureNode->GetBoundingVolumeTree();
  if (!volume.IsSphere()) return true;
  const mlVector3D d = CreaturePosition() - info->GetCameraToWorld().GetTranslation();
  const float distanceSquared = SwitcherImpl::Dot(d, d);
  // Start and range are compared with a squared distance, so both are in squared units and no root
  // is needed. The start grows with the creature's radius, which keeps large creatures visible
  // further away.
  const float start = c_sensorFadeStart * volume.GetSphereRadius();
  if (distanceSquared <= start) return true;
  // A quarter of the way through the range the fade is 0.75; the minimum keeps it from going below
  // 0.
  m_fade = 1.0f - std::min(distanceSquared - start, c_sensorFadeRange) / c_sensorFadeRange;
  return m_fade >= c_smallestVisibleFade;
}

// Warp tunnel and teleport.

gmCreatureEffectSwitcher::TunnelPlacement gmCreatureEffectSwitcher::PlaceTunnel(const mlVector3D& gatePosition,
                                                                                const mlQuaternion& gateRotation,
                                                                                const mlVector3D& camera,
                                                                                float openFraction) {
  TunnelPlacement placement;
  placement.position = gatePosition + mlVector3D(0.0f, 0.0f, c_tunnelHeight);
  // The gate's own Y axis in world space, the direction that leads through the gate.
  const mlVector3D y = mlTransform(gateRotation, mlVector3DZero, 1.0f).GetMatrix().row1;
  // A camera in the gate's plane takes the negative turn.
  placement.positiveTurn = SwitcherImpl::Dot(placement.position - camera, y) > 0.0f;
  placement.rotation = SwitcherImpl::QuarterTurn(placement.positiveTurn) * gateRotation;
  // BuildEffect_WarpTunnel subtracts this offset. If the camera is on the negative Y side, the
  // turn is positive and a positive side offset moves the ring towards negative Y, so the ring
  // ends up on the camera's side.
  const float k = placement.positiveTurn ? c_tunnelSideOffset : -c_tunnelSideOffset;
  placement.ringOffset = mlVector3D(k * y.x, k * y.y, k * y.z);
  // A closed gate gives 0.05, a half-open one 0.4 and an open one 0.75.
  placement.scale = 0.05f + 0.7f * openFraction;
  return placement;
}

void gmCreatureEffectSwitcher::BuildEffect_WarpTunnel(unsigned short subList) {
  const gmCreatureWarpGate* gate = gmCreatureWarpGate::s_activeWarpGate;
  if (gate == nullptr || !gmCreatureWarpGate::s_renderWarpGateEffect || m_effectsList == nullptr) return;
  gmDisplayList_CreatureEffects& list = *m_effectsList;
  const gxSceneNode* gateNode = gate->GetNode();
  // The gate's node is preferred, and the gate's own position and orientation stand in when it has
  // none.
  const mlVector3D gatePosition = gateNode != nullptr ? SwitcherImpl::Translation(gateNode) : gate->GetPosition();
  const mlQuaternion gateRotation = gateNode != nullptr ? SwitcherImpl::Rotation(gateNode) : gate->GetOrientation();
  const gmRenderingInfo* info = gmRenderingInfo::GetInstance();
  const mlVector3D camera = info != nullptr ? info->GetCameraToWorld().GetTranslation() : mlVector3DZero;
  const TunnelPlacement placement = PlaceTunnel(gatePosition, gateRotation, camera, gate->GetOpenFraction());
  const mlVector3D& p = placement.position;
  const mlQuaternion& turned = placement.rotation;
  const mlVector3D& o = placement.ringOffset;
  const float scale = placement.scale;

  gxSceneNode* a = SwitcherImpl::Model(gmCreatureEffectsManager::c_modelWarpTunnel);
  gxSceneNode* b = SwitcherImpl::Model(gmCreatureEffectsManager::c_modelWarpTunnelRing);
  gxSceneNode* c = SwitcherImpl::Model(gmCreatureEffectsManager::c_modelWarpTunnelCap);
  SwitcherImpl::Place(a, p, turned, 1.0f);
  // The tunnel is culled three times from one placement, because each layer needs a sub-list of
  // its own to be drawn with a different texture and scroll. It keeps its full size, while the cap
  // and the ring grow as the gate opens.
  const unsigned short a1 = SwitcherImpl::CullIntoSubList(list, a);
  const unsigned short a2 = SwitcherImpl::CullIntoSubList(list, a);
  const unsigned short a3 = SwitcherImpl::CullIntoSubList(list, a);
  SwitcherImpl::Place(c, p, turned, scale);
  const unsigned short cs = SwitcherImpl::CullIntoSubList(list, c);
  SwitcherImpl::Place(b, p - o, turned, scale);
  const unsigned short bs = SwitcherImpl::CullIntoSubList(list, b);

  // The order in phase 0 matters, since the passes rely on depth state left by those before them:
  // the first layer turns depth writes off, the player turns them on, and the cap clears the
  // viewport before it draws.
  list.AddToPhase(0, a1, this, c_passTunnelA1);
  list.AddToPhase(0, a2, this, c_passTunnelA2);
  list.AddToPhase(0, a3, this, c_passTunnelA3);
  if (m_drawInTunnel) list.AddToPhase(0, subList, this, c_passPlayerInTunnel);
  list.AddToPhase(0, cs, this, c_passClearDepth);
  list.AddToPhase(6, bs, this, c_passTunnelRing);
}

bool gmCreatureEffectSwitcher::PreRender_WarpTunnel(int, int index) {
  using SwitcherImpl::Scroll;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  const auto depthWrites = [device](bool on) {
    if (device != nullptr) device->SetRenderOption(gxRenderOption_DepthWriteEnable, on);
  };
  const auto texture = [this](void* block) {
    if (m_effectsList != nullptr) m_effectsList->SetTextureTransformStateBlock(block);
  };
  switch (index) {
    case c_passTunnelA1: {
      depthWrites(true);
      // Writes stay off for the three layers, so they do not hide each other or the player drawn
      // after them.
      depthWrites(false);
      SetCode(13);
      texture(SwitcherImpl::TunnelTexture(0));
      const float s = Scroll(0.3f, 4.0f);
      SwitcherImpl::SetTextureTranslation(s, -s);
      return true;
    }
    case c_passTunnelA2: {
      SetCode(13);
      texture(SwitcherImpl::TunnelTexture(1));
      const float s = Scroll(0.3f, 4.0f);
      // After 10 seconds s is 3 and the translation is 6, -3. This layer slides twice as fast
      // along u as the first, so the two drift apart.
      SwitcherImpl::SetTextureTranslation(2.0f * s, -s);
      return true;
    }
    case c_passTunnelA3: {
      SetCode(13);
      texture(SwitcherImpl::TunnelTexture(2));
      SwitcherImpl::SetTextureTranslation(Scroll(0.3f, 4.0f), 0.05f);
      return true;
    }
    case c_passPlayerInTunnel:
      depthWrites(true);
      SetCode(0);
      return true;
    case c_passClearDepth:
      if (device != nullptr) device->ClearViewport(2, 0xFFFFFFFFu, 1.0f, 0);
      // Set here as well, because the pass for the player in the tunnel is not added in all cases.
      depthWrites(true);
      SetCode(12);
      return true;
    case c_passTunnelRing: {
      SetCode(13);
      const float s = Scroll(0.25f, 3.0f);
      SwitcherImpl::SetTextureTranslation(-s, -4.0f * s);
      return true;
    }
    default:
      return false;
  }
}

float gmCreatureEffectSwitcher::TeleportSphereScale(float p) {
  // Before the first update of the switch the counter is -1: no negative sizes.
  if (p < 0.0f) return 0.0f;
  // Grows evenly up to 0.5 and then at 0.4 of that rate: 0.75 gives 0.6 and 1 gives 0.7. The two
  // halves meet at 0.5 without a jump.
  return p < 0.5f ? p : 0.5f + 0.4f * (p - 0.5f);
}

mlVector3D gmCreatureEffectSwitcher::TeleportSpherePosition(const mlVector3D& centre, float a, int i) {
  // The spheres swing out from 0.2 to 2 units as a goes from 0 to 1. The trailing ring starts with
  // a negative a; at -0.2 the amplitude is -0.16, which mirrors the path.
  const float amplitude = 0.2f + 1.8f * a;
  const float base = 4.0f * mlPi * a;
  const float f = static_cast<float>(i) / static_cast<float>(c_sphereCount);
  const float ph = base + 5.14159f * f;
  // Each sphere has its own phase and a slightly different frequency, so they spread out instead
  // of following one another on a single curve.
  const float w = (2.0f + f) * ph;
  // The angles reach some 50 radians near the end of the effect, so they are normalised before the
  // fast sine.
  const auto sine = [](float angle) { return mlSinFast(mlAngleNormalise(angle)); };
  return mlVector3D(centre.x - amplitude * sine(w), centre.y - amplitude * sine(2.0f * ph + mlPi),
                    centre.z - amplitude * sine(w - mlPi - ph));
}

void gmCreatureEffectSwitcher::BuildEffect_Teleport(unsigned short subList) {
  if (m_effectsList == nullptr) return;
  gmDisplayList_CreatureEffects& list = *m_effectsList;
  const float p = static_cast<float>(m_frameCounter) / static_cast<float>(c_teleportEffectFrameCount);
  // Past the last frame nothing is added, not even the creature's own sub-list, so it stays
  // undrawn until the effect changes.
  if (p > 1.0f) return;
  mlVector3D centre = mlVector3DZero;
  if (m_creatureNode != nullptr) {
    const gxBoundingVolume& volume = m_creatureNode->GetBoundingVolumeTree();
    // The sphere's centre is in the node's own space, and the transform below takes it to the
    // parent's. Without a bounding sphere the node's origin is used.
    if (volume.IsSphere()) centre = volume.GetSphereCentre();
    if (const mlTransform* transform = m_creatureNode->GetLocalToParentTransform())
      centre = transform->GetMatrix().TransformPoint(centre);
  }
  gxSceneNode* sphere = SwitcherImpl::Model(gmCreatureEffectsManager::c_modelLoResSphere);
  const float scale = TeleportSphereScale(p);
  const auto ring = [&](float a) {
    const unsigned short ringList = list.BeginSubList();
    gxSceneTraversalInfo* walk = gxSceneTraversalInfo::s_current_traversal_info;
    if (sphere != nullptr && walk != nullptr && walk->GetMatrixDepth() > 0) {
      const mlMatrix3x4& world = *(&walk->GetTopMatrix() - (walk->GetMatrixDepth() - 1));
      for (int i = 0; i < c_sphereCount; ++i) {
        // One shared model serves the whole ring, so it has to be culled at each position before
        // it moves to the next.
        SwitcherImpl::Place(sphere, TeleportSpherePosition(centre, a, i), mlQuaternionIdentity, scale);
        *walk->PushMatrix() = world;
        sphere->Cull();
        walk->PopMatrix();
      }
    }
    list.EndSubList();
    return ringList;
  };
  // The first ring follows the path of the second a fifth of the effect behind, but at the same
  // size.
  const unsigned short r1 = ring(p - 0.2f);
  const unsigned short r2 = ring(p);
  // The creature's sub-list is filed twice, once after each ring. PreRender treats the four
  // indices alike and gives all of them the teleport's code.
  list.AddToPhase(5, r1, this, 0);
  list.AddToPhase(5, subList, this, 1);
  list.AddToPhase(5, r2, this, 2);
  list.AddToPhase(5, subList, this, 3);
}
