/*
 * Builds the engine's services in the constructor, steps the input once per game frame in Update
 * and takes the services down in the destructor. Startup makes the one instance and Shutdown
 * deletes it. The order in the constructor matters: the device is created, then given its mode and
 * buffer formats, then started, and the parts that use it follow.
 */
#include "shell/SH_SystemsPS2.h"

#include "files/data/DB_DictionaryManager.h"
#include "foundation/iop/OS_IRXManager_PS2.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/util/UT_Localisation.h"
#include "game/effects/particles/GM_ParticlePipelineManager.h"
#include "game/flow/input/GM_InputConfigUtil.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/flow/metagame/GM_Options.h"
#include "game/flow/UT_GameConfig.h"
#include "game/render/renderstates/GM_RenderStateManager.h"
#include "game/render/shaders/GM_ShaderManager.h"
#include "game/world/GM_FerronisDevouraxLocationManager.h"
#include "graphics/device/GX_Immediate.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDeviceManager.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/ps2/GX_PS2GeometryLibrary.h"
#include "graphics/scene/GX_System.h"
#include "platform/host/HOST_Options.h"
#include "platform/pad/PAD_Library.h"
#include "platform/pad/PAD_Script.h"
#include "shell/SH_BootScreen.h"
#include "shell/SH_PadReport.h"
#include "shell/SH_SystemsPS2_Testing.h"
#include "sound/game/GM_SoundSubSystems.h"
#include "sound/game/GM_SoundSystem3.h"
#include "sound/library/ps2/AU_IopModule.h"

namespace shSystemsPS2Impl {

// The graphics library the program was built for.
constexpr unsigned kGraphicsVersion = 554827852;
constexpr unsigned kGraphicsConfiguration = 1046;
// Message-dialog option: wait for the user's choice.
constexpr unsigned kDialogWait = 1;
// The colour formats of the front and back buffers: 24-bit or 16-bit.
constexpr int kBufferFormat24 = 2;
constexpr int kBufferFormat16 = 3;

}  // namespace shSystemsPS2Impl

shSystems* shSystemsPS2::s_instance = nullptr;

void shSystemsPS2::Startup() {
  if (s_instance != nullptr) {
    qorPlatformOutputDebugString("shSystemsPS2: started twice\n");
    qorFatalErrorMinimal();
  }
  // The pointer is assigned only after the constructor returns, so GetInstance still gives null
  // while the services are being built.
  s_instance = new shSystemsPS2;
}

// Replaces the pointer without deleting the object it held. A later Shutdown deletes whatever was
// set here, so a caller that owns its object has to set null again first.
void shSystemsPS2_SetInstance(shSystems* systems) {
  shSystemsPS2::s_instance = systems;
}

void shSystemsPS2::Shutdown() {
  // Deleting null does nothing, so a call without an instance has no effect. The pointer is
  // cleared last, so GetInstance still returns the object during its destructor.
  delete s_instance;
  s_instance = nullptr;
}

