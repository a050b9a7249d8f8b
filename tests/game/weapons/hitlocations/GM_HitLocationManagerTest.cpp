// Hit locations: the files' volumes in build order, the node each follows, the shapes, the material rules,
// the cache of one file per key, the helper's volumes in the collision manager, the queries, the sample
// disc's files and the bad data that stops the program.
#include "game/weapons/hitlocations/GM_HitLocationManager.h"

#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationPrototype.h"
#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionManager.h"
#include "collision/PL_CollisionMaterial.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionModelCapsule.h"
#include "collision/PL_CollisionModelSphere.h"
#include "collision/PL_CollisionSubEntity.h"
#include "files/data/DB_DictionaryManager.h"
#include "foundation/maths/ML_Transform.h"
#include "game/actors/actors/GM_ActorBase.h"
#include "game/flow/collision/GM_CollisionManager.h"
#include "game/flow/collision/GM_CollisionMaterial.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_System.h"
#include "game/weapons/GM_CollisionHelper.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionHelper.h"
#include "game/weapons/hitlocations/GM_HitLocationCollisionSubEntity.h"
#include "game/weapons/hitlocations/GM_HitLocationDatabaseInfo.h"
#include "game/weapons/hitlocations/GM_HitLocationMaterialRules.h"
#include "game/weapons/hitlocations/GM_HitLocationTypes.h"
#include "tests/game/weapons/TS_HitLocationFiles.h"
#include "tests/support/TS_TempDataRoot.h"

#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace {

using tsHitLocation::HitLocationFile;
using tsHitLocation::ReadDataFile;
using tsHitLocation::Volume;

// A body on an animated model of the prototype (a spine 1 up and a head 1.6 up), placed in a world.
using FixtureActor = tsHitLocation::Body<gmActorBase>;

// The hit-location manager is not started by name here: it comes up with the systems that SetUp
// starts, and the tests query it straight away. The temporary data root begins without volume
// files, so a test sees only the .tdb files it wrote, and it must write one before the first
// lookup of that key because lookups are cached.
class HitLocations : public ::testing::Test {
 protected:
  // The scene systems start before the nodes are made, and the nodes are in place before
  // EnsureNeutralData runs. An actor can be built from the prototype only after all of this, which
  // is why tests create theirs through Actor() in the test body.
  void SetUp() override {
    gxSystem::Startup();
    gxSceneManager::Startup();
    dbDictionaryManager::Startup(true);
    gmCollisionManager::Startup();
    prototype.SetName("AnimProto_Fixture");
    AddNode("Spine", mlVector3D(0, 0, 1));
    AddNode("Head", mlVector3D(0, 0, 1.6f));
    prototype.EnsureNeutralData();
    // The one data file copied for each fixture test. Without it beside them in the temporary
    // root, the .tdb files written by the tests would lack the companion that the real data folder
    // has.
    root.Write("collision/HitLocation/hitlocation.tmd", ReadDataFile("collision/HitLocation/hitlocation.tmd"));
  }
  // The actors go first, while the collision manager still runs, because their helpers may have
  // volumes entered in it. After that the systems stop in the reverse of their starting order.
  void TearDown() override {
    actors.clear();
    if (gmCollisionManager::IsStartedUp()) gmCollisionManager::Shutdown();
    dbDictionaryManager::Shutdown();
    gxSceneManager::Shutdown();
    gxSystem::Shutdown();
  }
  void AddNode(const char* name, const mlVector3D& at) {
    // No pointer is kept and nothing is deleted here: SetParent hangs the node in the prototype's
    // tree. As each is added as the last child, Spine stays in front of Head, in the order of the
    // calls.
    auto* node = new gxSceneNode;
    node->SetName(name);
    node->SetPosition(at);
    node->SetParent(&prototype, gxSceneNode::kLastChild);
  }
  // The name written is the one a lookup with an empty key makes from the actor's name:
  // File("LightGrunt") gives HitLocation_LightGrunt.tdb. Writing the same name again replaces the
  // file on disk but not an entry already cached.
  void File(const std::string& actorName, const std::vector<Volume>& volumes) {
    root.Write("collision/HitLocation/HitLocation_" + actorName + ".tdb", HitLocationFile(volumes));
  }
  // The vector holds pointers, so a returned reference stays valid when later calls make the
  // vector grow. The same name may be used more than once, and each call gives a separate actor.
  FixtureActor& Actor(const char* name) {
    actors.push_back(std::make_unique<FixtureActor>(&prototype, name));
    return *actors.back();
  }

