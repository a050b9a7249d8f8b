#include "tools/sound/TL_SoundScript.h"

#include "platform/iop/IOP_SoundDriver_Testing.h"
#include "tests/support/TS_PlatformReset.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

TEST(SoundScript, TheSampleDiscsDescriptionsMakeLibrariesTheDriverLoads) {
  tsResetPlatform();
  const char* source = std::getenv("ROBOTS_SOURCE_DIR");
  ASSERT_NE(source, nullptr);
  tools::sound::SoundScript script;
  for (const char* name : {"Effects.txt", "Music.txt"}) {
    std::ifstream in(std::filesystem::path(source) / "data/sounde" / name);
    std::stringstream text;
    text << in.rdbuf();
    script.Read(text.str(), name);
  }
  const auto files = script.Build();
  ASSERT_EQ(files.count("Effects.tlb"), 1u);
  ASSERT_EQ(files.count("Title.ms"), 1u);
  const std::vector<std::uint8_t>& bank = files.at("Effects.tlb");
  EXPECT_TRUE(platform::iop::sound::LoadSoundBankFromBytes("Effects.tlb", bank.data(), bank.size()));
  const std::string text(bank.begin(), bank.end());
  EXPECT_NE(text.find("Anim/Step.wav"), std::string::npos);
  tsResetPlatform();
}

TEST(SoundScript, MistakesNameTheirLine) {
  struct Case {
    const char* text;
    const char* message;
  };
  const Case cases[] = {
      {"tone X wave=sine note=60", "d.txt:1: tone outside a bank or stream"},
      {"bank B.tlb\n\ntone X wave=buzz note=60", "d.txt:3: unknown wave buzz"},
      {"bank B.tlb\ntone X wave=sine", "d.txt:2: a wave needs"},
      {"bank B.tlb\ntone X wave=sine note=60 seconds=abc", "d.txt:2: seconds=abc is not a number"},
      {"bank B.tlb\nsequence S notes=Y@0+1:60:100", "d.txt:2: no tone Y above"},
      {"frobnicate X", "d.txt:1: unknown statement"},
  };
  for (const Case& c : cases) {
    tools::sound::SoundScript script;
    try {
      script.Read(c.text, "d.txt");
      script.Build();
      ADD_FAILURE() << c.text;
    } catch (const std::runtime_error& e) {
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

}  // namespace
