#include "game/cutscenes/GM_CutSceneRoutines.h"

#include "game/cutscenes/GM_CutSceneParameter.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Words = std::vector<std::string>;

TEST(CutSceneText, CommentsAndWhiteSpaceCleanAsTheCompilerNeeds) {
  const struct {
    const char* in;
    bool simplify;
    const char* out;
  } cases[] = {
      {"a //c\n//d", false, "a \n"},
      {"a // rest of the text", false, "a "},
      {"x \"quoted // not safe\" y\nz", false, "x \"quoted \nz"},
      {"x \t\n  y", true, "x\ny"},
      {"x \t y", true, "x y"},
      {"  x  ", true, " x "},
      {"\t\n\tx", true, "\nx"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    std::string text = c.in;
    if (c.simplify)
      gmCutSceneRoutines::SimplifyWhiteSpace(text);
    else
      gmCutSceneRoutines::StripComments(text);
    EXPECT_EQ(text, c.out);
  }
}

TEST(CutSceneText, SplitCutsAtTheDelimiterAndKeepsEmptyTokens) {
  const char comma = ',';
  const struct {
    const char* text;
    int maximum;
    const char* delimiter;
    Words tokens;
  } cases[] = {
      {"a,,b", 0, &comma, {"a", "", "b"}},
      {"", 0, &comma, {""}},
      {"a b", 1, nullptr, {"a"}},
      {"a\tb c", 0, nullptr, {"a", "b", "c"}},
      {"a b c d", 3, nullptr, {"a", "b", "c"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    Words tokens = {"left over"};
    EXPECT_EQ(gmCutSceneRoutines::Split(tokens, c.text, c.maximum, c.delimiter), static_cast<int>(c.tokens.size()));
    EXPECT_EQ(tokens, c.tokens);
  }
}

TEST(CutSceneText, StatementWordsPartAtSpacesAndQuotesOnly) {
  const struct {
    const char* line;
    Words words;
  } cases[] = {
      {"playSound \"Door Slam\" 2", {"playSound", "Door Slam", "2"}},
      {"", {}},
      {"waitTime\t2", {"waitTime\t2"}},
      {"triggerEvent  E   String(x)", {"triggerEvent", "E", "String(x)"}},
      {"a \"open to the end", {"a", "open to the end"}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line);
    Words words = {"stale"};
    EXPECT_EQ(SplitStatements(words, c.line), static_cast<int>(c.words.size()));
    EXPECT_EQ(words, c.words);
  }
}

TEST(CutSceneText, AKeywordCountsOnlyAsAWholeWordFollowedByWhiteSpace) {
  const struct {
    const char* text;
    std::vector<std::size_t> at;
  } cases[] = {
      {"event E", {0}},
      {"pooledevent E", {}},
      {"x event", {}},
      {"event\nevent y", {0, 6}},
      {"events y", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    std::vector<std::size_t> positions = {99};
    gmCutSceneRoutines::GetSubstringOccurances(c.text, "event", positions);
    std::vector<std::size_t> expected = {99};
    expected.insert(expected.end(), c.at.begin(), c.at.end());
    EXPECT_EQ(positions, expected) << "appended, never cleared";
  }
}

TEST(CutSceneText, GetLineKeepsTheTextFromThePositionToTheLineEnd) {
  std::string text = "one\ntwo three\nfour";
  gmCutSceneRoutines::GetLine(text, 4);
  EXPECT_EQ(text, "two three");
  text = "tail";
  gmCutSceneRoutines::GetLine(text, 10);
  EXPECT_EQ(text, "");
}

TEST(CutSceneParameter, TheFirstTypeWordTheTextHoldsDecidesItsValue) {
  {
    gmCutSceneParameter p("Int(7)");
    EXPECT_EQ(p.GetTag(), gmCutSceneParameter::Tag_Int);
    EXPECT_EQ(p.GetInt(), 7);
  }
  {
    gmCutSceneParameter p("Vector3D(1,2)");
    EXPECT_EQ(p.GetTag(), gmCutSceneParameter::Tag_Vector3D);
    EXPECT_FLOAT_EQ(p.GetVector3D().x, 1.0f);
    EXPECT_FLOAT_EQ(p.GetVector3D().y, 2.0f);
    EXPECT_FLOAT_EQ(p.GetVector3D().z, 0.0f);
  }
  {
    gmCutSceneParameter p("Color(1,0,0,0.5)");
    EXPECT_EQ(p.GetTag(), gmCutSceneParameter::Tag_Color);
    EXPECT_FLOAT_EQ(p.GetColor().r, 1.0f);
    EXPECT_FLOAT_EQ(p.GetColor().g, 0.0f);
    EXPECT_FLOAT_EQ(p.GetColor().a, 0.5f);
  }
  {
    // "String" is tested first and found anywhere, even inside another word.
    gmCutSceneParameter p("Vector3DStringish(a b)");
    EXPECT_EQ(p.GetTag(), gmCutSceneParameter::Tag_String);
    EXPECT_EQ(p.GetString(), "a");
  }
  {
    gmCutSceneParameter p("Bool(true)");
    EXPECT_TRUE(p.GetBool());
    EXPECT_FALSE(gmCutSceneParameter("Bool(yes)").GetBool());
  }
  {
    gmCutSceneParameter p("Vector2D(3, 4)");
    EXPECT_FLOAT_EQ(p.GetVector2D().x, 3.0f);
    EXPECT_FLOAT_EQ(p.GetVector2D().y, 4.0f) << "white space may stand before a number";
    gmCutSceneParameter q("Vector2D(3 ,4)");
    EXPECT_FLOAT_EQ(q.GetVector2D().y, 0.0f) << "a comma must follow the number directly";
  }
  {
    gmCutSceneParameter p("Int(x)");
    EXPECT_EQ(p.GetInt(), 0);
    gmCutSceneParameter none("Nothing(1)");
    EXPECT_EQ(none.GetTag(), gmCutSceneParameter::Tag_None);
    EXPECT_FLOAT_EQ(none.GetColor().r, 1.0f) << "defaults: white";
  }
}

TEST(CutSceneParameter, TheWrittenFormReadsBackToTheSameValue) {
  const char* cases[] = {"String(door)",          "Vector2D(1.500,-2.000)", "Vector3D(1.000,2.000,3.000)",
                         "Vector4D(1.000,2.000,3.000,4.000)", "Int(-12)", "Color(0.250,0.500,0.750,1.000)",
                         "Bool(false)",           "Float(2.500)"};
  for (const char* text : cases) {
    SCOPED_TRACE(text);
    const gmCutSceneParameter p(text);
    EXPECT_EQ(p.GetAsOutputString(), text);
    EXPECT_EQ(gmCutSceneParameter(p.GetAsOutputString()).GetAsOutputString(), text);
  }
  EXPECT_EQ(gmCutSceneParameter("nothing").GetAsOutputString(), "NULL");
}

}  // namespace
