#include "game/ui/GM_UIPreGame.h"

#include "foundation/util/UT_Localisation.h"
#include "game/render/GM_CreatureEffectsManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderScheme.h"
#include "graphics/device/GX_VideoMemoryObject.h"
#include "graphics/device/GX_VideoMemoryPartition.h"

bool gmUIPreGame::s_RunIntro = false;
bool gmUIPreGame::s_ReloadLevel = false;
bool gmUIPreGame::s_playHQComm = false;
std::string gmUIPreGame::s_nextScreen = "MainMenuRing";
gmUIPreGame* gmUIPreGame::s_instance = nullptr;

gmUIPreGame::gmUIPreGame() {
  s_instance = this;
  utLocalisation::SetHalfFrameRate(true);
}

gmUIPreGame::~gmUIPreGame() {
  if (s_instance == this) s_instance = nullptr;
}

void gmUIPreGame::Startup(int) {
  gmExecutor::Startup();
  m_worldName = c_worldName;
  StartCreatureEffects();
}

void gmUIPreGame::Startup() {
  gmExecutor::Startup();
  StartCreatureEffects();
}

void gmUIPreGame::StartCreatureEffects() {
  // Inside the game (the hub) the game's manager stays; the game remakes its surfaces afterwards.
  if (gmCreatureEffectsManager::s_instance != nullptr) return;
  gmCreatureEffectsManager::Startup();
  m_startedCreatureEffects = true;
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  gxRenderScheme* scheme = device != nullptr ? device->GetRenderScheme() : nullptr;
  gxVideoObjectAllocationContext context{scheme != nullptr ? scheme->GetVideoPartition() : nullptr,
                                         gxVideoObjectPlacement_PlaceAfter, 4};
  gmCreatureEffectsManager::s_instance->CreateDownsampleSurface(256, 16, context);
}

void gmUIPreGame::Shutdown() {
  if (m_startedCreatureEffects) gmCreatureEffectsManager::Shutdown();
  m_startedCreatureEffects = false;
  gmExecutor::Shutdown();
}

bool gmUIPreGame::Update() {
  const bool running = gmExecutor::Update();
  m_clock += utLocalisation::GetTimeStep();
  if (m_clock > c_clockWrap) m_clock -= c_clockWrap;
  if (!running) return false;
  SetExecutionState(State_Finished);
  return true;
}

void gmUIPreGame_SetClockForTesting(gmUIPreGame& preGame, float clock) {
  preGame.m_clock = clock;
}
