/*
 * Checks how streams turn text and binary data into single values, below the level of blocks, and
 * what position and state each read leaves behind. Most tests open a memory stream over a string
 * and compare positions, because reading ahead must not show in what Tell and Seek do. A stream
 * subclass with its own raw reads models sources that translate line ends, and two writers supply
 * the text for round trips. The last tests cover the decorator and streams opened on files.
 */
#include "files/PK_BinaryFileInputStream.h"
#include "files/PK_BinaryMemoryInputStream.h"
#include "files/PK_StreamDecorator.h"
#include "files/PK_TextFileInputStream.h"
#include "files/PK_TextMemoryInputStream.h"
#include "files/PK_TextMemoryStream.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"
#include "tests/support/TS_SerialiserWriter.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <utility>
#include <vector>

namespace {

// The stream is handed the string's own data pointer and size, so callers keep the text in a
// variable that outlives it. Line ends are not translated.
pkTextMemoryInputStream TextStream(const std::string& text) {
  return pkTextMemoryInputStream(text.data(), static_cast<int>(text.size()), false);
}

TEST(TextStream, IntegerTokensTable) {
  // Integers follow the C prefixes, 010 being octal 8 and 0x1F hexadecimal 31, and 4294967295
  // wraps to the 32-bit -1. A token that is no number gives 0 and leaves the stream good, so Good
  // does not reveal it. Each token ends with a blank, since a number that meets the end of the
  // data turns the stream bad.
  struct {
    const char* text;
    int value;
  } const cases[] = {
      {"010 ", 8}, {"0x1F ", 31}, {"-12 ", -12}, {"  \t\n 42 ", 42}, {"4294967295 ", -1}, {"junk ", 0},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    auto stream = TextStream(text);
    int value = 99;
    stream.Serialise(value);
    EXPECT_EQ(value, c.value) << c.text;
    EXPECT_TRUE(stream.Good()) << c.text;
  }
}

TEST(TextStream, ReadAheadKeepsThePositionsOfTheDataBelow) {
  // Tokens over several read-ahead chunks, with translated line ends (CR LF) in some of them and a CR LF
  // across a chunk's edge: every token reads as it was written, and a position told before a token brings
  // that token back after a seek from anywhere.
  std::string text;
  std::vector<int> starts;
  int n = 0;
  while (text.size() < 3 * pkTextInputStream::kReadAheadBytes) {
    starts.push_back(static_cast<int>(text.size()));
    text += std::to_string(n);
    const bool crlf = (text.size() / pkTextInputStream::kReadAheadBytes) % 2 == 1 || n % 97 == 0;
    text += crlf ? "\r\n" : (n % 5 ? " " : "\n");
    ++n;
  }
  for (bool translate : {true, false}) {
    pkTextMemoryInputStream stream(text.data(), static_cast<int>(text.size()), translate);
    std::vector<int> told;
    for (int i = 0; i < n; ++i) {
      int value = -1;
      stream.Serialise(value);
      ASSERT_EQ(value, i) << "translate " << translate;
      told.push_back(stream.Tell());
    }
    // The seeks go to the end, the start and the middle, so they jump both ways and beyond what
    // was last read ahead. The position after each repeated read must equal the one told on the
    // first pass.
    for (int i : {n - 1, 0, n / 2, 1, n - 2}) {
      ASSERT_TRUE(stream.Seek(starts[static_cast<std::size_t>(i)]));
      int value = -1;
      stream.Serialise(value);
      EXPECT_EQ(value, i) << "translate " << translate;
      EXPECT_EQ(stream.Tell(), told[static_cast<std::size_t>(i)]) << "translate " << translate;
    }
    char raw[5] = {};
    ASSERT_TRUE(stream.Seek(starts[10]));
    stream.SerialiseData(raw, 2);
    EXPECT_STREQ(raw, "10");
  }
}

// A text stream over raw bytes with the line-end rules of the file sources: CR LF becomes LF (the archives and
// memory), or every CR is dropped wherever it stands (the disc and the memory card). Counts the reads of the
// data below.
class TranslatingTextStream : public pkTextInputStream {
 public:
  enum Rule { kCrLf, kDropCr };
  TranslatingTextStream(std::string raw, Rule rule) : m_raw(std::move(raw)), m_rule(rule) {}

