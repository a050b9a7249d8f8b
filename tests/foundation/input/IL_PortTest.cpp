/*
 * Checks the parts of a port that need no pad: the registry of open ports and its update order,
 * the choice of the primary peripheral, the handing out of default configurations, and the flag
 * for a second pass in one refresh. Ports 11 and 12 are made through the registered creator and
 * log their updates in a shared list, while tests about peripherals build a port directly. An open
 * port stays registered until it is deleted, so each test deletes what it opened.
 */
#include "foundation/input/IL_Port.h"

#include "foundation/input/IL_Peripheral.h"
#include "foundation/input/IL_PeripheralConfig.h"
#include "foundation/input/IL_PortCreator.h"
#include "graphics/device/GX_PerformanceManager.h"

#include <gtest/gtest.h>

#include <vector>

// Named, not anonymous: the fixture is the base of the test classes gtest declares outside it.
namespace porttest {

std::vector<int> g_updateOrder;

// A port that records its updates; ids above 10 are free for these tests.
class TestPort : public ilPort {
 public:
  TestPort(ilPortID id, const qorString& name, ilPeripheralType type) : ilPort(id, name, type) {}
  ~TestPort() override { RemoveAllPeripherals(); }
  // The sign carries the flag: the port told that it is first logs its id negated. This works
  // because the ids used here are above zero.
  void UpdateInternal(bool firstPort) override { g_updateOrder.push_back(firstPort ? -ID() : ID()); }
};

// Accepts a configuration of a foreign type, which lets a test reach the fallback that follows
// when no default matches the peripheral's own type.
class AcceptAll : public ilPeripheral {
 public:
  AcceptAll(ilPeripheralType type) : ilPeripheral(type, qorString("Any")) {}
  bool AcceptsConfig(ilPeripheralConfig*) const override { return true; }
};

class PortTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ilPort::RegisterCreator(11, &creator);
    ilPort::RegisterCreator(12, &creator);
    ilPort::ClearDefaultConfigs();
    g_updateOrder.clear();
  }
  void TearDown() override { ilPort::ClearDefaultConfigs(); }

  ilPortCreator<TestPort> creator{"Test Port"};
};

}  // namespace porttest

using namespace porttest;

TEST_F(PortTest, OpenedPortsUpdateInIdOrderWithTheirPeripherals) {
  ilPort* second = ilPort::Open(12, ilPeripheralType_DualShock);
  ilPort* first = ilPort::Open(11, ilPeripheralType_DualShock);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Name(), "Test Port");
  EXPECT_EQ(ilPort::Open(13, ilPeripheralType_DualShock), nullptr) << "no creator for 13";
  ilPort::UpdateAll(false);
  // Port 12 was opened first, yet 11 updates first, so the order follows the ids. Once 11 is
  // deleted, 12 becomes the first port and logs -12.
  EXPECT_EQ(g_updateOrder, (std::vector<int>{-11, 12}));
  delete first;
  g_updateOrder.clear();
  ilPort::UpdateAll(false);
  EXPECT_EQ(g_updateOrder, (std::vector<int>{-12})) << "a deleted port leaves the registry";
  delete second;
}

TEST_F(PortTest, PrimaryFollowsThePrimaryType) {
  TestPort port(20, qorString("P"), ilPeripheralType_DualShock2);
  auto* digital = new ilPeripheral(ilPeripheralType_DigitalController, qorString("D"));
  auto* dualShock2 = new ilPeripheral(ilPeripheralType_DualShock2, qorString("DS2"));
  auto* another = new ilPeripheral(ilPeripheralType_DualShock2, qorString("DS2b"));
  port.AddPeripheral(digital);
  EXPECT_EQ(port.PrimaryPeripheral(), digital) << "the first becomes primary";
  port.AddPeripheral(dualShock2);
  EXPECT_EQ(port.PrimaryPeripheral(), dualShock2) << "one of the primary type takes over";
  port.AddPeripheral(another);
  EXPECT_EQ(port.PrimaryPeripheral(), dualShock2);
  // Three peripherals take the indexes 0 to 2, so -1 and 3 lie just outside and give null.
  EXPECT_EQ(port.Peripheral(-1), nullptr);
  EXPECT_EQ(port.Peripheral(3), nullptr);
  EXPECT_EQ(port.Peripheral(2), another);
  // Choosing a primary by hand also changes the primary type, here from Dual Shock 2 to digital.
  port.SetPrimaryPeripheral(digital);
  EXPECT_EQ(port.PrimaryType(), ilPeripheralType_DigitalController);
  port.RemoveAllPeripherals();
  EXPECT_EQ(port.PeripheralCount(), 0);
  EXPECT_EQ(port.PrimaryPeripheral(), nullptr);
}

TEST_F(PortTest, NewPeripheralsTakeTheirOwnDefaultConfigElseTheFirstAccepted) {
  ilPeripheralConfig joystick(ilPeripheralType_Joystick);
  ilPeripheralConfig digital(ilPeripheralType_DigitalController);
  ilPeripheralConfig replaced(ilPeripheralType_DigitalController);
  ilPort::SetDefaultConfig(&joystick);
  ilPort::SetDefaultConfig(&replaced);
  ilPort::SetDefaultConfig(&digital);

  TestPort port(20, qorString("P"), ilPeripheralType_DualShock);
  auto* own = new ilPeripheral(ilPeripheralType_Joystick, qorString("J"));
  // No Dual Shock default was set, so this one is configured only because it accepts another
  // type's configuration. The joystick above has a default of its own type, and the NeGcon below
  // has neither.
  auto* any = new AcceptAll(ilPeripheralType_DualShock);
  auto* none = new ilPeripheral(ilPeripheralType_NeGcon, qorString("N"));
  port.AddPeripheral(own);
  port.AddPeripheral(any);
  port.AddPeripheral(none);
  EXPECT_TRUE(own->IsConfigured());
  EXPECT_TRUE(any->IsConfigured());
  EXPECT_FALSE(none->IsConfigured()) << "no default configuration accepts it";
}

TEST_F(PortTest, UpdateCalledThisFrameNotesASecondPassInOneRefresh) {
  // The flag compares passes with counted refreshes: the first pass after a count leaves it false,
  // a second sets it, and the next count followed by a pass clears it.
  gxPerformanceManager::CountDisplayRefresh();
  ilPort::UpdateAll(false);
  EXPECT_FALSE(g_gripUpdateCalledThisFrame);
  ilPort::UpdateAll(false);
  EXPECT_TRUE(g_gripUpdateCalledThisFrame);
  gxPerformanceManager::CountDisplayRefresh();
  ilPort::UpdateAll(false);
  EXPECT_FALSE(g_gripUpdateCalledThisFrame);
  EXPECT_EQ(gxPerformanceManager::GetCounter(gxPerformanceCounter_DisplayRefreshCount),
            static_cast<float>(gxPerformanceManager::GetDisplayRefreshCount()));
}

TEST_F(PortTest, OpeningAnOpenPortIsFatal) {
  ilPort* port = ilPort::Open(11, ilPeripheralType_DualShock);
  EXPECT_EXIT(ilPort::Open(11, ilPeripheralType_DualShock), ::testing::ExitedWithCode(1), "Generic fatal error");
  delete port;
}
