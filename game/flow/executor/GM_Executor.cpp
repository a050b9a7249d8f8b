/*
 * Runs the frame loop shared by the program's modes and ends it when a state is set. Execute takes
 * a deadline in display refreshes, renders, updates, then waits for that refresh through the
 * current clock. Update first lets the shell update its systems and then asks QuitAsked, which
 * sets the result to State_Quit. The shell's callbacks, the clock and the time of the first quit
 * are file-level state shared by the executors, so SetShell has to run before a loop that depends
 * on the shell.
 */
#include "game/flow/executor/GM_Executor.h"

#include "foundation/support/QOR_FatalError.h"
#include "foundation/util/UT_Localisation.h"
#include "game/flow/executor/GM_CallRecord.h"
#include "game/flow/executor/GM_Executor_Testing.h"
#include "game/flow/input/GM_InputManager.h"
#include "game/render/textures/GM_TextureArchive.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_PS2Interrupts.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/scene/GX_PrototypeArchive.h"
#include "platform/ee/EE_Poll.h"

namespace gmExecutorImpl {

const char kFontDirectory[] = "/fonts";

int ConsoleRefreshCount() {
  return g_displayRefreshCount;
}

// Nothing queued: no refresh can come any more.
bool ConsoleIdle() {
  // An empty queue is reported without idling, so WaitForRefresh stops with a message instead of
  // looping for ever.
  if (platform::ee::PendingEvents() == 0) return false;
  platform::ee::Idle();
  return true;
}

const gmExecutorClock kConsoleClock = {&ConsoleRefreshCount, &ConsoleIdle, &platform::ee::PlatformTime};

gmExecutor::Shell s_shell;
const gmExecutorClock* s_clock = &kConsoleClock;
// The platform time at which a quit was first seen, for the wait's hang check.
bool s_quitSeen = false;
std::uint64_t s_quitTime = 0;

[[noreturn]] void Hang(const char* what, int deadline, int count) {
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmExecutor: waiting for display refresh %d (at %d): %s\n", deadline, count, what));
  qorFatalErrorMinimal();
}

}  // namespace gmExecutorImpl

void gmExecutor::SetShell(const Shell& shell) {
  gmExecutorImpl::s_shell = shell;
  // Clearing the mark keeps a quit seen under an earlier shell from timing out a wait under the
  // new one.
  gmExecutorImpl::s_quitSeen = false;
}

int gmExecutor::GetGameContext() {
  return gmExecutorImpl::s_shell.getGameContext != nullptr ? gmExecutorImpl::s_shell.getGameContext() : -1;
}

void gmExecutor_SetClock(const gmExecutorClock* clock) {
  // Just the pointer is kept, so the clock must stay alive until another one, or null, replaces
  // it.
  gmExecutorImpl::s_clock = clock != nullptr ? clock : &gmExecutorImpl::kConsoleClock;
}

gmExecutor::gmExecutor() : m_state(State_Running), m_textureArchive(nullptr) {}

gmExecutor::~gmExecutor() = default;

void gmExecutor::Startup() {
  m_textureArchive = new gmTextureArchive;
  gxxFontManager::Startup(gmExecutorImpl::kFontDirectory, true);
}

void gmExecutor::Shutdown() {
  if (gxPrototypeArchive* prototypes = gxPrototypeArchive::GetInstance()) prototypes->UnloadPrototypes();
  gxxFontManager::Shutdown();
  delete m_textureArchive;
  m_textureArchive = nullptr;
}

void gmExecutor::Execute() {
  m_state = State_Running;
  const float ratio = utLocalisation::GetDisplayUpdateRate() / utLocalisation::GetTargetFrameRate();
  gxPerformanceManager::SetTarget(gxPerformanceTarget_FrameRate, utLocalisation::GetTargetFrameRate());
  if (gmTextureArchive* archive = gmTextureArchive::GetInstance()) {
    archive->RecalculateTextureStats();
    archive->TraceStats();
  }
  while (m_state == State_Running) {
    // Taken before Render, so the time spent drawing and updating counts towards the frame. With
    // an update rate of 60 and a target of 30 the ratio is 2: a count of 100 gives deadline 102. A
    // frame that overruns finds the count already there and does not wait.
    const int deadline = static_cast<int>(ratio + static_cast<float>(gmExecutorImpl::s_clock->refreshCount()));
    Render();
    Update();
    if (!g_gxPS2_easyDualFieldEnabled) WaitForRefresh(deadline);
  }
}

void gmExecutor::WaitForRefresh(int deadline) {
  using namespace gmExecutorImpl;
  int count = s_clock->refreshCount();
  std::uint64_t lastRefresh = s_clock->platformTime();
  while (count < deadline) {
    if (!s_clock->idle()) Hang("no refresh can come", deadline, count);
    const std::uint64_t now = s_clock->platformTime();
    const int seen = s_clock->refreshCount();
    // Each new refresh restarts the hang time, so a long wait is fine as long as refreshes keep
    // arriving.
    if (seen != count) {
      count = seen;
      lastRefresh = now;
    } else if (now - lastRefresh >= c_hangNanoseconds) {
      Hang("no refresh for 3.0 s", deadline, count);
    }
    if (s_quitSeen && now - s_quitTime >= c_hangNanoseconds) Hang("no end 3.0 s after the quit", deadline, count);
  }
}

bool gmExecutor::QuitAsked() {
  using namespace gmExecutorImpl;
  if (s_shell.getGameContext == nullptr || s_shell.getGameContext() != c_postGameContext) {
    gmInputManager* input = gmInputManager::GetInstance();
    if (input != nullptr && input->IsDown(0, c_quitCommandA) && input->IsDown(0, c_quitCommandB)) return true;
  }
  if (s_shell.didWindowManagerRequestQuit != nullptr && s_shell.didWindowManagerRequestQuit()) {
    // The time is taken at the first sighting only; renewing it on later polls would keep pushing
    // back the hang check in WaitForRefresh.
    if (!s_quitSeen) {
      s_quitSeen = true;
      s_quitTime = s_clock->platformTime();
    }
    return true;
  }
  return false;
}

bool gmExecutor::Update() {
  if (gmExecutorImpl::s_shell.updateSystems != nullptr) gmExecutorImpl::s_shell.updateSystems();
  if (QuitAsked()) {
    m_state = State_Quit;
    return false;
  }
  return true;
}

void gmExecutor::SetExecutionState(State state) {
  // State_Running is refused as well: the constructor and Execute set it directly.
  if (state < State_Finished || state > State_Quit) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gmExecutor: execution state %d is none of 1 to 4\n", static_cast<int>(state)));
    qorFatalErrorMinimal();
  }
  m_state = state;
}

void gmExecutor::StartConstructionPhase(const char* name) {
  gmCallRecord::Note(std::string("phase ") + name);
}

void gmExecutor::StartDestructionPhase(const char* name) {
  gmCallRecord::Note(std::string("destruction phase ") + name);
}
