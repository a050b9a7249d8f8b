// The incidental scene: records and their pooled bodies and entities, gathering from the level database,
// run-time records, the frame's update, message types and the logic set's switching.
#include "collision/PL_CollisionEntity.h"
#include "collision/PL_CollisionEvent.h"
#include "collision/PL_CollisionModelBox.h"
#include "collision/PL_CollisionResult.h"
#include "collision/PL_Physics.h"
#include "files/data/DB_Data.h"
#include "files/data/DB_DataFactory.h"
#include "files/data/DB_Database.h"
#include "files/data/DB_Object.h"
#include "game/world/incidental/GM_IncidentalCollisionLogic_Box.h"
#include "game/world/incidental/GM_IncidentalCullLogic_Normal.h"
#include "game/world/incidental/GM_IncidentalObjectFactory.h"
#include "game/world/incidental/GM_IncidentalObjectMakerTemplate.h"
#include "game/world/incidental/GM_IncidentalObjectStreamlined.h"
#include "game/world/incidental/GM_IncidentalPhysicsPool.h"
#include "tests/support/TS_IncidentalScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ts::IncidentalLogicNotes;

// The field is added before its value is set. Callers set the value through the returned pointer,
// which is the same field the object holds.
dbData* Field(dbObject& object, const char* word, const char* label) {
  dbData* data = dbDataFactory<dbData>::Make(word);
  data->SetLabel(label);
  object.AddData(data);
  return data;
}

// A database object of the type: placed at (x, y, 0) and with the strings given.
dbObject* Placed(dbDatabase& db, const char* type, float x, float y,
                 const std::vector<std::pair<const char*, const char*>>& strings) {
  auto* o = new dbObject;
  o->SetTypeName(type);
  // Ids run from 1 in the order of adding, so they stay distinct as long as nothing is removed
  // from the database.
  o->SetId(static_cast<std::uint16_t>(db.GetNumObjects() + 1));
  Field(*o, "Point", "Position")->SetDataVector(mlVector3D(x, y, 0.0f));
  Field(*o, "Quaternion", "Rotation")->SetDataQuaternion(mlQuaternion(1, 0, 0, 0));
  Field(*o, "Float", "Scale")->SetDataFloat(1.0f);
  for (const auto& [label, value] : strings) Field(*o, "String", label)->SetDataString(value);
  db.AddObject(o);
  // Returned so that a caller can add fields of other types, as the reset test does with a Bool.
  return o;
}

class IncidentalScene : public ::testing::Test {
 protected:
  void SetUp() override {
    fixture.AddPrototype("Crate", new plCollisionModelBox(mlVector3D(-0.5f, -0.5f, 0.0f), mlVector3D(0.5f, 0.5f, 1.0f)));
    // The order of adding fixes the indices the tests rely on: among the collision logics "Box" is
    // 0 and "Ending" 1, among the update logics "Noted" is 0 and "Other" 1. A name that is not
    // found gives 2 in either list.
    gmIncidentalLogicSet& logics = fixture.scene->LogicSet();
    logics.AddCullLogic(*new gmIncidentalCullLogic_Normal("Normal"));
    logics.AddCollisionLogic(*new gmIncidentalCollisionLogic_Box("Box"));
    logics.AddCollisionLogic(*new ts::EndingCollisionLogic("Ending"));
    logics.AddUpdateLogic(*new ts::NotingUpdateLogic("Noted"));
    logics.AddUpdateLogic(*new ts::NotingUpdateLogic("Other"));
  }
  gmIncidentalScene& Scene() { return *fixture.scene; }

  ts::IncidentalSceneFixture fixture;
};

