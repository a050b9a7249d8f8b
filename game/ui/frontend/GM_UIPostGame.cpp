/*
 * Runs the closing UI screens as an executor of their own. Startup prepares the device, loads the
 * shared dictionary and starts the UI system on its first screen; Update and Render then only pass
 * the frame on to that system until it reports that it is done. Shutdown takes the UI down first,
 * then the texture region size, then the executor base.
 */
#include "game/ui/frontend/GM_UIPostGame.h"

#include "files/data/DB_DictionaryManager.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/util/UT_Localisation.h"
#include "game/flow/level/GM_UberZipCommonManager.h"
#include "game/ui/frontend/GM_UISystem.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_RenderSurfaceBlurEffects.h"
#include "graphics/device/GX_TextureRegion.h"

namespace {

// The device's render value that the post-game sets to 0.
constexpr int kRenderValue19 = 19;

// The UI data list, ended by an empty name.
const char* const kUIDataFiles[] = {gmUIPostGame::c_uiData, ""};

}  // namespace

void gmUIPostGame::Startup() {
  utLocalisation::SetHalfFrameRate(true);
  gmExecutor::Startup();
  gxRenderSurfaceBlurEffects::g_enableBlurEffects = false;
  if (gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance()) {
    device->SetRenderValue(static_cast<gxRenderValue>(kRenderValue19), 0.0f);
  }
  // The size is passed in blocks, hence the division. Shutdown has to undo this setting.
  gxPS2Internal_SetDefaultTextureRegionSize(c_textureRegionBytes / gxTextureRegionBlockBytes);
  // The buffers stay taken until the UI data has been loaded; RestoreDMABuffers must therefore
  // remain the last step of the start-up.
  uberZipCommonManager::StealDMABuffers();
  uberZipCommonManager::LoadMemoryZips();
  dbDictionary* common = dbDictionaryManager::LoadDictionary(c_commonDictionary);
  if (common == nullptr) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gmUIPostGame: the dictionary %s is missing\n", c_commonDictionary));
    qorFatalErrorMinimal();
  }
  gmUISystem::Startup(kUIDataFiles, gmUISystemBase::DataType_Any, c_firstScreen, true);
  // The dictionary is held across the UI's start-up and let go only afterwards.
  dbDictionaryManager::ReleaseDictionary(common);
  uberZipCommonManager::RestoreDMABuffers();
}

void gmUIPostGame::Shutdown() {
  gmUISystem::Shutdown(true);
  gxPS2Internal_UnsetDefaultTextureRegionSize();
  gmExecutor::Shutdown();
}

bool gmUIPostGame::Update() {
  if (!gmExecutor::Update()) return false;
  gmUISystem* ui = gmUISystem::GetInstance();
  // A missing UI system counts as finished, so the mode cannot hang without screens.
  if (ui == nullptr || ui->Update(1.0f / utLocalisation::GetTargetFrameRate())) {
    SetExecutionState(State_Finished);
    return false;
  }
  return true;
}

void gmUIPostGame::Render() {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device != nullptr) device->BeginFrame();
  if (gmUISystem* ui = gmUISystem::GetInstance()) ui->Render();
  if (device != nullptr) device->EndFrame();
}
