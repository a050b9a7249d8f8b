/*
 * Builds zip archives in memory, opens them and reads their members back, checking bytes,
 * positions, error codes and which archive wins when names clash. A ts::ZipWriter collects members
 * and Build returns the archive's bytes; opening an archive over them registers its members in a
 * process-wide directory, which is why files are then opened by bare name with no archive passed
 * along. Members leave that directory when their archive is destroyed, so the scope of an archive
 * variable is part of the test. The fixture resets the shared state around its tests, and fatal
 * errors are provoked in a child process.
 */
#include "files/PK_ZipArchive.h"

#include "files/PK_Directory.h"
#include "files/PK_EmbeddedZipArchive.h"
#include "files/PK_File.h"
#include "files/PK_FileRepMemory.h"
#include "files/PK_FileRepZip.h"
#include "files/PK_Inflater.h"
#include "files/PK_ZipFileDirectory.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "tests/support/TS_RecordingFileRep.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_ZipWriter.h"

#include <gtest/gtest.h>

#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// A fixed seed gives the same bytes on each run, so a failure can be repeated. Such data hardly
// shrinks when deflated, which keeps the compressed stream long.
std::string Noise(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string data(size, '\0');
  for (char& c : data) c = static_cast<char>(random());
  return data;
}

// Repeats one sentence and cuts it to the exact size, so the data deflates to a small fraction of
// its length.
std::string Prose(std::size_t size) {
  static const std::string words = "the quick robot rolls past the warp gate and the drone fires again ";
  std::string data;
  while (data.size() < size) data += words;
  data.resize(size);
  return data;
}

// Gives the marker text for any failed open, whether the name is missing or the member is refused;
// a test that must tell these apart checks LastError itself. The result is cut to the count
// actually read, so a short read shows up as a mismatch.
std::string ReadAll(const char* name, const char* mode = "rb") {
  pkFile file;
  if (!file.Open(name, mode)) return "<not found>";
  std::string data(static_cast<std::size_t>(file.Size()), '\0');
  int got = file.Read(data.data(), 1, static_cast<int>(data.size()));
  data.resize(static_cast<std::size_t>(got));
  return data;
}

// An archive in memory; the bytes live as long as it does.
class MemoryArchive {
 public:
  // The archive receives a pointer into m_bytes, so the string must not be changed or moved once
  // this has run.
  explicit MemoryArchive(std::string bytes) : m_bytes(std::move(bytes)) {
    m_archive = std::make_unique<pkxEmbeddedZipArchive>(m_bytes.data(), static_cast<int>(m_bytes.size()));
  }
  explicit MemoryArchive(ts::ZipWriter& writer) : MemoryArchive(writer.Build()) {}

 private:
  // Declared before the archive so that it is built first and destroyed last: the archive's
  // destructor still finds its bytes in place.
  std::string m_bytes;
  std::unique_ptr<pkxEmbeddedZipArchive> m_archive;
};

class ZipArchiveTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_finalMedia = g_qorUseFinalMedia;
    g_qorUseFinalMedia = false;
    pkDirectory::Instance().Reset();
  }
  // Switches the current-path lookup off here because the test that turns it on does not turn it
  // off itself, and a failed ASSERT may leave a test early.
  void TearDown() override {
    pkZipFileDirectory::GetDirectory().UseCurrentPath(false);
    pkDirectory::Instance().Reset();
    g_qorUseFinalMedia = m_finalMedia;
  }
  bool m_finalMedia = false;
};

