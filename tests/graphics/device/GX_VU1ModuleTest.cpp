/*
 * Runs VU1Module through its life: load code and data, Start, one DoFrame a field, Stop, Shutdown.
 * Most checks compare a snapshot of VU1's memories taken before Start with one taken after the
 * module has gone, or read single words of data memory while the program runs. The module is a
 * single shared instance and the VSync handler is global, so the fixture resets both around each
 * test.
 */
#include "graphics/device/GX_VU1Module.h"

#include "graphics/device/GX_PS2Interrupts.h"
#include "graphics/device/GX_VU1EmergencyShutDown.h"
#include "platform/ee/EE_DisplayClock.h"
#include "platform/ee/EE_Poll.h"
#include "platform/gs/GS_Synthesiser.h"
#include "platform/vu/VU_BootScreenProgram.h"
#include "platform/vu/VU_Unit.h"
#include "tests/support/TS_Microprograms.h"
#include "tests/support/TS_ProcessState.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_Vu1Memories.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

namespace vu = platform::vu;

using ts::FillVu1;
using ts::Vu1Memories;

// Reads one 32-bit word of VU1 data memory. A quadword is 16 bytes, so quadword 5, word 3 lies at
// byte offset 5 * 16 + 3 * 4 = 92.
std::uint32_t DataWord(std::uint32_t quadword, int word) {
  std::uint32_t value = 0;
  vu::ReadMemory(vu::kVu1DataAddress + quadword * 16 + word * 4, &value, 4);
  return value;
}

// KeepPicture adds one picture for each call. SetUp empties the list, so indices count from the
// start of the current test.
std::vector<platform::gs::Picture> g_pictures;
void KeepPicture(bool pal) {
  platform::gs::Picture picture;
  platform::gs::ComposeDisplay(picture, pal);
  g_pictures.push_back(std::move(picture));
}

void DoFrameFromVSync() {
  VU1Module::DoFrame();
}

class VU1ModuleTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tsResetProcessState();
    g_pictures.clear();
  }
  // The handler goes first, so that no field can call DoFrame on a module being stopped or
  // deleted. Stop depends on Exists because a test may already have deleted the module.
  void TearDown() override {
    gxPS2Internal_InstallVSyncInterruptHandler(nullptr);
    RemoveInterruptCallbacks();
    if (VU1Module::Exists()) VU1Module::Stop();
    VU1Module::Shutdown();
    tsResetProcessState();
  }
  // The linked boot program as the start-up adopts it.
  static VU1Module* BootModule() {
    // Must come before the first field: DoFrame ends the process when the loaded code names no
    // registered program.
    vu::RegisterBootScreenProgram();
    VU1Module* module = VU1Module::GetInstance();
    module->SetPal(true);
    module->LoadCodeFile(vu::BootScreenCode(), vu::kBootScreenCodeBytes);
    module->LoadDataFile(vu::BootScreenData(), vu::kBootScreenDataBytes);
    module->SetParameter(vu::kBootScreenRunning);
    return module;
  }
  // The target is relative to the current count, so successive waits add up.
  static void WaitForRefreshes(int count) {
    const int end = g_displayRefreshCount + count;
    while (g_displayRefreshCount < end) platform::ee::Idle();
  }
};

// Without Start, neither the data load nor Stop nor DoFrame may write to VU1 or advance the frame
// counter.
TEST_F(VU1ModuleTest, StopWithoutStartLeavesVU1Untouched) {
  const std::vector<std::uint8_t> before = FillVu1();
  const std::uint32_t value[4] = {1, 2, 3, 4};
  VU1Module::GetInstance()->LoadVU1Data(5, value);
  VU1Module::Stop();
  VU1Module::DoFrame();
  EXPECT_EQ(Vu1Memories(), before);
  EXPECT_FALSE(VU1Module::GetInstance()->IsRunning());
  EXPECT_EQ(VU1Module::GetInstance()->GetFrameCounter(), 0);
}

