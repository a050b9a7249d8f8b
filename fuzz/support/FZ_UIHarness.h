// What the UI data harnesses share: a recording device of the console's height with a texture archive, the
// UI's common dictionary served and kept loaded, and the fonts put back after each run. Header-only.
#pragma once
#include "fuzz/FZ_DatabaseHarness.h"
#include "graphics/device/GX_FontManager.h"
#include "graphics/device/GX_TextureArchive.h"
#include "tests/support/TS_RecordingDevice.h"
#include "tests/support/TS_SampleDataFile.h"

namespace fz {

struct UIDevice {
  UIDevice() { device.displayModeInfo.height = 448; }
  tsRecordingDevice device;
  gxTextureArchive archive;
};

// Serves "00Common.tmd" and the front end's "00PreGame.tmd" (the intro's screens and items) from the sample
// data and keeps their dictionaries loaded. Call once.
inline void KeepUICommonDictionary() {
  ServeFixedFiles({{"00Common.tmd", ts::SampleDataFile("userinterface/UIData/00Common.tmd")},
                   {"00PreGame.tmd", ts::SampleDataFile("userinterface/UIData/PreGame/00PreGame.tmd")}});
  KeepDictionariesLoaded({"00Common.tmd", "00PreGame.tmd"});
}

// What one run loaded goes, also after a fatal error: the font manager starts again over "/fonts".
inline void ResetUIFonts() {
  gxxFontManager::Shutdown();
  gxxFontManager::Startup("/fonts", true);
}

}  // namespace fz
