// The console device's interrupt handlers: the VSync handler (refresh count, field type, an optional user
// function) and their installation, which the boot loading screen uses before the device exists; and the
// wait for the display's flip point.
#pragma once

extern volatile int g_displayRefreshCount;
// 0 even field, 1 odd field, 2 before the first refresh.
extern volatile int g_displayFieldType;
extern int g_VIF1HandlerID;
extern int g_VSyncHandlerID;

extern bool g_waitForEvenVsync;
extern bool g_force20Hz;
extern int g_fieldToWaitFor;
extern bool g_gxPS2_smoothSingleDropFrames;
extern bool g_tearOnDropFrames;
// The refresh count at the flip two frames before (kept by BeginFrame).
extern int g_previousRefreshFrame;

using gxPS2_RenderInterruptHandler = void (*)();
// Replaces the user function the VSync handler calls (null removes it); returns the previous one.
gxPS2_RenderInterruptHandler gxPS2Internal_InstallVSyncInterruptHandler(gxPS2_RenderInterruptHandler handler);

// INTC cause 2.
int gxPS2Internal_VSyncHandler(int cause);
// Refresh count 0, field type 2, then the VIF1 handler (cause 5) and the VSync handler (cause 2). A handler
// already installed, or an installation that fails, is fatal.
void InitialiseInterruptCallbacks();
void RemoveInterruptCallbacks();

// Waits (switch 9 on) for the next refresh, or the refresh the drop-frame options choose, and for the
// chosen field when waiting for even fields; returns the refresh count.
int gxPS2Internal_WaitForVSync();
