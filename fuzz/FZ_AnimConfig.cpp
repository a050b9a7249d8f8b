// Any bytes as a level's animation data file ("AnimConfig"), read the way the game reads it: as the text and
// as the binary form through Serialise, and as "Levels/Fuzz/AnimConfig.gtxt" and ".gbin" through Load (with
// its sorting and its fatal checks), then asked which files and actors apply.
#include "files/PK_BinaryMemoryInputStream.h"
#include "files/PK_TextMemoryInputStream.h"
#include "fuzz/FZ_DatabaseHarness.h"
#include "game/flow/level/GM_AnimLevelData.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

int g_read[2] = {};
int g_loaded = 0;

void fzAnimConfig_Serialise(const std::uint8_t* data, std::size_t size, bool binary) {
  std::unique_ptr<pkStream> stream;
  if (binary)
    stream = std::make_unique<pkBinaryMemoryInputStream>(data, static_cast<int>(size));
  else
    stream = std::make_unique<pkTextMemoryInputStream>(data, static_cast<int>(size), false);
  gmAnimLevelData::Startup();
  gmAnimLevelData::Clear();
  if (gmAnimLevelData::Serialise(*stream)) ++g_read[binary ? 1 : 0];
  gmAnimLevelData::Shutdown();
}

void fzAnimConfig_Text(const std::uint8_t* data, std::size_t size) {
  fzAnimConfig_Serialise(data, size, false);
}

void fzAnimConfig_Binary(const std::uint8_t* data, std::size_t size) {
  fzAnimConfig_Serialise(data, size, true);
}

void fzAnimConfig_Load() {
  gmAnimLevelData::Startup();
  gmAnimLevelData::Load("Levels/Fuzz/");
  if (!gmAnimLevelData::GetFileNameList().empty() || !gmAnimLevelData::GetActorNameList().empty()) ++g_loaded;
  gmAnimLevelData::IsActorNeeded("gmActorSarge");
  gmAnimLevelData::Shutdown();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fzRunSurvivingFatalErrors(fzAnimConfig_Text, data, size);
  fzRunSurvivingFatalErrors(fzAnimConfig_Binary, data, size);
  // Each name alone, so that Load takes the binary form in one run and the text form in the other.
  static const std::vector<std::string> binaryName = {"Levels/Fuzz/AnimConfig.gbin"};
  static const std::vector<std::string> textName = {"Levels/Fuzz/AnimConfig.gtxt"};
  fz::RunWithInput(binaryName, data, size, [] { fzAnimConfig_Load(); });
  fz::RunWithInput(textName, data, size, [] { fzAnimConfig_Load(); });
  // A fatal error may leave the lists started.
  gmAnimLevelData::Shutdown();
  return 0;
}

extern "C" void fzReplaySummary() {
  std::printf("animation data read: %d text, %d binary; loaded with names: %d\n", g_read[0], g_read[1], g_loaded);
}
