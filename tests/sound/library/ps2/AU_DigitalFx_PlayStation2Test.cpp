/*
 * Checks the effects object and the surround extension that the PlayStation 2 device hands out.
 * Changes to an effect are queued as records and reach the driver with the next frame's packet,
 * whereas deleting the effect sends a command at once. The surround extension is a single object
 * that the device keeps, and its switch is a static shared by the whole process.
 */
#include "sound/library/ps2/AU_DigitalFx_PlayStation2.h"

#include "tests/sound/TS_SoundDeviceFixture.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using DigitalFx = tsSoundDeviceFixture;

TEST_F(DigitalFx, EveryChangeIsOneRecordWithoutAHandle) {
  auDigitalFx* fx = device->CreateDigitalFx(0);
  fx->SelectEffect("Hall");
  fx->SetReturnLevel(0.5f);
  fx->SetDelay(0.25f);
  fx->SetFeedback(0.75f);
  EXPECT_TRUE(driver.effectsCommands.empty());
  Frame();
  const std::vector<tsSoundRecord> records = driver.LastRecords();
  // At least four, not exactly four, because the packet's own closing records follow the queued
  // ones.
  ASSERT_GE(records.size(), 4u);
  EXPECT_EQ(records[0].tag, 49);
  EXPECT_EQ(records[0].text, "Hall");
  const struct {
    int tag;
    float value;
  } floats[] = {{48, 0.5f}, {50, 0.25f}, {51, 0.75f}};
  for (int i = 0; i < 3; ++i) {
    // Record 0 is the effect's name, so the three floats start at index 1, in the order in which
    // they were set.
    EXPECT_EQ(records[static_cast<std::size_t>(i + 1)].tag, floats[i].tag);
    EXPECT_FLOAT_EQ(records[static_cast<std::size_t>(i + 1)].value, floats[i].value);
  }
  device->DeleteDigitalFx(fx);
  EXPECT_EQ(driver.effectsCommands, (std::vector<std::string>{"0:~dtor"}));
}

TEST_F(DigitalFx, TheSurroundControllerIsOneObjectOwnedByTheDevice) {
  auAudioDeviceExtension* first = device->CreateExtension("DolbySurroundController");
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(device->CreateExtension(auAudioDeviceExtension_DolbySurroundController::ExtensionID), first);
  EXPECT_EQ(device->CreateExtension("Reverb"), nullptr);
  device->DeleteExtension(first);
  EXPECT_EQ(device->CreateExtension("DolbySurroundController"), first) << "deleting it is ignored";
  auto* surround = static_cast<auAudioDeviceExtension_DolbySurroundController*>(first);
  // This holds only as long as nothing earlier in the process has turned the class-wide switch on.
  EXPECT_FALSE(surround->IsProLogicIIEnabled());
  surround->SetProLogicIIEnabled(true);
  EXPECT_TRUE(auAudioDeviceExtension_DolbySurroundController::s_isProLogicIIEnabled) << "the switch is class-wide";
}

}  // namespace
