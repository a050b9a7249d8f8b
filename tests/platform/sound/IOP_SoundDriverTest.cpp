/*
 * Drives the sound driver from outside through `link`: modules are loaded, calls and packets are
 * sent, and replies, status and fatal messages are read back. The library tests first write a bank
 * or an archive below the root, then start the driver, load a library and ask for its tones. The
 * fields of a reply are read one after another, so the order of the reads matters. Fatals and tray
 * states come back as SIF commands, so time has to be advanced before `link` shows them.
 */
#include "platform/iop/IOP_Loader.h"
#include "platform/iop/IOP_Memory.h"
#include "platform/iop/IOP_SoundDriver_Testing.h"
#include "platform/iop/IOP_SoundProtocol.h"
#include "tests/support/TS_SoundFixture.h"
#include "tests/support/TS_ZipWriter.h"
#include "tools/sound/TL_ToneBankWriter.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

using namespace platform::iop::sound;

class SoundDriver : public tsSoundFixture {
 protected:
  // Builds a bank with two tones and one sequence. The notes refer to "Pluck" by the index that
  // AddTone returned, and with 0.01 s each they fill the 0.02 s of the sequence.
  std::vector<std::uint8_t> Bank() {
    tools::sound::ToneBankWriter bank;
    bank.AddTone("Beep", Sine(1000, 48000, 480, 0.5), 48000);
    const int pluck = bank.AddTone("Pluck", Sine(500, 48000, 960, 0.5), 48000);
    bank.AddSequence("Tune", {{0.0, 0.01, pluck, 60, 100}, {0.01, 0.01, pluck, 67, 100}}, 0.02);
    return bank.Build();
  }
};

TEST_F(SoundDriver, TakesItsHeapAndServesItsIdOnlyAfterTheSoundLibraries) {
  const std::uint32_t before = platform::iop::HeapFreeBytes();
  // Loaded alone, the driver finds no sound libraries and must not stay resident. `before` was
  // read ahead of this attempt, so the exact difference of 448 KiB further down also shows that
  // the failed load kept no memory.
  EXPECT_EQ(ts::SoundLink::LoadModule("warblix3.irx", "RETAIL=1;HEAPSIZE=448;"), kIopModuleNoResident);
  EXPECT_FALSE(SoundDriverRunning());
  EXPECT_EQ(link->LoadModules(448), kIopModuleResident);
  EXPECT_TRUE(SoundDriverRunning());
  EXPECT_EQ(SoundDriverHeapKiB(), 448);
  EXPECT_EQ(before - platform::iop::HeapFreeBytes(), 448u * 1024);
  SifRpcClientData client{};
  EXPECT_EQ(sceSifBindRpc(&client, kServerId, 0), 0);
}

TEST_F(SoundDriver, AnswersTheStartUpQueries) {
  Start();
  EXPECT_EQ(link->Call(kSysVersionQuery, ts::SoundArgs(), 4).UInt(), kDriverVersion);
  EXPECT_EQ(link->StatusBytes(), kStatusBytes);
  EXPECT_TRUE(link->ReadStatus().ok) << "a status is there before the first packet";
  // The 12 bytes of the reply are three integers: the size of the driver's heap, the free bytes,
  // and a number that may not exceed the free bytes.
  ts::SoundReply local = link->Call(kSysQueryIopLocalMemory, ts::SoundArgs(), 12);
  EXPECT_EQ(local.Int(), 448 * 1024);
  // The free bytes are kept in a variable because a second Int() would already read the third
  // field.
  const int free = local.Int();
  EXPECT_GT(free, 0);
  EXPECT_LE(local.Int(), free);
  ts::SoundReply spu = link->Call(kSysQuerySpuMemory, ts::SoundArgs(), 12);
  EXPECT_EQ(spu.Int(), 2 << 20);
  ts::SoundReply iop = link->Call(kSysQueryIopMemory, ts::SoundArgs(), 12);
  EXPECT_EQ(iop.Int(), 2 << 20);
  // The answer is compared with the heap's own count, so nothing may be allocated between the
  // query and this line.
  EXPECT_EQ(iop.Int(), static_cast<int>(platform::iop::HeapFreeBytes()));
}