// Shows the two sources of an entity's position. Without a body it is the record's own transform,
// with one it is the body, and in both cases the entity reads it at the time of the question,
// without a copy that would need refreshing. The prototype "crate" is also found although it was
// added as "Crate".
TEST_F(IncidentalScene, ARecordWithoutABodyStandsAtItsTransformOneWithABodyFollowsIt) {
  dbDatabase db;
  Placed(db, "IncidentalObject", 3.0f, 4.0f, {{"Prototype", "crate"}, {"Collision", "Box"}});
  Scene().Gather(db);
  gmIncidentalObject& still = *Scene().Object(0);
  ASSERT_NE(still.collisionEntity, nullptr);
  EXPECT_EQ(still.physics, nullptr);
  EXPECT_FLOAT_EQ(still.collisionEntity->GetPosition().x, 3.0f);
  EXPECT_FLOAT_EQ(still.collisionEntity->GetPosition().y, 4.0f);
  // The entity refers to the record's transform where it lies: moving the record moves it.
  still.transform.SetTranslation(mlVector3D(-2.0f, 1.0f, 0.0f));
  EXPECT_FLOAT_EQ(still.collisionEntity->GetPosition().x, -2.0f);

  // The first argument asks for a body from the pool. The reaction logic is applied after the body
  // has its place and the record its prototype.
  gmIncidentalObject* moving = Scene().CreateObject(true, false);
  ASSERT_NE(moving, nullptr);
  ASSERT_NE(moving->physics, nullptr);
  moving->prototypeIndex = 0;
  moving->physics->SetPosition(mlVector3D(7.0f, 0.0f, 2.0f));
  gmIncidentalUtil::ApplyReactionLogic(*moving, Scene(), gmIncidentalEvent_Collision, "box", true);
  ASSERT_NE(moving->collisionEntity, nullptr);
  moving->physics->SetPosition(mlVector3D(9.0f, 1.0f, 2.0f));
  EXPECT_FLOAT_EQ(moving->collisionEntity->GetPosition().x, 9.0f) << "it follows the body, not the record";

  // Decommissioning gives the body, the entity and its path back.
  gmPhysicsPool& pool = gmIncidentalPhysicsPool::Get();
  // The counts are taken while the body and the path are still lent. The pool is shared, so the
  // test checks a difference of one and not a fixed number.
  const int bodies = pool.GetPhysicsObjectGetFreeCount();
  const int paths = pool.GetCollisionModelPathObjectGetFreeCount(plCollisionModel::kTypeBox);
  gmIncidentalUtil::DecommissionObject(*moving, Scene());
  EXPECT_EQ(moving->state, gmIncidentalObject::c_stateFree);
  EXPECT_EQ(moving->collisionEntity, nullptr);
  EXPECT_EQ(pool.GetPhysicsObjectGetFreeCount(), bodies + 1);
  EXPECT_EQ(pool.GetCollisionModelPathObjectGetFreeCount(plCollisionModel::kTypeBox), paths + 1);
}

TEST_F(IncidentalScene, FortyRecordsAndNinetySixSparesHold136AndNoMoreWithoutGrowth) {
  dbDatabase db;
  for (int i = 0; i < 40; ++i) Placed(db, "IncidentalObject", static_cast<float>(i), 0.0f, {{"Prototype", "Crate"}});
  Placed(db, "SomethingElse", 0.0f, 0.0f, {});
  // The spares are asked for before gathering, and Gather then makes room for both: 40 records and
  // 96 spares are 136. The 96 creations below use up exactly the spares.
  Scene().AllocateSpareObjects(96);
  Scene().Gather(db);
  EXPECT_EQ(Scene().ObjectCount(), 40) << "a type without a maker makes nothing";
  EXPECT_EQ(Scene().ObjectCapacity(), 136);
  for (int i = 0; i < 96; ++i) ASSERT_NE(Scene().CreateObject(true, false), nullptr) << i;
  EXPECT_EQ(Scene().CreateObject(true, false), nullptr);
  // A freed slot is handed out again, in place.
  gmIncidentalObject* freed = Scene().Object(50);
  // Slot 50 is in use at this point and the array is full, so the next creation without growth
  // must return this same slot. The count stays at 136 because nothing is added.
  gmIncidentalUtil::DecommissionObject(*freed, Scene());
  EXPECT_EQ(Scene().CreateObject(false, false), freed);
  EXPECT_EQ(Scene().ObjectCount(), 136);
  // With growth the array grows.
  EXPECT_NE(Scene().CreateObject(false, true), nullptr);
  EXPECT_EQ(Scene().ObjectCount(), 137);
}