TEST_F(ZipArchiveTest, StoredAndDeflatedMembersReadByteIdentical) {
  struct Source {
    const char* name;
    std::string data;
  };
  // The sizes run from nothing to well past deflate's 32 KB window, and 70,000 bytes of noise also
  // exceed the 65,535 that one uncompressed deflate block can hold.
  const std::vector<Source> sources = {
      {"empty.bin", ""},          {"one.bin", "x"},
      {"prose.txt", Prose(5000)}, {"noise.bin", Noise(5000, 1)},
      {"big.txt", Prose(300000)}, {"bignoise.bin", Noise(70000, 2)},
  };
  for (int method : {ts::ZipWriter::kStored, ts::ZipWriter::kDeflated}) {
    ts::ZipWriter writer;
    for (const Source& source : sources) writer.Add(source.name, source.data, method);
    // Destroyed at the end of each round, so the deflated round cannot be answered by stored
    // members left over from the first.
    MemoryArchive archive(writer);
    for (const Source& source : sources) {
      EXPECT_EQ(ReadAll(source.name), source.data) << source.name << " method " << method;
    }
  }
}

TEST_F(ZipArchiveTest, NamesAreFoundWithoutRegardToCaseAndSeparators) {
  ts::ZipWriter writer;
  writer.Add("textures/Wall.tga", "wall");
  writer.Add("textures/", "");  // a directory entry registers nothing
  MemoryArchive archive(writer);
  // Upper case, a leading slash, a doubled slash and a backslash must all lead to the one
  // registered member.
  for (const char* name : {"TEXTURES/WALL.TGA", "/textures//wall.tga", "textures\\wall.tga", "textures/wall.tga"}) {
    EXPECT_EQ(ReadAll(name), "wall") << name;
  }
  for (const char* name : {"textures", "textures/", "wall.tga", "textures/wall.tga/x"}) {
    // Opens the zip reader directly instead of going through pkFile, so the result and the error
    // code are those of the archive lookup alone. The names tried are a directory with and without
    // its slash, a member without its directory, and a path that continues below a member.
    pkFileRepZip rep;
    EXPECT_FALSE(rep.Open(name, "rb")) << name;
    EXPECT_EQ(rep.LastError(), pkErrorCode_NotFound) << name;
  }
}

TEST_F(ZipArchiveTest, TheArchiveOpenedLastWinsAndClosingItBringsBackTheEarlierCopy) {
  ts::ZipWriter first, second;
  // The two archives spell the clashing name in different case, and both put a member in "shared",
  // so closing the newer one must remove its own member from that directory without removing the
  // directory.
  first.Add("A.TXT", "first").Add("only/first.txt", "1").Add("shared/one.txt", "s1");
  second.Add("a.txt", "second").Add("shared/two.txt", "s2");
  MemoryArchive older(first);
  {
    MemoryArchive newer(second);
    EXPECT_EQ(ReadAll("a.txt"), "second");
    EXPECT_EQ(ReadAll("shared/one.txt"), "s1");
    EXPECT_EQ(ReadAll("shared/two.txt"), "s2");
  }
  EXPECT_EQ(ReadAll("a.txt"), "first") << "the older archive's member is not lost";
  EXPECT_EQ(ReadAll("shared/one.txt"), "s1") << "a directory that still holds members stays";
  EXPECT_EQ(ReadAll("shared/two.txt"), "<not found>");
  EXPECT_EQ(ReadAll("only/first.txt"), "1");
}

TEST_F(ZipArchiveTest, ClosingAnArchiveRemovesItsMembersAndEmptyDirectories) {
  {
    ts::ZipWriter writer;
    writer.Add("deep/er/still/x.txt", "x");
    MemoryArchive archive(writer);
    EXPECT_EQ(ReadAll("deep/er/still/x.txt"), "x");
  }
  EXPECT_EQ(ReadAll("deep/er/still/x.txt"), "<not found>");
  // A member now called like the removed directory is found: no stale directory record shadows it.
  ts::ZipWriter writer;
  writer.Add("deep", "member");
  MemoryArchive archive(writer);
  EXPECT_EQ(ReadAll("deep"), "member");
}

TEST_F(ZipArchiveTest, AMemberAndADirectoryMayShareAName) {
  ts::ZipWriter writer;
  // Both records sit under the same name at the same level, so a lookup has to choose by kind: the
  // last part of a path wants a member, an earlier part wants a directory.
  writer.Add("A", "file").Add("A/B", "inside");
  MemoryArchive archive(writer);
  EXPECT_EQ(ReadAll("a"), "file");
  EXPECT_EQ(ReadAll("a/b"), "inside");
}

