/*
 * Turns camera requests from game code into one running camera script per player, and draws the
 * scene and HUD seen through it. Requests are only stored in their slot when they arrive; Update
 * picks a slot, passes its type to SetCameraScriptType_Internal when the slot or type differs from
 * the one in force, then runs the camera's scripts. RenderScene draws from wherever Update left
 * the camera, so Update comes first in a frame. Scripts are held both in m_scripts, indexed by
 * type, and by the camera, which owns them, so the two must change together.
 */
#include "game/render/cameras/GM_View.h"

#include "foundation/maths/ML_Transform.h"
#include "game/effects/decals/GM_ProjectedSpriteManager.h"
#include "game/flow/GM_FMVSystem.h"
#include "game/flow/executor/GM_Game.h"
#include "game/player/GM_MorphonCreature.h"
#include "game/ui/hud/GM_PlayerHUD.h"
#include "game/render/cameras/GM_ShakeScript.h"
#include "game/render/cameras/GM_Camera.h"
#include "game/render/cameras/GM_CameraRegionManager.h"
#include "game/render/GM_Immediate.h"
#include "game/render/cameras/GM_CameraScript.h"
#include "game/render/displaylists/GM_DisplayListManager.h"
#include "game/render/cameras/GM_FerronisRagdollCameraScript.h"
#include "game/render/cameras/GM_FirstPersonCameraScript.h"
#include "game/render/cameras/GM_FixedCameraScript.h"
#include "game/render/cameras/GM_FixedLookatCameraScript.h"
#include "game/render/cameras/GM_FusebondSequenceScript.h"
#include "game/render/cameras/GM_GlideCameraScript.h"
#include "game/render/cameras/GM_JetBikeCameraScript.h"
#include "game/render/cameras/GM_JetPackCameraScript.h"
#include "game/render/cameras/GM_OrbitScript.h"
#include "game/render/cameras/GM_PunctuationCamCutScene.h"
#include "game/render/cameras/GM_PunctuationCamGizmiteDiscovery.h"
#include "game/render/cameras/GM_PunctuationCamLinearMovement.h"
#include "game/render/cameras/GM_PunctuationCamOrbiting.h"
#include "game/render/cameras/GM_RagdollCameraScript.h"
#include "game/render/cameras/GM_ObserverVolumeManager.h"
#include "game/render/scenes/GM_OcclusionManager.h"
#include "game/render/GM_RenderingInfo.h"
#include "game/render/cameras/GM_ReverseRagdollCameraScript.h"
#include "game/render/shaders/GM_ShaderContextSource.h"
#include "game/render/cameras/GM_ThirdPersonBehindCameraScript.h"
#include "game/render/cameras/GM_ThirdPersonCameraScriptThree.h"
#include "game/render/cameras/GM_ThirdPersonCreatureCameraScript.h"
#include "game/render/cameras/GM_ThirdPersonFixedOrbitCameraScript.h"
#include "game/render/cameras/GM_ThirdPersonMultiplayerCameraScript.h"
#include "game/render/cameras/GM_ThirdPersonOrbitCameraScript.h"
#include "game/render/cameras/GM_TransformToVehicleCameraScript.h"
#include "game/render/cameras/GM_VehicleCameraScript.h"
#include "game/render/cameras/GM_WarpOutSequenceScript.h"
#include "graphics/device/GX_VisibilityTest.h"
#include "game/render/shadows/GM_ShadowManager.h"
#include "game/render/lighting/GM_VisualEnvironmentState.h"
#include "graphics/device/GX_Color.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_PS2DualTransform.h"
#include "graphics/device/GX_PS2DualFieldBlocks.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_Viewport.h"
#include "graphics/scene/GX_CellManager.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneDisplayUtil.h"
#include "graphics/scene/GX_SceneDisplayView.h"

#include <algorithm>