// An entity holds a reference to its record's transform. If a second gather moved the records to a
// larger array, that reference would point at the old place, so growth must leave existing records
// where they are.
TEST_F(IncidentalScene, ASecondGatherLeavesTheEarlierRecordsAndTheirEntitiesInPlace) {
  dbDatabase first;
  Placed(first, "IncidentalObject", 5.0f, 6.0f, {{"Prototype", "Crate"}, {"Collision", "Box"}});
  Scene().Gather(first);
  gmIncidentalObject* record = Scene().Object(0);
  const plCollisionEntity* entity = record->collisionEntity;
  ASSERT_NE(entity, nullptr);
  dbDatabase second;
  for (int i = 0; i < 60; ++i) Placed(second, "IncidentalObject", 0.0f, static_cast<float>(i), {{"Prototype", "Crate"}});
  Scene().Gather(second);
  ASSERT_EQ(Scene().ObjectCount(), 61);
  EXPECT_EQ(Scene().Object(0), record) << "the record did not move";
  record->transform.SetTranslation(mlVector3D(8.0f, 6.0f, 0.0f));
  EXPECT_FLOAT_EQ(entity->GetPosition().x, 8.0f) << "its entity still reads the record's transform";
}

// Running out of box paths is not fatal: record 20 is made like the others but has neither entity
// nor path, so code that uses a record's entity must allow for null.
TEST_F(IncidentalScene, PastThePoolsTwentyBoxesARecordGoesWithoutAnEntity) {
  dbDatabase db;
  for (int i = 0; i < 21; ++i)
    Placed(db, "IncidentalObject", static_cast<float>(i), 0.0f, {{"Prototype", "Crate"}, {"Collision", "Box"}});
  Scene().Gather(db);
  for (int i = 0; i < 20; ++i) EXPECT_NE(Scene().Object(i)->collisionEntity, nullptr) << i;
  EXPECT_EQ(Scene().Object(20)->collisionEntity, nullptr);
  EXPECT_EQ(Scene().Object(20)->collisionModelPath, nullptr);
  // A box of its own is refused in the same way once the pool's twenty models are lent.
  std::vector<gmIncidentalObject*> owners;
  for (int i = 0; i < 21; ++i) {
    owners.push_back(Scene().CreateObject(false, true));
    // Collision models are counted apart from paths. The twenty box paths are already lent here,
    // yet twenty more owners still get a model each, and the 21st gets null.
    owners.back()->AttachCollisionModel(plCollisionModel::kTypeBox, boxModelData{mlVector3D(-1, -1, -1), mlVector3D(1, 1, 1)});
  }
  EXPECT_NE(owners[19]->collisionModel, nullptr);
  EXPECT_EQ(owners[20]->collisionModel, nullptr);
  // One given back serves the next.
  gmIncidentalUtil::DecommissionObject(*Scene().Object(0), Scene());
  // Record 20 already has "Box" as its logic although it got no entity, and applying the logic a
  // record already has does nothing. Switching to "Default" first makes the second call attach
  // "Box" again, now with the path that record 0 gave back.
  gmIncidentalUtil::ApplyReactionLogic(*Scene().Object(20), Scene(), gmIncidentalEvent_Collision, "Default", true);
  gmIncidentalUtil::ApplyReactionLogic(*Scene().Object(20), Scene(), gmIncidentalEvent_Collision, "Box", true);
  EXPECT_NE(Scene().Object(20)->collisionEntity, nullptr);
}

// Running out of bodies stops the program, unlike running out of boxes. The 141 creations run in a
// child process, so the bodies they take are not missing from this one, where 140 must still
// succeed.
TEST(IncidentalPool, The141stBodyIsFatal) {
  EXPECT_EXIT(
      {
        ts::IncidentalSceneFixture fixture;
        for (int i = 0; i < 141; ++i) fixture.scene->CreateObject(true, true);
      },
      ::testing::ExitedWithCode(1), "");
  ts::IncidentalSceneFixture fixture;
  for (int i = 0; i < 140; ++i) ASSERT_NE(fixture.scene->CreateObject(true, true)->physics, nullptr);
}

// A streamlined object that notes its reset and update.
class NotedObject : public gmIncidentalObjectStreamlined {
 public:
  // The object notes its calls in the same list as the update logics, so a single comparison
  // checks the order between them. It marks itself active for the scene's update.
  NotedObject(dbObject& object, gmIncidentalScene& scene) : gmIncidentalObjectStreamlined(object, scene) {
    activity = c_activityActive;
  }
  void Reset() override { IncidentalLogicNotes().push_back("reset"); }
  void Update(float) override { IncidentalLogicNotes().push_back("object update"); }
};