shSystemsPS2::shSystemsPS2() {
  using namespace shSystemsPS2Impl;
  // The IOP's sound modules.
  g_au3IopHeapSize = c_iopHeapSize;
  osIRXManager_PS2::LoadModule("libsd.irx", "", 0, 0);
  osIRXManager_PS2::LoadModule("modmidi.irx", "", 0, 0);
  auLoadWarblixIRX("warblix3.irx", nullptr);

  // Before the device.
  gmOptions::Startup();
  gmInputConfigUtil::InitConfigMaps();
  m_inputManager = new gmInputManager;
  m_inputManager->Startup(gmInputManagerSymbolMapConversion_None);
  gxSystem::CheckVersion(kGraphicsVersion, kGraphicsConfiguration);
  gxSystem::StartupInternal();
  gmFerronisDevouraxLocationManager::RegisterClass();
  // These are only the initial options: PerRunStartup replaces them with the choice made by
  // "timeoutErrors".
  for (int type = 0; type < qorMessageDialogType_Count; ++type) {
    qorMessageDialogManager::SetMessageOptions(static_cast<qorMessageDialogType>(type), kDialogWait);
  }
  gxPerformanceManager::SetTarget(gxPerformanceTarget_FrameRate, utLocalisation::GetTargetFrameRate());
  // The console device makes its vertex and geometry sets through the geometry library.
  gxPS2_RegisterGeometryOperations();
  m_renderDevice = gxRenderDeviceManager::CreateDevice();
  // SetVideoMode works on m_renderDevice, so the device has to be created first. Both modes are
  // looked up, but only the one for the standard in force is set.
  SetVideoMode(utLocalisation::GetGlintorDisplayMode(utLocalisation::BroadcastStandard_NTSC),
               utLocalisation::GetGlintorDisplayMode(utLocalisation::BroadcastStandard_PAL));
  const bool render24bit = utGameConfig::GetBoolean(utGameConfig::GetIndexForLabel("render24bit"));
  // Both buffers get the same format, 2 with "render24bit" on and 3 with it off, before the device
  // starts.
  m_renderDevice->SetRenderState(gxRenderState_FrontBufferFormat, render24bit ? kBufferFormat24 : kBufferFormat16);
  m_renderDevice->SetRenderState(gxRenderState_BackBufferFormat, render24bit ? kBufferFormat24 : kBufferFormat16);

  // The device: the loading screen ends just before it starts.
  InitialLoadingScreen_Shutdown();
  g_clearVideoMemoryOnStartup = false;
  m_renderDevice->Startup();
  g_qorDisplayFatalError = platform::host::FatalScreen();
  gmShaderManager::Startup(utGameConfig::GetBoolean(utGameConfig::GetIndexForLabel("betwixtMode")));
  gmParticlePipelineManager::StartupParticlePipelines();
  gxImmediate::SetDevice(m_renderDevice);
  gxImmediate::SetCoordinateRange(0, 0);
  m_renderStateManager = new gmRenderStateManager;
  m_renderStateManager->InitialiseDevice();
  dbDictionaryManager::Startup(true);

  gmSoundSubSystems_Register();
  // A virtual call in a constructor cannot reach a class derived further, so this runs the version
  // in shSystems. The same holds for ShutdownSoundSystem in the destructor.
  StartupSoundSystem();

  // A headless run with a pad script reports what reaches the ports.
  if (dynamic_cast<platform::pad::Script*>(platform::pad::GetSource()) != nullptr) {
    // The report keeps the input manager's port, so it is made after that manager has started.
    // Without a script m_padReport stays null and Update skips it.
    m_padReport = std::make_unique<shPadReport>(m_inputManager->GetPort());
  }
}

// Defined here, where shPadReport is a complete type, as the unique_ptr member needs that to
// delete it.
shSystemsPS2::~shSystemsPS2() {
  // Released by hand because members are destroyed only after this body, when the input manager
  // that supplied port 0 is already gone.
  m_padReport.reset();
  ShutdownSoundSystem();
  dbDictionaryManager::Shutdown();
  delete m_renderStateManager;
  m_renderStateManager = nullptr;
  gmParticlePipelineManager::ShutdownParticlePipelines();
  gmShaderManager::Shutdown();
  m_renderDevice->Shutdown();
  gxRenderDeviceManager::DeleteDevice(m_renderDevice);
  m_renderDevice = nullptr;
  gxSystem::Shutdown();
  m_inputManager->Shutdown();
  delete m_inputManager;
  m_inputManager = nullptr;
  gmOptions::Shutdown();
}

void shSystemsPS2::Update() {
  // The script's frame is set before the input update, and the report follows with the same
  // number. The counter goes up last, so the first call is frame 0.
  platform::pad::SetFrame(m_gameFrame);
  m_inputManager->Update(utLocalisation::GetTimeStep());
  if (m_padReport) m_padReport->Report(m_gameFrame);
  ++m_gameFrame;
}
