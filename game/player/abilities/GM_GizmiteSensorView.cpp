/*
 * Swaps the scene's normal look for a sensor's and back again. Apply saves the blur settings, lens
 * filter values, fog colour and mist colour before overwriting them, and Remove writes them back;
 * m_on pairs the two, so that repeated calls in either direction do nothing. Most of what it
 * changes is global or owned by other managers, and a manager, filter or scene that is absent is
 * skipped. A setting added to Apply needs its counterpart in Remove.
 */
#include "game/player/abilities/GM_GizmiteSensorView.h"

#include "game/player/abilities/GM_GizmiteAbilityVitrionSensor.h"
#include "game/effects/creature/GM_CreatureEffectSwitcher.h"
#include "game/environment/weather/GM_FullScreenEffectsManager.h"
#include "game/environment/GM_Mist.h"
#include "game/environment/weather/GM_WeatherManager.h"
#include "game/flow/executor/GM_Game.h"
#include "game/render/displaylists/GM_DisplayList_ConstantState.h"
#include "game/render/lighting/GM_Sun.h"
#include "game/render/cameras/GM_View.h"
#include "game/render/cameras/GM_ViewManager.h"
#include "game/render/lighting/GM_VisualEnvironmentState.h"
#include "game/world/GM_PickupManager.h"
#include "graphics/device/GX_RenderSurfaceBlurEffects.h"
#include "graphics/scene/GX_Scene.h"
#include "graphics/scene/GX_SceneDisplay.h"
#include "graphics/scene/GX_SceneEnvironment.h"
#include "graphics/scene/GX_SceneFog.h"

#include <cmath>

namespace gmGizmiteSensorViewImpl {
constexpr int c_worldList = 15;
constexpr int c_lensListOn = 22;
constexpr int c_lensListOff = 23;
constexpr unsigned int c_sunShown = 0x3;

// A scene given explicitly wins; otherwise the running game's scene is used, and null comes back
// when there is no game.
gxScene* SceneOf(gxScene* given) {
  if (given != nullptr) return given;
  gmGame* game = gmGame::GetInstance();
  return game != nullptr ? game->GetScene() : nullptr;
}

// Each link of the chain may be missing, so callers have to test the result.
gxSceneFog* FogOf(gxScene* scene) {
  gxSceneEnvironment* environment = scene != nullptr ? scene->GetEnvironment() : nullptr;
  return environment != nullptr ? environment->GetFog() : nullptr;
}

// The creature flag goes to the creature effects and any other flag to the pickups, so a further
// flag value would need a branch of its own.
void SetFlag(gmGizmiteSensorView::Flag flag, bool on) {
  if (flag == gmGizmiteSensorView::Flag_Creatures) {
    gmCreatureEffectSwitcher::VitrionSensorOverride(on);
  } else if (gmPickupManager* pickups = gmPickupManager::GetInstance()) {
    pickups->SetSensorActive(on);
  }
}
}  // namespace gmGizmiteSensorViewImpl

// The display list is looked up once, from view 0, and kept. If the view, its display or a list of
// the expected class is missing at this moment, the pointer stays null and the view works without
// the material override.
gmGizmiteSensorView::gmGizmiteSensorView(const Look& look) : m_look(look) {
  const gmViewManager* views = gmViewManager::GetInstance();
  const gmView* view = views != nullptr ? views->GetView(0) : nullptr;
  const gxSceneDisplay* display = view != nullptr ? view->GetSceneDisplay() : nullptr;
  if (display != nullptr)
    m_displayList = dynamic_cast<gmDisplayList_ConstantState*>(display->GetDisplayList(gmGizmiteSensorViewImpl::c_worldList));
}