TEST_F(IncidentalScene, AResetIsServedOnceBeforeAnyUpdate) {
  gmIncidentalObjectFactory::Startup();
  // The class is registered under the type name of the database objects and before Gather, which
  // makes objects through the factory. The factory can be shut down straight after, as the later
  // updates work on objects already made.
  gmIncidentalObjectFactory::RegisterClass("Noted", &gmIncidentalObjectMakerTemplate<NotedObject>::CreateInstance);
  dbDatabase db;
  // This "noted" is the update logic of an ordinary record. It is found in the logic set and has
  // nothing to do with the streamlined class of the same name.
  Placed(db, "IncidentalObject", 0.0f, 0.0f, {{"Updater", "noted"}});
  Placed(db, "Noted", 0.0f, 0.0f, {});
  Placed(db, "Noted", 0.0f, 0.0f, {})->AddData([] {
    dbData* gone = dbDataFactory<dbData>::Make("Bool");
    gone->SetLabel("NonExistant");
    gone->SetDataBool(true);
    return gone;
  }());
  Scene().Gather(db);
  gmIncidentalObjectFactory::Shutdown();
  EXPECT_EQ(Scene().StreamlinedObjectCount(), 1) << "the one marked \"NonExistant\" is not made";
  // Drops the notes made while gathering, such as the attaching of the logic, so that the list
  // starts with the reset.
  IncidentalLogicNotes().clear();
  // The request is a global flag that the first update serves and clears. Two updates therefore
  // give one "reset", ahead of the first record's logic, and in each frame the records run before
  // the streamlined objects.
  g_gmResetIncidentals = true;
  Scene().UpdateIncidentals(0.1f);
  Scene().UpdateIncidentals(0.1f);
  const std::vector<std::string> expected = {"reset", "update Noted", "object update", "update Noted", "object update"};
  EXPECT_EQ(IncidentalLogicNotes(), expected);
  EXPECT_FALSE(g_gmResetIncidentals);
  EXPECT_EQ(Scene().Object(0)->updateCount, 2);
}

// Collision logics run before update logics within a frame. A record that is ended in the first
// step must be passed over in the second, and it is not counted either: its updateCount stays 0
// while the other record reaches 1.
TEST_F(IncidentalScene, ARecordItsCollisionLogicEndsGetsNoUpdateThatFrame) {
  dbDatabase db;
  Placed(db, "IncidentalObject", 0.0f, 0.0f, {{"Updater", "Noted"}, {"Prototype", "Crate"}});
  Placed(db, "IncidentalObject", 0.0f, 0.0f, {{"Updater", "Other"}});
  Scene().Gather(db);
  gmIncidentalObject& hit = *Scene().Object(0);
  // The collision entity with one event of the scene; the ending logic runs on it.
  gmIncidentalUtil::ApplyReactionLogic(hit, Scene(), gmIncidentalEvent_Collision, "Box", true);
  ASSERT_NE(hit.collisionEntity, nullptr);
  plCollisionResult contact;
  contact.material = plCollisionManager::GetMaterial("IncidentalDebris");
  hit.collisionEntity->AddEventScene(contact, 1.0f, mlVector3DZero, mlVector3DZero);
  // The index is written directly, without ApplyReactionLogic, so "Box" is not detached and the
  // entity keeps the event queued on it.
  hit.reactionLogic[gmIncidentalEvent_Collision] = Scene().LogicSet().FindCollisionLogic("Ending");
  IncidentalLogicNotes().clear();
  Scene().UpdateIncidentals(0.1f);
  // Decommissioning detaches the ended record's update logic; it runs for the other record alone.
  const std::vector<std::string> expected = {"collide Ending", "detach Noted", "update Other"};
  EXPECT_EQ(IncidentalLogicNotes(), expected);
  EXPECT_EQ(hit.state, gmIncidentalObject::c_stateFree);
  EXPECT_EQ(hit.updateCount, 0);
  EXPECT_EQ(Scene().Object(1)->updateCount, 1) << "a record is counted with or without a logic";
}

