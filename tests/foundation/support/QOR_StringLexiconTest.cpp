/*
 * Checks the table behind qorStringLexicon, in which equal texts share one entry that counts its
 * handles. The tests make, copy, reassign and drop handles, then look into the table through the
 * testing accessors. The table is shared by the process, so tests compare its size with a count
 * taken beforehand and look for texts of their own. An entry is identified by its hash, so two
 * different texts with the same hash end the program.
 */
#include "foundation/support/QOR_StringLexicon.h"

#include "foundation/support/QOR_StringLexiconAlphabeticSorter.h"
#include "foundation/support/QOR_StringLexicon_Testing.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <random>
#include <vector>

namespace {

// The table entry holding `text`, or null.
const qorStringLexiconItem* FindItem(const qorString& text) {
  const qorStringLexiconItem* items = qorStringLexicon_GetDatabaseItems();
  // A plain walk that does not rely on the hash order, so it finds an entry even when the sorting
  // is broken.
  for (unsigned i = 0; i < qorStringLexicon_GetDatabaseCount(); ++i) {
    if (*items[i].text == text) return &items[i];
  }
  return nullptr;
}

// Returns 0 for a text without an entry; this is not ambiguous, as an entry in the table has a
// count above 0.
unsigned CountOf(const qorString& text) {
  const qorStringLexiconItem* item = FindItem(text);
  return item ? item->referenceCount : 0;
}

// The strict comparison proves order and uniqueness at once, since equal neighbours would fail it.
// Starting at 1 lets a table of no entries or one entry pass.
void ExpectTableSortedAndUnique() {
  const qorStringLexiconItem* items = qorStringLexicon_GetDatabaseItems();
  for (unsigned i = 1; i < qorStringLexicon_GetDatabaseCount(); ++i) {
    ASSERT_LT(items[i - 1].hash, items[i].hash) << "at " << i;
  }
  for (unsigned i = 0; i < qorStringLexicon_GetDatabaseCount(); ++i) {
    ASSERT_EQ(items[i].hash, qorStringLexicon::Hash(*items[i].text));
    ASSERT_FALSE(items[i].text->empty());
    ASSERT_GT(items[i].referenceCount, 0u);
  }
}

// Each step multiplies by 16 and adds the byte: "ab" gives 0x61 * 16 + 0x62 = 0x672. In the "\x80"
// row the byte counts as -128, or 0xFFFFFF80; the expected value has the top four bits cleared and
// folded into the low byte, 0x80 ^ 0xF0 = 0x70.
TEST(StringLexicon, HashTakesBytesAsSignedValues) {
  struct {
    qorString text;
    unsigned hash;
  } const cases[] = {
      {"", 0u},
      {"a", 0x61u},
      {"ab", 0x672u},
      {"\x80", 0x0FFFFF70u},
      {"StringTable", 0x0490C225u},
      {"PeripheralConfigPlaystation2", 0x07F79EB2u},
      {"caf\xE9", 0x69749u},  // the unsigned-byte hash would give 0x69849
  };
  for (const auto& c : cases) EXPECT_EQ(qorStringLexicon::Hash(c.text), c.hash) << c.text;
}

TEST(StringLexicon, EqualTextsShareOneEntry) {
  const qorString text("lexicon-shared");
  const unsigned before = qorStringLexicon_GetDatabaseCount();
  {
    qorStringLexicon a(text);
    qorStringLexicon b(qorString("lexicon-shared"));
    EXPECT_EQ(&a.GetString(), &b.GetString());
    EXPECT_EQ(qorStringLexicon_GetDatabaseCount(), before + 1);
    EXPECT_EQ(CountOf(text), 2u);
    {
      qorStringLexicon c(a);
      EXPECT_EQ(CountOf(text), 3u);
    }
    EXPECT_EQ(CountOf(text), 2u);
  }
  EXPECT_EQ(FindItem(text), nullptr);
  EXPECT_EQ(qorStringLexicon_GetDatabaseCount(), before);
}

TEST(StringLexicon, EmptyTextIsNeverEntered) {
  const unsigned before = qorStringLexicon_GetDatabaseCount();
  // The inner parentheses matter: without them the line would declare a function instead of a
  // handle.
  qorStringLexicon empty((qorString()));
  qorStringLexicon none;
  EXPECT_EQ(&empty.GetString(), &qorEmptyString);
  EXPECT_EQ(&none.GetString(), &qorEmptyString);
  qorStringLexicon copy(empty);
  EXPECT_EQ(&copy.GetString(), &qorEmptyString);
  EXPECT_EQ(qorStringLexicon_GetDatabaseCount(), before);
}

TEST(StringLexicon, EmptyTextDoesNotCollideWithATextHashingToZero) {
  // 1 * 16 + (signed) 0xF0 = 0.
  const qorString zeroHash("\x01\xF0");
  ASSERT_EQ(qorStringLexicon::Hash(zeroHash), 0u);
  qorStringLexicon held(zeroHash);
  qorStringLexicon empty((qorString()));
  EXPECT_TRUE(empty.GetString().empty());
  // Both texts hash to 0, so a test for "same text" that compared hashes alone would keep the old
  // entry here.
  held.SetString(qorString());
  EXPECT_TRUE(held.GetString().empty());
  EXPECT_EQ(FindItem(zeroHash), nullptr);
}

TEST(StringLexicon, SettingTheHeldTextChangesNoCount) {
  qorStringLexicon a(qorString("lexicon-same"));
  a.SetString("lexicon-same");
  EXPECT_EQ(CountOf("lexicon-same"), 1u);
  const qorStringLexicon& alias = a;
  // Releasing the old text before taking the new one would drop the count from 1 to 0 and remove
  // the entry still in use.
  a = alias;
  EXPECT_EQ(CountOf("lexicon-same"), 1u);
  EXPECT_EQ(a.GetString(), qorString("lexicon-same"));
}

TEST(StringLexicon, ReassignmentMovesTheReference) {
  qorStringLexicon a(qorString("lexicon-first"));
  qorStringLexicon b(qorString("lexicon-second"));
  a = b;
  EXPECT_EQ(FindItem("lexicon-first"), nullptr);
  EXPECT_EQ(CountOf("lexicon-second"), 2u);
  a.SetString("lexicon-third");
  EXPECT_EQ(CountOf("lexicon-second"), 1u);
  EXPECT_EQ(CountOf("lexicon-third"), 1u);
  a = qorStringLexicon();
  EXPECT_EQ(FindItem("lexicon-third"), nullptr);
}

TEST(StringLexicon, ReleasingAnUnknownHashDoesNothing) {
  const unsigned before = qorStringLexicon_GetDatabaseCount();
  const qorString text("lexicon-never-entered");
  qorStringLexicon::RemoveString(qorStringLexicon::Hash(text), &text);
  EXPECT_EQ(qorStringLexicon_GetDatabaseCount(), before);
}

// Random sequence of makes, copies, sets and drops checked against a model of the live handles.
TEST(StringLexicon, TableStaysSortedWithExactCountsUnderRandomUse) {
  // The fixed seed gives the same sequence on every run, so a failure can be repeated.
  std::mt19937 random(1234);
  std::vector<qorString> texts;
  for (int i = 0; i < 40; ++i) {
    texts.emplace_back("lexicon-random-");
    texts.back().push_back(static_cast<char>('A' + i));
  }
  std::vector<std::unique_ptr<qorStringLexicon>> handles;
  for (int step = 0; step < 3000; ++step) {
    const int action = static_cast<int>(random() % 4);
    // With no handle left to copy, set or drop, any action becomes a make; this also keeps the
    // modulo by handles.size() below from dividing by zero.
    if (action == 0 || handles.empty()) {
      handles.push_back(std::make_unique<qorStringLexicon>(texts[random() % texts.size()]));
    } else if (action == 1) {
      handles.push_back(std::make_unique<qorStringLexicon>(*handles[random() % handles.size()]));
    } else if (action == 2) {
      handles[random() % handles.size()]->SetString(texts[random() % texts.size()]);
    } else {
      handles.erase(handles.begin() + static_cast<long>(random() % handles.size()));
    }
  }
  ExpectTableSortedAndUnique();
  std::map<qorString, unsigned> live;
  for (const auto& handle : handles) ++live[handle->GetString()];
  // live[text] creates a 0 for a text without handles, which matches the 0 that CountOf gives for
  // a missing entry.
  for (const qorString& text : texts) EXPECT_EQ(CountOf(text), live[text]) << text;
  handles.clear();
  for (const qorString& text : texts) EXPECT_EQ(FindItem(text), nullptr);
}

TEST(StringLexicon, AlphabeticSorterOrdersByText) {
  std::map<qorStringLexicon, int, qorStringLexiconAlphabeticSorter> byName;
  byName[qorStringLexicon(qorString("lexicon-b"))] = 2;
  byName[qorStringLexicon(qorString("lexicon-a"))] = 1;
  byName[qorStringLexicon()] = 0;
  auto it = byName.begin();
  EXPECT_TRUE(it->first.GetString().empty());
  EXPECT_EQ((++it)->first.GetString(), qorString("lexicon-a"));
  EXPECT_EQ((++it)->first.GetString(), qorString("lexicon-b"));
  // A fresh handle finds the element stored under an earlier one, because the sorter goes by text.
  EXPECT_EQ(byName[qorStringLexicon(qorString("lexicon-a"))], 1);
}

// "a" and "\x01\xF0a" share a hash: the prefix hashes to 0.
TEST(StringLexiconDeathTest, HashCollisionBetweenTwoTextsIsFatal) {
  // The literal is split because c is a hex digit: written together, \xF0c would be read as a
  // single escape. The first handle has to be alive when the second is made, or there would be no
  // entry to clash with.
  EXPECT_EXIT(
      {
        qorStringLexicon a(qorString("collide"));
        qorStringLexicon b(
            qorString("\x01\xF0"
                      "collide"));
      },
      ::testing::ExitedWithCode(1), "Generic fatal error");
  // SetString must notice the clash as well, even though the entry with the same hash is the one
  // this handle already holds.
  EXPECT_EXIT(
      {
        qorStringLexicon a(qorString("collide"));
        a.SetString(
            qorString("\x01\xF0"
                      "collide"));
      },
      ::testing::ExitedWithCode(1), "Generic fatal error");
}

}  // namespace
