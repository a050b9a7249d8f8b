/*
 * Checks loading, listing and unloading of tone banks against the fake driver, whose banks table
 * supplies the contents by file name. The library object sends commands for create, load, query,
 * unload and destroy, and keeps a global count of pending loads that the driver's own figure later
 * overwrites. Names are fetched by queries when asked for.
 */
#include "sound/library/ps2/AU_ToneLibrary_PlayStation2.h"

#include "sound/library/AU_PerformanceManager.h"
#include "sound/library/ps2/AU_AudioDevice_PlayStation2.h"
#include "tests/sound/TS_FakeSoundRpc.h"
#include "tests/sound/TS_SoundSystem.h"

#include <gtest/gtest.h>

#include <iterator>
#include <memory>

namespace {

// The device is declared last so that it is destroyed before the sound system it depends on.
struct ToneLibrary : ::testing::Test {
  tsSoundSystem sound;
  tsFakeSoundDriver& driver = tsFakeSoundDriver::Instance();
  std::unique_ptr<auAudioDevice_PlayStation2> device;
  void SetUp() override { device.reset(sound.StartDevice()); }
};

using Names = auToneLibrary::NameList;

TEST_F(ToneLibrary, ABankListsItsTonesInOrder) {
  driver.banks["sound/english/Test.tlb"] = {"Sine440", "Square220", "Noise"};
  driver.banks["empty.tlb"] = {};
  auToneLibrary* bank = device->CreateToneLibrary(0);
  EXPECT_EQ(auPerformanceManager::GetCounterValue(auPerformanceCounter_ToneLibraryCount), 1.0f);
  bank->Load("sound/english/Test.tlb");
  // The load adds to the pending count even though the bank is available at once; the count falls
  // when the driver's figure comes in.
  EXPECT_EQ(g_auPendingToneLibraryLoadRequests, 1);
  EXPECT_TRUE(bank->IsAvailable()) << "a synchronous load is available at once";
  EXPECT_EQ(bank->GetToneNames(), (Names{"Sine440", "Square220", "Noise"}));
  EXPECT_TRUE(bank->GetSequenceNames().empty() || bank->GetSequenceNames().size() == 3u);

  // The log size is the index of the next call, so calls[before] below is the command sent by
  // Unload().
  const std::size_t before = driver.calls.size();
  bank->Unload();
  bank->Load("empty.tlb");
  const std::size_t queries = driver.calls.size();
  EXPECT_TRUE(bank->GetToneNames().empty());
  EXPECT_EQ(driver.calls.size(), queries + 1) << "a 0-tone bank takes one query";
  EXPECT_EQ(driver.calls[before].command, 25);
  device->DeleteToneLibrary(bank);
  EXPECT_EQ(driver.calls.back().command, 24);
  EXPECT_EQ(auPerformanceManager::GetCounterValue(auPerformanceCounter_ToneLibraryCount), 0.0f);
}

TEST_F(ToneLibrary, TheDriverFigureReplacesThePendingCountEachFrame) {
  driver.banks["a.tlb"] = {"A"};
  device->BeginFrame();
  device->EndFrame();
  auToneLibrary* bank = device->CreateToneLibrary(0);
  bank->Load("a.tlb");
  EXPECT_EQ(g_auPendingToneLibraryLoadRequests, 1);
  // The flush brings back the driver's status, and its figure replaces the count of 1 rather than
  // being subtracted from it.
  device->FlushState();
  EXPECT_EQ(g_auPendingToneLibraryLoadRequests, 0) << "the fake driver finishes loads at once";
  device->DeleteToneLibrary(bank);
}

TEST_F(ToneLibrary, RefusalsAndBadCategoriesAreFatal) {
  // Set outside the death test, so creation stays refused for the rest of the test; the second
  // check is a static call and needs no bank.
  driver.toneLibraryCreateResult = -1;
  EXPECT_EXIT(device->CreateToneLibrary(0), ::testing::ExitedWithCode(1),
              "Sound driver: ToneLibrary_Create answered -1");
  Names names;
  EXPECT_EXIT(auToneLibrary_PlayStation2::EnumerateContents(1, 2, std::back_inserter(names)),
              ::testing::ExitedWithCode(1), "Sound tone library 1: contents category 2");
}

}  // namespace