TEST_F(SoundDriver, LoadsALibraryAndListsItsTonesAndSequences) {
  WriteFile("Sounds/Effects.tlb", Bank());
  Start();
  // The first field of the reply is the total of 2 MiB and is dropped; the second is the free
  // amount.
  auto spuFree = [&] {
    ts::SoundReply spu = link->Call(kSysQuerySpuMemory, ts::SoundArgs(), 12);
    spu.Int();
    return spu.Int();
  };
  const int freeBefore = spuFree();
  const int library = LoadLibrary("Sounds/Effects.tlb");
  EXPECT_GT(library, 0);
  // The size of the expected reply depends on the question: a count is a 4-byte integer, while a
  // name needs a string field and 2 bytes more.
  auto query = [&](int what, int category, int index) {
    return link->Call(kToneLibraryQuery, ts::SoundArgs().Int(library).Int(what).Int(category).Int(index),
                      what == kToneLibraryQueryCount ? 4 : 2 + kResultStringField);
  };
  EXPECT_EQ(query(kToneLibraryQueryCount, kToneLibraryTones, 0).Int(), 2);
  // Tones keep the order in which they were added and are counted from 0, so index 1 is the second
  // one.
  EXPECT_EQ(query(kToneLibraryQueryName, kToneLibraryTones, 1).String(), "Pluck");
  EXPECT_EQ(query(kToneLibraryQueryCount, kToneLibrarySequences, 0).Int(), 1);
  EXPECT_EQ(query(kToneLibraryQueryName, kToneLibrarySequences, 0).String(), "Tune");
  EXPECT_LT(spuFree(), freeBefore) << "the tones went into sound memory";
  // Unloading empties the library but keeps its handle, so the same handle can still be asked and
  // answers with a count of 0.
  link->Call(kToneLibraryStringCommand, ts::SoundArgs().Int(library).Int(kToneLibraryUnload).Bool(false).String(""));
  EXPECT_EQ(query(kToneLibraryQueryCount, kToneLibraryTones, 0).Int(), 0);
}

TEST_F(SoundDriver, FindsNamesInOpenArchivesFirstThenBelowTheRoot) {
  // Two different banks carry the same file name, one loose and one in the archive, so the name of
  // the first tone tells which of them was loaded.
  tools::sound::ToneBankWriter loose;
  loose.AddTone("Loose", Sine(100, 48000, 280, 0.5), 48000);
  WriteFile("Effects.tlb", loose.Build());
  const std::vector<std::uint8_t> bank = Bank();
  ts::ZipWriter zip;
  zip.Add("Effects.tlb", std::string(bank.begin(), bank.end()));
  const std::string archive = zip.Build();
  WriteFile("sounde.zip", std::vector<std::uint8_t>(archive.begin(), archive.end()));
  Start();
  // Asks for the name at index 0 of category 0, which lists the tones.
  auto firstTone = [&](int library) {
    return link
        ->Call(kToneLibraryQuery, ts::SoundArgs().Int(library).Int(kToneLibraryQueryName).Int(0).Int(0),
               2 + kResultStringField)
        .String();
  };
  EXPECT_EQ(firstTone(LoadLibrary("Effects.tlb")), "Loose");
  link->Call(kPakkelCommand, ts::SoundArgs().Int(kPakkelOpen).String("sounde.zip").String(""));
  EXPECT_EQ(firstTone(LoadLibrary("effects.TLB")), "Beep") << "members match without regard to case";
  // Closing takes the archive out of the search again, so the next load of the same name must
  // return to the loose file.
  link->Call(kPakkelCommand, ts::SoundArgs().Int(kPakkelClose).String("sounde.zip").String(""));
  EXPECT_EQ(firstTone(LoadLibrary("Effects.tlb")), "Loose");
  EXPECT_FALSE(link->fatal);
}

// The end record is found behind an archive comment, folder entries are passed over, and each member's data
// starts after its own local header's name.
TEST_F(SoundDriver, ArchiveMembersAreFoundBehindACommentAndAfterFolders) {
  tools::sound::ToneBankWriter other;
  other.AddTone("Other", Sine(100, 48000, 280, 0.5), 48000);
  const std::vector<std::uint8_t> first = other.Build();
  const std::vector<std::uint8_t> bank = Bank();
  ts::ZipWriter zip;
  // A name that ends in a slash and has no data stands for a folder. The members behind it have
  // names of different lengths, so a data start worked out with the wrong header's name length
  // would miss.
  zip.Add("Sounds/", "");
  zip.Add("Sounds/A-longer-name-first.tlb", std::string(first.begin(), first.end()));
  zip.Add("Sounds/Effects.tlb", std::string(bank.begin(), bank.end()));
  std::string archive = zip.Build();
  const std::string comment(300, 'c');
  // The last two bytes of the end record give the comment's length, low byte first: 300 is 0x012C,
  // so 0x2C comes before 0x01. They are set before the comment is appended, because the indices
  // count back from the end of the string.
  archive[archive.size() - 2] = static_cast<char>(comment.size() & 0xFF);
  archive[archive.size() - 1] = static_cast<char>(comment.size() >> 8);
  archive += comment;
  WriteFile("sounde.zip", std::vector<std::uint8_t>(archive.begin(), archive.end()));
  Start();
  link->Call(kPakkelCommand, ts::SoundArgs().Int(kPakkelOpen).String("sounde.zip").String(""));
  for (const auto& [name, tone] : {std::pair<const char*, const char*>{"Sounds/Effects.tlb", "Beep"},
                                   std::pair<const char*, const char*>{"sounds/a-longer-name-first.tlb", "Other"}}) {
    const int library = LoadLibrary(name);
    EXPECT_EQ(link->Call(kToneLibraryQuery, ts::SoundArgs().Int(library).Int(kToneLibraryQueryName).Int(0).Int(0),
                         2 + kResultStringField)
                  .String(),
              tone)
        << name;
  }
  EXPECT_FALSE(link->fatal) << link->fatalMessage;
}