TEST_F(ZipArchiveTest, TextModeLineEnds) {
  struct {
    const char* bytes;
    const char* stored;
    const char* deflated;
  } const cases[] = {
      {"x\r\ny", "x\ny", "x\ny"},
      {"x\ry", "x\ny", "x\ry"},  // a lone CR: LF from a stored member, CR from an inflated one
      {"xy\r", "xy\r", "xy\r"},  // the member's last byte stays CR
  };
  for (const auto& c : cases) {
    ts::ZipWriter writer;
    writer.Add("s.txt", c.bytes, ts::ZipWriter::kStored).Add("d.txt", c.bytes, ts::ZipWriter::kDeflated);
    MemoryArchive archive(writer);
    pkFile stored("s.txt", "r"), deflated("d.txt", "rt");
    char out[8] = {};
    // The count read becomes the index of the terminator, so a case must stay shorter than the 8
    // bytes of the buffer; the longest here has 4.
    out[stored.Read(out, 1, 8)] = 0;
    EXPECT_STREQ(out, c.stored) << c.bytes;
    out[deflated.Read(out, 1, 8)] = 0;
    EXPECT_STREQ(out, c.deflated) << c.bytes;
  }
  // A long text member read in small pieces across the stored reader's chunks.
  std::string lines;
  // The lines take 8 to 10 bytes each with their CR LF, 3,890 bytes in all, and 400 fewer once
  // each pair has become a single LF.
  for (int i = 0; i < 400; ++i) lines += "line " + std::to_string(i) + "\r\n";
  std::string expected;
  for (int i = 0; i < 400; ++i) expected += "line " + std::to_string(i) + "\n";
  ts::ZipWriter writer;
  writer.Add("lines.txt", lines).Add("inflated.txt", lines, ts::ZipWriter::kDeflated);
  MemoryArchive archive(writer);
  for (const char* name : {"lines.txt", "inflated.txt"}) {
    pkFile file(name, "r");
    std::string got;
    char piece[7];
    for (int n; (n = file.Read(piece, 1, sizeof piece)) > 0;) got.append(piece, static_cast<std::size_t>(n));
    EXPECT_EQ(got, expected) << name;
  }
}

TEST_F(ZipArchiveTest, ReadsMoveWholeItemsAndSeeksClampToTheMember) {
  for (int method : {ts::ZipWriter::kStored, ts::ZipWriter::kDeflated}) {
    ts::ZipWriter writer;
    writer.Add("m.bin", Noise(100, 3), method);
    MemoryArchive archive(writer);
    pkFile file("m.bin", "rb");
    ASSERT_TRUE(file.Seek(62, pkSeekType_Start));
    char buffer[40];
    // From 62 to 100 there are 38 bytes: nine items take 36, and the odd 2 bytes do not count as
    // an item. The position still ends at 100, not at 98, so the remainder is used up and Eof
    // holds.
    EXPECT_EQ(file.Read(buffer, 4, 10), 9) << "38 bytes left are 9 items of 4";
    EXPECT_TRUE(file.Eof());
    EXPECT_EQ(file.Tell(), 100);
    // A seek beyond the member succeeds and stops at its end, so the next step back by 5 starts
    // from 100 and lands on 95.
    EXPECT_TRUE(file.Seek(500, pkSeekType_Start));
    EXPECT_EQ(file.Tell(), 100);
    EXPECT_TRUE(file.Seek(-5, pkSeekType_Current));
    EXPECT_EQ(file.Tell(), 95);
    // An offset from the end counts backwards, unlike in fseek: 10 gives 100 - 10 = 90.
    EXPECT_TRUE(file.Seek(10, pkSeekType_End)) << "relative to the end: end - offset";
    EXPECT_EQ(file.Tell(), 90);
  }
}

