/*
 * Feeds the block serialiser bytes held in memory and checks what comes back: the values, the
 * position in the stream and whether its state is still good. The bytes are literals where exact
 * characters matter, or the output of the test writer, and a Reader takes them as text or binary
 * according to its second argument. Calls must follow the order of the data: BeginBlock, labels
 * and values, EndBlock. Malformed input either turns the stream bad or ends the process with code
 * 1, and the tests fix which.
 */
#include "files/PK_Serialiser.h"

#include "files/PK_BinaryMemoryInputStream.h"
#include "files/PK_TextInputStream.h"
#include "files/PK_TextMemoryInputStream.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_SerialiserWriter.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

using Reader = ts::SerialiserReader;

std::string Text(const char* text) {
  return text;
}

// The signature is checked while the Reader is constructed, so the constructor is the statement
// that must exit. The length 8 keeps the four 0 bytes; the second input is shorter than the
// signature and has to give the same message.
TEST(SerialiserDeathTest, BinaryFilesBeginWithPakl) {
  EXPECT_EXIT(Reader(std::string("PAKX\0\0\0\0", 8), true), ::testing::ExitedWithCode(1),
              "Bad data in .* at offset 0: no \"PAKL\" signature");
  EXPECT_EXIT(Reader(std::string("PA"), true), ::testing::ExitedWithCode(1),
              "Bad data in .* at offset 0: no \"PAKL\" signature");
}

TEST(Serialiser, TextFilesHaveNoHeader) {
  Reader reader(Text("~A\n{\n}\n"), false);
  EXPECT_TRUE(reader->Good());
  EXPECT_EQ(reader->PeekBlockType(), "A");
}

TEST(Serialiser, BinaryBlockLayout) {
  ts::SerialiserWriter writer(true);
  writer.BeginBlock("Mesh").Int(7).Int(9).EndBlock();
  const std::string& bytes = writer.Bytes();
  // "PAKL", "~Mesh", 0, no instance, the size 12 (the size field and the two ints), the ints.
  EXPECT_EQ(bytes.substr(0, 11), std::string("PAKL~Mesh\0\0", 11));
  // The size field starts at 4 + 5 + 1 + 1 = 11, after the signature, "~Mesh" and the two 0 bytes.
  // It counts itself, 4 + 2 * 4 = 12, so the block ends at 23. Offset 11 is not aligned for an
  // int, hence the memcpy.
  std::int32_t size = 0;
  std::memcpy(&size, bytes.data() + 11, 4);
  EXPECT_EQ(size, 12);
  EXPECT_EQ(bytes.size(), 23u);

  Reader reader(bytes, true);
  qorString instance = "old";
  reader->BeginBlock("Mesh", &instance);
  EXPECT_EQ(instance, "");
  int a = 0, b = 0;
  reader->Serialise(a);
  EXPECT_FALSE(reader->BlockEnded());
  reader->Serialise(b);
  EXPECT_TRUE(reader->BlockEnded());
  reader->EndBlock("Mesh");
  EXPECT_TRUE(reader->Good());
  EXPECT_EQ(a, 7);
  EXPECT_EQ(b, 9);
}

// Four of the block's bytes are unread when EndBlock is called. In binary this only turns the
// stream bad, whereas leaving content unread in a text block ends the process.
TEST(Serialiser, BinaryBlockLeftBeforeItsEndMakesTheStreamBad) {
  ts::SerialiserWriter writer(true);
  writer.BeginBlock("Mesh").Int(7).Int(9).EndBlock();
  Reader reader(writer.Bytes(), true);
  reader->BeginBlock("Mesh", nullptr);
  int a = 0;
  reader->Serialise(a);
  reader->EndBlock("Mesh");
  EXPECT_FALSE(reader->Good());
}

