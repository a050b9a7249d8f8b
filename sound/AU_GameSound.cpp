#include "sound/AU_GameSound.h"

// The platform's sound driver arrives with the IOP's RPC calls.
#if __has_include("platform/iop/IOP_SifRpc.h")

#include "sound/AU_GameSoundDriver.h"

void auGameSoundStartup() {
  auGameSoundDriver_Startup();
}
void auGameSoundDemo() {
  constexpr float kDemoSeconds = 10.0f;
  auGameSoundDriver_Demo(kDemoSeconds);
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
void auGameSoundBeginFrame() {}
void auGameSoundEndFrame() {}
void auGameSoundShutdown() {}

#endif
