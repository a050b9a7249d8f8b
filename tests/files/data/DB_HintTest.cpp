/*
 * Checks dbHint, which turns a field's hint text into flags, limits and a numbered list of names,
 * and back again. ParseHint does both directions, chosen by its second argument. The position of a
 * name in the list is also its bit number, which is how GetFlagValue and GetFlagName convert
 * between names and masks.
 */
#include "files/data/DB_Hint.h"

#include <gtest/gtest.h>

namespace {

// ParseHint takes the string by reference because it also writes to it in the other direction, so
// the text is copied into a variable first. The true means read.
dbHint Parse(const char* text) {
  dbHint hint;
  qorString copy = text;
  hint.ParseHint(copy, true);
  return hint;
}

// Numbers the names from 0 in the order given, as reading "[A,B]" would.
dbHint WithNames(std::initializer_list<const char*> names) {
  dbHint hint;
  std::uint64_t key = 0;
  for (const char* name : names) {
    hint.m_names[key++] = name;
  }
  return hint;
}

}  // namespace

TEST(DataHint, ReadsFlagsAndLimits) {
  struct Case {
    const char* text;
    bool radius, uneditable, range, slider;
    float lower, upper;
  };
  // Slider sets the range flag as well as its own, so code that only needs limits can test the
  // range flag alone. The space before Uneditable is accepted because that is how the writer puts
  // it.
  const Case cases[] = {
      {"Range(2.5,10)", false, false, true, false, 2.5f, 10.0f},
      {"Slider(0,1)", false, false, true, true, 0.0f, 1.0f},
      {"Radius", true, false, false, false, 0.0f, 0.0f},
      {" Uneditable", false, true, false, false, 0.0f, 0.0f},
      {"Radius Uneditable Slider(-1.5,2.25)", true, true, true, true, -1.5f, 2.25f},
      // The slider's limits win over a range's.
      {"Range(5,6) Slider(1,2)", false, false, true, true, 1.0f, 2.0f},
      {"", false, false, false, false, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    dbHint hint = Parse(c.text);
    EXPECT_EQ(hint.m_radius, c.radius);
    EXPECT_EQ(hint.m_uneditable, c.uneditable);
    EXPECT_EQ(hint.m_range, c.range);
    EXPECT_EQ(hint.m_slider, c.slider);
    EXPECT_FLOAT_EQ(hint.m_lowerLimit, c.lower);
    EXPECT_FLOAT_EQ(hint.m_upperLimit, c.upper);
    EXPECT_TRUE(hint.m_names.empty());
  }
}

TEST(DataHint, ReadsNamesByIndex) {
  dbHint hint = Parse("[Low,Medium,High]");
  ASSERT_EQ(hint.m_names.size(), 3u);
  EXPECT_EQ(hint.m_names[0], "Low");
  EXPECT_EQ(hint.m_names[1], "Medium");
  EXPECT_EQ(hint.m_names[2], "High");

  // The text between the brackets is cut at commas, so no text at all still makes one name, an
  // empty one at position 0.
  dbHint empty = Parse("[]");
  ASSERT_EQ(empty.m_names.size(), 1u);
  EXPECT_EQ(empty.m_names[0], "");

  dbHint withRange = Parse("Slider(0.000000,1.000000) [Off,On]");
  EXPECT_TRUE(withRange.m_slider);
  ASSERT_EQ(withRange.m_names.size(), 2u);
  EXPECT_EQ(withRange.m_names[1], "On");
}

TEST(DataHint, WritesTheTextForm) {
  struct Case {
    bool radius, uneditable, range, slider;
    float lower, upper;
    std::initializer_list<const char*> names;
    const char* text;
  };
  // Uneditable has its leading space even when nothing stands before it. Limits get six decimals,
  // and a slider is written as Slider in place of Range.
  const Case cases[] = {
      {false, true, true, true, 0.0f, 1.0f, {"Off", "On"}, " Uneditable Slider(0.000000,1.000000) [Off,On]"},
      {false, true, false, false, 0.0f, 0.0f, {}, " Uneditable"},
      {true, false, true, false, 2.5f, 10.0f, {}, "Radius Range(2.500000,10.000000)"},
      {false, false, false, false, 0.0f, 0.0f, {"A"}, "[A]"},
      {false, false, false, false, 0.0f, 0.0f, {}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    dbHint hint = WithNames(c.names);
    hint.m_radius = c.radius;
    hint.m_uneditable = c.uneditable;
    hint.m_range = c.range;
    hint.m_slider = c.slider;
    hint.m_lowerLimit = c.lower;
    hint.m_upperLimit = c.upper;
    qorString text;
    hint.ParseHint(text, false);
    EXPECT_EQ(text, c.text);

    // What is written reads back the same.
    dbHint again = Parse(text.c_str());
    EXPECT_EQ(again.m_radius, c.radius);
    EXPECT_EQ(again.m_uneditable, c.uneditable);
    EXPECT_EQ(again.m_range, c.range);
    // A slider is expected back only together with a range, since the limits belong to both.
    EXPECT_EQ(again.m_slider, c.slider && c.range);
    EXPECT_EQ(again.m_names, hint.m_names);
  }
}

// Ors together the bit of each listed name: A is 1, B is 2 and C is 4.
TEST(DataHint, FlagValueOfNames) {
  dbHint hint = WithNames({"A", "B", "C"});
  struct Case {
    const char* names;
    unsigned value;
    bool result;
  };
  // "A,C" gives 1 + 4 = 5. An unknown name makes the result false but keeps the bits already
  // found, so "A,X" leaves 1. A repeated name sets the same bit again, so "C,C" is 4 and not 8,
  // and the empty part in "A,,B" is passed over.
  const Case cases[] = {
      {"A,C", 5, true}, {"A,X", 1, true}, {"X", 0, false}, {"", 0, true}, {"C,C", 4, true}, {"A,,B", 3, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names);
    // Starts from a value no case expects, so a call that left it unwritten would show.
    unsigned value = 0xDEAD;
    EXPECT_EQ(hint.GetFlagValue(c.names, value), c.result);
    EXPECT_EQ(value, c.value);
  }
}

// The reverse conversion. With A and B named, 5 is bit 0 and bit 2: A is listed, but bit 2 has no
// name, so the result is false although the text isn't empty.
TEST(DataHint, FlagNamesOfValue) {
  dbHint hint = WithNames({"A", "B"});
  struct Case {
    unsigned long value;
    const char* names;
    bool result;
  };
  // The last case sets bits 63 and 0, so it needs an unsigned long of 64 bits.
  const Case cases[] = {
      {3, "A,B", true},
      {4, "", false},
      {5, "A", false},
      {0, "", true},
      {2, "B", true},
      // Only the highest set bit decides the result.
      {0x8000000000000001ul, "A", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    qorString names = "junk";
    EXPECT_EQ(hint.GetFlagName(c.value, names), c.result);
    EXPECT_EQ(names, c.names);
  }
}

// The value has 32 bits. N31 gives the top one, 0x80000000; N35 is in the list but has no bit to
// set, so it is treated like an unknown name and the value is written as 0.
TEST(DataHint, FlagValueIgnoresNamesPastBit31) {
  dbHint hint;
  for (int i = 0; i < 40; ++i) {
    hint.m_names[i] = "N" + qorString(std::to_string(i).c_str());
  }
  unsigned value = 0;
  EXPECT_TRUE(hint.GetFlagValue("N31", value));
  EXPECT_EQ(value, 0x80000000u);
  EXPECT_FALSE(hint.GetFlagValue("N35", value));
  EXPECT_EQ(value, 0u);
}

// The copy numbers its names from 0 without gaps, so 4 and 9 become 0 and 1. A mask built on the
// original doesn't fit the copy: Four was bit 4 (16) and is now bit 0 (1).
TEST(DataHint, CloneRenumbersNames) {
  dbHint hint;
  hint.m_slider = true;
  hint.m_range = true;
  hint.m_lowerLimit = -3.0f;
  hint.m_upperLimit = 7.0f;
  hint.m_names[4] = "Four";
  hint.m_names[9] = "Nine";
  dbHint* copy = hint.Clone();
  EXPECT_TRUE(copy->m_slider);
  EXPECT_TRUE(copy->m_range);
  EXPECT_FLOAT_EQ(copy->m_lowerLimit, -3.0f);
  EXPECT_FLOAT_EQ(copy->m_upperLimit, 7.0f);
  ASSERT_EQ(copy->m_names.size(), 2u);
  EXPECT_EQ(copy->m_names[0], "Four");
  EXPECT_EQ(copy->m_names[1], "Nine");
  // Clone returns a new object that belongs to the caller.
  delete copy;
}

// The expected messages are regular expressions, hence the escaped brackets. Offset 6 is the first
// character after "Range(", while for names the offset is that of the opening bracket itself.
TEST(DataHintDeathTest, UnclosedRangeOrNamesAreFatal) {
  EXPECT_EXIT(Parse("Range(1,2"), ::testing::ExitedWithCode(1),
              "Bad data in hint \"Range\\(1,2\" at offset 6: limits without \"\\)\"");
  EXPECT_EXIT(Parse("[A,B"), ::testing::ExitedWithCode(1),
              "Bad data in hint \"\\[A,B\" at offset 0: names without \"]\"");
}