TEST_F(ZipArchiveTest, StoredMembersOfOneArchiveShareItsFile) {
  ts::ZipWriter writer;
  writer.Add("a.bin", "AAAAAAAA").Add("b.bin", "BBBBBBBB");
  MemoryArchive archive(writer);
  pkFile a("a.bin", "rb"), b("b.bin", "rb");
  std::string got;
  // Alternates between two open members. Each read has to continue at its own member's position
  // although the other has just moved the common file; otherwise the pairs would come out in the
  // wrong order.
  for (int i = 0; i < 4; ++i) {
    char pair[2];
    a.Read(pair, 1, 2);
    got.append(pair, 2);
    b.Read(pair, 1, 2);
    got.append(pair, 2);
  }
  EXPECT_EQ(got, "AABBAABBAABBAABB");
  EXPECT_FALSE(a.Close()) << "a stored member has nothing to release";
  EXPECT_TRUE(a.IsOpen());
}

TEST_F(ZipArchiveTest, CharacterAndLineReads) {
  ts::ZipWriter writer;
  writer.Add("l.txt", "one\r\ntwo\rthree\nAB");
  MemoryArchive archive(writer);
  pkFileRepZip rep;
  ASSERT_TRUE(rep.Open("l.txt", "rb"));
  // Opened in binary mode, yet Gets takes CR LF, a lone CR and a lone LF each as one line end and
  // leaves them out of the result.
  EXPECT_EQ(rep.Gets(), "one");
  EXPECT_EQ(rep.Gets(), "two");
  EXPECT_EQ(rep.Gets(), "three");
  // Two bytes are joined with the low one first: 0x41 and 0x42 give 0x4241. That uses up the
  // member, so the next reads report the end with -1.
  EXPECT_EQ(rep.Getwc(), 'A' | 'B' << 8);
  EXPECT_EQ(rep.Getwc(), -1);
  EXPECT_EQ(rep.Getc(), -1);
  EXPECT_EQ(rep.Putc('x'), -1);
  EXPECT_EQ(rep.Write("x", 1, 1), 0);
}

TEST_F(ZipArchiveTest, ByteCountingOfStoredAndInflatedMembers) {
  ts::ZipWriter writer;
  writer.Add("s.bin", Noise(1000, 4), ts::ZipWriter::kStored).Add("d.bin", Prose(1000), ts::ZipWriter::kDeflated);
  MemoryArchive archive(writer);
  // Static so that the lambda can write to it without a capture.
  static int lastCount;
  pkByteCountReset();
  pkByteCountSetCallback([](int bytes) { lastCount = bytes; }, 1);
  {
    pkFile stored("s.bin", "rb");
    char buffer[1000];
    stored.Read(buffer, 1, 1000);
    // 30 is the fixed size of a zip local header. The stored data is counted once by the member's
    // file and once by the archive's file beneath it, giving 2,030; the inflated member below
    // comes to 1,030.
    EXPECT_EQ(lastCount, 30 + 2 * 1000) << "the local header, and the data through both files";
  }
  pkByteCountReset();
  {
    pkFile deflated("d.bin", "rb");
    char buffer[1000];
    deflated.Read(buffer, 1, 1000);
    EXPECT_EQ(lastCount, 30 + 1000) << "compressed bytes are taken off the count";
  }
  // The callback and the count are global, so they are cleared before the next test reads a file.
  pkByteCountSetCallback(nullptr, 1);
  pkByteCountReset();
}

