/*
 * Drives remote calls and reads of IOP memory from the EE side, to check when they run, in what
 * order they finish and which are refused. A client is first bound to a server number; a call made
 * with kSifRpcNoWait is then just queued, and polling with sceSifCheckStatRpc is what lets it run,
 * so the empty loops in these tests do the real work. Serve plays the server: it logs each call in
 * the fixture's Served object and answers with numbers a test can predict. The last test deals
 * with the command handler table instead.
 */
#include "platform/iop/IOP_SifRpc.h"

#include "platform/ee/EE_Cache.h"
#include "platform/ee/EE_Memory.h"
#include "platform/ee/EE_Poll.h"
#include "platform/iop/IOP_Loader.h"
#include "platform/iop/IOP_Memory.h"
#include "platform/iop/IOP_SifCommand.h"
#include "tests/support/TS_PlatformReset.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

constexpr unsigned kServer = 0x1234;

// Entry i of both vectors belongs to the same call. The argument bytes are copied, so a test may
// look at them after the call has ended.
struct Served {
  std::vector<int> functions;
  std::vector<std::vector<std::uint8_t>> arguments;
};

// Answers each call with its function number and the sum of its argument bytes.
void Serve(void* context, int function, const std::uint8_t* arguments, int argumentSize, std::uint8_t* results,
           int resultSize) {
  auto* served = static_cast<Served*>(context);
  served->functions.push_back(function);
  served->arguments.emplace_back(arguments, arguments + argumentSize);
  int sum = 0;
  for (int i = 0; i < argumentSize; ++i) sum += arguments[i];
  // The function number goes to bytes 0 to 3 and the sum to bytes 4 to 7. Calls without a result
  // buffer pass size 0 and get nothing written.
  if (resultSize >= 8) {
    std::memcpy(results, &function, 4);
    std::memcpy(results + 4, &sum, 4);
  }
}

class SifRpc : public ::testing::Test {
 protected:
  void SetUp() override {
    tsResetPlatform();
    platform::iop::RegisterRpcServer(kServer, Serve, &served);
    ee = static_cast<std::uint8_t*>(platform::ee::AllocateLow(4096));
  }
  // The server was registered with the address of served, so the platform is reset while that
  // member still exists.
  void TearDown() override { tsResetPlatform(); }
  Served served;
  std::uint8_t* ee = nullptr;
  SifRpcClientData client{};
};

TEST_F(SifRpc, BindingNeedsARegisteredServer) {
  EXPECT_EQ(sceSifBindRpc(&client, 0x9999, 0), kSifRpcNoServer);
  // The failed bind leaves the client without a server, and a call through it reports the same
  // error.
  EXPECT_EQ(sceSifCallRpc(&client, 1, kSifRpcNoWait, nullptr, 0, nullptr, 0, nullptr, nullptr), kSifRpcNoServer);
  EXPECT_EQ(sceSifBindRpc(&client, kServer, 0), 0);
}

TEST_F(SifRpc, ANoWaitCallCompletesAtAPollPointWithItsArgumentsAsTheyWereWhenCalled) {
  ASSERT_EQ(sceSifBindRpc(&client, kServer, 0), 0);
  std::uint8_t* args = ee;
  std::uint8_t* results = ee + 64;
  args[0] = 5;
  args[1] = 6;
  ASSERT_EQ(sceSifCallRpc(&client, 7, kSifRpcNoWait, args, 64, results, 64, nullptr, nullptr), 0);
  args[0] = 100;  // the call took its copy
  EXPECT_TRUE(served.functions.empty()) << "nothing runs inside the call";
  // A client carries one call at a time. The second is turned away, not queued, which is why 7
  // alone shows up in the log below.
  EXPECT_EQ(sceSifCallRpc(&client, 8, kSifRpcNoWait, args, 64, results, 64, nullptr, nullptr), kSifRpcBusy);
  while (sceSifCheckStatRpc(&client.header)) {
  }
  ASSERT_EQ(served.functions, std::vector<int>{7});
  int function, sum;
  std::memcpy(&function, results, 4);
  std::memcpy(&sum, results + 4, 4);
  EXPECT_EQ(function, 7);
  // Serve adds up all 64 argument bytes, so 5 + 6 = 11 also relies on the other 62 being zero in
  // the newly allocated memory.
  EXPECT_EQ(sum, 11);
}

