#include "graphics/device/GX_FatalErrorScreen.h"

#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryManager.h"
#include "foundation/support/QOR_PlatformEnvironment.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "graphics/device/GX_ConsoleText.h"
#include "graphics/device/GX_FatalErrorScreen_Testing.h"
#include "graphics/device/GX_PS2RenderStates.h"
#include "graphics/device/GX_PerformanceManager.h"
#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/device/GX_RenderDeviceManager.h"
#include "graphics/device/GX_RenderDevicePS2.h"
#include "graphics/device/GX_RenderScheme.h"
#include "platform/ee/EE_Clock.h"
#include "platform/ee/EE_DisplayClock.h"
#include "platform/ee/EE_Poll.h"
#include "platform/ee/EE_Process.h"
#include "platform/host/HOST_Display.h"
#include "platform/host/HOST_Options.h"
#include "platform/pad/PAD_Library.h"
#include "platform/pad/PAD_Script.h"

#include <algorithm>
#include <cstring>
#include <string>

namespace {

constexpr unsigned int kFatalDialogColours[] = {0xFF015237u, 0xFF7A6C00u, 0xFF804E16u, 0xFF752021u};
constexpr unsigned int kFatalOptionContinueAtOnce = 2;
constexpr unsigned int kFatalOptionContinueAfterWait = 4;
constexpr float kFatalAutomaticWaitSeconds = 3.0f;
constexpr unsigned int kFatalTextColour = 0xFFCCCCCCu;
constexpr int kFatalTextureBlendForText = 2;
constexpr int kFatalRowLength = 50;
constexpr int kFatalFirstRow = 2;
constexpr int kFatalColumn = 1;
constexpr int kFatalNestedExitStatus = 911;
constexpr int kFatalReadBufferSize = 32;
constexpr int kFatalPadStable = 6;
// Frames of the dialog drawn again for the display, and the display refreshes given to show them: the
// device's display lags the frame being drawn by two frames.
constexpr int kFatalPresentFrames = 3;
constexpr std::uint64_t kFatalPresentRefreshes = 6;

bool s_fatalLoopActive = false;
gxPS2_FatalScreenButtonReader s_fatalButtonReader = nullptr;

// True while the controllers have nothing more to give: no source, a pad script past its last event, or a
// headless run without a script (no window takes keys, and nobody watches for the dialog).
bool NoPadInputLeft() {
  const platform::pad::Source* source = platform::pad::GetSource();
  if (source == nullptr) return true;
  const auto* script = dynamic_cast<const platform::pad::Script*>(source);
  if (script == nullptr) return platform::host::Headless();
  return platform::pad::Frame() > script->LastFrame();
}

// Controller port 0: the inverted 16-bit value of report bytes 2 (high) and 3; a failed read is no buttons.
int ReadPadButtons() {
  if (NoPadInputLeft()) return -1;
  // The dialog runs the controller's frames while the game waits on it.
  platform::pad::SetFrame(platform::pad::Frame() + 1);
  alignas(16) unsigned char data[kFatalReadBufferSize] = {};
  const int state = scePadGetState(0, 0);
  if (state != kFatalPadStable && state != 2) return 0;
  scePadInfoMode(0, 0, 1, 0);
  if (scePadRead(0, 0, data) == 0) return 0;
  return ~((data[2] << 8) | data[3]) & 0xFFFF;
}

// Lets the display go through the frames just handed over, so that what they drew is on the television before
// the dialog waits or the program ends. Nothing to wait for while the display clock is stopped.
void PresentFrames() {
  if (!platform::ee::DisplayClockRunning()) return;
  const std::uint64_t start = platform::ee::RefreshCount();
  while (platform::ee::DisplayClockRunning() && platform::ee::RefreshCount() - start < kFatalPresentRefreshes) {
    platform::ee::Idle();
  }
}

// The program ends from the dialog: the screenshots asked for and not taken yet show it.
void LeaveDialogPicture() {
  platform::host::Display::SavePendingScreenshots();
}

void PrintRow(gxxConsoleText& console, int& row, const char* text) {
  console.Print(kFatalColumn, row++, "%s", text);
}

}  // namespace

void gxPS2Internal_SetFatalScreenButtonReader(gxPS2_FatalScreenButtonReader reader) {
  s_fatalButtonReader = reader;
}

