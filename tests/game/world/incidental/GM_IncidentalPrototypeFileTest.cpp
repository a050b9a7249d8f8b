// The incidental prototype file: a set written and read back in both forms, the older record and prototype
// versions, and the fatal stops for bad counts, bad collision types and a file cut short.
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelSphere.h"
#include "game/world/incidental/GM_IncidentalCullLogic_Normal.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_IncidentalScene.h"
#include "tests/support/TS_SerialiserReader.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The name is what tells the tests which model came back from the file.
gxSceneNode* Named(const char* name) {
  auto* node = new gxSceneNode;
  node->SetName(name);
  return node;
}

// The logics a prototype's template names: the cull logic "Normal" and the update logic "Spin".
void AddLogics(gmIncidentalScene& scene) {
  // Both the writing and the reading scene need these. The file holds the logics by name, and a
  // name is turned into an index of the scene that reads it. Each is the first of its kind, so the
  // tests expect index 0 for both.
  scene.LogicSet().AddCullLogic(*new gmIncidentalCullLogic_Normal("Normal"));
  scene.LogicSet().AddUpdateLogic(*new ts::NotingUpdateLogic("Spin"));
}

// "Crate": a main model, two alternatives with collision shapes of their own, a box, a template naming two
// logics and a message type; "Barrel": a sphere and no alternative.
std::string WrittenSet(bool binary) {
  // With false the logic set has no "Default" placeholder, so the logics added next begin at index
  // 0.
  ts::IncidentalSceneFixture fixture(false);
  gmIncidentalScene& scene = *fixture.scene;
  AddLogics(scene);
  gmIncidentalPrototype crate;
  crate.name = "Crate";
  crate.scene = Named("CrateModel");
  crate.alternativeSceneCount = 2;
  crate.alternativeScenes[0] = Named("Broken0");
  crate.alternativeScenes[1] = Named("Broken1");
  // Two slots are counted but only the second is filled, so the file has to carry an empty slot
  // and keep the sphere at index 1.
  crate.alternativeCollisionModelCount = 2;
  crate.alternativeCollisionModels[1] = new plCollisionModelSphere(mlVector3D(0, 0, 1), 0.25f);
  crate.collisionModel = new plCollisionModelBox(mlVector3D(-1, -1, 0), mlVector3D(1, 1, 2));
  crate.mass = 2.5f;
  crate.bounds.lower = mlVector3D(-1, -1, 0);
  crate.bounds.upper = mlVector3D(1, 1, 2);
  crate.templateObject.transform.SetTranslation(mlVector3D(0, 0, 3));
  crate.templateObject.lodIndex = 2;
  crate.templateObject.priority = 7;
  crate.templateObject.className = "Crates";
  // The last argument is false because a template is not a live record: it takes the index of the
  // logic, and the logic's attach is not run.
  gmIncidentalUtil::ApplyCullLogic(crate.templateObject, scene, "Normal", false);
  gmIncidentalUtil::ApplyUpdateLogic(crate.templateObject, scene, "Spin", false);
  scene.AddPrototype(crate);
  gmIncidentalPrototype barrel;
  barrel.name = "Barrel";
  barrel.collisionModel = new plCollisionModelSphere(mlVector3D(0, 0, 0.5f), 0.5f);
  scene.AddPrototype(barrel);
  tsWritingSerialiser writer(binary);
  // One function serves both directions: false writes the set, and true, as in ReadSet, reads it.
  scene.SerialisePrototypeSet(writer, false);
  return writer.Bytes();
}

// Reads the bytes into the fixture's scene (its logics added first).
void ReadSet(ts::IncidentalSceneFixture& fixture, const std::string& bytes, bool binary) {
  // If the logics were missing, the template's names would not be found and its indices would
  // point past the end of the lists.
  AddLogics(*fixture.scene);
  ts::SerialiserReader reader(bytes, binary);
  fixture.scene->SerialisePrototypeSet(*reader, true);
}

