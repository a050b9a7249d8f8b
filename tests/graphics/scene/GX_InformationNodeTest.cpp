/*
 * Checks that gxInformationNode keeps its integer, string and boolean dictionaries through
 * writing, reading and cloning. The parameterised tests run once in text and once in binary; their
 * input is a node filled in memory and sent through RoundTrip, a description line that
 * ReadDescribed turns into bytes, or a hand-written block given straight to gxSerialiseDictionary.
 * The graphics library is set up before a test's nodes and outlives them.
 */
#include "graphics/scene/GX_InformationNode.h"

#include "graphics/scene/GX_ExporterInformation.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_SceneNodeIO.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_SerialiserWriter.h"
#include "tools/TL_SceneDescription.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace {

class InformationNodes : public ::testing::TestWithParam<bool> {
 protected:
  bool Binary() const { return GetParam(); }
  std::unique_ptr<gxInformationNode> RoundTrip(gxInformationNode& node) {
    std::unique_ptr<gxSceneNode> read = ts::ReadNode(ts::WriteNode(node, Binary()), Binary());
    auto* information = dynamic_cast<gxInformationNode*>(read.get());
    EXPECT_NE(information, nullptr);
    // Both pointers refer to the same node, so this one lets go before the returned pointer takes
    // ownership; otherwise the node would be deleted twice.
    read.release();
    return std::unique_ptr<gxInformationNode>(information);
  }
  // A scene "Root" holding one node of the description line `line`, read back.
  std::unique_ptr<gxSceneNode> ReadDescribed(const std::string& line) {
    std::string error;
    const auto nodes = tl::ParseSceneDescription("SceneNode Root - 0 0 0 0 1\n" + line + "\n", error);
    EXPECT_EQ(error, "");
    return ts::ReadNode(tl::SceneWriter(nodes, Binary()).Write(), Binary());
  }

  ts::GraphicsLibrary library;
};

TEST_P(InformationNodes, EveryDictionaryRoundTripsWithItsNodeData) {
  gxInformationNode node;
  node.SetName("Facts");
  node.SetPosition(1.0f, 2.0f, 3.0f);
  node.GetIntegerDictionary()["Count"] = -7;
  node.GetStringDictionary()["Author"] = "someone \\ else";
  node.GetStringDictionary()["Empty"] = "";
  node.GetBooleanDictionary()["Native"] = true;
  // A false entry must come back as a key holding false; comparing the whole dictionaries would
  // notice if it were left out.
  node.GetBooleanDictionary()["Winding"] = false;
  std::unique_ptr<gxInformationNode> read = RoundTrip(node);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->GetIntegerDictionary(), node.GetIntegerDictionary());
  EXPECT_EQ(read->GetStringDictionary(), node.GetStringDictionary());
  EXPECT_EQ(read->GetBooleanDictionary(), node.GetBooleanDictionary());
  EXPECT_STREQ(read->GetName(), "Facts");
  ASSERT_NE(read->GetLocalToParentTransform(), nullptr);
}

TEST_P(InformationNodes, EmptyDictionariesStayEmpty) {
  gxInformationNode node;
  std::unique_ptr<gxInformationNode> read = RoundTrip(node);
  ASSERT_NE(read, nullptr);
  EXPECT_TRUE(read->GetIntegerDictionary().empty());
  EXPECT_TRUE(read->GetStringDictionary().empty());
  EXPECT_TRUE(read->GetBooleanDictionary().empty());
}

