// World-placed effect files (.wpb): the path from the node's name, which records move which node of the
// subtree, the bounding volume's two special radii, and the parameter values a tool reads back.
#include "game/effects/worldplaced/GM_DDEFileWPE.h"
#include "game/effects/worldplaced/GM_DDEFileWPE_SubNode.h"
#include "game/effects/worldplaced/GM_SerialiseBoundingVolume.h"

#include "files/PK_BinaryMemoryInputStream.h"
#include "files/PK_Serialiser.h"
#include "foundation/maths/ML_Transform.h"
#include "graphics/scene/GX_SceneNode.h"
#include "tests/support/TS_TempDataRoot.h"
#include "tests/support/TS_WritingSerialiser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

// File writes both records under the one name. Record a is the transform the node must still have
// when the file is read, and record b is the one it then gets.
struct NodeRecord {
  std::string name;
  gmDDEFileWPE_SubNode a;
  gmDDEFileWPE_SubNode b;
};

// Which of the last two members reaches the file depends on metaType: 0 writes value, 1 writes
// nodeName, and another number writes neither, so that entry ends after its meta type.
struct ParameterRecord {
  std::string name;
  int type;
  int metaType;
  std::string nodeName;
  float value = 0.0f;
};

gmDDEFileWPE_SubNode At(float x, float y, float z, mlQuaternion q = mlQuaternionIdentity) {
  gmDDEFileWPE_SubNode record;
  record.SetTransform(mlVector3D(x, y, z), q);
  return record;
}

// A .wpb file of those records, written as the game reads it.
std::string File(const std::vector<NodeRecord>& nodes, float radius = 2.0f,
                 const std::vector<ParameterRecord>& parameters = {}) {
  tsWritingSerialiser s(true);
  s.SetLabelWidth(18);
  int version = 1;
  bool sync = false;
  s.TextLabel("Version").Serialise(version);
  s.TextLabel("SyncBound").Serialise(sync);
  // Sixteen bytes of raw floats: the centre's three coordinates, then the radius the caller chose.
  // The centre stays 1 2 3, so a test can see whether a reader kept or dropped it.
  float volume[4] = {1.0f, 2.0f, 3.0f, radius};
  s.BinaryData(volume, 16);
  int count = static_cast<int>(nodes.size());
  s.TextLabel("NodeCount").Serialise(count);
  // Each record is copied because the list is const while the Serialise calls work on a modifiable
  // object.
  for (NodeRecord record : nodes) {
    s.BeginBlock(static_cast<const char*>(nullptr), nullptr);
    qorString name = record.name.c_str();
    s.StringData(name);
    record.a.Serialise(s);
    record.b.Serialise(s);
    s.EndBlock(static_cast<const char*>(nullptr));
  }
  int parameterCount = static_cast<int>(parameters.size());
  s.Serialise(parameterCount);
  for (ParameterRecord p : parameters) {
    qorString name = p.name.c_str();
    s.StringData(name).Serialise(p.type).Serialise(p.metaType);
    if (p.metaType == 1) {
      qorString nodeName = p.nodeName.c_str();
      s.StringData(nodeName);
    } else if (p.metaType == 0) {
      s.Serialise(p.value);
    }
  }
  return s.Bytes();
}