  tsTempDataRoot root;
  anAnimationPrototype prototype;
  // Declared after the prototype the actors are built on, so even without TearDown they would be
  // destroyed before it.
  std::vector<std::unique_ptr<FixtureActor>> actors;
};

// Both lookups compare names exactly, so "head" and "capsule" are unknown. An unknown hit location
// gives 0, which has no bit set and so matches no body part.
TEST(HitLocationTypes, NamesAreBitsAndModelTypesAreIndices) {
  struct Case {
    const char* name;
    int id;
  };
  for (const Case& c : {Case{"Standard", 0x1}, Case{"SubEntityContainer", 0x2}, Case{"UpperBody", 0x4},
                        Case{"Head", 0x10}, Case{"LeftForeArm", 0x80}, Case{"LeftWing", 0x400000},
                        Case{"Shield", 0x8000000}, Case{"head", 0}, Case{"", 0}, Case{"Invalid", 0}})
    EXPECT_EQ(gmGetHitLocationID(c.name), c.id) << c.name;
  // An unknown model type cannot give 0, as that is Sphere, so it gives 8, one past MeshAA at 7.
  // The sample-file test below relies on this 8 to tell a model type from other text.
  for (const Case& c : {Case{"Sphere", 0}, Case{"Box", 2}, Case{"Capsule", 6}, Case{"MeshAA", 7}, Case{"capsule", 8},
                        Case{"Invalid", 8}})
    EXPECT_EQ(gmGetCollisionModelType(c.name), c.id) << c.name;
}

// The file lists its objects in an order that differs from the build order, and one name is
// unknown. All five are counted as objects, but only four become descriptions, and the two body
// parts among them make up the sub-entity count.
TEST_F(HitLocations, TheMainVolumeComesFirstThenTheContainerThenTheBodyPartsInFileOrder) {
  File("LightGrunt", {{.name = "Head", .node = "Head"},
                      {.name = "NotAPart"},
                      {.name = "LeftWing", .node = "Spine"},
                      {.name = "SubEntityContainer", .radii = "2 0 0"},
                      {.name = "Standard", .radii = "0.75 0 0"}});
  FixtureActor& actor = Actor("LightGrunt");
  gmHitLocationDatabaseInfo* info = gmHitLocationManager::FindDatabaseInfo(actor.GetAnimationActor(), "");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->GetName(), "HitLocation_LightGrunt");
  const gmHitLocationDescriptionGroup& group = info->GetGroup();
  EXPECT_EQ(group.GetObjectCount(), 5);
  ASSERT_EQ(group.GetCount(), 4) << "the unknown name takes no slot";
  EXPECT_EQ(group.GetSubEntityCount(), 2);
  // Slot 0 comes from the fifth object and slot 1 from the fourth; Head and LeftWing, the first
  // and third objects, then keep their order from the file.
  const int ids[] = {0x1, 0x2, 0x10, 0x400000};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(group.Get(i).hitLocationId, ids[i]) << i;

  gmHitLocationCollisionHelper* helper = actor.Build();
  ASSERT_NE(helper->GetCollisionHelper(), nullptr);
  ASSERT_NE(helper->GetContainer(), nullptr);
  // The differing radii show which object each volume was built from: 0.75 belongs to Standard and
  // 2 to SubEntityContainer, so a swap of the two would be noticed.
  EXPECT_FLOAT_EQ(helper->GetCollisionHelper()->GetCollisionModel()->GetRadius(), 0.75f);
  EXPECT_FLOAT_EQ(helper->GetContainer()->GetCollisionModel()->GetRadius(), 2.0f);
  ASSERT_EQ(helper->GetHitLocationCount(), 2);
  EXPECT_EQ(helper->GetHitLocation(0)->GetBodyPart(), 0x10);
  EXPECT_EQ(helper->GetHitLocation(1)->GetBodyPart(), 0x400000);
  // Body parts are numbered from 0 apart from the main volume and the container. With two of them
  // the valid indices are 0 and 1, and an index past the end gives null instead of failing.
  EXPECT_EQ(helper->GetHitLocation(2), nullptr);
}

// Body parts are sub-entities of the container and not entities in their own right. With no
// container there is nothing to carry the head into the collision manager, so Enable leaves the
// helper disabled.
TEST_F(HitLocations, AFileWithBodyPartsOnlyBuildsNeitherMainNorContainer) {
  File("LightGrunt", {{.name = "Head", .node = "Head"}});
  gmHitLocationCollisionHelper* helper = Actor("LightGrunt").Build();
  EXPECT_EQ(helper->GetCollisionHelper(), nullptr);
  EXPECT_EQ(helper->GetContainer(), nullptr);
  EXPECT_EQ(helper->GetHitLocationCount(), 1);
  helper->Enable();
  EXPECT_FALSE(helper->IsEnabled()) << "no volume of its own to enable";
}