// The type is compared as a whole word: in the last two headers the word goes on after "Light", so
// they are refused although they begin with the wanted name. A missing instance is no error and
// gives an empty string.
TEST(Serialiser, TextBlockHeaders) {
  struct {
    const char* text;
    bool good;
    const char* instance;
  } const cases[] = {
      {"~Light \"lamp\"\n{\n}\n", true, "lamp"},
      {"~Light\n{\n}\n", true, ""},
      {"~Light{\n{\n}\n", false, ""},
      {"~Lights\n{\n}\n", false, ""},
  };
  for (const auto& c : cases) {
    Reader reader(c.text, false);
    qorString instance = "old";
    reader->BeginBlock("Light", &instance);
    EXPECT_EQ(reader->Good(), c.good) << c.text;
    if (c.good) {
      EXPECT_EQ(instance, c.instance) << c.text;
    }
  }
}

TEST(Serialiser, LabelsConsumeTheirWidth) {
  // With a width of 16, "Count" takes 5 characters and then 11 more; a 20-character label takes one more.
  Reader reader(Text("Count           1\nALabelOfTwentyCharsX 2\n"), false);
  int value = 0;
  reader->TextLabel("Count");
  EXPECT_EQ(reader.Stream().Tell(), 16);
  reader->Serialise(value).TextNewLine();
  EXPECT_EQ(value, 1);
  reader->TextLabel("ALabelOfTwentyCharsX");
  EXPECT_EQ(reader.Stream().Tell(), 18 + 20 + 1);
  reader->Serialise(value);
  EXPECT_EQ(value, 2);
  reader->SetLabelWidth(-3);
  EXPECT_EQ(reader->GetLabelWidth(), 16) << "a negative width is ignored";
}

TEST(Serialiser, KeyFormattingConsumesTheKeyAndOneSeparator) {
  // Key-value readers pass the key with one blank: exactly as many characters go as the text has, whatever
  // they are, so a value after a tab or right after the key is read the same way.
  struct Case {
    const char* text;
    int value;
  } cases[] = {
      {"version 7\n", 7},
      {"version\t7\n", 7},
      {"version 12 13\n", 12},
      {"versionX7\n", 7},
  };
  for (const Case& c : cases) {
    Reader reader(Text(c.text), false);
    int value = 0;
    // The key is counted, not compared: "version " is 8 characters, so 8 go whatever they are. In
    // "versionX7" the X fills the separator's place and the value still starts at the 7.
    reader->TextFormatting("version ");
    EXPECT_EQ(reader.Stream().Tell(), 8) << c.text;
    reader->Serialise(value);
    EXPECT_EQ(value, c.value) << c.text;
  }
}

TEST(Serialiser, PeekBeforeTheClosingBrace) {
  Reader reader(Text("~A\n{\n}\n"), false);
  reader->BeginBlock("A", nullptr);
  EXPECT_TRUE(reader->BlockEnded());
  EXPECT_EQ(reader->PeekBlockType(), "");
  EXPECT_FALSE(reader->Good()) << "not a header, and the switch is on";
  reader->EndBlock("A");  // the "}" is still read
  reader->SetGood(true);

  // The switch is global, so it is set back to true for later tests. The checks in between are
  // EXPECTs, which carry on after a failure; an ASSERT could return before the reset.
  g_pkSetStreamBadOnPeekError = false;
  Reader quiet(Text("~A\n{\n}\n"), false);
  quiet->BeginBlock("A", nullptr);
  EXPECT_EQ(quiet->PeekBlockType(), "");
  EXPECT_TRUE(quiet->Good());
  g_pkSetStreamBadOnPeekError = true;
}