// Indices run from 0 to 63. A known name is still found when the table is full, so "type7" gives
// 7, while a new name gives -1 and leaves the count at 64.
TEST_F(IncidentalScene, The65thMessageTypeIsRefused) {
  for (int i = 0; i < 64; ++i) ASSERT_EQ(Scene().ReactToMessageType(("Type" + std::to_string(i)).c_str()), i);
  EXPECT_EQ(Scene().ReactToMessageType("type7"), 7) << "names match ignoring case";
  EXPECT_EQ(Scene().ReactToMessageType("Type64"), -1);
  EXPECT_EQ(Scene().MessageTypeCount(), 64);
}

TEST(IncidentalLogicSet, NamesMatchIgnoringCaseAndMissingOnesGiveTheCountOrAPlaceholder) {
  {
    ts::IncidentalSceneFixture fixture(false);
    gmIncidentalLogicSet& set = fixture.scene->LogicSet();
    set.AddCullLogic(*new gmIncidentalCullLogic_Normal("Normal"));
    EXPECT_EQ(set.FindCuller("normal"), 0);
    // A missing name gives the number of logics, here 1, and looking that index up gives null.
    // Callers can therefore store the result without a check but must test the logic for null
    // before running it.
    EXPECT_EQ(set.FindCuller("Default"), 1);
    EXPECT_EQ(set.FindCuller(""), 1);
    EXPECT_EQ(set.CullLogicCount(), 1);
    EXPECT_EQ(set.CullLogic(1), nullptr);
    // An event outside the range has no list whose count could be returned, so the answer is -1.
    EXPECT_EQ(set.FindReactor(gmIncidentalEvent_Count, "Normal"), -1);
  }
  // With true the set holds a "Default" placeholder at index 0, and executing it is fatal. The
  // exit with 2 keeps a wrongly built set apart from that stop, since the test accepts code 1
  // alone.
  EXPECT_EXIT(
      {
        ts::IncidentalSceneFixture fixture(true);
        gmIncidentalLogicSet& set = fixture.scene->LogicSet();
        const int index = set.FindUpdater("Default");
        if (index != 0 || set.UpdateLogic(0)->GetName() != "Default") std::exit(2);
        gmIncidentalObject record;
        set.UpdateLogic(index)->Execute(record, *fixture.scene);
      },
      ::testing::ExitedWithCode(1), "");
}

TEST_F(IncidentalScene, SwitchingDetachesTheOldLogicAndAttachesTheNewOneOnlyWhenAsked) {
  gmIncidentalObject record;
  struct Step {
    const char* name;
    bool attach;
    std::vector<std::string> notes;
  } steps[] = {
      {"Noted", true, {"attach Noted"}},
      {"noted", true, {}},  // the logic it has: nothing again
      {"Other", false, {"detach Noted"}},
      {"Noted", true, {"detach Other", "attach Noted"}},  // detached though never attached
      {"Default", true, {"detach Noted"}},
  };
  // One record goes through the steps in order, so each step starts from the logic the last one
  // left. Detaching depends on the logic the record holds and not on whether it was attached:
  // "Other" is set without attaching in the third step and still detached in the fourth. A detach
  // must cope with that.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.name);
    IncidentalLogicNotes().clear();
    gmIncidentalUtil::ApplyUpdateLogic(record, Scene(), step.name, step.attach);
    EXPECT_EQ(IncidentalLogicNotes(), step.notes);
  }
  EXPECT_EQ(record.updateLogic, 2) << "no logic: one past the list";
  EXPECT_EQ(Scene().LogicSet().UpdateLogic(record.updateLogic), nullptr);
}

// What follows the first space is the message type, without the spaces in front of it: two spaces
// still give "CrateHit", and the later space in "Crate Hit" is kept. A value without a space still
// gets a valid type, one with an empty name.
TEST_F(IncidentalScene, AMessageHandlerValueSplitsAtItsFirstSpace) {
  const struct {
    const char* value;
    const char* type;
  } cases[] = {{"Demolish  CrateHit", "CrateHit"}, {"Demolish", ""}, {"Demolish Crate Hit", "Crate Hit"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.value);
    // A new record for each case, so that its message type can come from this value alone.
    gmIncidentalObject record;
    gmIncidentalUtil::ApplyReactionLogic(record, Scene(), gmIncidentalEvent_MessageHandler, c.value, true);
    ASSERT_GE(record.messageType, 0);
    EXPECT_STREQ(Scene().MessageType(record.messageType), c.type);
  }
}

}  // namespace