// A node index of -1 means the actor itself and -2 means no automatic update; both keywords match
// in any case. The actor is scaled by 2, so the inverse scale is 1 / 2 = 0.5 when "Actor" or an
// existing node is followed. An unknown or empty name also falls back to -1, but keeps a scale of
// 1, which is the only thing that sets it apart from "Actor".
TEST_F(HitLocations, TheAttachNodeDecidesWhatTheVolumeFollowsAndItsInverseScale) {
  struct Case {
    const char* node;
    int index;
    float inverseScale;
  };
  FixtureActor& actor = Actor("LightGrunt");
  actor.GetAnimationActor()->SetScale(2.0f);
  const short spine = actor.GetAnimationActor()->GetNodeIndex(qorString("Spine"));
  // If the node were not found, the Spine row would expect -1 and 0.5, the same as the "Actor"
  // row, and would no longer prove that a named node is followed.
  ASSERT_GE(spine, 0);
  const Case cases[] = {{"Actor", -1, 0.5f},         {"actor", -1, 0.5f},      {"ACTOR", -1, 0.5f},
                        {"NoAutoUpdate", -2, 1.0f},  {"noautoupdate", -2, 1.0f}, {"Spine", spine, 0.5f},
                        {"NoSuchNode", -1, 1.0f},    {"", -1, 1.0f}};
  int n = 0;
  for (const Case& c : cases) {
    // Each row needs a key of its own, since a second lookup of the same key would return the
    // cached first row. A key that is given is used as the file name without the "HitLocation_"
    // prefix, so the first row reads Case0.tdb.
    const std::string key = "Case" + std::to_string(n++);
    root.Write("collision/HitLocation/" + key + ".tdb", HitLocationFile({{.name = "Standard", .node = c.node}}));
    const gmHitLocationDatabaseInfo* info = gmHitLocationManager::FindDatabaseInfo(actor.GetAnimationActor(), key.c_str());
    ASSERT_EQ(info->GetGroup().GetCount(), 1) << c.node;
    EXPECT_EQ(info->GetGroup().Get(0).nodeIndex, c.index) << c.node;
    EXPECT_FLOAT_EQ(info->GetGroup().Get(0).inverseScale, c.inverseScale) << c.node;
  }
}

// The three radii mean something different for each model: a capsule takes its radius from x and
// half its length from z, a box takes all three as half extents, and a sphere reads x and ignores
// the rest, here two nines.
TEST_F(HitLocations, ShapesAreBuiltFromTheRadiiAtTheCentre) {
  File("LightGrunt", {{.name = "SubEntityContainer", .radii = "3 0 0"},
                      {.name = "Head", .model = "Capsule", .node = "Spine", .centre = "0 0 0.25", .radii = "0.5 0 1.0"},
                      {.name = "UpperBody", .model = "Box", .node = "Spine", .centre = "1 0 0", .radii = "0.5 0.25 1"},
                      {.name = "LowerBody", .model = "Sphere", .node = "Spine", .centre = "0 2 0", .radii = "0.3 9 9"},
                      {.name = "LeftArm", .model = "Mesh", .node = "Spine"},
                      {.name = "RightArm", .model = "Invalid", .node = "Spine"}});
  gmHitLocationCollisionHelper* helper = Actor("LightGrunt").Build();
  ASSERT_EQ(helper->GetHitLocationCount(), 5);

  const auto* capsule = dynamic_cast<const plCollisionModelCapsule*>(helper->GetHitLocation(0)->modelPath.GetSourceModel());
  ASSERT_NE(capsule, nullptr);
  EXPECT_FLOAT_EQ(2.0f * capsule->GetHalfLength(), 2.0f) << "length 2 x radii.z";
  EXPECT_FLOAT_EQ(capsule->GetCylinderRadius(), 0.5f) << "radius radii.x";
  EXPECT_FLOAT_EQ(capsule->GetAxis().z, 1.0f) << "along the node's z axis";
  EXPECT_FLOAT_EQ(capsule->GetCenter().z, 0.25f);

  const auto* box = dynamic_cast<const plCollisionModelBox*>(helper->GetHitLocation(1)->modelPath.GetSourceModel());
  ASSERT_NE(box, nullptr);
  // The box reaches from 0.5 to 1.5 in x, -0.25 to 0.25 in y and -1 to 1 in z. The first point is
  // just inside on all three axes; the second lies at the centre in x and z and is outside by y
  // alone.
  EXPECT_TRUE(box->IsPointInModel(mlVector3D(1.45f, 0.2f, 0.95f)));
  EXPECT_FALSE(box->IsPointInModel(mlVector3D(1.0f, 0.3f, 0.0f))) << "half extents (0.5, 0.25, 1) about (1, 0, 0)";

  const auto* sphere = dynamic_cast<const plCollisionModelSphere*>(helper->GetHitLocation(2)->modelPath.GetSourceModel());
  ASSERT_NE(sphere, nullptr);
  EXPECT_FLOAT_EQ(sphere->GetRadius(), 0.3f) << "radii.x alone";
  EXPECT_FLOAT_EQ(sphere->GetCenter().y, 2.0f);

  // Parts without a shape still take their slots, which is why the count above is 5 and the
  // indices of later parts do not shift. Code that walks the body parts must therefore expect a
  // null source model.
  EXPECT_EQ(helper->GetHitLocation(3)->modelPath.GetSourceModel(), nullptr) << "a mesh has no shape here";
  EXPECT_EQ(helper->GetHitLocation(4)->modelPath.GetSourceModel(), nullptr);
  helper->Enable();
  ASSERT_NE(helper->GetContainer()->entity, nullptr);
  // The container's entity is there only once the helper is enabled, so its list is read after
  // Enable. Of the five parts, LeftArm and RightArm have no shape and are left out, which gives 3.
  EXPECT_EQ(helper->GetContainer()->entity->subEntities->size(), 3u) << "only the body parts with a shape are tested";
}