// Reading drops everything up to the opening quote and stops at the next quote, even one after a
// backslash, which is why the third text gives just "a". An unknown escape gives the character
// itself, and without a closing quote the rest of the text is taken.
TEST(Serialiser, TextStrings) {
  struct {
    const char* text;
    const char* value;
  } const cases[] = {
      {"\"a\\tb\"", "a\tb"},
      {"\"a\\qb\"", "aqb"},
      {"\"a\\\"b\"", "a"},
      {"  junk \"x y\" ", "x y"},
      {"\"unterminated", "unterminated"},
      {"no quote at all", ""},
  };
  for (const auto& c : cases) {
    Reader reader(c.text, false);
    qorString value = "old";
    reader->StringData(value);
    EXPECT_EQ(value, c.value) << c.text;
  }
  // The longest string accepted is 1023 characters. With one more the stream turns bad and the
  // target keeps its old value, so a caller has to check Good before using it.
  Reader tooLong("\"" + std::string(1024, 's') + "\"", false);
  qorString value = "old";
  tooLong->StringData(value);
  EXPECT_FALSE(tooLong->Good());
  EXPECT_EQ(value, "old");
  Reader longest("\"" + std::string(1023, 's') + "\"", false);
  longest->StringData(value);
  EXPECT_TRUE(longest->Good());
  EXPECT_EQ(value.size(), 1023u);
}

TEST(Serialiser, SkipCommentsStopsBeforeTheNextLinesWhitespace) {
  std::string text = "// one\n  // two\n\t~Block\n{\n}\n";
  Reader reader(text, false);
  reader->SkipComments();
  // Whitespace is passed over only where another comment follows it: the blanks before "// two"
  // are gone, the tab before "~Block" is not.
  EXPECT_EQ(reader.Stream().Tell(), static_cast<int>(text.find("\t~Block")));
  qorString type, instance;
  reader->PeekBlockInfo(type, instance);
  EXPECT_EQ(type, "Block");
  EXPECT_EQ(reader.Stream().Tell(), static_cast<int>(text.find("\t~Block")));
}

TEST(Serialiser, BinaryDataInText) {
  unsigned char bytes[33];
  // Multiples of 9 cut to a byte: 0, 9, 18 and 27 are written 00 09 12 1B, and the last, 32 * 9 =
  // 288, wraps to 32, the lone "20" on the second line.
  for (int i = 0; i < 33; ++i) bytes[i] = static_cast<unsigned char>(i * 9);
  ts::SerialiserWriter writer(false);
  writer.BeginBlock("D").Label("Data").BinaryData(bytes, 33).Label("After").Int(5).NewLine().EndBlock();
  const std::string& text = writer.Bytes();
  EXPECT_NE(text.find("\n\t" + std::string("0009121B242D")), std::string::npos);
  EXPECT_NE(text.find("\n\t20\n"), std::string::npos) << "33 bytes are two lines: 64 digits, then 2";

  Reader reader(text, false);
  unsigned char read[33] = {};
  int after = 0;
  reader->BeginBlock("D", nullptr).TextLabel("Data").BinaryData(read, 33);
  reader->TextLabel("After").Serialise(after).TextNewLine();
  reader->EndBlock("D");
  EXPECT_TRUE(reader->Good());
  EXPECT_EQ(std::memcmp(read, bytes, 33), 0);
  EXPECT_EQ(after, 5);
}

TEST(Serialiser, BinaryDataLongerThanTheTextStopsAtItsEnd) {
  ts::SerialiserWriter writer(false);
  const unsigned char bytes[4] = {1, 2, 3, 4};
  writer.BeginBlock("D").Label("Data").BinaryData(bytes, 4).EndBlock();
  Reader reader(writer.Bytes(), false);
  std::vector<unsigned char> read(1 << 20, 0xEE);
  reader->BeginBlock("D", nullptr).TextLabel("Data").BinaryData(read.data(), static_cast<int>(read.size()));
  EXPECT_FALSE(reader->Good());
  EXPECT_EQ(read[0], 1);
  EXPECT_EQ(read[3], 4);
  // The read ends with the text: the bytes past it are left as they were, not each read and failed.
  EXPECT_EQ(read[1000], 0xEE);
  EXPECT_EQ(read.back(), 0xEE);
}

TEST(Serialiser, IndentBelowZeroIsBad) {
  Reader reader(Text(""), false);
  reader->Indent(-1);
  EXPECT_EQ(reader->GetIndent(), 0);
  EXPECT_FALSE(reader->Good());
}