void gmGizmiteSensorView::Apply() {
  using namespace gmGizmiteSensorViewImpl;
  using namespace gxRenderSurfaceBlurEffects;
  // Pulses call this again and again. Saving a second time would store the sensor's own values as
  // the normal ones, and Remove could then no longer bring the scene back.
  if (m_on) return;
  m_on = true;
  if (gmWeatherManager* weather = gmWeatherManager::GetInstance()) weather->blurSuspended = true;
  // All the blur settings are saved before the first of them is overwritten below.
  m_highlightLevel = g_highlightLevel;
  m_blurPassCount = g_blurPassCount;
  // The count is an int kept in a float; Remove casts it back, which is exact for whole numbers up
  // to 16777216. The spectrum level is handled the same way.
  m_blurLevelCount = static_cast<float>(g_blurLevelCount);
  m_resampleBothWays = g_resampleBothWays;
  m_rotate90BeforeBlur = g_rotate90BeforeBlur;
  m_treeEffectWeightMin = g_automaticTreeEffectWeightMin;
  m_treeEffectWeightMax = g_automaticTreeEffectWeightMax;
  m_treeEffectWeighting = g_automaticTreeEffectWeighting;
  m_treeEffectDirectionLighting = g_automaticTreeEffectDirectionLighting;
  m_feedbackEffectWeight = g_feedbackEffectWeight;
  m_spectrumLevel = static_cast<float>(g_spectrumLevel);
  m_blurCoordinateSystem = g_blurCoordinateSystem;
  m_backgroundSceneBrightness = g_backgroundSceneBrightness;
  // From here the blur globals take the sensor's fixed values, which are the same for every look.
  g_highlightLevel = gxColor(0.718f, 0.715f, 0.388f, 1.0f);
  g_blurPassCount = 2;
  g_blurLevelCount = 1;
  g_resampleBothWays = true;
  g_rotate90BeforeBlur = true;
  g_automaticTreeEffectWeightMin = 0.0f;
  g_automaticTreeEffectWeightMax = 1.0f;
  g_automaticTreeEffectWeighting = false;
  g_automaticTreeEffectDirectionLighting = false;
  g_feedbackEffectWeight = 0.788f;
  g_spectrumLevel = 0;
  g_blurCoordinateSystem = 0;
  g_backgroundSceneBrightness = 0.998f;
  SetFlag(m_look.flag, true);
  if (gmLensFilter* lens = gmFullScreenEffectsManager::GetFilter(gmFullScreenEffectsManager::c_vitrionSensor)) {
    // Colour, gamma and level are read before the setters below change them.
    m_lensColour = lens->GetColor();
    m_lensGamma = lens->GetGamma();
    m_lensLevel = lens->GetLevel();
    lens->SetColor(m_look.worldColour);
    lens->SetGamma(m_look.worldGamma);
    lens->SetDisplayListIndex(c_lensListOn);
    // The current level is set along with the level, and Remove likewise writes both.
    lens->SetCurrentLevel(1.0f);
    lens->SetLevel(1.0f, 0.0f);
  }
  if (m_displayList != nullptr) {
    // Starts from the default material and blackens ambient and specular, so that only the look's
    // fog colour is left as the diffuse part.
    gxMaterial black = gxMaterialDefault;
    black.ambient = gxColorBlack;
    black.diffuse = m_look.fogColour;
    black.specular = gxColorBlack;
    black.specularPower = 0.0f;
    m_displayList->GetSurfaceProperties().SetMaterial(black);
    m_displayList->SetConstantStateEnabled(true);
  }
  gxSceneFog* fog = FogOf(SceneOf(m_scene));
  if (fog != nullptr) {
    m_fogColour = fog->GetColor();
    // Fog and mist take their colours from the shared globals at the moment of switching on, so a
    // changed global shows the next time the view is applied.
    fog->SetColor(g_gmVitrionSensorFogColor);
  }
  if (gmMist* mist = gmMist::GetInstance()) {
    m_mistColour = mist->GetColor();
    mist->SetColor(g_gmVitrionSensorMistColor);
  }
  // Clears the two lowest flag bits and keeps the others: 0x7 becomes 0x4. Remove sets both again,
  // giving 0x7.
  if (gmSun* sun = gmSun::s_instance) sun->SetFlags(sun->GetFlags() & ~c_sunShown);
  if (fog != nullptr) fog->SetClearedTableEntries(0);
}

void gmGizmiteSensorView::Remove() {
  using namespace gmGizmiteSensorViewImpl;
  using namespace gxRenderSurfaceBlurEffects;
  // Without a preceding Apply the saved members hold nothing worth restoring. The guard also
  // covers an activation end followed by the destructor, which both call this.
  if (!m_on) return;
  m_on = false;
  if (gmWeatherManager* weather = gmWeatherManager::GetInstance()) weather->blurSuspended = false;
  g_highlightLevel = m_highlightLevel;
  g_blurPassCount = m_blurPassCount;
  g_blurLevelCount = static_cast<int>(m_blurLevelCount);
  g_resampleBothWays = m_resampleBothWays;
  g_rotate90BeforeBlur = m_rotate90BeforeBlur;
  g_automaticTreeEffectWeightMin = m_treeEffectWeightMin;
  g_automaticTreeEffectWeightMax = m_treeEffectWeightMax;
  g_automaticTreeEffectWeighting = m_treeEffectWeighting;
  g_automaticTreeEffectDirectionLighting = m_treeEffectDirectionLighting;
  g_feedbackEffectWeight = m_feedbackEffectWeight;
  g_spectrumLevel = static_cast<int>(m_spectrumLevel);
  g_blurCoordinateSystem = m_blurCoordinateSystem;
  g_backgroundSceneBrightness = m_backgroundSceneBrightness;
  // Uses the same flag as Apply, so the system that was switched on is the one switched off.
  SetFlag(m_look.flag, false);
  if (gmLensFilter* lens = gmFullScreenEffectsManager::GetFilter(gmFullScreenEffectsManager::c_vitrionSensor)) {
    lens->SetColor(m_lensColour);
    lens->SetGamma(m_lensGamma);
    // The saved level goes to both the current level and the level, so neither keeps the sensor's
    // 1.0.
    lens->SetCurrentLevel(m_lensLevel);
    lens->SetLevel(m_lensLevel, 0.0f);
    lens->SetDisplayListIndex(c_lensListOff);
  }
  // Only the constant state is switched off; the black material stays in the list and is set anew
  // by the next Apply.
  if (m_displayList != nullptr) m_displayList->SetConstantStateEnabled(false);
  gxSceneFog* fog = FogOf(SceneOf(m_scene));
  if (fog != nullptr) {
    // The saved colour goes back first, then the visual environment, where there is one, applies
    // its own fog to the scene. Without one the saved colour stands.
    fog->SetColor(m_fogColour);
    if (const gmVisualEnvironmentState* environment = gmVisualEnvironmentState::s_instance)
      environment->ApplyFog(SceneOf(m_scene));
  }
  if (gmMist* mist = gmMist::GetInstance()) mist->SetColor(m_mistColour);
  if (gmSun* sun = gmSun::s_instance) sun->SetFlags(sun->GetFlags() | c_sunShown);
  if (fog != nullptr) fog->SetClearedTableEntries(1);
}