// The overloads are easy to mix up: with one argument GetHitLocation takes a slot index, with two
// it takes a body-part bit and the position among the parts of that bit. The same bit may occur
// more than once in a file.
TEST_F(HitLocations, BodyPartsAreFoundByTheirBitAndCount) {
  File("LightGrunt", {{.name = "SubEntityContainer"},
                      {.name = "LeftWing", .node = "Spine"},
                      {.name = "Head", .node = "Head"},
                      {.name = "Head", .node = "Spine"}});
  gmHitLocationCollisionHelper* helper = Actor("LightGrunt").Build();
  EXPECT_EQ(helper->GetHitLocationCount(0x400000), 1);
  EXPECT_EQ(helper->GetHitLocationCount(0x10), 2);
  EXPECT_EQ(helper->GetHitLocationCount(0x8000000), 0);
  EXPECT_EQ(helper->GetHitLocation(0x400000, 0), helper->GetHitLocation(0));
  EXPECT_EQ(helper->GetHitLocation(0x400000, 1), nullptr) << "the second LeftWing";
  // The Heads sit in slots 1 and 2, so number 1 among them is slot 2. Its node, checked next, must
  // be Spine, which shows that the second Head was found and not the first.
  EXPECT_EQ(helper->GetHitLocation(0x10, 1), helper->GetHitLocation(2));
  EXPECT_EQ(helper->GetHitLocation(0x10, 1)->GetActorNode(),
            helper->GetActor()->GetAnimationActor()->GetNodeData(qorString("Spine")));
}

// With an empty key the manager derives the key from the actor's name, so actors of one name reach
// the same entry. The cached count rises only when a new key is seen.
TEST_F(HitLocations, OneFileIsLoadedPerKeyAndSharedByTheActorsOfThatName) {
  File("LightGrunt", {{.name = "Standard"}});
  File("MediumGrunt", {{.name = "Standard"}});
  FixtureActor& a = Actor("LightGrunt");
  FixtureActor& b = Actor("LightGrunt");
  FixtureActor& c = Actor("MediumGrunt");
  gmHitLocationDatabaseInfo* first = gmHitLocationManager::FindDatabaseInfo(a.GetAnimationActor(), "");
  EXPECT_EQ(gmHitLocationManager::FindDatabaseInfo(b.GetAnimationActor(), ""), first);
  // No actor is needed when the key is given. This is the key that the empty one above was turned
  // into, so the same entry comes back and the count stays at 1.
  EXPECT_EQ(gmHitLocationManager::FindDatabaseInfo(nullptr, "HitLocation_LightGrunt"), first) << "by key";
  EXPECT_EQ(gmHitLocationManager::GetCachedCount(), 1);
  EXPECT_NE(gmHitLocationManager::FindDatabaseInfo(c.GetAnimationActor(), ""), first);
  EXPECT_EQ(gmHitLocationManager::GetCachedCount(), 2);
  // Two actors share the file, each with volumes of its own.
  EXPECT_NE(a.Build()->GetCollisionHelper(), b.Build()->GetCollisionHelper());

  // A missing file: no volumes and no error, and it is not looked for again.
  FixtureActor& missing = Actor("Nobody");
  gmHitLocationCollisionHelper* none = missing.Build();
  EXPECT_EQ(none->GetCollisionHelper(), nullptr);
  EXPECT_EQ(none->GetHitLocationCount(), 0);
  // The failed lookup takes a cache entry as well, raising the count from 2 to 3, and the repeated
  // lookup finds that entry. A file added later under this name would go unnoticed while the
  // manager runs.
  EXPECT_EQ(gmHitLocationManager::GetCachedCount(), 3);
  gmHitLocationManager::FindDatabaseInfo(missing.GetAnimationActor(), "");
  EXPECT_EQ(gmHitLocationManager::GetCachedCount(), 3);

  gmHitLocationManager::Shutdown();
  EXPECT_FALSE(gmHitLocationManager::IsRunning());
  EXPECT_EQ(gmHitLocationManager::FindDatabaseInfo(a.GetAnimationActor(), ""), nullptr) << "not running";
  // Started again so that TearDown finds the systems in the state in which the other tests leave
  // them.
  gmHitLocationManager::Startup();
}