namespace gmViewImpl {

// The projected sprites draw world-space quads after the scene, one draw each: while the view draws both video
// fields, the scene's dual-field context goes back on (its camera and the two fields' scissor and offset set-ups)
// and the sprites draw once per field, the second field's set-up first, then the first's, which the scene's
// own passes leave in force as well. The context is left off again afterwards, as the scene display leaves it.
void RenderProjectedSpritesInFields(gxSceneDisplay& display) {
  if (gmProjectedSpriteManager::GetInstance() == nullptr) return;
  // The display in force on entry is remembered because `display` takes its place for the sprites;
  // it is put back at the end, or the pointer returns to null if there was none.
  gxSceneDisplay* previous = g_currentSceneDisplay;
  display.RestoreThisContext();
  const bool dual = g_gxInternal_dualFieldRenderingEnabled;
  // With dual fields the loop runs field 1 and then field 0. Without them it runs once and selects
  // no field, so the sprites still draw exactly once.
  for (int field = dual ? 1 : 0; field >= 0; --field) {
    if (dual) gxPS2Internal_SelectField(field);
    gmProjectedSpriteManager::RenderInstance();
  }
  gxSceneDisplay::SetDualTransformRenderMode(false, false, true, true);
  if (previous != nullptr) {
    previous->RestoreThisContext();
  } else {
    g_currentSceneDisplay = nullptr;
  }
}

// gxColor takes red, green, blue, then alpha.
constexpr gxColor kStartBackground(0.0f, 0.25098f, 0.25098f, 1.0f);
// Opaque black once playing: the level's sky dome covers what its geometry leaves.
constexpr gxColor kPlayingBackground(0.0f, 0.0f, 0.0f, 1.0f);

// The rectangle is empty when there is no render device, so this can be called before one exists.
gxDeviceRect WholeDisplay() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) return gxDeviceRect(0.0f, 0.0f, 0.0f, 0.0f);
  const gxDisplayModeInfo mode = device->GetDisplayModeInfo(-1);
  return gxDeviceRect(0.0f, 0.0f, static_cast<float>(mode.width), static_cast<float>(mode.height));
}

}  // namespace gmViewImpl

// The order matters: the scene display is given the viewport and camera, the display-list manager
// is given the scene display, and Register needs the camera. Each script in m_scripts starts
// inactive and m_currentSlot starts at c_noSlot, so the first Update always takes the slot-change
// branch and turns on the requested script, if there is one.
gmView::gmView(gxSceneNode* sceneRoot, int playerIndex) : m_sceneRoot(sceneRoot) {
  m_camera = new gmCamera(playerIndex);
  if (m_sceneRoot != nullptr) m_camera->SetParent(m_sceneRoot, gxSceneNode::kLastChild);
  m_viewport = new gxViewport(gmViewImpl::WholeDisplay());
  m_sceneDisplay = new gxSceneDisplay;
  m_sceneDisplay->SetViewport(m_viewport);
  m_sceneDisplay->SetCamera(m_camera);
  m_displayListManager = new gmDisplayListManager(m_sceneDisplay, gmDisplayListManager::Layout_Main, nullptr);
  // One script of every type that has one, in this order; 4, 7 and 27 have none.
  Register(PunctuationOrbiting, new gmPunctuationCamOrbiting);
  Register(PunctuationLinearMovement, new gmPunctuationCamLinearMovement);
  Register(PunctuationGizmiteDiscovery, new gmPunctuationCamGizmiteDiscovery);
  Register(PunctuationCutScene, new gmPunctuationCamCutScene);
  Register(ThirdPersonThree, new gmThirdPersonCameraScriptThree);
  Register(FirstPerson, new gmFirstPersonCameraScript);
  Register(ThirdPersonCreature, new gmThirdPersonCreatureCameraScript);
  Register(ThirdPersonBehind, new gmThirdPersonBehindCameraScript);
  Register(ThirdPersonOrbit, new gmThirdPersonOrbitCameraScript(nullptr, mlAxis::Z, 1.0f));
  Register(ThirdPersonFixedOrbit, new gmThirdPersonFixedOrbitCameraScript(nullptr, mlAxis::Z, 1.0f));
  Register(ThirdPersonMultiplayer, new gmThirdPersonMultiplayerCameraScript);
  Register(FixedLookat, new gmFixedLookatCameraScript);
  Register(Fixed, new gmFixedCameraScript);
  Register(Glide, new gmGlideCameraScript);
  Register(JetPack, new gmJetPackCameraScript);
  Register(Ragdoll, new gmRagdollCameraScript);
  Register(ReverseRagdoll, new gmReverseRagdollCameraScript);
  Register(FerronisRagdoll, new gmFerronisRagdollCameraScript);
  Register(TransformToVehicle, new gmTransformToVehicleCameraScript);
  Register(Vehicle, new gmVehicleCameraScript);
  Register(JetBike, new gmJetBikeCameraScript);
  Register(JetBikeSecond, new gmJetBikeCameraScript);
  Register(Orbit, new gmOrbitScript(nullptr, mlAxis::Z, 1.0f));
  Register(FusebondSequence, new gmFusebondSequenceScript);
  Register(WarpOutSequence, new gmWarpOutSequenceScript);
  // Kept out of m_scripts, so neither the fade-out loop in SetCameraScriptType_Internal nor
  // SetScriptTarget for every type reaches it. Update switches it on or off by the winning slot's
  // `shakes` flag.
  m_shakeScript = new gmShakeScript;
  m_camera->RegisterScript(m_shakeScript);
  m_shakeScript->SetActive(true);
  m_shakeScript->SetWeight(1.0f);
  if (g_gxPS2_easyDualFieldEnabled) m_sceneDisplay->SetMotionContext(0);
  m_sceneDisplay->SetBackgroundColor(gmViewImpl::kStartBackground);
  m_hud = new gmPlayerHUD(this, playerIndex);
}

