// Trigger volumes read from a database: each shape's inside and its boundary, the defaults of missing
// fields, loading (a second load replaces, a failed one empties) and the hint that remembers the last hit.
#include "game/world/GM_TriggerObjectDatabase.h"

#include "tests/support/TS_TriggerDatabase.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace gmTriggerObjectDatabaseTest {

using Fields = std::vector<std::pair<std::string, std::string>>;

// Objects of the full "TriggerObject" type.
std::vector<ts::DatabaseObject> Triggers(const std::vector<Fields>& objects) {
  // The list keeps the order of the argument, so the first set of fields given is GetObject(0) in
  // the tests below.
  std::vector<ts::DatabaseObject> list;
  for (const Fields& fields : objects) list.push_back({"TriggerObject", fields});
  return list;
}

// A database of these objects loaded from the root.
class TriggerDatabase : public ::testing::Test {
 protected:
  // The count is checked as well as the result, so an object dropped while reading fails here and
  // not as a puzzling miss later. A failed ASSERT leaves only this helper: the calling test still
  // runs on.
  void Load(const std::vector<ts::DatabaseObject>& objects) {
    files.Write("", "Zones", objects);
    ASSERT_TRUE(database.Load("Zones", ""));
    ASSERT_EQ(database.GetCount(), static_cast<int>(objects.size()));
  }

  // Declared before the database, so the files are destroyed after it.
  ts::TriggerDatabaseRoot files;
  gmTriggerObjectDatabase database;
};

