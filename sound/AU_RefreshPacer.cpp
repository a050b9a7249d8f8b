#include "sound/AU_RefreshPacer.h"

#include "foundation/util/UT_Localisation.h"
#include "graphics/device/GX_PS2Interrupts.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "platform/ee/EE_DisplayClock.h"
#include "platform/ee/EE_Interrupts.h"
#include "platform/ee/EE_Poll.h"
#include "sound/game/GM_SoundSystem3.h"

namespace auRefreshPacerImpl {

// While the device's own VSync handler is installed (the boot screen, the render device) it counts the
// refreshes; counting them here as well would make every frame two refreshes short.
int CountDisplayRefresh(int) {
  if (g_VSyncHandlerID < 0) gxPerformanceManager::CountDisplayRefresh();
  return 0;
}

}  // namespace auRefreshPacerImpl

auRefreshPacer::auRefreshPacer() {
  if (!platform::ee::DisplayClockRunning())
    platform::ee::StartDisplayClock(utLocalisation::GetDisplayUpdateRate() < 55.0f);
  m_handler = AddIntcHandler(platform::ee::kIntcVBlankStart, auRefreshPacerImpl::CountDisplayRefresh, 0);
  m_wasEnabled = EnableIntc(platform::ee::kIntcVBlankStart) == 1;
  m_frameStart = gxPerformanceManager::GetDisplayRefreshCount();
}

auRefreshPacer::~auRefreshPacer() {
  if (m_handler > 0) RemoveIntcHandler(platform::ee::kIntcVBlankStart, m_handler);
  if (!m_wasEnabled) DisableIntc(platform::ee::kIntcVBlankStart);
}

float auRefreshPacer::FrameTime() {
  return static_cast<float>(kRefreshesPerFrame) / utLocalisation::GetDisplayUpdateRate();
}

void auRefreshPacer::WaitForFrameEnd() {
  while (gxPerformanceManager::GetDisplayRefreshCount() - m_frameStart < kRefreshesPerFrame) platform::ee::Idle();
  m_frameStart = gxPerformanceManager::GetDisplayRefreshCount();
}

void auRefreshPacer::EndSoundFrame() {
  gmSoundSystem3::Instance()->Update(FrameTime());
  gmSoundSystem3::EndFrame();
  WaitForFrameEnd();
}