TEST_F(SoundDriver, NamesResolveBelowTheRootOnTheDiscDeviceFromFinalMedia) {
  WriteFile("Sounds/Effects.tlb", Bank());
  // With "Sounds" as the root, the name is given without the folder and must still lead to
  // Sounds/Effects.tlb. The count of 2 shows that its tones were read.
  ASSERT_TRUE(link->Start("Sounds", true));
  const int library = LoadLibrary("Effects.tlb");
  EXPECT_EQ(
      link->Call(kToneLibraryQuery, ts::SoundArgs().Int(library).Int(kToneLibraryQueryCount).Int(0).Int(0), 4).Int(),
      2);
  EXPECT_FALSE(link->fatal);
}

TEST_F(SoundDriver, AHeapSizeThatIsNoneLeavesTheDriverOut) {
  // The libraries are loaded first, so that their absence is not what keeps the driver out.
  ts::SoundLink::LoadModule("libsd.irx", "");
  ts::SoundLink::LoadModule("modmidi.irx", "");
  // The size is in KiB: 4096 would be 4 MiB, twice the 2 MiB of IOP memory, and 99999999 is far
  // beyond it, while a negative number is no size at all.
  for (const char* arguments : {"RETAIL=1;HEAPSIZE=-4;", "RETAIL=1;HEAPSIZE=99999999;", "HEAPSIZE=4096;"}) {
    EXPECT_EQ(ts::SoundLink::LoadModule("warblix3.irx", arguments), kIopModuleNoResident) << arguments;
    EXPECT_FALSE(SoundDriverRunning()) << arguments;
  }
}

TEST_F(SoundDriver, BadRequestsAreDriverFatalsThatReachTheEE) {
  const std::vector<std::uint8_t> bank = Bank();
  ts::ZipWriter deflated;
  // The member is stored compressed, and opening the archive is already enough to have it refused;
  // no library has to be loaded from it.
  deflated.Add("Effects.tlb", std::string(bank.begin(), bank.end()), ts::ZipWriter::kDeflated);
  const std::string zip = deflated.Build();
  WriteFile("packed.zip", std::vector<std::uint8_t>(zip.begin(), zip.end()));
  // The first 40 bytes are a real bank's beginning with the rest cut off, so the load has to fail
  // on an offset and not on finding the file.
  WriteFile("Damaged.tlb", std::vector<std::uint8_t>(bank.begin(), bank.begin() + 40));
  Start();
  struct Case {
    const char* what;
    std::function<void()> request;
    const char* message;
  };
  const Case cases[] = {
      {"a name that climbs out of the root", [&] { LoadLibrary("../secret.tlb"); }, "refused the name"},
      {"an absolute name", [&] { LoadLibrary("/etc/passwd"); }, "refused the absolute name"},
      {"a device name", [&] { LoadLibrary("host0:x.tlb"); }, "refused the absolute name"},
      {"a damaged library", [&] { LoadLibrary("Damaged.tlb"); }, "bank \"Damaged.tlb\": offset"},
      {"a compressed archive member",
       [&] { link->Call(kPakkelCommand, ts::SoundArgs().Int(kPakkelOpen).String("packed.zip").String("")); },
       "a compressed member"},
      {"an unknown library handle", [&] { link->Call(kToneLibraryDestroy, ts::SoundArgs().Int(77)); },
       "unknown tone-library handle 77"},
      {"arguments past their end", [&] { link->Call(kVoiceCreate, ts::SoundArgs()); }, "arguments end at offset 0"},
      {"a command that is not served", [&] { link->Call(kSysCommandBatch, ts::SoundArgs()); }, "is not served"},
      {"an unknown tag", [&] { link->Frame(ts::SoundPacket().Tag(99).Tag(kTagEnd)); }, "unknown tag 99"},
      {"a record past the packet",
       [&] {
         ts::SoundPacket packet;
         // Fifteen tags of 4 bytes fill 60 bytes and the play tag the last 4, so its handle would
         // have to be read at offset 64, just beyond the packet.
         for (int i = 0; i < 15; ++i) packet.Tag(kTagEndOfVoices);
         link->Frame(packet.Tag(kTagPlayVoice));  // exactly 64 bytes: the handle is not there
       },
       "past the packet"},
      {"an unknown voice", [&] { link->Frame(ts::SoundPacket().Play(4242).Tag(kTagEnd)); },
       "unknown voice handle 4242"},
  };
  for (const Case& c : cases) {
    // All cases run on one driver, so each also shows that requests are still taken after the
    // fault before it. The message of that earlier fault is not cleared: the flag proves that a
    // new one came, the text which one it was.
    link->fatal = false;
    c.request();
    ts::SoundLink::Advance(1000000);  // the SIF command reaches the EE
    EXPECT_TRUE(link->fatal) << c.what;
    EXPECT_NE(link->fatalMessage.find(c.message), std::string::npos) << c.what << ": " << link->fatalMessage;
  }
  EXPECT_TRUE(link->ReadStatus().ok) << "the driver serves on after a fault";
}