  int Size() override { return static_cast<int>(m_raw.size()); }
  int m_reads = 0;

  // What reading every byte gives: each delivered byte with the position that follows it.
  static std::vector<std::pair<char, int>> Expected(const std::string& raw, Rule rule) {
    // For a, CR, LF, b both rules deliver a, LF, b with the positions 1, 3, 4. They part on a lone
    // CR: a, CR, b comes through whole at 1, 2, 3 under kCrLf, but as a, b at 1, 3 under kDropCr.
    std::vector<std::pair<char, int>> out;
    for (std::size_t at = 0; at < raw.size(); ++at) {
      if (raw[at] == '\r' && rule == kDropCr) continue;
      if (raw[at] == '\r' && at + 1 < raw.size() && raw[at + 1] == '\n') ++at;
      out.emplace_back(raw[at], static_cast<int>(at + 1));
    }
    return out;
  }

 protected:
  // The end is judged on the raw bytes. With only a CR left under kDropCr this is still false,
  // though the next read delivers nothing, so the code above must cope with a short read.
  bool EofRaw() const override { return m_at >= m_raw.size(); }
  void ReadRaw(void* buffer, int size) override {
    ++m_reads;
    auto* out = static_cast<char*>(buffer);
    int delivered = 0;
    // size counts delivered bytes, so the raw position can move further than size. A position
    // therefore cannot be worked out from the number of bytes delivered.
    while (delivered < size && m_at < m_raw.size()) {
      char c = m_raw[m_at++];
      if (c == '\r' && m_rule == kDropCr) continue;
      // The bound is tested before the next byte is looked at, so under kCrLf a CR that is the
      // last raw byte comes through as itself.
      if (c == '\r' && m_at < m_raw.size() && m_raw[m_at] == '\n') c = m_raw[m_at++];
      out[delivered++] = c;
    }
    if (delivered < size) SetGood(false);
  }
  bool SeekRaw(int position) override {
    m_at = static_cast<std::size_t>(position);
    return true;
  }
  int TellRaw() override { return static_cast<int>(m_at); }