TEST_F(VU1ModuleTest, LoadTakesBothFilesAndFailsWithoutTheData) {
  tsTempDataRoot root;
  const std::string code(std::string(32, 'c'));
  root.Write("Fx/Warp.bin", code);
  root.Write("Fx/Warp.dat", "data!");
  root.Write("Fx/Lonely.bin", code);
  VU1Module* module = VU1Module::GetInstance();
  EXPECT_FALSE(module->Load("Fx/Lonely")) << "the code loads, the data does not";
  EXPECT_FALSE(module->Load("Fx/Missing"));
  // Loads into the instance that has just failed twice, so a failed load must leave the module
  // usable.
  ASSERT_TRUE(module->Load("Fx/Warp"));

  // Start zeroes data memory over the data's size only, then copies code and data to address 0.
  FillVu1();
  VU1Module::Start();
  // Eight bytes are read back for a five-byte file, so that the bytes just past its end can be
  // checked too.
  std::vector<char> micro(code.size()), data(8);
  vu::ReadMemory(vu::kVu1MicroAddress, micro.data(), micro.size());
  vu::ReadMemory(vu::kVu1DataAddress, data.data(), data.size());
  EXPECT_EQ(std::string(micro.begin(), micro.end()), code);
  EXPECT_EQ(std::string(data.begin(), data.begin() + 5), "data!");
  EXPECT_NE(data[5], 0) << "past the data, memory keeps what it held";
  EXPECT_TRUE(module->IsRunning());
}

// EXPECT_EXIT runs its statement in a child process, so the exits leave this process and its
// module alone.
TEST_F(VU1ModuleTest, OversizedFilesAndQuadwordsOutsideDataMemoryAreFatal) {
  tsTempDataRoot root;
  root.Write("Big.bin", std::string(vu::kVu1MemoryBytes + 1, 'x'));
  root.Write("Big.dat", std::string(vu::kVu1MemoryBytes + 16, 'x'));
  EXPECT_EXIT(VU1Module::GetInstance()->LoadCodeFile("Big.bin"), ::testing::ExitedWithCode(1),
              "Bad data in Big.bin at offset 16384: code larger than VU1's 16 KiB micro memory");
  EXPECT_EXIT(VU1Module::GetInstance()->LoadDataFile("Big.dat"), ::testing::ExitedWithCode(1),
              "Bad data in Big.dat at offset 16384: data larger than VU1's 16 KiB data memory");
  const std::uint32_t value[4] = {};
  BootModule();
  VU1Module::Start();
  // 16 KiB holds 16384 / 16 = 1024 quadwords, numbered 0 to 1023, so 1024 is the first one
  // outside.
  EXPECT_EXIT(VU1Module::GetInstance()->LoadVU1Data(1024, value), ::testing::ExitedWithCode(1),
              "LoadVU1Data of quadword 1024, outside VU1's data memory");
}

TEST_F(VU1ModuleTest, CodeNamingNoRegisteredProgramStopsAtTheFirstField) {
  // An intact image whose name no program was registered under.
  static const std::vector<std::uint32_t> image = ts::ProgramImage("noSuchProgram", 2);
  // The image is held in 32-bit words, while the size is passed in bytes.
  VU1Module::GetInstance()->LoadCodeFile(image.data(), static_cast<int>(image.size() * 4));
  VU1Module::Start();
  EXPECT_EXIT(VU1Module::DoFrame(), ::testing::ExitedWithCode(1),
              "CMSAR1: no intact microprogram image at VU1 micro address 0x0");
}