// This test does not use the fixture, so it starts and stops the collision manager itself; the
// materials can be looked up only in between. An empty material type and "Default" both leave the
// choice to the actor's name, while any other text is looked up as a material and a failed lookup
// does not fall back to the name.
TEST(HitLocationMaterialRules, EachFamilyTakesItsMaterials) {
  gmCollisionManager::Startup();
  struct Case {
    const char* actor;
    const char* materialType;
    const char* standard;
    const char* container;
    const char* bodyPart;
  };
  const Case cases[] = {
      {"Valcor", "", "PlayerVSWorld", "PlayerHitLocationContainer", "PlayerHitLocation"},
      {"Medrix", "Default", "PlayerVSWorld", "PlayerHitLocationContainer", "PlayerHitLocation"},
      {"Zapkin", "", "SideKickVSWorld", nullptr, nullptr},
      {"LightGrunt", "", "EnemyLightGrunt", "EnemyHitLocationContainer", "EnemyHitLocation_Small"},
      {"MediumGrunt", "", "EnemyMediumGrunt", "EnemyHitLocationContainer", "EnemyHitLocation_Small"},
      {"Galeth", "", "EnemyBoss", "NormalisingHitLocationContainer", "EnemyHitLocation_Small"},
      {"Hullox", "", "EnemyBoss", "EnemyHitLocationContainer", "EnemyHitLocation_Large"},
      // Names are compared exactly; other names take none.
      {"lightgrunt", "", nullptr, nullptr, nullptr},
      {"Grunt", "", nullptr, nullptr, nullptr},
      // A material named in the file wins for any actor; one that does not exist is none.
      {"Grunt", "EnemyBoss", "EnemyBoss", "EnemyBoss", "EnemyBoss"},
      {"Valcor", "NoSuchMaterial", nullptr, nullptr, nullptr},
  };
  // A null column means that no material is expected, so it is turned into a null result without a
  // lookup.
  auto named = [](const char* name) { return name != nullptr ? plCollisionManager::GetMaterial(name) : nullptr; };
  // A bare actor is enough, because the rows vary only its name and the material type. It is
  // renamed for each row.
  anAnimationActor actor;
  for (const Case& c : cases) {
    actor.SetName(c.actor);
    EXPECT_EQ(gmGetStandardMaterialForActor(&actor, c.materialType), named(c.standard)) << c.actor;
    EXPECT_EQ(gmGetContainerMaterialForActor(&actor, c.materialType), named(c.container)) << c.actor;
    EXPECT_EQ(gmGetHitLocationMaterialForActor(&actor, c.materialType), named(c.bodyPart)) << c.actor;
    // Without this check a missing material would make both sides of the comparison null, and the
    // row would pass although the rule had found nothing.
    if (c.standard != nullptr) EXPECT_NE(named(c.standard), nullptr) << c.standard << " exists";
  }
  // "Enemy" + a name the game has no material for.
  actor.SetName("Arcwhip");
  // The two rules part here: the main volume's material is looked up under the actor's own name
  // and may be missing, while the container's material is shared by the family and is found all
  // the same.
  EXPECT_EQ(gmGetStandardMaterialForActor(&actor, ""), nullptr);
  EXPECT_EQ(gmGetContainerMaterialForActor(&actor, ""), gmCollisionMaterial::s_cmEnemyHitLocationContainer);
  gmCollisionManager::Shutdown();
}