TEST_F(TriggerDatabase, EachShapeHoldsItsInsideAndItsBoundaryAsItsKindSays) {
  // A quarter turn about Z (w x y z): the box's long X side lies along the world's Y.
  Load(Triggers({
      {{"Position", "0 0 0"}, {"Radii", "2 0 0"}, {"ProximityType", "0"}},
      {{"Position", "100 0 5"}, {"Radii", "2 0 3"}, {"ProximityType", "1"}},
      {{"Position", "200 0 0"},
       {"Orientation", "0.7071068 0 0 0.7071068"},
       {"Radii", "4 1 1"},
       {"ProximityType", "2"}},
  }));
  struct Case {
    const char* what;
    mlVector3D point;
    bool inside;
  };
  // Radii are half extents from the position. The cylinder at z 5 with half height 3 spans z 2 to
  // 8, both ends included, while its side at distance 2 is already outside. The turned box reaches
  // 4 along Y but only 1 along X, so (200, 3.9, 0.9) is in and (203, 0, 0) is out.
  const Case cases[] = {
      {"sphere centre", {0, 0, 0}, true},
      {"just inside the sphere", {0, 1.99f, 0}, true},
      {"on the sphere's surface", {0, 0, 2}, false},
      {"cylinder's axis", {100, 0, 5}, true},
      {"on the cylinder's top", {100, 1, 8}, true},
      {"on the cylinder's bottom", {100, -1, 2}, true},
      {"above the top", {100, 0, 8.01f}, false},
      {"on the cylinder's side", {102, 0, 5}, false},
      {"far along the box's turned long side", {200, 3.9f, 0.9f}, true},
      {"on the box's end face", {200, 4, 0}, false},
      {"on the box's side face", {201, 0, 0}, false},
      {"where the unturned box would reach", {203, 0, 0}, false},
      {"on the box's top face", {200, 0, 1}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The shapes stand 100 apart, so only the one a case is about can hold its point.
    EXPECT_EQ(database.Contains(c.point, nullptr), c.inside);
  }
}

TEST_F(TriggerDatabase, MissingFieldsGiveAnUprightCylinderThatHoldsNothingWithoutRadii) {
  Load({{"PlainTrigger", {{"Position", "0 0 10"}, {"Radii", "3 0 1"}}}, {"BareTrigger", {{"Position", "50 0 0"}}}});
  const gmTriggerObject& plain = database.GetObject(0);
  EXPECT_EQ(plain.GetProximityType(), gmTriggerObject::ProximityType_Cylinder);
  EXPECT_FLOAT_EQ(plain.GetRadiusSquared(), 9.0f);
  EXPECT_TRUE(database.Contains(mlVector3D(2.5f, 0, 11), nullptr)) << "a cylinder's top is inside";
  // 1.5 above the centre: within the radius of 3, but past the half height of 1, which ends at z
  // 11.
  EXPECT_FALSE(database.Contains(mlVector3D(0, 0, 11.5f), nullptr)) << "a sphere would hold this one";
  const gmTriggerObject& empty = database.GetObject(1);
  EXPECT_FALSE(empty.Contains(mlVector3D(50, 0, 0))) << "no radii: not even its own position";
  EXPECT_FALSE(gmTriggerObject().Contains(mlVector3DZero));
}

TEST_F(TriggerDatabase, ASecondLoadReplacesAndAFailedOneLeavesNothing) {
  // Stands at the origin, away from the second load's trigger at x 20, so a leftover of this one
  // would show.
  Load(Triggers({{{"Position", "0 0 0"}, {"Radii", "1 0 1"}, {"ProximityType", "1"}}}));
  files.Write("Levels/Village/", "Other",
              Triggers({{{"Position", "20 0 0"}, {"Radii", "1 0 1"}, {"ProximityType", "1"}}}));
  // The directory is given here without the closing slash it was written with; both must lead to
  // the same place.
  ASSERT_TRUE(database.Load("Other", "Levels/Village"));
  EXPECT_EQ(database.GetCount(), 1);
  EXPECT_FALSE(database.Contains(mlVector3DZero, nullptr));
  EXPECT_TRUE(database.Contains(mlVector3D(20, 0, 0), nullptr));

  // In turn: a name that was never written, a name that exists only in another directory, and a
  // directory that climbs with "..".
  for (const auto& [name, directory] : std::vector<std::pair<std::string, std::string>>{
           {"Missing", ""}, {"Other", ""}, {"Other", "../Levels/Village"}}) {
    SCOPED_TRACE(name + " in '" + directory + "'");
    // Filled anew on each pass, so the count of 0 below comes from this failure and not from the
    // one before.
    ASSERT_TRUE(database.Load("Other", "Levels/Village"));
    EXPECT_FALSE(database.Load(name, directory));
    EXPECT_EQ(database.GetCount(), 0);
    const gmTriggerObject* hint = nullptr;
    EXPECT_FALSE(database.Contains(mlVector3D(20, 0, 0), &hint));
    EXPECT_EQ(hint, nullptr);
  }
}

TEST_F(TriggerDatabase, TheHintIsTriedFirstKeptWhileItHoldsAndMovedToTheNextHit) {
  // Two overlapping spheres and one apart.
  Load(Triggers({
      {{"Position", "0 0 0"}, {"Radii", "5 0 0"}, {"ProximityType", "0"}},
      {{"Position", "4 0 0"}, {"Radii", "5 0 0"}, {"ProximityType", "0"}},
      {{"Position", "40 0 0"}, {"Radii", "1 0 0"}, {"ProximityType", "0"}},
  }));
  const gmTriggerObject* hint = nullptr;
  // The point is 2 from both centres, within both radii of 5, so which object comes back tells
  // whether the order or the hint decided.
  ASSERT_TRUE(database.Contains(mlVector3D(2, 0, 0), &hint));
  EXPECT_EQ(hint, &database.GetObject(0)) << "the first in order";
  hint = &database.GetObject(1);
  ASSERT_TRUE(database.Contains(mlVector3D(2, 0, 0), &hint));
  EXPECT_EQ(hint, &database.GetObject(1)) << "a hint that holds the point stays";
  // 36 from the hinted sphere's centre, so the hint fails and the search goes on to the third.
  ASSERT_TRUE(database.Contains(mlVector3D(40, 0, 0), &hint));
  EXPECT_EQ(hint, &database.GetObject(2));
  // 16 from the nearest centre, outside all three.
  EXPECT_FALSE(database.Contains(mlVector3D(20, 0, 0), &hint));
  EXPECT_EQ(hint, &database.GetObject(2)) << "no hit leaves the hint";
}

}  // namespace gmTriggerObjectDatabaseTest