// The parameter is the form of the file: true for binary, false for text.
class IncidentalPrototypeFile : public ::testing::TestWithParam<bool> {
 protected:
  // Lives for the whole test, around both the writing and the reading of the scene nodes. The
  // plain tests below create their own before they write anything.
  ts::GraphicsLibrary graphics;
};

TEST_P(IncidentalPrototypeFile, ASetWrittenAndReadBackIsEqual) {
  const std::string bytes = WrittenSet(GetParam());
  ts::IncidentalSceneFixture fixture(false);
  ReadSet(fixture, bytes, GetParam());
  const gmIncidentalScene& scene = *fixture.scene;
  ASSERT_EQ(scene.PrototypeCount(), 2);
  const gmIncidentalPrototype& crate = *scene.Prototype(0);
  EXPECT_EQ(crate.name, "Crate");
  ASSERT_NE(crate.scene, nullptr);
  EXPECT_STREQ(crate.scene->GetName(), "CrateModel");
  ASSERT_EQ(crate.alternativeSceneCount, 2);
  EXPECT_STREQ(crate.alternativeScenes[1]->GetName(), "Broken1");
  ASSERT_EQ(crate.alternativeCollisionModelCount, 2);
  EXPECT_EQ(crate.alternativeCollisionModels[0], nullptr);
  ASSERT_NE(crate.alternativeCollisionModels[1], nullptr);
  EXPECT_EQ(crate.alternativeCollisionModels[1]->GetType(), plCollisionModel::kTypeSphere);
  ASSERT_NE(crate.collisionModel, nullptr);
  EXPECT_EQ(crate.collisionModel->GetType(), plCollisionModel::kTypeBox);
  EXPECT_FLOAT_EQ(crate.mass, 2.5f);
  EXPECT_FLOAT_EQ(crate.bounds.upper.z, 2.0f);
  const gmIncidentalObject& t = crate.templateObject;
  EXPECT_EQ(t.cullLogic, 0);
  EXPECT_EQ(t.updateLogic, 0);
  EXPECT_EQ(t.reactionLogic[gmIncidentalEvent_Collision], 0) << "\"Default\": one past the empty list";
  EXPECT_EQ(t.lodIndex, 2);
  EXPECT_EQ(t.priority, 7);
  EXPECT_EQ(t.className, "Crates");
  EXPECT_FLOAT_EQ(t.transform.GetTranslation().z, 3.0f);
  EXPECT_TRUE(ts::IncidentalLogicNotes().empty()) << "the template's logics are set without attaching";
  EXPECT_EQ(scene.Prototype(1)->scene != nullptr, true) << "a missing model is written as an empty node";
  EXPECT_EQ(scene.Prototype(1)->collisionModel->GetType(), plCollisionModel::kTypeSphere);

  // Written again, the same bytes.
  tsWritingSerialiser again(GetParam());
  // Compares what the checks above leave out: a value lost or changed in reading would show up as
  // different bytes.
  fixture.scene->SerialisePrototypeSet(again, false);
  EXPECT_EQ(again.Bytes(), bytes);
}

INSTANTIATE_TEST_SUITE_P(BothForms, IncidentalPrototypeFile, ::testing::Values(false, true));

