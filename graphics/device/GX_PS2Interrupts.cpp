/*
 * Counts display refreshes in the vertical-blank interrupt and lets the main program wait on that
 * count. The handler publishes the count and field type through volatile globals, applies the
 * queued display environment and then calls the user function, which therefore runs in interrupt
 * context. The wait idles until those globals reach its target, so the handlers must be installed
 * first.
 */
#include "graphics/device/GX_PS2Interrupts.h"

#include "foundation/support/QOR_FatalError.h"
#include "graphics/device/GX_GSDisplayEnvironment.h"
#include "graphics/device/GX_PS2DisplayList.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "platform/ee/EE_Interrupts.h"
#include "platform/ee/EE_Poll.h"
#include "platform/ee/EE_Registers.h"

namespace {

constexpr std::uint32_t kGS_CSR = 0x12001000;
constexpr std::uint64_t kCsrField = 1u << 13;

gxPS2_RenderInterruptHandler s_renderInterruptHandler = nullptr;

int Install(int cause, int (*handler)(int)) {
  const int id = AddIntcHandler(cause, handler, -1);
  if (id < 0) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("Interrupts: the handler for cause %d could not be installed\n", cause));
    qorFatalErrorMinimal();
  }
  EnableIntc(cause);
  return id;
}

// An id of -1 skips the removal, and resetting the id lets InitialiseInterruptCallbacks install
// again.
void Remove(int cause, int& id) {
  if (id >= 0) RemoveIntcHandler(cause, id);
  id = -1;
  DisableIntc(cause);
}

}  // namespace

volatile int g_displayRefreshCount = 0;
volatile int g_displayFieldType = 2;
int g_VIF1HandlerID = -1;
int g_VSyncHandlerID = -1;
bool g_waitForEvenVsync = false;
bool g_force20Hz = false;
int g_fieldToWaitFor = 0;
bool g_gxPS2_smoothSingleDropFrames = false;
bool g_tearOnDropFrames = false;
int g_previousRefreshFrame = 0;

gxPS2_RenderInterruptHandler gxPS2Internal_InstallVSyncInterruptHandler(gxPS2_RenderInterruptHandler handler) {
  const gxPS2_RenderInterruptHandler previous = s_renderInterruptHandler;
  s_renderInterruptHandler = handler;
  return previous;
}

int gxPS2Internal_VSyncHandler(int) {
  g_displayRefreshCount = g_displayRefreshCount + 1;
  g_displayFieldType = (platform::ee::Read64(kGS_CSR) & kCsrField) ? 1 : 0;
  gxPS2Internal_ApplyQueuedDisplayEnvironment();
  if (s_renderInterruptHandler != nullptr) s_renderInterruptHandler();
  return 0;
}

void InitialiseInterruptCallbacks() {
  if (g_VIF1HandlerID >= 0 || g_VSyncHandlerID >= 0) {
    qorPlatformOutputDebugString("Interrupts: the device's handlers are installed already\n");
    qorFatalErrorMinimal();
  }
  g_displayRefreshCount = 0;
  // 2 matches neither field, so a wait for field 0 or 1 cannot pass on a stale value.
  g_displayFieldType = 2;
  g_VIF1HandlerID = Install(platform::ee::kIntcVif1, gxPS2Internal_VIF1Handler);
  g_VSyncHandlerID = Install(platform::ee::kIntcVBlankStart, gxPS2Internal_VSyncHandler);
}

void RemoveInterruptCallbacks() {
  Remove(platform::ee::kIntcVif1, g_VIF1HandlerID);
  Remove(platform::ee::kIntcVBlankStart, g_VSyncHandlerID);
}

int gxPS2Internal_WaitForVSync() {
  if (gxPerformanceManager::GetSwitch(gxPerformanceSwitch_WaitForVerticalBlank)) {
    int target = g_displayRefreshCount + 1;
    // The drop-frame options count from an earlier flip instead of from now. With
    // g_previousRefreshFrame at 100 and g_waitForEvenVsync set the target is 102; if the count is
    // already 103, only the field test can still hold the loop.
    if (g_gxPS2_smoothSingleDropFrames || g_tearOnDropFrames) {
      target = g_previousRefreshFrame + (g_waitForEvenVsync ? 2 : 1);
    }
    while (g_displayRefreshCount < target || (g_waitForEvenVsync && g_displayFieldType != g_fieldToWaitFor)) {
      platform::ee::Idle();
    }
    // The next wait then asks for the opposite field from the one just reached.
    if (g_waitForEvenVsync && g_force20Hz) g_fieldToWaitFor ^= 1;
  }
  return g_displayRefreshCount;
}
