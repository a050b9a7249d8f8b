// The fatal-error screen, installed as the fatal report's display callback: the message on the television in
// the dialog type's colour, drawn with the console text (whose font is in the program), the controller
// choices listed, and a wait for Start with another button on controller port 0.
#pragma once

class gxRenderDeviceBase;

// Result codes: the buttons chosen with Start.
constexpr int gxFatalChoice_Continue = 0x40;           // X
constexpr int gxFatalChoice_BreakIntoDebugger = 0x20;  // Circle
constexpr int gxFatalChoice_ThrowException = 0x10;     // Triangle
constexpr int gxFatalChoice_ExitProgram = 0x80;        // Square
constexpr int gxPadButton_Start = 0x0800;

// The display callback: forwards to gxPS2_RenderFatalErrorScreen.
void gxInternal_RenderFatalErrorScreen(const char* message);
// Makes sure a device runs, then shows the message; returns the choice (0 when nothing could be shown).
int gxPS2_RenderFatalErrorScreen(const char* message);
// The guarded display of one message: a second fatal error while one shows, or no console text, ends the
// program with status 911.
int gxPS2_FatalErrorLoop(const char* message, gxRenderDeviceBase* device);
int gxPS2Internal_DisplayMessage(const char* message);
// Start and another button, held and then released but for Start; `defaultResult` once more than
// `timeoutSeconds` have passed (a negative timeout waits without limit). Headless, with no pad input left
// (no controller source, or a pad script past its last event), the wait chooses Start + Square.
int gxPS2Internal_WaitForButtonPress(float timeoutSeconds, int defaultResult);

// Dialog colours by message-dialog type.
unsigned int gxPS2Internal_DialogColour(int type);