TEST_F(ZipArchiveTest, CompressedBytesAreFetchedTwoKilobytesAtATime) {
  const std::string data = Noise(5000, 5);
  ts::ZipWriter writer;
  writer.Add("n.bin", data, ts::ZipWriter::kDeflated);
  const std::string bytes = writer.Build();
  const int compressed = static_cast<int>(ts::ZipWriter::Deflate(data).size());
  // The raw pointer is kept to look at the log of read sizes; the test deletes neither it nor the
  // pkFile, which are handed on to the archive.
  auto* rep = new tsRecordingFileRep(bytes.data(), static_cast<int>(bytes.size()));
  pkZipArchive archive(new pkFile(rep));
  // Drops the reads made while the archive itself was opened, leaving just those caused by the
  // member.
  rep->reads.clear();
  EXPECT_EQ(ReadAll("n.bin"), data);
  // The local header, then refills of 2,048 bytes and the rest, never past the compressed size.
  std::vector<int> expected = {30};
  // With 5,005 compressed bytes, for example, the list would be 30, 2048, 2048, 909.
  for (int left = compressed; left > 0; left -= pkInflater::kInputBufferSize) {
    expected.push_back(left < pkInflater::kInputBufferSize ? left : pkInflater::kInputBufferSize);
  }
  EXPECT_EQ(rep->reads, expected);
}

TEST_F(ZipArchiveTest, DamagedMembersAreReportedNotServed) {
  // Puts a readable file on disk under each damaged member's name, so an open that fell back to
  // the disk would succeed and fail the test.
  tsTempDataRoot root;
  for (const char* name : {"BADCRC.TXT", "TOOLONG.TXT", "TOOSHORT.TXT", "ABSURD.TXT", "CORRUPT.TXT"})
    root.Write(name, "disk copy");
  // Decoded in one pass, and random bytes over several passes of the decoder, which decode without a fault
  // when garbled: only their CRC-32 gives them away.
  for (const std::string& data : {Prose(4000), Noise(150000, 6)}) {
    const auto size = static_cast<std::uint32_t>(data.size());
    // The fourth value replaces the CRC-32 and the fifth the uncompressed size that the archive
    // claims, while the data itself stays intact.
    ts::ZipWriter::Member badCrc{"badcrc.txt", data, ts::ZipWriter::kDeflated, 0x12345678u, {}, {}};
    ts::ZipWriter::Member tooLong{"toolong.txt", data, ts::ZipWriter::kDeflated, {}, size + 100, {}};
    ts::ZipWriter::Member tooShort{"tooshort.txt", data, ts::ZipWriter::kDeflated, {}, size - 100, {}};
    // Claims 2,147,483,632 bytes, just under the largest signed 32-bit value, so the size is still
    // positive and must be refused as a damaged archive like the others.
    ts::ZipWriter::Member absurd{"absurd.txt", data, ts::ZipWriter::kDeflated, {}, 0x7FFFFFF0u, {}};
    ts::ZipWriter writer;
    writer.Add(badCrc).Add(tooLong).Add(tooShort).Add(absurd).Add("corrupt.txt", data, ts::ZipWriter::kDeflated);
    std::string bytes = writer.Build();
    // Garble the last member's compressed data two thirds of the way in.
    const std::size_t garbleAt = writer.DataOffset(4) + ts::ZipWriter::Deflate(data).size() * 2 / 3;
    // The archive still opens with these bytes garbled; the damage is reported when the member is
    // opened, before a caller can read anything from it.
    for (std::size_t i = garbleAt; i < garbleAt + 10; ++i) bytes[i] = static_cast<char>(0xFF);

    MemoryArchive archive(bytes);
    for (const char* name : {"badcrc.txt", "toolong.txt", "tooshort.txt", "absurd.txt", "corrupt.txt"}) {
      pkFile file;
      EXPECT_FALSE(file.Open(name, "rb")) << name << ", " << size << " bytes";
      EXPECT_EQ(file.LastError(), pkErrorCode_BadArchive) << name << ", " << size << " bytes";
    }
  }
}