TEST_P(InformationNodes, ExporterNodesOfBothVersionsLoad) {
  for (const int version : {1, 2}) {
    SCOPED_TRACE(version);
    std::unique_ptr<gxSceneNode> root =
        ReadDescribed("InformationNode ExporterInfo Root 0 0 0 0 1 exporter " + std::to_string(version));
    ASSERT_NE(root, nullptr);
    auto* information = dynamic_cast<gxInformationNode*>(root->GetFirstChild());
    ASSERT_NE(information, nullptr);
    EXPECT_STREQ(information->GetName(), gxExporterInformation::ExporterInfo_NodeName);
    // This entry is 1 for both versions, so it does not follow the loop's value. A missing key
    // makes at() throw, where [] would insert one and hide the gap.
    EXPECT_EQ(information->GetIntegerDictionary().at(gxExporterInformation::ExporterVersionNumber), 1);
    EXPECT_EQ(information->GetStringDictionary().at(gxExporterInformation::ExporterName), "tl_scene_generator");
    // Version 1 has no boolean dictionary.
    EXPECT_EQ(information->GetBooleanDictionary().size(), version == 1 ? 0u : 2u);
  }
}

TEST_P(InformationNodes, RepeatedKeyKeepsTheLaterValue) {
  ts::SerialiserWriter w(Binary());
  w.BeginBlock("IntegerDictionary");
  // The pairs stand in a vector, since a dictionary could not hold the key a twice. Reading meets
  // a = 1, then b = 2, then a = 3, and the last one has to win.
  for (const auto& [key, value] : std::vector<std::pair<std::string, int>>{{"a", 1}, {"b", 2}, {"a", 3}}) {
    w.String(key).Int(value).NewLine();
  }
  w.EndBlock();
  ts::SerialiserReader s(w.Bytes(), Binary());
  gxInformationNode::IntegerDictionary read;
  gxSerialiseDictionary(*s, "IntegerDictionary", read);
  EXPECT_EQ(read, (gxInformationNode::IntegerDictionary{{"a", 3}, {"b", 2}}));
}

INSTANTIATE_TEST_SUITE_P(TextAndBinary, InformationNodes, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "Binary" : "Text"; });

TEST(InformationNode, DictionariesAreWrittenInAscendingByteOrder) {
  ts::GraphicsLibrary library;
  gxInformationNode node;
  // The keys go in out of order. By unsigned byte value B (0x42) precedes a (0x61), a prefix
  // precedes the longer key and 0xC3 comes last; compared as signed chars, 0xC3 would be negative
  // and come first.
  for (const char* key : {"ab", "a", "\xC3\xA9t\xC3\xA9", "B"}) node.GetIntegerDictionary()[key] = 1;
  const std::string text = ts::WriteNode(node, false);
  // The quotes are part of the search, so that the key a does not match inside ab or another word.
  const std::size_t upper = text.find("\"B\"");
  const std::size_t lower = text.find("\"a\"");
  const std::size_t longer = text.find("\"ab\"");
  const std::size_t accented = text.find("\"\xC3\xA9t\xC3\xA9\"");
  // npos is the largest size_t, so this check and the three comparisons below together prove that
  // the other keys were found too.
  ASSERT_NE(accented, std::string::npos) << text;
  EXPECT_LT(upper, lower);
  EXPECT_LT(lower, longer);
  EXPECT_LT(longer, accented);
}

TEST(InformationNode, CloneCopiesTheDictionaries) {
  ts::GraphicsLibrary library;
  gxInformationNode node;
  node.GetIntegerDictionary()["n"] = 4;
  node.GetStringDictionary()["s"] = "text";
  node.GetBooleanDictionary()["b"] = true;
  std::unique_ptr<gxSceneNode> clone(node.Clone());
  auto* copy = dynamic_cast<gxInformationNode*>(clone.get());
  ASSERT_NE(copy, nullptr);
  // Changing the original after cloning shows that the copy has its own dictionary: it still
  // answers 4.
  node.GetIntegerDictionary()["n"] = 5;
  EXPECT_EQ(copy->GetIntegerDictionary().at("n"), 4);
  EXPECT_EQ(copy->GetStringDictionary().at("s"), "text");
  EXPECT_TRUE(copy->GetBooleanDictionary().at("b"));
}

}  // namespace