TEST_F(SoundDriver, TestSwitchesRefuseCreationHoldCallsAndSendItsSifCommands) {
  Start();
  // A refused creation answers -1 and a refused buffer 0. Each switch concerns one command and
  // stays on until it is turned off, so kStreamCreate is let through again before a stream is
  // really made.
  RefuseSoundDriverCommand(kToneLibraryCreate, true);
  RefuseSoundDriverCommand(kStreamCreate, true);
  EXPECT_EQ(link->Call(kToneLibraryCreate, ts::SoundArgs(), 4).Int(), -1);
  EXPECT_EQ(link->Call(kStreamCreate, ts::SoundArgs().Bool(true).Int(8192).Int(1), 4).Int(), -1);
  RefuseSoundDriverCommand(kStreamCreate, false);
  const int stream = link->Call(kStreamCreate, ts::SoundArgs().Bool(true).Int(8192).Int(1), 4).Int();
  // 0 counts as a stream handle, so only a negative answer means failure.
  EXPECT_GE(stream, 0);
  // The buffer is allocated once for real, so the 0 after the switch cannot be put down to a wrong
  // stream or size.
  EXPECT_NE(link->Call(kStreamAllocateDmaBuffer, ts::SoundArgs().Int(stream).Int(8192), 4).UInt(), 0u);
  RefuseSoundDriverCommand(kStreamAllocateDmaBuffer, true);
  EXPECT_EQ(link->Call(kStreamAllocateDmaBuffer, ts::SoundArgs().Int(stream).Int(8192), 4).UInt(), 0u);

  HoldSoundDriverCalls(true);
  // Send returns while the call is still open. Call would wait for an answer that the hold keeps
  // back, and for the same reason Wait comes only after the hold is lifted.
  link->Send(kMasterSilenceVoices, ts::SoundArgs());
  ts::SoundLink::Advance(100000000);
  EXPECT_TRUE(link->Pending());
  HoldSoundDriverCalls(false);
  link->Wait();

  SendSoundDriverTrayState(true);
  ts::SoundLink::Advance(1000000);
  EXPECT_TRUE(link->trayOpen);
  SendSoundDriverTrayState(false);
  ts::SoundLink::Advance(1000000);
  EXPECT_FALSE(link->trayOpen);
  RaiseSoundDriverFatal("the test says so");
  ts::SoundLink::Advance(1000000);
  EXPECT_EQ(link->fatalMessage, "the test says so");
}

// Without Start there is no buffer to report through, so the fault ends the process with code 1
// and its text on standard error. The block runs in a child process and has no fixture, so it
// resets the platform and loads the modules itself.
TEST(SoundDriverFatal, BeforeStartUpGaveItsBufferTheDriverEndsTheProgram) {
  EXPECT_EXIT(
      {
        tsResetPlatform();
        ts::SoundLink link;
        link.LoadModules();
        RaiseSoundDriverFatal("too early");
      },
      ::testing::ExitedWithCode(1), "warblix3: a fatal error before Sys_Startup gave its buffer: too early");
}

}  // namespace