TEST_F(ZipArchiveTest, AStoredMemberWithAChangedByteIsRefusedAndTheOthersStillRead) {
  tsTempDataRoot root;
  root.Write("CHANGED.BIN", "disk copy");
  const std::string data = Noise(9000, 7);  // past the check's 4 KB chunks
  ts::ZipWriter writer;
  writer.Add("before.bin", data, ts::ZipWriter::kStored)
      .Add("changed.bin", data, ts::ZipWriter::kStored)
      .Add("after.txt", Prose(300), ts::ZipWriter::kDeflated);
  std::string bytes = writer.Build();
  // Flips one bit of the second member. Offset 5,000 lies in the second 4 KB chunk, so a check
  // that stopped after the first would miss it.
  bytes[writer.DataOffset(1) + 5000] ^= 0x01;
  MemoryArchive archive(bytes);
  pkFile changed;
  EXPECT_FALSE(changed.Open("changed.bin", "rb"));
  EXPECT_EQ(changed.LastError(), pkErrorCode_BadArchive);
  EXPECT_EQ(ReadAll("before.bin"), data);
  EXPECT_EQ(ReadAll("after.txt"), Prose(300));
  EXPECT_EQ(ReadAll("changed.bin"), "<not found>") << "a refused member is not served from the disk either";
}

TEST_F(ZipArchiveTest, AZeroByteDeflatedMemberIsEmpty) {
  ts::ZipWriter writer;
  // The sizes differ here: a deflate stream for no data still has a few bytes, while the member's
  // own size is 0 and Eof holds before any read.
  writer.Add("zero.bin", "", ts::ZipWriter::kDeflated);
  MemoryArchive archive(writer);
  pkFile file;
  ASSERT_TRUE(file.Open("zero.bin", "rb"));
  EXPECT_EQ(file.Size(), 0);
  EXPECT_TRUE(file.Eof());
}

TEST_F(ZipArchiveTest, LongNamesAreRegistered) {
  // Makes a path of 905 characters, with a directory and a file name that are each longer than
  // 255.
  std::string name(300, 'n');
  name += '/';
  name.append(600, 'm');
  name += ".txt";
  ts::ZipWriter writer;
  writer.Add(name, "long");
  MemoryArchive archive(writer);
  EXPECT_EQ(ReadAll(name.c_str()), "long");
}

TEST_F(ZipArchiveTest, ArchivesOpenFromTheHostAndFromInsideOtherArchives) {
  tsTempDataRoot root;
  ts::ZipWriter inner;
  inner.Add("inner/x.txt", "from the inner archive");
  std::string innerBytes = inner.Build();
  ts::ZipWriter outer;
  outer.Add("levels/stored.zip", innerBytes, ts::ZipWriter::kStored)
      .Add("levels/packed.zip", innerBytes, ts::ZipWriter::kDeflated);
  outer.Add("levels/one.txt", "level one");
  root.Write("gmd.zip", outer.Build());

  // The second name is for another copy of the archive; an empty one means there is none.
  pkZipArchive main("gmd.zip", "");
  ASSERT_TRUE(main.IsArchiveOpen());
  EXPECT_EQ(main.GetMemberCount(), 3);
  EXPECT_EQ(ReadAll("levels/one.txt"), "level one");
  for (const char* path : {"levels/stored.zip", "levels/packed.zip"}) {
    // The path is found as a member of the archive opened above. Each nested archive closes at the
    // end of its round, so the packed one cannot be answered by the stored one.
    pkZipArchive nested(path, "");
    ASSERT_TRUE(nested.IsArchiveOpen()) << path;
    EXPECT_EQ(ReadAll("inner/x.txt"), "from the inner archive") << path;
  }
  // An archive that cannot be found is merely left closed, whereas one with malformed records ends
  // the program.
  pkZipArchive missing("missing.zip", "");
  EXPECT_FALSE(missing.IsArchiveOpen());

  // With the current path in use, names are looked up below the current directory, absolute ones too.
  pkZipFileDirectory::GetDirectory().UseCurrentPath(true);
  // "one.txt" now stands for "levels/one.txt", and the leading slash of "/one.txt" does not lead
  // back to the root.
  pkDirectory::Instance().Push("levels");
  EXPECT_EQ(ReadAll("one.txt"), "level one");
  EXPECT_EQ(ReadAll("/one.txt"), "level one");
  pkDirectory::Instance().Pop();
}