TEST_F(SifRpc, CallsAndReadsCompleteInTheOrderTheyWereIssued) {
  SifRpcClientData second{};
  ASSERT_EQ(sceSifBindRpc(&client, kServer, 0), 0);
  ASSERT_EQ(sceSifBindRpc(&second, kServer, 0), 0);
  const std::uint32_t iop = sceSifAllocSysMemory(kSifAllocLow, 256, 0);
  std::memset(platform::iop::IopMemory(iop, 256), 0xAB, 256);
  SifRpcReceiveData read{};
  // The callbacks are plain function pointers, so their lambdas cannot capture a local; a static
  // needs no capture. It is cleared because it would keep its entries if the test ran again in the
  // same process.
  static std::vector<int> order;
  order.clear();
  sceSifCallRpc(
      &client, 1, kSifRpcNoWait, ee, 64, nullptr, 0, [](void*) { order.push_back(1); }, nullptr);
  sceSifGetOtherData(&read, iop, ee + 1024, 256, kSifRpcNoWait);
  sceSifCallRpc(
      &second, 2, kSifRpcNoWait, ee, 64, nullptr, 0, [](void*) { order.push_back(2); }, nullptr);
  // Waits for the last request alone. If the order holds, the first call and the read are finished
  // by then too.
  while (sceSifCheckStatRpc(&second.header)) {
  }
  EXPECT_EQ(order, (std::vector<int>{1, 2}));
  EXPECT_EQ(sceSifCheckStatRpc(&read.header), 0) << "the read was issued between them";
  EXPECT_EQ(ee[1024 + 255], 0xAB);
  InvalidDCache(ee + 1024, ee + 1024 + 255);
}

TEST_F(SifRpc, AWaitingCallReturnsWithItsResults) {
  ASSERT_EQ(sceSifBindRpc(&client, kServer, 0), 0);
  ASSERT_EQ(sceSifCallRpc(&client, 3, 0, ee, 64, ee + 64, 64, nullptr, nullptr), 0);
  EXPECT_EQ(client.header.pending, 0u);
  // The low byte of the function number that Serve stored, as the memory is little-endian.
  EXPECT_EQ(ee[64], 3);
}

TEST_F(SifRpc, BadReadsAndCallsAreRefused) {
  SifRpcReceiveData read{};
  ASSERT_EQ(sceSifBindRpc(&client, kServer, 0), 0);
  // Four bytes are left before the end of IOP memory, and eight are asked for.
  EXPECT_EQ(sceSifGetOtherData(&read, platform::iop::kIopMemorySize - 4, ee, 8, kSifRpcNoWait), kSifRpcBadArguments);
  EXPECT_EQ(sceSifGetOtherData(&read, 0x1000, nullptr, 8, kSifRpcNoWait), kSifRpcBadArguments);
  EXPECT_EQ(sceSifCallRpc(&client, 1, kSifRpcNoWait, nullptr, 64, nullptr, 0, nullptr, nullptr), kSifRpcBadArguments);
}

TEST_F(SifRpc, AHeldServerKeepsItsCallsPendingUntilReleased) {
  ASSERT_EQ(sceSifBindRpc(&client, kServer, 0), 0);
  platform::iop::HoldRpcServer(kServer, true);
  sceSifCallRpc(&client, 1, kSifRpcNoWait, ee, 64, nullptr, 0, nullptr, nullptr);
  // A bounded loop, since polling cannot finish a held call. The server has to be released before
  // the open-ended loop below, which would otherwise not end.
  for (int i = 0; i < 100; ++i) EXPECT_EQ(sceSifCheckStatRpc(&client.header), 1);
  platform::iop::HoldRpcServer(kServer, false);
  while (sceSifCheckStatRpc(&client.header)) {
  }
  EXPECT_EQ(served.functions.size(), 1u);
}

TEST_F(SifRpc, ARebootForgetsServersAndCallsInFlight) {
  ASSERT_EQ(sceSifBindRpc(&client, kServer, 0), 0);
  sceSifCallRpc(&client, 1, kSifRpcNoWait, ee, 64, nullptr, 0, nullptr, nullptr);
  sceSifRebootIop("host0:IOP/IOPRP280.IMG");
  // The reboot clears the pending mark in the client itself, so code that polls this client stops
  // waiting for an answer that will not come.
  EXPECT_EQ(client.header.pending, 0u);
  // Gives the dropped call a chance to run, so that the empty log proves something.
  platform::ee::Idle();
  EXPECT_TRUE(served.functions.empty());
  EXPECT_FALSE(platform::iop::HasRpcServer(kServer));
}

TEST_F(SifRpc, RemovedCommandHandlersNoLongerRun) {
  // Entries 0 to 3 exist, so 3 is the last valid command number here.
  SifCommandHandlerEntry table[4] = {};
  sceSifSetCmdBuffer(table, 4);
  sceSifAddCmdHandler(
      3, [](void*, void*) {}, nullptr);
  sceSifRemoveCmdHandler(3);
  sceSifRemoveCmdHandler(9);  // outside the table: nothing
  EXPECT_EQ(table[3].handler, nullptr);
}

}  // namespace