// The text form with `from` replaced by `to` (once).
std::string Edited(const std::string& from, const std::string& to) {
  // Replaces the first match, which lies in "Crate" because that prototype is written first. The
  // spacing in `from` has to match the written text exactly.
  std::string text = WrittenSet(false);
  const std::size_t at = text.find(from);
  // A fatal ASSERT cannot stand in a function that returns a value, so the check is repeated in
  // the `if`. Replacing at npos would throw.
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// The first line holding the label, with its end of line.
std::string FirstLine(const std::string& text, const std::string& label) {
  // The label must be in the text. For "a\n\tPriority 7\n" and "Priority" the label is at 3 and
  // the line break before it at 1, so the line starts at 2 and has 12 characters, its tab and line
  // end included. On the first line rfind gives npos, and adding 1 wraps it to 0.
  const std::size_t at = text.find(label);
  const std::size_t start = text.rfind('\n', at) + 1;
  return text.substr(start, text.find('\n', at) + 1 - start);
}

// Only the first record, that of "Crate", is turned into version 1. "Barrel" keeps its current
// record, so a count of two prototypes shows that the reader takes the version from each record
// and stays in step.
TEST(IncidentalPrototypeVersions, AVersionOneRecordHasNoMessageHandlerAndAFarClipScale) {
  ts::GraphicsLibrary graphics;
  std::string old = Edited("Version         7", "Version         1");
  // A version-1 record also lacks the later items: the class name and the priority.
  for (const char* label : {"MessageHandler", "StreamlinedClass", "Priority"}) {
    const std::string line = FirstLine(old, label);
    // The line is erased whole, with its end, so that the next item follows directly.
    old.erase(old.find(line), line.size());
  }
  const std::string lod = FirstLine(old, "LodIndex");
  // The old item takes the exact place of LodIndex, since the items are read in order. The written
  // lodIndex of 2 must then be missing from the template, which keeps 0.
  old.replace(old.find(lod), lod.size(), "\t\t\tFarClipScale    5.5\n");
  ts::IncidentalSceneFixture fixture(false);
  ReadSet(fixture, old, false);
  ASSERT_EQ(fixture.scene->PrototypeCount(), 2);
  const gmIncidentalObject& t = fixture.scene->Prototype(0)->templateObject;
  EXPECT_EQ(t.lodIndex, 0) << "the far clip scale is read and dropped";
  EXPECT_EQ(t.messageType, -1);
  EXPECT_EQ(t.updateLogic, 0);
  EXPECT_FLOAT_EQ(fixture.scene->Prototype(0)->mass, 2.5f) << "the mass after it is read in step";
}

TEST(IncidentalPrototypeVersions, AVersionTwoPrototypeHasNoAlternativeCollisionModels) {
  ts::GraphicsLibrary graphics;
  std::string text = Edited("Version         3", "Version         2");
  // The two alternative collision items after the main one go.
  const std::size_t main = text.find("CollisionModelType:");
  // The first "CollisionModelType:" belongs to the main shape and the second to alternative 0. The
  // cut runs from there to the start of the line with the next "~IncidentalObject", so it takes
  // both alternatives, the empty one too, and leaves that line whole.
  const std::size_t first = text.find("CollisionModelType:", main + 1);
  const std::size_t record = text.find("~IncidentalObject", first);
  text.erase(first, text.rfind('\n', record) + 1 - first);
  ts::IncidentalSceneFixture fixture(false);
  ReadSet(fixture, text, false);
  ASSERT_EQ(fixture.scene->PrototypeCount(), 2);
  const gmIncidentalPrototype& crate = *fixture.scene->Prototype(0);
  // The alternative models are still read in version 2; it is their collision shapes alone that
  // are absent.
  EXPECT_EQ(crate.alternativeSceneCount, 2);
  EXPECT_EQ(crate.alternativeCollisionModelCount, 0);
  ASSERT_NE(crate.collisionModel, nullptr);
  EXPECT_EQ(crate.collisionModel->GetType(), plCollisionModel::kTypeBox);
}

// The edited texts are made in the test's own process. Each read then runs in a child process,
// because a fatal stop ends the process with code 1. The pattern asks for the prototype's name
// first and the reason after it.
TEST(IncidentalPrototypeVersions, BadCountsTypesAndCutFilesAreFatalNamingThePrototype) {
  ts::GraphicsLibrary graphics;
  const struct {
    const char* name;
    std::string text;
    const char* report;
  } cases[] = {
      {"nine alternatives", Edited("AlternativeSceneCount 2", "AlternativeSceneCount 9"), "AlternativeSceneCount 9"},
      {"a type outside -1..4", Edited("CollisionModelType: 2", "CollisionModelType: 7"), "collision model type 7"},
      {"cut short", WrittenSet(false).substr(0, WrittenSet(false).find("BoundingBoxMin")), "cut short"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EXIT(
        {
          ts::IncidentalSceneFixture fixture(false);
          ReadSet(fixture, c.text, false);
        },
        ::testing::ExitedWithCode(1), std::string("\"Crate\".*") + c.report);
  }
}

}  // namespace
