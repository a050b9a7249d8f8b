/*
 * Pins down the string helpers with small tables of inputs and expected results. Equality, prefix,
 * suffix and containment share the ExpectPredicate helper, since they have the same signature;
 * trimming and replacing change their string in place and so get a fresh copy for each row. Many
 * rows cover the edges: empty texts, a pattern longer than the text, and letters that differ in
 * case alone.
 */
#include "foundation/support/QOR_StringFunctions.h"

#include <gtest/gtest.h>

namespace {

struct PredicateCase {
  const char* a;
  const char* b;
  bool expected;
};

// Runs one predicate over a table and puts its name and both arguments in the failure text, as a
// bare true or false would not show which row failed. The arguments become qorString objects from
// plain C strings, so a row cannot hold a text with an embedded zero.
void ExpectPredicate(bool (*predicate)(const qorString&, const qorString&), const char* name,
                     std::initializer_list<PredicateCase> cases) {
  for (const PredicateCase& c : cases) {
    EXPECT_EQ(predicate(c.a, c.b), c.expected) << name << "(\"" << c.a << "\", \"" << c.b << "\")";
  }
}

TEST(StringFunctions, EqualityWithAndWithoutCase) {
  ExpectPredicate(qorStringEquals, "Equals",
                  {{"", "", true}, {"abc", "abc", true}, {"abc", "abC", false}, {"abc", "abcd", false}});
  ExpectPredicate(qorStringEqualsNoCase, "EqualsNoCase",
                  {{"Mesh", "mESH", true}, {"", "", true}, {"abc", "abcd", false}, {"abc", "abd", false}});
}

TEST(StringFunctions, EqualsComparesEveryByteIncludingEmbeddedZeros) {
  // The explicit length keeps the bytes after the zero; built from the bare literals, both strings
  // would be "a" and compare equal.
  const qorString a("a\0b", 3);
  const qorString b("a\0c", 3);
  EXPECT_FALSE(qorStringEquals(a, b));
  // Different lengths are unequal even where the C comparison would stop early.
  EXPECT_FALSE(qorStringEqualsNoCase(qorString("a\0b", 3), qorString("a")));
}

TEST(StringFunctions, ComparisonSigns) {
  EXPECT_LT(qorStringCompare("abc", "abd"), 0);
  EXPECT_GT(qorStringCompare("b", "abc"), 0);
  EXPECT_EQ(qorStringCompare("same", "same"), 0);
  EXPECT_GT(qorStringCompare("a", "B"), 0);  // by byte value: lower case sorts after upper
  // Ignoring case reverses the result of the line above: a now sorts before b.
  EXPECT_LT(qorStringCompareNoCase("a", "B"), 0);
  EXPECT_EQ(qorStringCompareNoCase("Levels", "LEVELS"), 0);
}

TEST(StringFunctions, PrefixAndSuffix) {
  // A text shorter than the prefix has to fail even though all its characters match, as "lev" does
  // against "levels". An empty prefix matches.
  ExpectPredicate(
      qorStringBegins, "Begins",
      {{"levels/one", "levels", true}, {"lev", "levels", false}, {"Levels", "levels", false}, {"abc", "", true}});
  ExpectPredicate(qorStringBeginsNoCase, "BeginsNoCase",
                  {{"Levels/One", "levels", true}, {"lev", "LEVELS", false}, {"KEY_Title", "key_", true}});
  ExpectPredicate(
      qorStringEnds, "Ends",
      {{"scene.gbin", ".gbin", true}, {"scene.gbin", ".GBIN", false}, {"bin", ".gbin", false}, {"x", "", true}});
  EXPECT_TRUE(qorStringBeginsNoCase("TEXTURES/wall.tga", "textures/"));
  EXPECT_FALSE(qorStringBeginsNoCase("tex", "textures/"));
}

TEST(StringFunctions, Containment) {
  ExpectPredicate(qorStringContains, "Contains",
                  {{"", "", true}, {"a", "ab", false}, {"abcabd", "abd", true}, {"abc", "B", false}});
  // The row "aab" with "AB" needs a restart after a partial match: a matches at index 0, the next
  // a is not b, and the real match begins at index 1.
  ExpectPredicate(qorStringContainsNoCase, "ContainsNoCase",
                  {{"anything", "", true},
                   {"", "", true},
                   {"", "a", false},
                   {"The Gate", "GATE", true},
                   {"aab", "AB", true},
                   {"ab", "abc", false},
                   {"abc", "abd", false}});
}

TEST(StringFunctions, CaseConversionTouchesOnlyAsciiLetters) {
  // The bytes 0xC4 and 0xE4 are a letter pair in Latin-1, so a conversion that went beyond ASCII
  // would change one of them.
  const qorString mixed("Mixed 123 \xC4\xE4 [z]");
  EXPECT_EQ(qorStringToUppercase(mixed), qorString("MIXED 123 \xC4\xE4 [Z]"));
  EXPECT_EQ(qorStringToLowercase(mixed), qorString("mixed 123 \xC4\xE4 [z]"));
  EXPECT_EQ(mixed, qorString("Mixed 123 \xC4\xE4 [z]"));  // the argument is left alone
}

TEST(StringFunctions, TrimTrailingCharacters) {
  // The second argument is a set of characters, not a suffix: "x;1" loses 1 and then ; although
  // the set lists them as "1;". A listed character inside the text stays, as in "a b".
  struct {
    const char* text;
    const char* set;
    const char* expected;
  } const cases[] = {
      {"name  ", " ", "name"},           {"    ", " ", ""},  {"", " ", ""}, {"a b", " ", "a b"},
      {"line\r\n\t", "\r\n\t ", "line"}, {"x;1", "1;", "x"},
  };
  for (const auto& c : cases) {
    qorString s(c.text);
    qorStringTrimTrailingCharacters(s, c.set);
    EXPECT_EQ(s, qorString(c.expected)) << '"' << c.text << '"';
  }
}

TEST(StringFunctions, SearchReplaceAllNeverRescansInsertedText) {
  // Replacing x by xx in "xx" gives four characters, one pair for each original x. A search that
  // went back over inserted text would find x in every replacement and never finish.
  struct {
    const char* text;
    const char* search;
    const char* replacement;
    const char* expected;
  } const cases[] = {
      {"aXa", "a", "aa", "aaXaa"}, {"aaa", "a", "", ""}, {"a\\b\\c", "\\", "/", "a/b/c"}, {"abab", "ab", "b", "bb"},
      {"none", "x", "y", "none"},  {"", "x", "y", ""},   {"xx", "x", "xx", "xxxx"},
  };
  for (const auto& c : cases) {
    qorString s(c.text);
    qorStringSearchReplaceAll(s, c.search, c.replacement);
    EXPECT_EQ(s, qorString(c.expected)) << '"' << c.text << "\" " << c.search << " -> " << c.replacement;
  }
}

TEST(StringFunctions, SearchReplaceAllWithAnEmptySearchLeavesTheTextAlone) {
  qorString s("abc");
  // An empty search text would match at every position without using up a character, so it has to
  // be handled as a case of its own.
  qorStringSearchReplaceAll(s, "", "");
  EXPECT_EQ(s, qorString("abc"));
  qorStringSearchReplaceAll(s, "", "z");
  EXPECT_EQ(s, qorString("abc"));
}

TEST(StringFunctions, FormatString) {
  EXPECT_EQ(qorFormatString("GlintorCapture%04d.tga", 7), qorString("GlintorCapture0007.tga"));
  EXPECT_EQ(qorFormatString("%s-%x", "id", 255), qorString("id-ff"));
  EXPECT_EQ(qorFormatString("%s", ""), qorString());
}

TEST(StringFunctions, FormatStringIsCutToTheSharedBuffer) {
  // The full result would be 5,001 characters; 4,095 are kept, so the closing ! is lost along with
  // 905 of the q's.
  const qorString longText(5000, 'q');
  const qorString result = qorFormatString("%s!", longText.c_str());
  EXPECT_EQ(result.size(), 4095u);
  EXPECT_EQ(result, qorString(4095, 'q'));
}

}  // namespace