// "WPE_Fire Small" with "Flame" (at 1 0 0) holding "Spark", and a second node named "flame".
class WorldPlacedFile : public ::testing::Test {
 protected:
  // The order of the children matters. Walked from the root the nodes are root 0, "Flame" 1,
  // "Spark" 2 and "flame" 3, and the tests count on four nodes, on index 1 for flame and on second
  // coming last.
  WorldPlacedFile() {
    root = std::make_unique<gxSceneNode>();
    root->SetName("WPE_Fire Small");
    flame = Child(root.get(), "Flame");
    flame->SetPosition(1.0f, 0.0f, 0.0f);
    spark = Child(flame, "Spark");
    second = Child(root.get(), "flame");
  }
  static gxSceneNode* Child(gxSceneNode* parent, const char* name) {
    // Nothing in the fixture deletes the child. The root is the one node held by an owning
    // pointer, and the pointers kept to the others serve as long as it lives.
    auto* node = new gxSceneNode;
    node->SetName(name);
    node->SetParent(parent, gxSceneNode::kLastChild);
    return node;
  }
  static mlVector3D Position(const gxSceneNode* node) {
    // A node can be without a transform. It then counts as lying at its parent's origin, so a test
    // need not tell "no transform" from a zero one.
    const mlTransform* t = node->GetLocalToParentTransform();
    return t != nullptr ? t->GetTranslation() : mlVector3D(0.0f, 0.0f, 0.0f);
  }
  static mlQuaternion Orientation(const gxSceneNode* node) {
    const mlTransform* t = node->GetLocalToParentTransform();
    return t != nullptr ? t->GetRotation() : mlQuaternionIdentity;
  }
  bool Load(const std::string& bytes) {
    // The path is that of the fixture's first root name with its blank removed. Each call replaces
    // the file and reads it through a new gmDDEFileWPE, but the nodes keep what an earlier call
    // did to them.
    disc.Write("Levels/Sample/WPENodes/WPE_FireSmall.wpb", bytes);
    gmDDEFileWPE file("Levels/Sample/", root.get());
    return file.LoadFromFile(nullptr, nullptr);
  }

  tsTempDataRoot disc;
  std::unique_ptr<gxSceneNode> root;
  gxSceneNode* flame;
  gxSceneNode* spark;
  gxSceneNode* second;
};

TEST_F(WorldPlacedFile, ANameWithBlanksIsReadWithoutThemAndANameLeavingTheFolderHasNoFile) {
  EXPECT_EQ(gmDDEFileWPE::NodeBinaryPathname("Levels/Sample/", "WPE_Fire Small"),
            "Levels/Sample/WPENodes/WPE_FireSmall.wpb");
  EXPECT_TRUE(Load(File({{"Flame", At(1, 0, 0), At(4, 5, 6)}})));
  EXPECT_FLOAT_EQ(Position(flame).x, 4.0f);
  gmDDEFileWPE file("Levels/Sample/", root.get());
  EXPECT_EQ(file.GetNodeCount(), 4);
  // The same file under a name that climbs out of WPENodes/ is not read.
  disc.Write("Levels/Sample/evil.wpb", File({{"Flame", At(4, 5, 6), At(9, 9, 9)}}));
  // The second name shows why the names matter: from WPENodes/ the path goes into WPE_x, back out
  // and up once more, which ends at Levels/Sample/evil.wpb, the file just written.
  for (const char* name : {"WPE_../evil", "WPE_x/../../evil", "WPE_a\\b"}) {
    root->SetName(name);
    gmDDEFileWPE leaving("Levels/Sample/", root.get());
    EXPECT_FALSE(leaving.LoadFromFile(nullptr, nullptr)) << name;
  }
  // Record A in that file equals the flame's present place, 4 5 6, so reading it would have moved
  // the flame to 9.
  EXPECT_FLOAT_EQ(Position(flame).x, 4.0f);
  root->SetName("WPE_Missing");
  gmDDEFileWPE missing("Levels/Sample/", root.get());
  EXPECT_FALSE(missing.LoadFromFile(nullptr, nullptr));
}