// The head sphere of radius 0.2 sits at 1.6, above the main volume, which ends at 1 + 0.5 = 1.5,
// and inside the container of radius 2. A line at that height therefore crosses the container and
// the head but not the main volume.
TEST_F(HitLocations, EnabledVolumesFollowTheFigureAndCarryTheCreature) {
  File("LightGrunt", {{.name = "Standard", .centre = "0 0 1", .radii = "0.5 0 0"},
                      {.name = "SubEntityContainer", .centre = "0 0 1", .radii = "2 0 0"},
                      {.name = "Head", .node = "Head", .radii = "0.2 0 0"}});
  FixtureActor& actor = Actor("LightGrunt");
  gmHitLocationCollisionHelper* helper = actor.Build();
  // Counts are compared with this starting value, so entities that other systems may have entered
  // do not disturb the test.
  const std::size_t before = plCollisionManager::GetActiveEntities().size();
  EXPECT_FALSE(helper->IsEnabled());
  helper->Update();
  EXPECT_EQ(plCollisionManager::GetActiveEntities().size(), before) << "updating a disabled helper enables nothing";

  // The actor is moved before Enable, and the first line test finds the head at x 10 with no
  // Update between, so enabling has to place the volumes where the actor stands.
  actor.SetPosition(mlVector3D(10, 0, 0));
  helper->Enable();
  EXPECT_TRUE(helper->IsEnabled());
  EXPECT_EQ(plCollisionManager::GetActiveEntities().size(), before + 2) << "the main and the container volume";
  plCollisionEntity* container = helper->GetContainer()->entity;
  ASSERT_NE(container, nullptr);
  ASSERT_NE(container->subEntities, nullptr);
  // The list holds the helper's own sub-entity and not a copy, so the pointer a query returns can
  // be compared directly with GetHitLocation.
  EXPECT_EQ(container->subEntities->at(0), helper->GetHitLocation(0));
  EXPECT_EQ(helper->GetCollisionHelper()->entity->GetMaterial(), gmCollisionMaterial::s_cmEnemyLightGrunt);

  int creature = 0;
  // One call reaches the main volume, the container and the body parts, so whichever of them a
  // query meets leads back to the same creature. The local integer only supplies a distinct
  // address and is not read.
  helper->SetUserData(&creature);
  EXPECT_EQ(helper->GetCollisionHelper()->entity->userData, &creature);
  EXPECT_EQ(container->userData, &creature);
  EXPECT_EQ(helper->GetHitLocation(0)->userData, &creature);

  // A line through the head, 1.6 up at the actor, meets the head's volume.
  auto lineHits = [](const mlVector3D& at) {
    // The line runs 10 units along y through the given point. The result is the body part that was
    // met; null stands for a miss, and also for a hit that names no sub-entity.
    plCollisionEntity* entity = nullptr;
    plCollisionSubEntity* sub = nullptr;
    float t = 1.0f;
    const bool hit = plCollisionManager::TestLine(entity, t, at + mlVector3D(0, -5, 0), at + mlVector3D(0, 5, 0), 0x20,
                                                  nullptr, &sub);
    return hit ? sub : nullptr;
  };
  EXPECT_EQ(lineHits(mlVector3D(10, 0, 1.6f)), helper->GetHitLocation(0));
  EXPECT_EQ(lineHits(mlVector3D(0, 0, 1.6f)), nullptr);

  // The actor moves; once its volumes are updated and jumped there, the head is met where it went.
  actor.SetPosition(mlVector3D(20, 0, 0));
  // Update copies the figure's new place into the helper's stored transform: the transform
  // computed afresh and the stored one must both give 20.
  helper->Update();
  mlTransform main;
  helper->GetCollisionHelper()->ComputeTransform(main);
  EXPECT_FLOAT_EQ(main.GetTranslation().x, 20.0f);
  EXPECT_FLOAT_EQ(helper->GetCollisionHelper()->transform.GetTranslation().x, 20.0f);
  helper->Teleport();
  // The line tests above have already had the body parts placed. Resetting the mark of that last
  // placing makes the next query place them again, so the head is looked for at the container's
  // new position.
  helper->GetContainer()->entity->eventHandler->lastSubEntityUpdate = -1;
  EXPECT_EQ(lineHits(mlVector3D(20, 0, 1.6f)), helper->GetHitLocation(0));
  EXPECT_EQ(lineHits(mlVector3D(10, 0, 1.6f)), nullptr);

  helper->SetImmovable(true);
  EXPECT_TRUE(helper->GetCollisionHelper()->entity->IsImmovable());
  EXPECT_TRUE(helper->GetContainer()->entity->IsImmovable());
  helper->SetImmovable(false);
  EXPECT_FALSE(helper->IsImmovable());

  // Enabling an enabled helper must not enter its volumes a second time, so the count is still two
  // above the start.
  helper->Enable();
  EXPECT_EQ(plCollisionManager::GetActiveEntities().size(), before + 2) << "enabled once";
  // Disabling clears both entity pointers. A pointer taken earlier, such as container above, must
  // not be used from here on.
  helper->Disable();
  EXPECT_FALSE(helper->IsEnabled());
  EXPECT_EQ(helper->GetCollisionHelper()->entity, nullptr);
  EXPECT_EQ(helper->GetContainer()->entity, nullptr);
}