TEST(Serialiser, BoolConsumesItsNewlineSoTheNextLinesFirstCharacterGoes) {
  Reader inside(Text("~B\n{\n\tFlag            true\n\tCount           3\n}\n"), false);
  bool flag = false;
  int count = 0;
  // Reading the bool has taken the newline already, so TextNewLine takes one character more. Here
  // that is the tab indenting the next line, which does no harm; at the top level below there is
  // no tab and a real character is lost.
  inside->BeginBlock("B", nullptr).TextLabel("Flag").Serialise(flag).TextNewLine();
  inside->TextLabel("Count").Serialise(count).TextNewLine();
  inside->EndBlock("B");
  EXPECT_TRUE(inside->Good());
  EXPECT_TRUE(flag);
  EXPECT_EQ(count, 3);

  Reader topLevel(Text("Flag            true\nXCount          3\n"), false);
  topLevel->TextLabel("Flag").Serialise(flag).TextNewLine();
  qorString word;
  topLevel->Word(word);
  EXPECT_EQ(word, "Count") << "the X went to the line end";
}

// Every kind of value through the writer and back, in both forms.
class SerialiserRoundTrip : public ::testing::TestWithParam<bool> {};

// Both forms go through the same calls, and nothing here branches on the form. The values catch
// narrow or unsigned handling: 4000000000 is past the largest signed 32-bit int and -300 does not
// fit a byte. 1.5 and -0.25 are exact in binary, so plain equality works.
TEST_P(SerialiserRoundTrip, ValuesBlocksAndSkips) {
  const bool binary = GetParam();
  const std::string lamp = "lamp";
  const unsigned char raw[5] = {1, 2, 0xAB, 0xCD, 0xEF};
  ts::SerialiserWriter writer(binary);
  writer.Comment("scene");
  writer.BeginBlock("Scene", &lamp);
  writer.Label("Int").Int(-7).NewLine();
  writer.Label("UInt").UInt(4000000000u).NewLine();
  writer.Label("Short").Short(-300).NewLine();
  writer.Label("Float").Float(1.5f).NewLine();
  writer.Label("Double").Double(-0.25).NewLine();
  writer.Label("Long").Long(-5).NewLine();
  writer.Label("Name").String("two words\n").NewLine();
  writer.Label("Word").Word("single").NewLine();
  writer.Label("Flag").Bool(true).NewLine();
  // The nested block tests the skip: stopping at the first closing brace would leave the reader
  // inside "Unknown".
  writer.BeginBlock("Unknown").Label("X").Int(1).NewLine().BeginBlock("Deeper").EndBlock().EndBlock();
  writer.Comment("before the child");
  writer.BeginBlock("Child").Label("Raw").BinaryData(raw, 5).EndBlock();
  writer.BeginBlock("Left").Label("A").Int(1).NewLine().Label("B").Int(2).NewLine().EndBlock();
  writer.EndBlock();
  writer.Comment("end");

  Reader reader(writer.Bytes(), binary);
  qorString instance;
  int i = 0;
  unsigned int u = 0;
  short s = 0;
  float f = 0;
  double d = 0;
  long l = 0;
  qorString name, word;
  bool flag = false;
  reader->BeginBlock("Scene", &instance);
  EXPECT_EQ(instance, "lamp");
  reader->TextLabel("Int").Serialise(i).TextNewLine();
  reader->TextLabel("UInt").Serialise(u).TextNewLine();
  reader->TextLabel("Short").Serialise(s).TextNewLine();
  reader->TextLabel("Float").Serialise(f).TextNewLine();
  reader->TextLabel("Double").Serialise(d).TextNewLine();
  reader->TextLabel("Long").Serialise(l).TextNewLine();
  reader->TextLabel("Name").StringData(name).TextNewLine();
  reader->TextLabel("Word").Word(word).TextNewLine();
  reader->TextLabel("Flag").Serialise(flag).TextNewLine();
  EXPECT_TRUE(reader->Good());
  EXPECT_EQ(i, -7);
  EXPECT_EQ(u, 4000000000u);
  EXPECT_EQ(s, -300);
  EXPECT_EQ(f, 1.5f);
  EXPECT_EQ(d, -0.25);
  EXPECT_EQ(l, -5);
  EXPECT_EQ(name, "two words\n");
  EXPECT_EQ(word, "single");
  EXPECT_TRUE(flag);

  // Children by type: an unknown one is skipped whole, one is left from its middle.
  unsigned char read[5] = {};
  int a = 0;
  int children = 0;
  while (!reader->BlockEnded()) {
    ++children;
    if (reader->PeekBlockTypeMatch("Child")) {
      reader->BeginBlock("Child", nullptr).TextLabel("Raw").BinaryData(read, 5).EndBlock("Child");
    } else if (reader->PeekBlockType() == "Left") {
      // B is still unread here. ExitBlock can leave from the middle of a block, where EndBlock
      // would find content left over and fail.
      reader->BeginBlock("Left", nullptr).TextLabel("A").Serialise(a).TextNewLine().ExitBlock();
    } else {
      reader->SkipBlock();
    }
    // ASSERT returns from the test at the first bad child; with an EXPECT the loop could go on
    // over a stream that no longer advances.
    ASSERT_TRUE(reader->Good()) << "child " << children;
  }
  reader->EndBlock("Scene");
  EXPECT_TRUE(reader->Good());
  EXPECT_EQ(children, 3);
  EXPECT_EQ(std::memcmp(read, raw, 5), 0);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(reader->GetIndent(), 0);
}