TEST_F(ZipArchiveTest, TwoCopiesOfAnArchiveReadAsOne) {
  tsTempDataRoot root;
  ts::ZipWriter writer;
  writer.Add("two/x.txt", "x from either copy");
  const std::string bytes = writer.Build();
  root.Write("FIRST.ZIP", bytes);
  root.Write("SECOND.ZIP", bytes);
  pkZipArchive archive("first.zip", "second.zip");
  ASSERT_TRUE(archive.IsArchiveOpen());
  EXPECT_EQ(ReadAll("two/x.txt"), "x from either copy");
  // When two names are given both must open; one good copy is not enough.
  pkZipArchive half("first.zip", "missing.zip");
  EXPECT_FALSE(half.IsArchiveOpen());
}

TEST_F(ZipArchiveTest, AFileAlreadyClosedMakesNoArchive) {
  // A default-constructed pkFile has nothing open.
  pkZipArchive archive(new pkFile());
  EXPECT_FALSE(archive.IsArchiveOpen());
}

TEST(ZipArchiveDeathTest, MalformedArchivesAreFatal) {
  ts::ZipWriter writer;
  writer.Add("a.txt", "abc");
  const std::string good = writer.Build();
  std::string junkBetween = good;
  // Goes in right after the three data bytes "abc", where the next record's signature is expected.
  junkBetween.insert(writer.DataOffset(0) + 3, "JUNK");
  std::string offsetTooLarge = good;
  const std::size_t centralHeader = good.size() - 22 - (46 + 5);     // before the end record: one header, "a.txt"
  // The field is stored low byte first, so its fourth byte is the highest. The only member starts
  // at offset 0, which this turns into 0x80000000, more than a signed 32-bit offset can hold.
  offsetTooLarge[centralHeader + 42 + 3] = static_cast<char>(0x80);  // the local header offset's top byte
  // The text is a pattern searched for in the child's error output. Its offset is where reading
  // stopped: 0 for empty input, 4 after four bytes that form no known signature.
  const struct {
    std::string bytes;
    const char* line;
  } cases[] = {
      {"", "at offset 0: unknown zip record signature"},  // no signature at all
      {"PK\x05\x07 not a zip", "at offset 4: unknown zip record signature"},
      {good.substr(0, 20), "zip record cut short"},                        // a local header cut short
      {junkBetween, "unknown zip record signature"},                       // bytes between records
      {good.substr(0, good.size() - 22), "unknown zip record signature"},  // no end record
      {offsetTooLarge, "local header offset out of range"},
  };
  for (const auto& c : cases) {
    // The exit happens in a child process, so the loop goes on; the byte count in the message
    // tells which case failed.
    EXPECT_EXIT(MemoryArchive{c.bytes}, ::testing::ExitedWithCode(1), c.line) << c.bytes.size();
  }
}

TEST(ZipArchiveDeathTest, UnsupportedCompressionIsFatalWhenTheMemberOpens) {
  ts::ZipWriter writer;
  // The last value replaces the compression method written to the archive. Opening the archive
  // outside EXPECT_EXIT shows that the method is not checked until the member is opened.
  writer.Add(ts::ZipWriter::Member{"odd.bin", "data", ts::ZipWriter::kStored, {}, {}, static_cast<std::uint16_t>(12)});
  MemoryArchive archive(writer);
  EXPECT_EXIT(ReadAll("odd.bin"), ::testing::ExitedWithCode(1),
              "at offset 0: compression method neither stored nor deflated");
}

TEST(ZipFileDirectory, FixSlashes) {
  // Leading slashes go, runs of either slash become one forward slash, and letters become upper
  // case, which is how differently written names meet in one form.
  EXPECT_EQ(pkZipFileDirectory::FixSlashes("//a\\\\b//c.txt"), "A/B/C.TXT");
  EXPECT_EQ(pkZipFileDirectory::FixSlashes(""), "");
}

}  // namespace