TEST_F(HitLocations, AVolumeWithoutAMaterialOrShapeIsNeverEnabled) {
  // Sidekicks have no container material: their container only lends its shape.
  File("Zapkin", {{.name = "Standard"}, {.name = "SubEntityContainer"}, {.name = "Head", .node = "Head"}});
  gmHitLocationCollisionHelper* helper = Actor("Zapkin").Build();
  const std::size_t before = plCollisionManager::GetActiveEntities().size();
  helper->Enable();
  // The main volume alone is enough for the helper to count as enabled, even though the container
  // stayed out. The active entities grow by one here instead of two.
  EXPECT_TRUE(helper->IsEnabled());
  EXPECT_NE(helper->GetCollisionHelper()->entity, nullptr);
  EXPECT_EQ(helper->GetContainer()->entity, nullptr);
  EXPECT_EQ(plCollisionManager::GetActiveEntities().size(), before + 1);

  File("LightGrunt", {{.name = "Standard", .model = "Mesh"}});
  gmHitLocationCollisionHelper* shapeless = Actor("LightGrunt").Build();
  shapeless->Enable();
  EXPECT_FALSE(shapeless->IsEnabled()) << "a main volume of a type with no shape stays off";
}

using HitLocationsDeathTest = HitLocations;

TEST_F(HitLocationsDeathTest, BadFilesStopTheProgramNamingFileAndObject) {
  // In this style the child process runs the test again from its start, so the systems are set up
  // afresh there instead of being inherited from a running process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  struct Case {
    const char* what;
    std::vector<Volume> volumes;
    const char* report;
  };
  // Objects are numbered from 1 in the reports, so the second main of the first row is object 3.
  // The value 1e39 is beyond the largest float, about 3.4e38, and so does not give a finite
  // radius. The reports are regular expressions, hence the escaped brackets.
  const Case cases[] = {
      {"two mains", {{.name = "Standard"}, {.name = "Head"}, {.name = "Standard"}},
       "HitLocation_LightGrunt.* object 3: a second \"Standard\" \\(the first is object 1\\)"},
      {"two containers", {{.name = "SubEntityContainer"}, {.name = "SubEntityContainer"}},
       "HitLocation_LightGrunt.* object 2: a second \"SubEntityContainer\""},
      {"a negative radius", {{.name = "Head", .radii = "0.5 -1 0"}},
       "HitLocation_LightGrunt.* object 1 \"Head\": radii .* negative or not finite"},
      {"an endless radius", {{.name = "Standard", .radii = "1e39 0 0"}},
       "HitLocation_LightGrunt.* object 1 \"Standard\": radii .* negative or not finite"},
  };
  // The build runs in the child process only. This process never loads the file, so its cache
  // stays empty and each row can reuse the LightGrunt name.
  for (const Case& c : cases) {
    File("LightGrunt", c.volumes);
    EXPECT_EXIT(Actor("LightGrunt").Build(), ::testing::ExitedWithCode(1), c.report) << c.what;
  }
  // The files lie two folders deep, in collision/HitLocation, so two steps up reach the data root
  // and the third leaves it.
  EXPECT_EXIT(Actor("LightGrunt").Build("../../../outside"), ::testing::ExitedWithCode(1),
              "outside at offset 0: the hit-location key leaves the data root");
}

// The figure's node names, read from its description (data/Anim/NAME.figure).
std::vector<std::string> FigureNodes(const std::string& figure) {
  // The second word of a line is taken as the node's name, whatever the first word is. Blank
  // lines, lines of a single word and lines starting with # are passed over. The result may be
  // empty, which the caller has to check.
  std::istringstream in(ReadDataFile("Anim/" + figure + ".figure"));
  std::vector<std::string> names;
  for (std::string line; std::getline(in, line);) {
    std::istringstream words(line);
    std::string kind, name;
    if (words >> kind >> name && kind[0] != '#') names.push_back(name);
  }
  return names;
}