// The display-list manager was built on the scene display, so it goes before it. The camera leaves
// the scene root before it is deleted, so the root is not left with a child that is gone.
gmView::~gmView() {
  delete m_displayListManager;
  delete m_viewport;
  delete m_sceneDisplay;
  // The camera takes its scripts with it.
  if (m_camera != nullptr) m_camera->SetParent(nullptr, 0);
  delete m_camera;
  delete m_hud;
}

// Expects a type in range whose entry is empty, since it overwrites the entry without releasing
// what was there. InstallScript checks both before calling.
void gmView::Register(CameraScriptType type, gmCameraScript* script) {
  m_scripts[type] = script;
  m_camera->RegisterScript(script);
  script->SetActive(false);
}

void gmView::InstallScript(CameraScriptType type, gmCameraScript* script) {
  if (type < 0 || type >= NumCameraScriptTypes || script == nullptr) {
    delete script;
    return;
  }
  if (m_scripts[type] != nullptr) {
    // Forgetting the current type makes the next Update see a mismatch. Otherwise
    // SetCameraScriptType_Internal would return early for the same type and the new script,
    // inactive here, would stay off.
    if (m_currentType == type) m_currentType = NumCameraScriptTypes;
    m_camera->ReplaceScript(m_scripts[type], script);
    m_scripts[type] = script;
    script->SetActive(false);
    return;
  }
  // A type without a script needs one more place in the camera, which takes at most c_maxScripts.
  // When it is full the new script is deleted, so the caller must not go on using its pointer
  // without checking GetScript.
  if (m_camera->GetScriptCount() >= gmCamera::c_maxScripts) {
    delete script;
    return;
  }
  Register(type, script);
}

// Null means either a type out of range, NumCameraScriptTypes included, or a type that has no
// script.
gmCameraScript* gmView::GetScript(CameraScriptType type) const {
  return type >= 0 && type < NumCameraScriptTypes ? m_scripts[type] : nullptr;
}

void gmView::Initialise() {
  m_hud->Initialise();
  m_sceneDisplay->SetBackgroundColor(gmViewImpl::kPlayingBackground);
}

// Each view covers the whole display again, even in split screen, until AdjustViewRects lays the
// views out. The HUD's rectangle is not touched here.
void gmView::ResetView() {
  m_viewport->SetScreenRect(gmViewImpl::WholeDisplay());
  m_sceneDisplay->SetViewport(m_viewport);
  m_sceneDisplay->SetCamera(m_camera);
  m_sceneDisplay->SetBackgroundColor(gmViewImpl::kStartBackground);
}

// The arguments are edges, not a width and height. The viewport and the HUD get the same ones, so
// the HUD matches its player's part of the screen.
void gmView::SetRect(float left, float top, float right, float bottom) {
  m_viewport->SetScreenRect(gxDeviceRect(left, top, right, bottom));
  m_hud->SetRect(left, top, right, bottom);
}

void gmView::RegisterPlayer(gmMorphonCreature* player) {
  if (m_hud != nullptr) m_hud->RegisterPlayer(player);
  m_camera->SetTarget(player);
}

void gmView::ShowHUD(bool show, bool immediately) {
  m_hud->ShowHUD(show, immediately);
}

// Nothing switches here; Update acts on the slot later. Asking again for the same type can only
// shorten the tween: 0.5 followed by 2.0 stays 0.5. A different type takes its own time as given.
// The slot stays pending until DisableViewController, so a high-priority slot holds the camera for
// as long as it is not released.
void gmView::SetCameraScriptType(int slot, CameraScriptType type, float tweenTime, bool seamless) {
  if (!ValidSlot(slot)) return;
  ViewControllerSlot& s = m_slots[slot];
  s.tweenTime = s.requestedType == type ? std::min(s.tweenTime, tweenTime) : tweenTime;
  s.requestedType = type;
  s.seamless = seamless;
  s.pending = true;
}

