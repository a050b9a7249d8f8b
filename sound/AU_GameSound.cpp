/*
 * Forwards the sample's sound calls to the sound driver when the platform's RPC header is present,
 * and otherwise defines them empty, so that callers need no condition of their own. The demo asks
 * for 10 seconds and the level walk for 30.
 */
#include "sound/AU_GameSound.h"

// The platform's sound driver arrives with the IOP's RPC calls.
#if __has_include("platform/iop/IOP_SifRpc.h")

#include "sound/AU_GameSoundDriver.h"
#include "sound/AU_SoundLevelWalk.h"

void auGameSoundStartup() {
  auGameSoundDriver_Startup();
}
void auGameSoundDemo() {
  constexpr float kDemoSeconds = 10.0f;
  auGameSoundDriver_Demo(kDemoSeconds);
}
void auGameSoundLevelWalk() {
  constexpr float kWalkSeconds = 30.0f;
  auSoundLevelWalk(kWalkSeconds);
}
void auGameSoundBeginFrame() {
  auGameSoundDriver_BeginFrame();
}
void auGameSoundEndFrame() {
  auGameSoundDriver_EndFrame();
}
void auGameSoundShutdown() {
  auGameSoundDriver_Shutdown();
}

#else

void auGameSoundStartup() {}
void auGameSoundDemo() {}
void auGameSoundLevelWalk() {}
void auGameSoundBeginFrame() {}
void auGameSoundEndFrame() {}
void auGameSoundShutdown() {}

#endif