// The fatal path's first step: the VSync function goes, VU1 comes back and the module is gone.
TEST_F(VU1ModuleTest, EmergencyShutDownStopsAndDeletesTheModule) {
  VU1EmergencyShutDown();  // nothing to stop
  EXPECT_FALSE(VU1Module::Exists());
  const std::vector<std::uint8_t> before = FillVu1();
  BootModule();
  VU1Module::Start();
  gxPS2Internal_InstallVSyncInterruptHandler(DoFrameFromVSync);
  VU1EmergencyShutDown();
  EXPECT_FALSE(VU1Module::Exists());
  // Installing a handler returns the previous one, so null here means the shutdown had already
  // removed DoFrameFromVSync.
  EXPECT_EQ(gxPS2Internal_InstallVSyncInterruptHandler(nullptr), nullptr);
  EXPECT_EQ(Vu1Memories(), before);
}

// The boot program run field by field from the VSync interrupt: the frame parameters name the buffer that is
// not shown, the pictures move, the fade ends in black, and Stop gives VU1 back as it was.
TEST_F(VU1ModuleTest, BootProgramAnimatesFadesAndVU1IsRestored) {
  // Taken before Start, as the reference for what Stop must put back.
  const std::vector<std::uint8_t> before = FillVu1();
  InitialiseInterruptCallbacks();
  VU1Module* module = BootModule();
  VU1Module::Start();
  const std::uint32_t state[4] = {0, 10, 0, 0};
  // Written after Start, because before it LoadVU1Data does not reach VU1's memory. Word 0 is the
  // program's field count, which starts at 0 and is read back as 6 below.
  module->LoadVU1Data(vu::kBootScreenState, state);
  platform::ee::SetRefreshHook(KeepPicture);
  gxPS2Internal_InstallVSyncInterruptHandler(DoFrameFromVSync);

  WaitForRefreshes(6);
  EXPECT_EQ(module->GetFrameCounter(), 6);
  EXPECT_EQ(DataWord(vu::kBootScreenState, 0), 6u) << "the program counts its fields";
  // Word 0 names the buffer to draw into and word 1 the other one. The values are 0 and 80 in
  // either order, so the sum is checked rather than each value.
  const std::uint32_t drawn = DataWord(vu::kBootScreenFrameParameters, 0);
  const std::uint32_t other = DataWord(vu::kBootScreenFrameParameters, 1);
  EXPECT_EQ(drawn + other, 80u) << "buffers at pages 0 and 80 (640 x 256)";
  EXPECT_EQ(DataWord(vu::kBootScreenFrameParameters, 3), vu::kBootScreenRunning);
  WaitForRefreshes(1);
  EXPECT_EQ(DataWord(vu::kBootScreenFrameParameters, 0), other) << "the next field draws into the other buffer";

  module->SetParameter(vu::kBootScreenEnding);
  // The two extra fields let the last step of the fade reach the display. With a 32-field fade the
  // waits come to 6 + 1 + 34 = 41 refreshes, which is why at least 40 pictures are expected.
  WaitForRefreshes(static_cast<int>(vu::kBootScreenFadeFields) + 2);
  gxPS2Internal_InstallVSyncInterruptHandler(nullptr);

  ASSERT_GE(g_pictures.size(), 40u);
  const auto light = ts::PictureLight;
  // Picture k shows what field k - 1 drew; the first has nothing yet.
  for (std::size_t k = 2; k < 7; ++k) {
    // Starting at 2 makes the neighbour k - 1 a drawn picture as well, and stopping at 6 keeps the
    // loop clear of the fade, which is requested after seven refreshes.
    SCOPED_TRACE(k);
    EXPECT_GT(light(g_pictures[k]), 100000u);
    EXPECT_NE(g_pictures[k].pixels, g_pictures[k - 1].pixels) << "successive frames differ";
  }
  // With 41 pictures this is index 29, about 22 fields into the fade, compared with a picture from
  // before it.
  EXPECT_LT(light(g_pictures[g_pictures.size() - 12]), light(g_pictures[3]) / 2) << "fading";
  EXPECT_EQ(light(g_pictures.back()), 0) << "faded out after 32 fields";

  VU1Module::Stop();
  EXPECT_EQ(Vu1Memories(), before) << "VU1's memories come back bit for bit";
  EXPECT_FALSE(module->IsRunning());
}

}  // namespace