INSTANTIATE_TEST_SUITE_P(BothForms, SerialiserRoundTrip, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Binary" : "Text"; });

// After a block, its parent's line end and a label read as the parent wrote them, whether the writer left the
// next line's tabs after the "}" (a line of nothing but tabs), an empty line, or no line between; a line with
// something on it after the "}" is not passed over.
TEST(Serialiser, AfterABlockTheParentsLineEndReadsWhateverTheBlankLineHolds) {
  const struct {
    const char* what;
    const char* text;
  } cases[] = {
      {"tabs of the next line", "~A\n{\n\t~B\n\t{\n\t\tVersion\t1\n\t}\n\t\n\tVersion\t4\n}\n"},
      {"more tabs than the indent", "~A\n{\n\t~B\n\t{\n\t\tVersion\t1\n\t}\n\t\t\t\n\tVersion\t4\n}\n"},
      {"an empty line", "~A\n{\n\t~B\n\t{\n\t\tVersion\t1\n\t}\n\n\tVersion\t4\n}\n"},
      {"no line between", "~A\n{\n\t~B\n\t{\n\t\tVersion\t1\n\t}\n\tVersion\t4\n}\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Reader reader(Text(c.text), false);
    reader->BeginBlock("A", nullptr);
    reader->BeginBlock("B", nullptr);
    int inner = 0, outer = 0;
    // The key is 7 letters and a tab, without the line's indent, so the tabs before it have to be
    // taken separately or the count of 8 would end short of the value.
    reader->TextFormatting("Version\t");
    reader->Serialise(inner);
    reader->TextNewLine();
    reader->EndBlock("B");
    // This call has to take the line of tabs or the empty line where there is one, and must not
    // eat into the key when "Version" is on the very next line.
    reader->TextNewLine();
    reader->TextFormatting("Version\t");
    reader->Serialise(outer);
    reader->TextNewLine();
    reader->EndBlock("A");
    EXPECT_TRUE(reader->Good());
    EXPECT_EQ(inner, 1);
    EXPECT_EQ(outer, 4);
  }
  // Two closing braces in a row: the second is read as a brace, not passed over.
  Reader nested(Text("~A\n{\n\t~B\n\t{\n\t}\n}\n~C\n{\n}\n"), false);
  nested->BeginBlock("A", nullptr);
  nested->BeginBlock("B", nullptr);
  nested->EndBlock("B");
  nested->EndBlock("A");
  EXPECT_TRUE(nested->Good());
  EXPECT_EQ(nested->PeekBlockType(), "C");
}

TEST(SerialiserDeathTest, TextBlockWithoutItsClosingBraceIsFatal) {
  // The file ends inside the block.
  EXPECT_EXIT(
      {
        Reader reader(Text("~A\n{\n\tX 1\n"), false);
        reader->BeginBlock("A", nullptr);
        while (!reader->BlockEnded()) {
          qorString word;
          reader->Word(word);
        }
        reader->EndBlock("A");
      },
      ::testing::ExitedWithCode(1), "Bad data in .*: block not closed by \"}\"");
  // Content is left unread when the block is ended.
  EXPECT_EXIT(
      {
        Reader reader(Text("~A\n{\n\tX 1\n}\n"), false);
        reader->BeginBlock("A", nullptr).EndBlock("A");
      },
      ::testing::ExitedWithCode(1), "Bad data in .*: block not closed by \"}\"");
}

TEST(Serialiser, BinaryBlockSizesMustStayInsideTheirParent) {
  // A child that claims to run past its parent's end, and one whose size points back before its content.
  for (std::int32_t childSize : {1000, 2, -40}) {
    ts::SerialiserWriter writer(true);
    writer.BeginBlock("Parent").BeginBlock("Child").Int(1).EndBlock().Int(2).EndBlock();
    std::string bytes = writer.Bytes();
    // "~Child" and its two 0 bytes take 8, which puts the size field at 25 in a stream of 37
    // bytes. The true size is 8. With 1000 the block would end at 1025, with 2 inside its own size
    // field, with -40 before the stream begins.
    const std::size_t childSizeField = bytes.find("~Child") + 8;
    std::memcpy(&bytes[childSizeField], &childSize, 4);
    Reader reader(bytes, true);
    reader->BeginBlock("Parent", nullptr).BeginBlock("Child", nullptr);
    EXPECT_FALSE(reader->Good()) << childSize;
    reader->ExitBlock();
    EXPECT_LE(reader.Stream().Tell(), static_cast<int>(bytes.size()));
    // Either answer lets a reader's loop stop: the parent counts as ended, or the stream is bad.
    EXPECT_TRUE(reader->BlockEnded() || !reader->Good());
  }
}

TEST(Serialiser, BinaryStringLengthsAreCheckedBeforeUse) {
  // A string is a 4-byte length and then its bytes. Five bytes follow here, so 5000 and 20 run
  // past the end and -1 is no length at all; each is refused before the target changes.
  for (std::int32_t length : {-1, 5000, 20}) {
    std::string bytes = "PAKL";
    bytes.append(reinterpret_cast<const char*>(&length), 4);
    bytes += "short";
    Reader reader(bytes, true);
    qorString value = "old";
    reader->StringData(value);
    EXPECT_FALSE(reader->Good()) << length;
    EXPECT_EQ(value, "old") << length;
  }
  std::string bytes = "PAKL";
  const std::int32_t length = 7;
  bytes.append(reinterpret_cast<const char*>(&length), 4);
  bytes += std::string("ab\0cdef", 7);
  Reader reader(bytes, true);
  qorString value;
  reader->StringData(value);
  EXPECT_TRUE(reader->Good());
  EXPECT_EQ(value, "ab") << "the string ends at its first 0 byte";
}

TEST(Serialiser, TruncatedTextEndsAReadersLoop) {
  // A reader looping until the block ends must not spin at the end of a file cut short.
  Reader reader(Text("~A\n{\n\tX               1\n\tY "), false);
  reader->BeginBlock("A", nullptr);
  int guard = 0;
  while (!reader->BlockEnded() && ++guard < 100) {
    int value = 0;
    reader->TextLabel("X").Serialise(value).TextNewLine();
  }
  EXPECT_LT(guard, 100);
}

TEST(Serialiser, WordsAndBlockEndsReadAlikeOnBothSidesOfTheReadAheadEdge) {
  // Words of every length from 1 to the longest, shifted so that each kind of token (a word, a "}", a word
  // holding a 0 byte, a "}" followed by one) meets the read-ahead's edge somewhere.
  std::string body;
  std::vector<std::string> expected;
  for (int i = 0; body.size() < 3 * pkTextInputStream::kReadAheadBytes; ++i) {
    // Lengths run from 1 to the maximum and start again. i = 5 gives six f's with index 3 made a 0
    // byte: the word takes up six bytes but is expected back as "fff".
    std::string word(static_cast<std::size_t>(i % pkSerialiser::kMaximumTextWord + 1), static_cast<char>('a' + i % 26));
    if (i % 11 == 5) word[word.size() / 2] = '\0';
    body += (i % 3 ? "\t" : "\n\t") + word;
    expected.push_back(word.substr(0, std::strlen(word.c_str())));
  }
  // Each shift moves the whole text by one blank, so a token that just misses the edge in one pass
  // can be cut by it in another.
  for (int shift = 0; shift < 9; ++shift) {
    const std::string text = std::string(static_cast<std::size_t>(shift), ' ') + "~B\n{\n" + body + "\n}\n" +
                             "~C\n{\n\tx\n}" + std::string("\0y\n", 3) + "}";
    Reader reader(text, false);
    reader->BeginBlock("B", nullptr);
    std::vector<std::string> words;
    qorString word;
    // One word too many is let through before the loop stops, so a missed block end shows as a
    // difference between the lists and not as an endless loop.
    while (!reader->BlockEnded() && words.size() <= expected.size()) {
      reader->Word(word);
      words.emplace_back(word.c_str());
    }
    EXPECT_EQ(words, expected) << "shift " << shift;
    reader->EndBlock("B");
    reader->BeginBlock("C", nullptr);
    reader->Word(word);
    EXPECT_STREQ(word.c_str(), "x");
    EXPECT_TRUE(reader->BlockEnded()) << "a \"}\" with a 0 byte after it still closes the block";
    EXPECT_TRUE(reader.Stream().Good()) << "shift " << shift;
  }
}

TEST(Serialiser, StringsReadAlikeOnBothSidesOfTheReadAheadEdge) {
  // Strings of many lengths up to the longest, plain, with escapes, with a 0 byte and with junk before the
  // opening quote, shifted so that each meets the read-ahead's edge somewhere; each is followed by a number
  // that must read on from the right place.
  std::string body;
  std::vector<std::string> expected;
  for (int i = 0; body.size() < 3 * pkTextInputStream::kReadAheadBytes; ++i) {
    // Lengths lie between 0 and 299 in scattered order, beginning with an empty string at i = 0,
    // and every 17th string has the longest length allowed.
    const int length = i % 17 == 3 ? pkSerialiser::kMaximumTextString : (i * 37) % 300;
    std::string value(static_cast<std::size_t>(length), static_cast<char>('a' + i % 26));
    std::string written = value;
    if (i % 7 == 2 && length > 2) {
      written.replace(1, 1, "\\t");
      value[1] = '\t';
    }
    if (i % 11 == 5 && length > 2) {
      // i = 5 gives 5 * 37 = 185 characters with a 0 byte as the last, so the value expected back
      // has 184.
      written[written.size() - 1] = '\0';
      value.erase(value.size() - 1);
    }
    // The newline after the number is needed: a number that runs into the end of the data leaves
    // the stream bad, which would fail the last entry.
    body += (i % 5 == 1 ? "\t junk \"" : "\t\"") + written + "\" " + std::to_string(i) + "\n";
    expected.push_back(value + "/" + std::to_string(i));
  }
  for (int shift = 0; shift < 9; ++shift) {
    Reader reader(std::string(static_cast<std::size_t>(shift), ' ') + body, false);
    std::vector<std::string> read;
    while (read.size() < expected.size()) {
      qorString value;
      int number = -1;
      reader->StringData(value).Serialise(number);
      if (!reader->Good()) break;
      read.push_back(std::string(value.c_str()) + "/" + std::to_string(number));
    }
    EXPECT_EQ(read, expected) << "shift " << shift;
  }
}

}  // namespace