unsigned int gxPS2Internal_DialogColour(int type) {
  return type >= 0 && type < 4 ? kFatalDialogColours[type] : kFatalDialogColours[3];
}

void gxInternal_RenderFatalErrorScreen(const char* message) {
  gxPS2_RenderFatalErrorScreen(message);
}

int gxPS2_RenderFatalErrorScreen(const char* message) {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  if (device == nullptr) device = gxRenderDeviceManager::CreateDevice();
  if (device != nullptr && !device->IsRunning()) device->Startup();
  if (device == nullptr || !device->IsRunning()) return 0;
  return gxPS2_FatalErrorLoop(message, device);
}

int gxPS2_FatalErrorLoop(const char* message, gxRenderDeviceBase* device) {
  if (device->IsRendering()) device->EndFrame();
  const bool timingText = gxPerformanceManager::GetSwitch(gxPerformanceSwitch_TimingTextRender);
  const bool timingGraph = gxPerformanceManager::GetSwitch(gxPerformanceSwitch_TimingGraphRender);
  const qorPerformanceMode mode = qorPerformanceManagerGetMode();
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_TimingTextRender, false);
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_TimingGraphRender, false);
  qorPerformanceManagerSetMode(1);
  if (g_consoleText == nullptr || s_fatalLoopActive) {
    qorPlatformOutputDebugString(g_consoleText == nullptr
                                     ? "gxPS2_FatalErrorLoop: no console text to show the message on\n"
                                     : "gxPS2_FatalErrorLoop: a fatal error while showing one\n");
    platform::ee::Exit(kFatalNestedExitStatus);
  }
  s_fatalLoopActive = true;
  g_ps2ScreenBackgroundColor = 0xFF000000u;
  g_hackDisableClear = false;
  const int result = gxPS2Internal_DisplayMessage(message);
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_TimingTextRender, timingText);
  gxPerformanceManager::SetSwitch(gxPerformanceSwitch_TimingGraphRender, timingGraph);
  qorPerformanceManagerSetMode(mode);
  s_fatalLoopActive = false;
  return result;
}