 private:
  std::string m_raw;
  Rule m_rule;
  std::size_t m_at = 0;
};

TEST(TextStream, TranslatedLineEndsKeepEveryByteAndItsPosition) {
  // CRs at the start, the end, alone, in runs, densely and across the read-ahead's edge; every byte comes
  // through as the source delivers it, told at the position of the data below, and a seek to a told position
  // brings back the byte after it.
  std::string wide;
  while (wide.size() < 2 * pkTextInputStream::kReadAheadBytes + 100) {
    wide += wide.size() % 7 == 0 ? "word\r\n" : "word ";
  }
  std::string edge(pkTextInputStream::kReadAheadBytes - 1, 'e');
  // The e's fill all but the last byte of the first kReadAheadBytes, so the CR is that last byte
  // and its LF is the first one after the edge.
  edge += "\r\nafter the edge\r";
  std::string dense;
  for (int i = 0; i < 300; ++i) dense += i % 3 ? "\r\n" : "\r";
  const std::string texts[] = {"\r\nfirst line\nsecond", "ends\r", "a\rb\r\r\nc\r\r", wide, edge, dense,
                               "no line ends at all"};
  for (auto rule : {TranslatingTextStream::kCrLf, TranslatingTextStream::kDropCr}) {
    for (std::size_t t = 0; t < std::size(texts); ++t) {
      const auto expected = TranslatingTextStream::Expected(texts[t], rule);
      TranslatingTextStream stream(texts[t], rule);
      std::vector<int> told;
      for (std::size_t i = 0; i < expected.size(); ++i) {
        told.push_back(stream.Tell());
        char c = 0;
        ASSERT_TRUE(stream.GetByte(c)) << "rule " << rule << " text " << t << " byte " << i;
        ASSERT_EQ(c, expected[i].first) << "rule " << rule << " text " << t << " byte " << i;
        ASSERT_EQ(stream.Tell(), expected[i].second) << "rule " << rule << " text " << t << " byte " << i;
      }
      char c = 0;
      EXPECT_FALSE(stream.GetByte(c)) << "rule " << rule << " text " << t;
      for (std::size_t i : {expected.size() / 2, std::size_t{0}, expected.size() - 1}) {
        // The read past the end has left the stream bad, so the state is cleared before the seek
        // and the read are tried.
        stream.SetGood(true);
        ASSERT_TRUE(stream.Seek(told[i]));
        ASSERT_TRUE(stream.GetByte(c));
        EXPECT_EQ(c, expected[i].first) << "rule " << rule << " text " << t << " after a seek to byte " << i;
      }
    }
  }
}

TEST(TextStream, ALineEndThatIsTranslatedCostsAFewReadsNotOneAByte) {
  // One translated line end stands before 4000 plain bytes. Either rule delivers 5 + 4000 = 4005;
  // a stream that fell back to single-byte reads after the line end would need about 4000 of them,
  // far over the limit of 64.
  std::string text = "line\r\n";
  text += std::string(4000, 'x');
  for (auto rule : {TranslatingTextStream::kCrLf, TranslatingTextStream::kDropCr}) {
    TranslatingTextStream stream(text, rule);
    char c;
    int bytes = 0;
    while (stream.GetByte(c)) ++bytes;
    EXPECT_EQ(bytes, static_cast<int>(TranslatingTextStream::Expected(text, rule).size()));
    EXPECT_LT(stream.m_reads, 64) << "rule " << rule;
  }
}

// The longest number token is 127 characters. With one more the stream turns bad and the target is
// set to 0, not left at 5.
TEST(TextStream, TokenLengthLimit) {
  std::string text(127, '7');
  text += ' ';
  auto ok = TextStream(text);
  double accepted = 0;
  ok.Serialise(accepted);
  EXPECT_TRUE(ok.Good());
  EXPECT_GT(accepted, 7e125);

  std::string tooLong(128, '7');
  tooLong += ' ';
  auto bad = TextStream(tooLong);
  int value = 5;
  bad.Serialise(value);
  EXPECT_FALSE(bad.Good());
  EXPECT_EQ(value, 0);
}

// Floats that are hard to print and read: each written by both of the tools' writers (nine significant
// digits) and read back through the text stream comes back with the same bits, sign of zero included.
TEST(TextStream, FloatsFromBothWritersReadBackBitExact) {
  // Floats near 123456 lie 2^-7 = 0.0078125 apart. 123456.805f is stored as 123456.8046875; eight
  // digits would print 123456.80, which is closer to the float below, 123456.796875, and would
  // read back as that one.
  const struct {
    const char* what;
    float value;
  } cases[] = {
      {"just below a half", 0.499999911f},
      {"one below a half", std::nextafter(0.5f, 0.0f)},
      {"a tenth", 0.1f},
      {"a small power of ten", 1e-7f},
      {"negative zero", -0.0f},
      {"zero", 0.0f},
      {"above the last odd integer", 16777217.0f},
      {"largest", std::numeric_limits<float>::max()},
      {"largest, negative", -std::numeric_limits<float>::max()},
      {"smallest normal", std::numeric_limits<float>::min()},
      {"largest denormal", std::nextafter(std::numeric_limits<float>::min(), 0.0f)},
      {"smallest denormal", std::numeric_limits<float>::denorm_min()},
      {"nine digits", 123456.789f},
      {"nine digits, small", 1.23456789e-30f},
      {"nine digits, negative", -9.87654321e12f},
      // Each of these prints as another float's eight digits: only the ninth tells them apart.
      {"the ninth digit counts", 123456.805f},
      {"the ninth digit counts, small", 1.00000015e-07f},
      {"the ninth digit counts, tiny", -1.23456915e-30f},
      {"the ninth digit counts, a tenth", 0.100000024f},
      {"one above one", std::nextafter(1.0f, 2.0f)},
      {"a third", 1.0f / 3.0f},
      {"pi", 3.14159265f},
  };
  for (const bool toolWriter : {true, false}) {
    std::string text;
    if (toolWriter) {
      ts::SerialiserWriter writer(false);
      for (const auto& c : cases) writer.Float(c.value).NewLine();
      text = writer.Bytes();
    } else {
      tsWritingSerialiser writer(false);
      for (const auto& c : cases) {
        float value = c.value;
        writer.Serialise(value).TextNewLine();
      }
      text = writer.Bytes();
    }
    auto stream = TextStream(text);
    std::size_t line = 0;
    for (const auto& c : cases) {
      float read = 12345.0f;
      stream.Serialise(read);
      // The bits are compared because == calls 0.0f and -0.0f equal and would hide a lost sign.
      std::uint32_t wrote = 0, got = 0;
      std::memcpy(&wrote, &c.value, sizeof wrote);
      std::memcpy(&got, &read, sizeof got);
      const std::size_t end = text.find('\n', line);
      EXPECT_EQ(got, wrote) << c.what << (toolWriter ? " (tool writer)" : " (writing serialiser)") << " as "
                            << text.substr(line, end - line);
      line = end + 1;
      EXPECT_TRUE(stream.Good()) << c.what;
    }
  }
}

// Doubles need seventeen digits; the same round trip through both writers.
TEST(TextStream, DoublesFromBothWritersReadBackBitExact) {
  // 9007199254740991 is 2^53 - 1, the largest odd integer a double can hold, so an error in its
  // last digit cannot go unnoticed.
  const double cases[] = {0.1,
                          -0.0,
                          1.0 / 3.0,
                          std::nextafter(0.5, 0.0),
                          9007199254740991.0,
                          std::numeric_limits<double>::max(),
                          std::numeric_limits<double>::min(),
                          std::numeric_limits<double>::denorm_min(),
                          1e-300,
                          123456789.012345678};
  for (const bool toolWriter : {true, false}) {
    std::string text;
    if (toolWriter) {
      ts::SerialiserWriter writer(false);
      for (const double value : cases) writer.Double(value).NewLine();
      text = writer.Bytes();
    } else {
      tsWritingSerialiser writer(false);
      for (double value : cases) writer.Serialise(value).TextNewLine();
      text = writer.Bytes();
    }
    auto stream = TextStream(text);
    for (const double value : cases) {
      double read = 12345.0;
      stream.Serialise(read);
      std::uint64_t wrote = 0, got = 0;
      std::memcpy(&wrote, &value, sizeof wrote);
      std::memcpy(&got, &read, sizeof got);
      EXPECT_EQ(got, wrote) << value << (toolWriter ? " (tool writer)" : " (writing serialiser)");
    }
  }
}

// A float token is rounded once, to the nearest float: a decimal that lies a hair past the point halfway
// between two floats goes to the far one, even when the nearest double is that halfway point itself (rounding
// to double first would then round to even, the wrong way). Tokens past the float range give infinity, below
// it zero, and every syntax the C library reads stays readable.
TEST(TextStream, FloatTokensRoundOnceToTheNearestFloat) {
  const float inf = std::numeric_limits<float>::infinity();
  // The first token lies 1e-33 above the halfway point, far less than the 2^-52 between doubles
  // just above 1. As a double it would be the halfway point itself and round to even, 1.0f, where
  // the right answer is the float above.
  const struct {
    const char* token;
    float value;
  } cases[] = {
      // Halfway between 1 and the float above it is 1 + 2^-24 = 1.000000059604644775390625.
      {"1.000000059604644775390625000000001", std::nextafter(1.0f, 2.0f)},
      {"1.000000059604644775390624999999999", 1.0f},
      {"1.000000059604644775390625", 1.0f},  // exactly halfway: to even
      // Halfway between 2^24 + 2 and 2^24 + 4 is 16777219: ties go to even, 16777220.
      {"16777219", 16777220.0f},
      {"16777218.99999999999999999999", 16777218.0f},
      {"16777219.00000000000000000001", 16777220.0f},
      {"1e39", inf},
      {"-1e39", -inf},
      {"1e-50", 0.0f},
      {"0x1.8p1", 3.0f},
      {"+2.5", 2.5f},
      {".5", 0.5f},
      {"7.", 7.0f},
      {"1E3", 1000.0f},
      {"2.5junk", 2.5f},
      {"junk", 0.0f},
  };
  for (const auto& c : cases) {
    const std::string text = std::string(c.token) + " ";
    auto stream = TextStream(text);
    float read = 12345.0f;
    stream.Serialise(read);
    std::uint32_t want = 0, got = 0;
    std::memcpy(&want, &c.value, sizeof want);
    std::memcpy(&got, &read, sizeof got);
    EXPECT_EQ(got, want) << c.token << " read as " << read;
    EXPECT_TRUE(stream.Good()) << c.token;
  }
}

TEST(TextStream, SixtyFourBitFieldsTakeTheThirtyTwoBitValueWidenedWithItsSign) {
  // Each token is reduced to 32 bits and then widened with its sign: 4294967295 becomes -1 and
  // fills all 64 bits, 2147483648 has just the top bit set and becomes -2147483648. The expected
  // values take long to be 64 bits wide.
  std::string text = "4294967295 2147483648 -1 ";
  auto stream = TextStream(text);
  unsigned long a = 0;
  long b = 0;
  unsigned short c = 0;
  stream.Serialise(a).Serialise(b).Serialise(c);
  EXPECT_EQ(a, 0xFFFFFFFFFFFFFFFFul);
  EXPECT_EQ(b, -2147483648l);
  EXPECT_EQ(c, 0xFFFF);
}

TEST(TextStream, NewlineAfterANumberStaysUnreadAndOtherWhitespaceIsConsumed) {
  // The digits stand at 0, 2 and 4 and the X at 6. The newline left at 1 is there for a
  // TextNewLine call to take; the next number passes over it as leading whitespace.
  std::string text = "1\n2 3\tX";
  auto stream = TextStream(text);
  int value = 0;
  stream.Serialise(value);
  EXPECT_EQ(stream.Tell(), 1) << "the newline is pushed back";
  stream.Serialise(value);
  EXPECT_EQ(stream.Tell(), 4);
  stream.Serialise(value);
  EXPECT_EQ(stream.Tell(), 6);
}

TEST(TextStream, NumberAtTheEndIsReadAndLeavesTheStreamBad) {
  std::string text = "17";
  auto stream = TextStream(text);
  int value = 0;
  stream.Serialise(value);
  // A number is known to be complete only when the character after it is read. Here there is none,
  // so the right value arrives together with a bad state.
  EXPECT_EQ(value, 17);
  EXPECT_FALSE(stream.Good());
}

TEST(TextStream, BoolsAreExactlyTrueOrFalse) {
  // The whole token is compared, case included, so "True" and "falsey" fail. A wrong bool turns
  // the stream bad, unlike a token that is no number, which reads as 0.
  struct {
    const char* text;
    bool good;
    bool value;
  } const cases[] = {
      {"true ", true, true},  {"false ", true, false},   {"True ", false, false},
      {"yes ", false, false}, {"falsey ", false, false},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    auto stream = TextStream(text);
    bool value = false;
    stream.Serialise(value);
    EXPECT_EQ(stream.Good(), c.good) << c.text;
    EXPECT_EQ(value, c.value) << c.text;
  }
  std::string text = "true\nX";
  auto stream = TextStream(text);
  bool value = false;
  stream.Serialise(value);
  EXPECT_EQ(stream.Tell(), 5) << "a bool consumes the newline that ends it";
}

TEST(TextStream, WordsAreBoundedToTheWordBuffer) {
  std::string text = "first\nsecond";
  auto stream = TextStream(text);
  char word[pkStream::kWordBufferSize];
  stream.Serialise(word, 0);
  EXPECT_STREQ(word, "first");
  EXPECT_EQ(stream.Tell(), 5);

  // A word too long is read as far as the buffer and the character after it, whitespace and 0 bytes alike.
  for (int zeroAt : {-1, 10}) {
    std::string longWord = "\n " + std::string(300, 'w');
    // Index 10 is two characters of whitespace and 8 w's in, so the buffer shows 8 characters
    // while the token goes on. The position is the same in both rounds: 2 for the whitespace,
    // kWordBufferSize - 1 characters kept, and the one that proved too many.
    if (zeroAt >= 0) longWord[zeroAt] = 0;
    auto tooLong = TextStream(longWord);
    tooLong.Serialise(word, 0);
    EXPECT_FALSE(tooLong.Good());
    EXPECT_EQ(std::strlen(word), zeroAt >= 0 ? 8u : static_cast<std::size_t>(pkStream::kWordBufferSize - 1));
    EXPECT_EQ(tooLong.Tell(), 2 + pkStream::kWordBufferSize);
  }
}

TEST(TextStream, AZeroByteIsPartOfItsToken) {
  // The word buffer shows the token up to its first 0 byte; where the next token starts shows where this one
  // ended.
  struct {
    std::string text;
    std::vector<std::pair<const char*, int>> words;  // each word and the position after it
  } const cases[] = {
      {std::string("ab\0cd ef ", 9), {{"ab", 6}, {"ef", 9}}},
      {std::string("\0x  \0\0 y ", 9), {{"", 3}, {"", 7}, {"y", 9}}},
      {std::string(" \t\0\n z ", 7), {{"", 3}, {"z", 7}}},
      {std::string(126, 'w') + std::string("\0 n ", 4), {{"www", 128}, {"n", 130}}},
  };
  // In the second text a 0 byte and x form a token ended by the blank at 2, so the position is 3;
  // the two 0 bytes are a token of their own, ending at 7. In the third text the newline after the
  // 0 byte stays unread, hence 3 and not 4.
  for (const auto& c : cases) {
    auto stream = TextStream(c.text);
    for (const auto& [expected, after] : c.words) {
      char word[pkStream::kWordBufferSize];
      stream.Serialise(word, 0);
      EXPECT_EQ(std::string(word).substr(0, 3), expected) << "after " << after;
      EXPECT_EQ(stream.Tell(), after);
      EXPECT_TRUE(stream.Good()) << "after " << after;
    }
  }
}

TEST(BinaryStream, ValuesAreLittleEndianBytes) {
  const unsigned char bytes[] = {0x80, 0x01, 0x34, 0x12, 0x78, 0x56, 0x34, 0x12, 'a', 'b', 0, 'z'};
  pkBinaryMemoryInputStream stream(bytes, sizeof bytes);
  bool high = true, one = false;
  short s = 0;
  int i = 0;
  char word[pkStream::kWordBufferSize];
  stream.Serialise(high).Serialise(one).Serialise(s);
  EXPECT_FALSE(high) << "0x80 is negative as a signed byte";
  EXPECT_TRUE(one);
  EXPECT_EQ(s, 0x1234);
  // Back at offset 2 the short's bytes are read again as the low half of an int: 34 12 78 56 gives
  // 0x56781234.
  stream.Seek(2);
  stream.Serialise(i);
  EXPECT_EQ(i, 0x56781234);
  stream.Seek(8);
  stream.Serialise(word, 0);
  EXPECT_STREQ(word, "ab");
  EXPECT_EQ(stream.Tell(), 11);
  EXPECT_TRUE(stream.Good());
  stream.Serialise(i);
  EXPECT_FALSE(stream.Good()) << "a read past the end";
}

TEST(BinaryStream, AWordWithoutItsZeroByteInTheBufferIsBad) {
  std::string bytes(200, 'x');
  pkBinaryMemoryInputStream stream(bytes.data(), static_cast<int>(bytes.size()));
  char word[pkStream::kWordBufferSize];
  // With no 0 byte in reach the buffer is filled up to its last place, which holds the terminator.
  // The text can be used as a string but is cut, and the bad state says so.
  stream.Serialise(word, 0);
  EXPECT_FALSE(stream.Good());
  EXPECT_EQ(std::strlen(word), static_cast<std::size_t>(pkStream::kWordBufferSize - 1));
}

TEST(MemoryStream, SeeksAreClampedToTheBlock) {
  const char bytes[10] = {};
  pkBinaryMemoryInputStream stream(bytes, 10);
  // A seek outside the block lands on the nearer end, 10 or 0, and does not count as an error:
  // LastError is still none afterwards.
  stream.Seek(50);
  EXPECT_EQ(stream.Tell(), 10);
  EXPECT_TRUE(stream.Eof());
  stream.Seek(-4);
  EXPECT_EQ(stream.Tell(), 0);
  EXPECT_EQ(stream.Size(), 10);
  EXPECT_EQ(stream.FileName(), "***MEMORY STREAM***");
  EXPECT_EQ(stream.LastError(), pkErrorCode_None);
}

TEST(MemoryStream, LineEndTranslation) {
  // The read count is in characters delivered, not bytes of the block: four bytes holding a CR LF
  // give three. In the last row the third never comes, so the read falls short and turns the
  // stream bad.
  struct {
    const char* bytes;
    int read;
    const char* delivered;
    bool good;
  } const cases[] = {
      {"A\r\nB", 3, "A\nB", true},
      {"A\rB", 3, "A\rB", true},
      {"AB\r", 3, "AB", false},  // a CR that ends the block is not delivered
  };
  for (const auto& c : cases) {
    std::string bytes = c.bytes;
    pkTextMemoryInputStream stream(bytes.data(), static_cast<int>(bytes.size()), true);
    char out[8] = {};
    stream.SerialiseData(out, c.read);
    EXPECT_STREQ(out, c.delivered) << c.bytes;
    EXPECT_EQ(stream.Good(), c.good) << c.bytes;
  }
  std::string plain = "A\r\nB";
  pkTextMemoryInputStream untranslated(plain.data(), 4, false);
  char out[5] = {};
  untranslated.SerialiseData(out, 4);
  EXPECT_STREQ(out, "A\r\nB");

  char block[8] = {};
  // Writing translates the other way: 3 characters become 4 bytes in the block, and the zeroed
  // array ends the string.
  pkTextMemoryStream writer(block, sizeof block, true);
  EXPECT_TRUE(writer.SetData("a\nb", 3));
  EXPECT_STREQ(block, "a\r\nb");
}

TEST(StreamDecorator, ForwardsAllButTheSize) {
  std::string text = "12 34";
  auto inner = TextStream(text);
  // Reads through the decorator move the inner stream, so a and b come from one running position.
  // Size gives -1 although the text has 5 characters, so no buffer can be sized from it.
  pkStreamDecorator decorator(inner);
  EXPECT_FALSE(decorator.Binary());
  EXPECT_TRUE(decorator.Input());
  EXPECT_EQ(decorator.Size(), -1);
  int a = 0, b = 0;
  decorator.Serialise(a).Serialise(b);
  EXPECT_EQ(a, 12);
  EXPECT_EQ(b, 34);
  EXPECT_EQ(decorator.FileName(), "***MEMORY STREAM***");
  int digits = 0, decimals = 0;
  decorator.GetPrecision(digits, decimals);
  EXPECT_EQ(digits, -1);
  EXPECT_EQ(decimals, -1);
}

TEST(FileStream, OpensFilesAndReportsTheirErrors) {
  tsTempDataRoot root;
  bool finalMedia = g_qorUseFinalMedia;
  g_qorUseFinalMedia = false;
  // The files are written under upper-case names and opened below in lower case, so the lookup has
  // to bridge the difference. FileName still gives the name as it was asked for.
  root.Write("NUMBERS.TXT", "5\r\n6\r\n");
  // The explicit length keeps the three 0 bytes; the four bytes are the little-endian int 1.
  root.Write("RAW.BIN", std::string("\x01\x00\x00\x00", 4));

  pkTextFileInputStream text("numbers.txt");
  ASSERT_TRUE(text.Good());
  int a = 0, b = 0;
  text.Serialise(a).Serialise(b);
  EXPECT_EQ(a, 5);
  EXPECT_EQ(b, 6);
  EXPECT_EQ(text.FileName(), "numbers.txt");

  pkBinaryFileInputStream binary("raw.bin");
  int one = 0;
  binary.Serialise(one);
  EXPECT_EQ(one, 1);
  EXPECT_TRUE(binary.Good());
  EXPECT_EQ(binary.Size(), 4);

  pkBinaryFileInputStream missing("missing.bin");
  EXPECT_FALSE(missing.Good());
  EXPECT_EQ(missing.LastError(), pkErrorCode_NotFound);
  // A stream constructed without a name is opened later through Open. An empty name is refused
  // both by the return value and by the state.
  pkBinaryFileInputStream unnamed;
  EXPECT_FALSE(unnamed.Open(""));
  EXPECT_FALSE(unnamed.Good());
  g_qorUseFinalMedia = finalMedia;
}

}  // namespace