// Only the claim is dropped; the slot keeps its type and times. The base slot wins whenever no
// other slot is pending, so disabling it changes nothing in the arbitration.
void gmView::DisableViewController(int slot) {
  if (ValidSlot(slot)) m_slots[slot].pending = false;
}

// Update reads the flag only when it changes slot or type, so a new value waits for the next such
// change.
void gmView::SetViewControllerShakes(int slot, bool shakes) {
  if (ValidSlot(slot)) m_slots[slot].shakes = shakes;
}

// Used in place of the request's own tween time when control passes from one slot to another, both
// on taking over and on giving back.
void gmView::SetViewControllerExternalTween(int slot, float seconds) {
  if (ValidSlot(slot)) m_slots[slot].externalTweenTime = seconds;
}

void gmView::EnableSceneCollisions(int slot, bool clip, float retractionDistance) {
  if (!ValidSlot(slot)) return;
  m_slots[slot].sceneCollisions = clip;
  m_slots[slot].retractionDistance = retractionDistance;
}

void gmView::SetScriptTarget(gmCreatureBase* creature, gxSceneNode* node, CameraScriptType type) {
  if (type == NumCameraScriptTypes) {
    for (gmCameraScript* script : m_scripts) {
      if (script != nullptr) script->SetTarget(creature, node);
    }
    return;
  }
  if (gmCameraScript* script = GetScript(type)) script->SetTarget(creature, node);
}

bool gmView::IsCameraScriptActive(CameraScriptType type) const {
  const gmCameraScript* script = GetScript(type);
  return script != nullptr && script->IsActive();
}

// Does nothing when the type is already current or has no script; in the second case the old
// script keeps running and m_currentType is unchanged.
void gmView::SetCameraScriptType_Internal(CameraScriptType type, float tweenTime, bool seamless) {
  gmCameraScript* script = GetScript(type);
  if (type == m_currentType || script == nullptr) return;
  const CameraScriptType previous = m_currentType;
  m_currentType = type;
  // A seamless switch leaves the whole handover to the new script, with no fading here. It needs a
  // script to take over from, so the very first switch goes the ordinary way even if seamless was
  // asked for.
  if (seamless && previous != NumCameraScriptTypes) {
    script->SeamlessScriptSwitch(GetScript(previous));
    return;
  }
  // Every active script is faded, not just the previous one, because earlier tweens may still be
  // running. This must come before the new script is turned on: the loop can meet that script too,
  // and would switch it off or fade it out again. Additive scripts are left alone.
  for (gmCameraScript* other : m_scripts) {
    if (other == nullptr || !other->IsActive() || other->IsAdditive()) continue;
    if (tweenTime <= 0.0f) {
      other->SetActive(false);
      other->SetWeight(0.0f);
    } else {
      other->Tween(0.0f, tweenTime);
    }
  }
  // These two types start from the camera's present position and field of view instead of values
  // left from an earlier use.
  if (type == PunctuationOrbiting || type == Orbit) {
    script->SetPosition(m_camera->GetWorldPosition());
    script->SetFieldOfView(m_camera->GetFieldOfView());
  }
  // With no tween time the new script has full weight at once. Otherwise its weight rises to 1
  // over the same time in which the others fall to 0.
  if (tweenTime <= 0.0f) {
    m_camera->Teleport();
    script->SetActive(true);
    script->SetWeight(1.0f);
  } else {
    script->SetActive(true);
    script->Tween(1.0f, tweenTime);
  }
}