int gxPS2Internal_DisplayMessage(const char* message) {
  gxRenderDeviceBase* device = gxRenderDeviceBase::GetInstance();
  gxxConsoleText* console = g_consoleText;
  if (device == nullptr || console == nullptr) return 0;
  const auto type = g_qorMessageDialogType;
  const unsigned int options = qorMessageDialogManager::GetMessageOptions(type);
  const unsigned int colour = gxPS2Internal_DialogColour(type);
  qorInternal_SetBorderColor(static_cast<int>(colour));
  const qorPerformanceMode mode = qorPerformanceManagerGetMode();
  const int background = device->GetRenderState(gxRenderState_BackgroundColor);
  device->SetRenderState(gxRenderState_BackgroundColor, static_cast<int>(colour));
  const unsigned int previousBackground = g_ps2ScreenBackgroundColor;
  g_ps2ScreenBackgroundColor = colour;
  float automatic = -1.0f;
  if (options & kFatalOptionContinueAtOnce) automatic = 0.0f;
  if (options & kFatalOptionContinueAfterWait) automatic = kFatalAutomaticWaitSeconds;

  const bool wasRendering = device->IsRendering();
  if (wasRendering) device->EndFrame();
  // One frame of the dialog: cleared in its colour, the message and the choices in the console text.
  auto drawDialog = [&](bool verifyHeap) {
    device->BeginFrame();
    if (gxRenderScheme* scheme = device->GetRenderScheme()) {
      if (!scheme->IsRendering()) scheme->BeginFrame();
    }
    console->SetColor(kFatalTextColour);
    device->SetRenderState(gxRenderState_PixelBlend, gxPixelBlend_Alpha);
    device->SetRenderState(gxRenderState_TextureBlend, kFatalTextureBlendForText);

    int row = kFatalFirstRow;
    const std::string text = message != nullptr ? message : "";
    for (std::size_t at = 0; at < text.size();) {
      std::size_t end = text.find('\n', at);
      end = end == std::string::npos ? text.size() : end + 1;
      end = std::min(end, at + static_cast<std::size_t>(kFatalRowLength));
      PrintRow(*console, row, text.substr(at, end - at).c_str());
      at = end;
    }
    if (verifyHeap) qorMemoryManager::VerifyHeap();
    PrintRow(*console, row, "==================================================\n");
    PrintRow(*console, row, "\n");
    PrintRow(*console, row, "[Start] + [X]            Continue\n");
    if (type == qorMessageDialogType_Error || type == qorMessageDialogType_FatalError) {
      PrintRow(*console, row, "\n");
      PrintRow(*console, row, "[Start] + [Circle]       Break Into Debugger\n");
      PrintRow(*console, row, "[Start] + [Triangle]     Throw Exception\n");
      PrintRow(*console, row, "[Start] + [Square]       Exit Program\n");
    }
    if (options & kFatalOptionContinueAtOnce) {
      PrintRow(*console, row, "\n");
      PrintRow(*console, row, "Automatic mode: \"Continue\" will be selected immediately.\n");
    }
    if (options & kFatalOptionContinueAfterWait) {
      PrintRow(*console, row, "\n");
      PrintRow(*console, row, "Automatic mode: \"Continue\" will be selected after 3 seconds.\n");
    }
    device->EndFrame();
  };
  drawDialog(true);
  device->Flush(1);
  // Where a display shows the frames, the dialog is drawn into every buffer the display goes through, then
  // the display is given the refreshes to reach it.
  if (platform::ee::DisplayClockRunning()) {
    for (int i = 0; i < kFatalPresentFrames; ++i) drawDialog(false);
    device->Flush(1);
    PresentFrames();
  }

  int buttons = 0;
  for (;;) {
    buttons = gxPS2Internal_WaitForButtonPress(automatic, gxFatalChoice_Continue);
    if (buttons & gxFatalChoice_ThrowException) {
      qorPlatformOutputDebugString("Intentionally throwing exception (accessing memory location 0).\n");
      qorPlatformOutputDebugString("If the Exception Support library is enabled then EE registers and\n");
      qorPlatformOutputDebugString("a stack trace will be displayed.\n");
      qorPlatformOutputDebugString("Goodbye!\n");
      LeaveDialogPicture();
      // The platform's exception report: the stack dump, then the process ends with status 1.
      qorFatalError_DisplayStackDump();
      platform::ee::Exit(1);
    }
    if (buttons & gxFatalChoice_BreakIntoDebugger) {
      qorPlatformOutputDebugString("Breaking into debugger...\n");
      break;
    }
    if (buttons & gxFatalChoice_ExitProgram) {
      qorPlatformOutputDebugString("Exiting program...\n");
      LeaveDialogPicture();
      qorInternal_ExitApplication();
    }
    if (buttons & gxFatalChoice_Continue) {
      device->BeginFrame();
      device->EndFrame();
      device->Flush(1);
      PresentFrames();
      break;
    }
  }
  qorPerformanceManagerSetMode(mode);
  device->SetRenderState(gxRenderState_BackgroundColor, background);
  g_ps2ScreenBackgroundColor = previousBackground;
  if (wasRendering) device->BeginFrame();
  return buttons;
}

int gxPS2Internal_WaitForButtonPress(float timeoutSeconds, int defaultResult) {
  const double limit = static_cast<double>(timeoutSeconds) * platform::ee::kCycleCounterFrequency;
  const std::uint32_t start = platform::ee::ReadCycleCounter();
  auto timedOut = [&]() {
    return timeoutSeconds >= 0.0f &&
           static_cast<double>(static_cast<std::uint32_t>(platform::ee::ReadCycleCounter() - start)) > limit;
  };
  auto read = [&]() { return s_fatalButtonReader != nullptr ? s_fatalButtonReader() : ReadPadButtons(); };
  for (;;) {
    int buttons = read();
    // Nothing more will come from the controllers: leave rather than wait for ever.
    if (buttons < 0) return gxPadButton_Start | gxFatalChoice_ExitProgram;
    if ((buttons & gxPadButton_Start) && (buttons & ~gxPadButton_Start)) {
      const int combination = buttons;
      for (;;) {
        buttons = read();
        if (buttons < 0 || (buttons & ~gxPadButton_Start) == 0) return combination;
        if (timedOut()) return defaultResult;
        platform::ee::Idle();
      }
    }
    // Automatic at once: the first poll without a choice decides.
    if (timeoutSeconds == 0.0f || timedOut()) return defaultResult;
    platform::ee::Idle();
  }
}