TEST_F(WorldPlacedFile, RecordAMustMatchTheNodeForRecordBToMoveIt) {
  const float half = std::sqrt(0.5f);
  flame->SetOrientation(mlQuaternion(half, 0.0f, 0.0f, half));
  // The cases bracket the tolerance on each component: a difference of 0.00005 still matches and
  // 0.0001 does not. A negated quaternion is the same rotation, so it has to match too.
  const struct {
    const char* what;
    gmDDEFileWPE_SubNode a;
    gmDDEFileWPE_SubNode b;
    bool moves;
  } cases[] = {
      {"A equal", At(1, 0, 0, mlQuaternion(half, 0, 0, half)), At(2, 3, 4), true},
      {"A the negated orientation", At(1, 0, 0, mlQuaternion(-half, 0, 0, -half)), At(2, 3, 4), true},
      {"A 0.00005 off", At(1.00005f, 0, 0, mlQuaternion(half, 0, 0, half)), At(2, 3, 4), true},
      {"A 0.0001 off in x", At(1.0001f, 0, 0, mlQuaternion(half, 0, 0, half)), At(2, 3, 4), false},
      {"A 0.0001 off in the orientation", At(1, 0, 0, mlQuaternion(half, 0.0001f, 0, half)), At(2, 3, 4), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // A case that matched leaves the node at 2 3 4 with the identity orientation. Without this
    // reset record A of the following case could not match.
    flame->SetPosition(1.0f, 0.0f, 0.0f);
    flame->SetOrientation(mlQuaternion(half, 0.0f, 0.0f, half));
    // The record's name differs from both nodes' names in case alone, so it fits "Flame" and
    // "flame" alike; the checks below show that the first in traversal order takes it.
    ASSERT_TRUE(Load(File({{"FLAME", c.a, c.b}})));
    EXPECT_FLOAT_EQ(Position(flame).x, c.moves ? 2.0f : 1.0f);
    EXPECT_FLOAT_EQ(Position(flame).z, c.moves ? 4.0f : 0.0f);
    EXPECT_FLOAT_EQ(Orientation(flame).w, c.moves ? 1.0f : half) << "B's identity is set too";
    EXPECT_FLOAT_EQ(Position(second).x, 0.0f) << "the second of the name is never moved";
  }
}

TEST_F(WorldPlacedFile, RecordBWithNoFlagsPutsTheNodeAtItsParentsOriginAndUnknownNamesAreSkipped) {
  spark->SetPosition(0.0f, 2.0f, 0.0f);
  gmDDEFileWPE_SubNode none;
  // The unknown name comes first on purpose: its two records still have to be read past, or the
  // "Spark" record after it would be read from the wrong place.
  ASSERT_TRUE(Load(File({{"Nobody", At(0, 2, 0), At(7, 7, 7)}, {"Spark", At(0, 2, 0), none}})));
  EXPECT_EQ(none.flags, 0);
  EXPECT_FLOAT_EQ(Position(spark).y, 0.0f);
  EXPECT_FLOAT_EQ(Orientation(spark).w, 1.0f);
  EXPECT_FLOAT_EQ(Position(flame).x, 1.0f);
}

TEST_F(WorldPlacedFile, TheVolumeIsSetEvenWithoutNodesAndItsTwoSpecialRadiiDropTheCentre) {
  // A negative radius becomes the zero-radius constant and a huge one the infinite constant, both
  // with the centre at 0. A radius of exactly 0 is an ordinary value and keeps its centre 1 2 3.
  const struct {
    float radius;
    mlVector3D centre;
    float expected;
  } cases[] = {
      {2.0f, mlVector3D(1, 2, 3), 2.0f},
      {-5.0f, mlVector3D(0, 0, 0), gxBoundingVolumeZeroRadius},
      {3.4028235e37f, mlVector3D(0, 0, 0), gxBoundingVolumeInfiniteRadius},
      {0.0f, mlVector3D(1, 2, 3), 0.0f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.radius);
    ASSERT_TRUE(Load(File({}, c.radius)));
    for (const gxBoundingVolume& v : {root->GetBoundingVolume(), root->GetBoundingVolumeTree()}) {
      EXPECT_EQ(v.GetSphereRadius(), c.expected);
      EXPECT_EQ(v.GetSphereCentre().x, c.centre.x);
      EXPECT_EQ(v.GetSphereCentre().z, c.centre.z);
    }
  }
}

TEST_F(WorldPlacedFile, ParametersTakeTheFirstMatchingFormalAndNodeNamesResolveToTheLastNode) {
  gmDDEFileFX_Parameter size{"Size", ParameterType_Float, {}};
  // The value put in a formal is its default. The 7 here must give way to the file's 3, while
  // Glow's 0.5 must survive because its entry carries no usable value.
  size.value.f = 7.0f;
  gmDDEFileFX_Parameter target{"Target", ParameterType_Vector3D, {}};
  gmDDEFileFX_Parameter untouched{"Glow", ParameterType_Float, {}};
  untouched.value.f = 0.5f;
  std::vector<gmDDEFileFX_Parameter*> formal = {&size, &target, &untouched};
  // Entry i belongs to formal i, so the array needs as many entries as the list of formals. The
  // file's own order and number of parameters do not matter.
  gmDDEFileWPE_Parameter values[3];
  const std::string bytes =
      File({}, 2.0f,
           {{"SIZE", ParameterType_Float, 0, "", 3.0f},
            {"Size", ParameterType_Int, 0, "", 9.0f},  // no formal of that type: dropped
            {"target", ParameterType_Vector3D, 1, "FLAME"},
            {"Glow", ParameterType_Float, 5}});
  pkBinaryMemoryInputStream stream(bytes.data(), static_cast<int>(bytes.size()));
  pkSerialiser s(stream);
  gmDDEFileWPE file("Levels/Sample/", root.get());
  // The formals and the output array have to be set before Serialise, which matches names and
  // types against them while it reads.
  file.SetParameters(&formal, values);
  file.Serialise(s, true, nullptr);
  EXPECT_EQ(values[0].metaType, 0);
  EXPECT_FLOAT_EQ(values[0].value.f, 3.0f);
  EXPECT_EQ(values[1].metaType, 1);
  EXPECT_EQ(values[1].node, second) << "\"flame\" comes after \"Flame\" in traversal order";
  EXPECT_EQ(values[2].metaType, 0) << "an unknown meta type leaves the entry unset, then the default";
  EXPECT_FLOAT_EQ(values[2].value.f, 0.5f);
  EXPECT_FALSE(file.GetSyncBound());
}

TEST_F(WorldPlacedFile, WritingWithAListGivesTheToolsExportedRecordsBack) {
  // A list has one entry per node in traversal order, hence 4, with entry 1 for the flame.
  gmDDEFileWPE_SubNodeList exported(4);
  exported.nodes[1] = At(1, 0, 0);
  gmDDEFileWPE writer("Levels/Sample/", root.get());
  tsWritingSerialiser out(true);
  // For each node the list's entry goes out as record A and the node's present transform as record
  // B. The reads below depend on this: B tells whether the node has moved since, and A is what the
  // tool gets back if not.
  writer.Serialise(out, false, &exported);
  // Move the node: read back with a list, B no longer equals the node, so the list takes the current one.
  flame->SetPosition(5.0f, 0.0f, 0.0f);
  gmDDEFileWPE_SubNodeList back(4);
  pkBinaryMemoryInputStream stream(out.Bytes().data(), static_cast<int>(out.Bytes().size()));
  pkSerialiser in(stream);
  gmDDEFileWPE reader("Levels/Sample/", root.get());
  reader.Serialise(in, false, &back);
  EXPECT_FLOAT_EQ(back.nodes[1].position.x, 5.0f);
  EXPECT_FLOAT_EQ(Position(flame).x, 5.0f) << "reading with a list changes no node";
  // Unmoved, B matches and the list takes A.
  flame->SetPosition(1.0f, 0.0f, 0.0f);
  pkBinaryMemoryInputStream again(out.Bytes().data(), static_cast<int>(out.Bytes().size()));
  pkSerialiser in2(again);
  reader.Serialise(in2, false, &back);
  EXPECT_FLOAT_EQ(back.nodes[1].position.x, 1.0f);
  // The orientation was the identity, so the position flag is the one flag set.
  EXPECT_EQ(back.nodes[1].flags, gmDDEFileWPE_SubNode::c_positionStored);
}

}  // namespace