void gmView::Update(float dt) {
  if (const gmVisualEnvironmentState* environment = gmVisualEnvironmentState::s_instance)
    environment->ApplyClipRange(m_camera);
  // The lowest pending index wins: with slots 1 and 3 pending, slot 1 does. With none of 0 to 3
  // pending the base slot wins, whatever its own flag says.
  int winner = c_baseSlot;
  for (int slot = 0; slot < c_baseSlot; ++slot) {
    if (m_slots[slot].pending) {
      winner = slot;
      break;
    }
  }
  ViewControllerSlot& won = m_slots[winner];
  // A change of slot counts even when both slots ask for the same type: the script then runs on
  // undisturbed, but the shakes and the current slot still follow the winner.
  if (winner != m_currentSlot || won.requestedType != m_currentType) {
    if (winner != m_currentSlot) {
      // The slot of higher priority lends its external tween time in both directions. Going from 4
      // to 1 and back from 1 to 4 both use slot 1's. On the first Update the current slot is 5, so
      // the winner's own is used, which is 0, a cut, unless it was set.
      const int lender = std::min(winner, m_currentSlot);
      SetCameraScriptType_Internal(static_cast<CameraScriptType>(won.requestedType),
                                   m_slots[lender].externalTweenTime, won.seamless);
    } else {
      SetCameraScriptType_Internal(static_cast<CameraScriptType>(won.requestedType), won.tweenTime, won.seamless);
    }
    m_shakeScript->SetActive(won.shakes);
    // The tween time is used up. The huge value left in its place lets the next request for the
    // same type win the minimum in SetCameraScriptType: 0.5 against 1000000 gives 0.5.
    won.tweenTime = c_idleTweenTime;
    m_currentSlot = winner;
  }
  // These settings are static in gmCamera and so shared by all views. Each view sets its own just
  // before its scripts run.
  gmCamera::CollisionSceneClippingOn(m_slots[m_currentSlot].sceneCollisions);
  gmCamera::CollisionSceneRetractionOn(m_slots[m_currentSlot].retractionDistance);
  // Slot arbitration above goes on during this pause; only the scripts and the HUD stand still.
  const gmGame* game = gmGame::GetInstance();
  if (game == nullptr || game->GetPauseState() != c_controllerMissingPause) {
    m_camera->UpdateScripts(dt);
    m_hud->Update(dt);
  }
  // Looked up after the scripts have run, so the cell matches where the camera is now. A camera
  // without a transform counts as being at the origin.
  if (gmObserverVolumeManager* volumes = gmObserverVolumeManager::s_instance) {
    if (volumes->IsEnabled()) {
      const mlTransform* transform = m_camera->GetLocalToParentTransform();
      volumes->SetCurrentCell(
          volumes->GetObserverVolumeIndex(transform != nullptr ? transform->GetTranslation() : mlVector3D(0, 0, 0)));
    }
  }
  if (gmOcclusionManager* occlusion = gmOcclusionManager::GetInstance()) occlusion->Update();
}

void gmView::Render() {
  RenderScene();
  RenderHUD();
}

void gmView::RenderHUD() {
  m_hud->Render();
}

void gmView::RenderScene() {
  gmRenderingInfo info(*m_sceneDisplay, nullptr, 0);
  gmInitialiseShaderContextSourcesForSceneDisplay(*m_sceneDisplay);
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  gxDeviceViewport viewport = {};
  std::uint32_t savedLayer = 0;
  if (device != nullptr) {
    // The whole viewport is read and written back with only its layer changed, so the other fields
    // stay as the device had them.
    device->GetViewport(viewport);
    savedLayer = viewport.passThrough;
    viewport.passThrough = c_sceneDepthLayer;
    device->SetViewport(viewport);
  }
  // The level's cells walk their portals from this view's camera.
  gxCellManager* cells = gxCellManager::GetCurrentInstance();
  // Done before the scene is drawn, so the cells use this view's camera and not the one of a view
  // drawn earlier.
  if (cells != nullptr && cells->GetIsCameraUpdateEnabled() && m_sceneDisplay->GetCamera() != nullptr) {
    mlxFrustum frustum;
    gxSceneDisplayUtil::BuildFrustum(*m_sceneDisplay, frustum, -1.0f);
    // The frustum looks along its x axis.
    const mlVector3D direction = frustum.GetTransform().GetRotation().TransformVectorX();
    cells->SetCameraView(frustum, info.GetCameraToWorld().GetTranslation(), direction);
  }
  // The sun measures how much of it shows once this view is drawn: before the down-sample, or else as it draws.
  g_preDownsampleVisibilityTestDo = true;
  // While a video asks to hide the game, the shadows, scene and sprites are skipped, but the
  // camera regions and the immediate drawing below still run.
  if (!gmFMVSystem::RequestsToHide()) {
    // The projected shadows first; then the scene through the display lists of layout 0.
    if (gmShadowManager* shadows = gmShadowManager::s_instance) shadows->Render();
    m_sceneDisplay->Render();
    // The projected sprites on what the scene drew (the level's decals draw among the scene's effects).
    gmViewImpl::RenderProjectedSpritesInFields(*m_sceneDisplay);
  }
  if (gmCameraRegionManager* regions = gmCameraRegionManager::GetInstance()) regions->Render();
  gmImmediate::Render();
  // The scene display sets viewports of its own: the layer goes back on the one the device holds now.
  if (device != nullptr) {
    device->GetViewport(viewport);
    viewport.passThrough = savedLayer;
    device->SetViewport(viewport);
  }
}