// The fixture's model has only Spine and Head, so the loaded group cannot show whether a file's
// node names suit the real figure. The group is therefore used for counts and materials, and the
// names are read from the text of the file and compared with the figure's own list.
TEST_F(HitLocations, TheSampleFilesPutEveryBodyPartOnANodeOfItsFigure) {
  struct Case {
    const char* actor;
    const char* figure;
    int bodyParts;
    bool hasMain;
    // The sidekicks' rules give only the main volume a material.
    bool hitByWeapons;
  };
  const Case cases[] = {{"Valcor", "Valcor", 13, true, true},           {"Brisko", "Brisko", 13, true, true},
                        {"Medrix", "Medrix", 13, true, true},           {"Zapkin", "Zapkin", 5, true, false},
                        {"Tinderlet", "Tinderlet", 5, true, false},     {"Gantrix", "Gantrix", 5, true, false},
                        {"LightGrunt", "Grunt", 13, true, true},        {"MediumGrunt", "MediumGrunt", 14, true, true}};
  for (const Case& c : cases) {
    const std::string name = std::string("HitLocation_") + c.actor;
    root.Write("collision/HitLocation/" + name + ".tdb", ReadDataFile("collision/HitLocation/" + name + ".tdb"));
    FixtureActor& actor = Actor(c.actor);
    const gmHitLocationDatabaseInfo* info = gmHitLocationManager::FindDatabaseInfo(actor.GetAnimationActor(), "");
    const gmHitLocationDescriptionGroup& group = info->GetGroup();
    // Files without a main volume begin with their container.
    const int container = c.hasMain ? 1 : 0;
    // One main volume, one container and the body parts: 15 for Valcor and 7 for Zapkin. The exact
    // count also shows that no object was dropped for an unknown name.
    ASSERT_EQ(group.GetCount(), container + 1 + c.bodyParts) << c.actor;
    if (c.hasMain) {
      EXPECT_EQ(group.Get(0).hitLocationId, 0x1) << c.actor << ": the main volume";
      ASSERT_NE(group.Get(0).material, nullptr) << c.actor;
      // A soldier's main volume is of its own material, whose suggested mass a ramming car weighs.
      if (std::string(c.actor).find("Grunt") != std::string::npos) {
        EXPECT_EQ(group.Get(0).material->name, qorString("Enemy") + c.actor);
        EXPECT_GT(group.Get(0).material->suggestedMass, 0.0f) << c.actor;
      }
    }
    EXPECT_EQ(group.GetSubEntityCount(), c.bodyParts) << c.actor;
    EXPECT_EQ(group.Get(container).hitLocationId, 0x2) << c.actor << ": the container";
    EXPECT_EQ(group.Get(container).material != nullptr, c.hitByWeapons) << c.actor;
    for (int i = container + 1; i < group.GetCount(); ++i)
      EXPECT_EQ(group.Get(i).material != nullptr, c.hitByWeapons) << c.actor << ": body part " << i;
    // Every body part follows a node the figure has, and has a shape.
    const std::vector<std::string> nodes = FigureNodes(c.figure);
    // An empty list would make every name below look missing, so a figure that could not be read
    // is reported here under its own name.
    ASSERT_FALSE(nodes.empty()) << c.figure;
    std::istringstream file(ReadDataFile("collision/HitLocation/" + name + ".tdb"));
    int parts = 0;
    // The last quoted value seen tells the scan where it is. After "Capsule", which is type 6, the
    // next value is a node; after a text that is no model type, the lookup gives 8 and the value
    // is passed over.
    std::string previous;
    for (std::string line; std::getline(file, line);) {
      const std::size_t quote = line.find("NotDefault \"");
      if (quote == std::string::npos) continue;
      // The marker with its opening quote is 12 characters long, so the value starts there and
      // ends before the last quote of the line. An empty pair of quotes gives an empty value.
      const std::string value = line.substr(quote + 12, line.rfind('"') - quote - 12);
      // The node is the last quoted field of an object, after its model type.
      if (gmGetCollisionModelType(previous.c_str()) != 8 && value != "Actor") {
        EXPECT_NE(std::find(nodes.begin(), nodes.end(), value), nodes.end()) << c.actor << ": " << value;
        ++parts;
      }
      previous = value;
    }
    // This also guards the scan itself: if it recognised no node at all, the checks inside the
    // loop would never run and the test would pass without having looked at anything.
    EXPECT_EQ(parts, c.bodyParts) << c.actor;
  }
  // The medium soldier's plate is a body part of its own.
  const gmHitLocationDatabaseInfo* medium = gmHitLocationManager::FindDatabaseInfo(nullptr, "HitLocation_MediumGrunt");
  // Body parts keep their order from the file, so the plate, 0x8000000, is in the last slot
  // because it is the last body part listed. It accounts for the 14 parts against the light
  // soldier's 13.
  EXPECT_EQ(medium->GetGroup().Get(medium->GetGroup().GetCount() - 1).hitLocationId, 0x8000000);
}

}  // namespace
