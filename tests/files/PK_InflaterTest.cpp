/*
 * Runs pkInflater over compressed data embedded in a made-up archive and checks the output, the
 * bytes past the output buffer, the sizes of the reads and the final file position. The generators
 * supply text and noise from fixed seeds, the zip writer compresses them, and InflaterTest_Decode
 * does one decode and gathers what the tests compare. Damaged data must come back as false, while
 * data missing from the file ends the program.
 */
#include "files/PK_Inflater.h"

#include "files/PK_File.h"
#include "files/PK_FileRepMemory.h"
#include "tests/support/TS_RecordingFileRep.h"
#include "tests/support/TS_ZipWriter.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

namespace {

// Words and numbers in no fixed order: Huffman-coded blocks at roughly 3 : 1.
std::string InflaterTest_Text(std::size_t size, unsigned seed) {
  static const char* const words[] = {"Actor", "Position", "Texture", "wall", "robot", "Health", "{", "}"};
  std::mt19937 random(seed);
  std::string data;
  while (data.size() < size) {
    data += words[random() % 8];
    data += random() % 4 == 0 ? "\n" : " ";
    if (random() % 3 == 0) data += std::to_string(random() % 100000);
  }
  data.resize(size);
  return data;
}

// Random bytes: stored blocks, a few bytes longer than the data.
std::string InflaterTest_Noise(std::size_t size, unsigned seed) {
  std::mt19937 random(seed);
  std::string data(size, '\0');
  for (char& c : data) c = static_cast<char>(random());
  return data;
}

// Random bytes whose compressed form is exactly `compressedSize` bytes long.
std::string InflaterTest_NoiseCompressingTo(std::size_t compressedSize, unsigned seed) {
  std::size_t size = compressedSize;
  // Corrects the size by the error of the last try: if 2,048 bytes compressed to 2,053, the next
  // try would take 2,043. The seed stays the same, so each try is a longer or shorter run of the
  // same bytes. After 8 tries the test is marked as failed and goes on with empty data.
  for (int attempt = 0; attempt < 8; ++attempt) {
    std::string data = InflaterTest_Noise(size, seed);
    const std::size_t got = ts::ZipWriter::Deflate(data).size();
    if (got == compressedSize) return data;
    size = size + compressedSize - got;
  }
  ADD_FAILURE() << "no data compresses to " << compressedSize << " bytes";
  return {};
}

constexpr int kInflaterTestGuard = 16;
constexpr unsigned char kInflaterTestGuardByte = 0xA5;

struct InflaterTest_Result {
  bool whole = false;
  std::string output;        // the `outputSize` bytes of the buffer
  bool guardIntact = false;  // nothing was written past the buffer
  std::vector<int> reads;
  long position = 0;  // where the archive's file stands afterwards
};

// Decodes `compressedSize` bytes of `compressed`, which the next record of the archive follows, into a buffer
// of `outputSize` bytes with a guard behind it.
InflaterTest_Result InflaterTest_Decode(const std::string& compressed, int compressedSize, int outputSize) {
  // The extra record makes reading too far visible: the bytes are there to be read, and the
  // position would pass compressedSize.
  const std::string archive = compressed + "PK\x01\x02 the next record of the archive";
  // The pkFile owns source, so its reads are copied out below while file is still alive.
  auto* source = new tsRecordingFileRep(archive.data(), static_cast<int>(archive.size()));
  pkFile file(source);
  std::vector<unsigned char> buffer(static_cast<std::size_t>(outputSize + kInflaterTestGuard), kInflaterTestGuardByte);
  InflaterTest_Result result;
  result.whole = pkInflater::Inflate(file, compressedSize, buffer.data(), outputSize);
  result.output.assign(buffer.begin(), buffer.begin() + outputSize);
  result.guardIntact = true;
  for (std::size_t i = static_cast<std::size_t>(outputSize); i < buffer.size(); ++i) {
    if (buffer[i] != kInflaterTestGuardByte) result.guardIntact = false;
  }
  result.reads = source->reads;
  result.position = file.Tell();
  return result;
}

// Whole buffers, then the rest: kInputBufferSize + 1 gives a full read and one of 1 byte. An exact
// multiple has no empty read at the end, and 0 gives no reads.
std::vector<int> InflaterTest_ExpectedReads(int compressedSize) {
  std::vector<int> reads;
  for (int left = compressedSize; left > 0; left -= pkInflater::kInputBufferSize) {
    reads.push_back(left < pkInflater::kInputBufferSize ? left : pkInflater::kInputBufferSize);
  }
  return reads;
}

// Compressed bytes taken in by one decoder pass; cases of exactly this size and one byte more test
// the step to a second pass.
constexpr int kInflaterTestGathered = pkInflater::kInputBufferSize * pkInflater::kInputReadsGathered;

TEST(Inflater, MembersDecodeWholeFromTwoKilobyteReadsAcrossTheDecoderPasses) {
  struct Case {
    const char* what;
    std::string data;
  };
  // The limits lie in the compressed size, not the data size, so the noise is chosen by what it
  // compresses to.
  const Case cases[] = {
      {"empty", ""},
      {"one byte", "x"},
      {"one whole read", InflaterTest_NoiseCompressingTo(pkInflater::kInputBufferSize, 1)},
      {"one read and a byte", InflaterTest_NoiseCompressingTo(pkInflater::kInputBufferSize + 1, 2)},
      {"exactly one pass", InflaterTest_NoiseCompressingTo(kInflaterTestGathered, 3)},
      {"one pass and a byte", InflaterTest_NoiseCompressingTo(kInflaterTestGathered + 1, 4)},
      {"stored blocks over three passes", InflaterTest_Noise(150000, 5)},
      {"Huffman blocks over several passes", InflaterTest_Text(900000, 6)},
  };
  for (const Case& c : cases) {
    const std::string compressed = ts::ZipWriter::Deflate(c.data);
    const int compressedSize = static_cast<int>(compressed.size());
    const InflaterTest_Result result = InflaterTest_Decode(compressed, compressedSize, static_cast<int>(c.data.size()));
    EXPECT_TRUE(result.whole) << c.what;
    // Compared inside EXPECT_TRUE, so a mismatch does not print up to 900,000 bytes.
    EXPECT_TRUE(result.output == c.data) << c.what;
    EXPECT_TRUE(result.guardIntact) << c.what;
    EXPECT_EQ(result.reads, InflaterTest_ExpectedReads(compressedSize)) << c.what;
    EXPECT_EQ(result.position, compressedSize) << c.what << ": nothing after the member's data is read";
  }
}

TEST(Inflater, DamagedDataIsReportedAndNeverWrittenPastTheBuffer) {
  // Decoded in one pass, and over several passes (the damage then lies in a later pass).
  for (const std::string& data : {InflaterTest_Text(6000, 7), InflaterTest_Text(900000, 8)}) {
    const std::string compressed = ts::ZipWriter::Deflate(data);
    const int compressedSize = static_cast<int>(compressed.size());
    const int size = static_cast<int>(data.size());
    // Both sides are false for 6,000 bytes and true for 900,000, so one pass and several passes
    // are both covered.
    ASSERT_EQ(compressedSize > kInflaterTestGathered, size > 6000) << "the large text needs several passes";
    std::string garbled = compressed;
    for (int i = compressedSize * 2 / 3; i < compressedSize * 2 / 3 + 30; ++i)
      garbled[static_cast<std::size_t>(i)] = '\xFF';

    struct Case {
      const char* what;
      const std::string& bytes;
      int compressedSize;
      int outputSize;
    };
    // With size - 1 the last byte has no room and would land on the guard; with size + 1 one byte
    // stays unfilled. Halving compressedSize leaves the rest of the data in the archive, where it
    // must not be read.
    const Case cases[] = {
        {"the data decodes to more than the buffer", compressed, compressedSize, size - 1},
        {"the data decodes to less than the buffer", compressed, compressedSize, size + 1},
        {"the compressed data is cut short", compressed, compressedSize / 2, size},
        {"the compressed data is garbled", garbled, compressedSize, size},
    };
    for (const Case& c : cases) {
      const InflaterTest_Result result = InflaterTest_Decode(c.bytes, c.compressedSize, c.outputSize);
      EXPECT_FALSE(result.whole) << c.what << ", " << size << " bytes";
      EXPECT_TRUE(result.guardIntact) << c.what << ", " << size << " bytes";
      // A damaged decode may stop before its input is used up, so the position has only an upper
      // limit here.
      EXPECT_LE(result.position, c.compressedSize) << c.what << ", " << size << " bytes";
    }
  }
}

TEST(InflaterDeathTest, CompressedDataMissingFromTheArchiveIsFatal) {
  const std::string compressed = ts::ZipWriter::Deflate(InflaterTest_Text(3000, 9));
  // Inflate is told one byte more than the file holds, and the short read is fatal. In the
  // cut-short case above the file had enough bytes and only the stated size was too small.
  const std::string cut = compressed.substr(0, compressed.size() - 1);
  EXPECT_EXIT(
      {
        pkFile file(new pkFileRep_Memory(cut.data(), static_cast<int>(cut.size())));
        std::vector<unsigned char> output(3000);
        pkInflater::Inflate(file, static_cast<int>(compressed.size()), output.data(), 3000);
      },
      ::testing::ExitedWithCode(1), "Bad data in .* compressed data cut short");
}

}  // namespace
