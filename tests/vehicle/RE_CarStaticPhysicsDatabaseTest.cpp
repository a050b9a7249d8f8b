/*
 * Loads car physics files into the static physics database and checks how records are shared,
 * found and copied into a car. The fixture writes three sample files under a temporary data root;
 * a test then makes its own database, which becomes the global instance, and loads a list of names
 * into it. In direct mode a listed name is itself a physics file. With no mode set, the name's
 * file and its AI twin each say which physics file to use, so several names can lead to one
 * record.
 */
#include "vehicle/RE_CarStaticPhysicsDatabase.h"

#include "tests/support/TS_VehicleFiles.h"
#include "vehicle/RE_CarStaticData.h"

#include <gtest/gtest.h>

#include <list>

namespace {

class StaticPhysicsDatabase : public ::testing::Test {
 protected:
  void SetUp() override {
    for (const char* name : {"valcor", "brisko", "medrix"}) {
      root.Write(std::string("physics/") + name + ".txt", ts::SamplePhysicsFile(std::string(name) + ".txt"));
    }
  }
  static std::list<reCarPhysicsInfo> Infos(std::initializer_list<const char*> names) {
    std::list<reCarPhysicsInfo> infos;
    for (const char* name : names) infos.push_back({name, "physics\\"});
    return infos;
  }
  // Lives as long as the test, because the indirect mode test adds files to it after SetUp.
  tsTempDataRoot root;
};

TEST_F(StaticPhysicsDatabase, DirectModeLoadsEachCarOnceAndFindsItInAnyCase) {
  reCarStaticPhysicsDatabase database;
  EXPECT_EQ(reCarStaticPhysicsDatabase::GetInstance(), &database);
  database.SetLoadingMode(reCarStaticPhysicsDatabase::Mode_Direct);
  const std::list<reCarPhysicsInfo> infos = Infos({"valcor", "brisko", "medrix", "valcor", "VALCOR"});
  // Five names give three records: the second "valcor" and "VALCOR" match the first regardless of
  // case, and the load still reports success.
  EXPECT_TRUE(database.LoadAllCarStaticData(&infos));
  EXPECT_EQ(database.GetRecordCount(), 3);
  // The key in direct mode is folder plus name, so "physics\\brisko" is found under different
  // capitals.
  reCarStaticData* record = database.GetReferenceToCarStaticData("PHYSICS\\Brisko");
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->physicsName, "physics\\brisko");
  EXPECT_EQ(record->engine.nGears, 5);
  EXPECT_EQ(database.GetReferenceToCarStaticData("physics\\absent"), nullptr);
  reCarStaticData copy;
  EXPECT_FALSE(database.GetCarStaticData("absent", &copy));
  EXPECT_FALSE(copy.Loaded());
  // Without difference records nothing is applied.
  EXPECT_FALSE(database.ApplyDifferences("valcor", &copy));
  EXPECT_EQ(database.GetDifferences("valcor"), nullptr);
}

TEST_F(StaticPhysicsDatabase, CarsTakePrecalculatedCopiesAdjustedForRideHeight) {
  reCarStaticPhysicsDatabase database;
  database.SetLoadingMode(reCarStaticPhysicsDatabase::Mode_Direct);
  const std::list<reCarPhysicsInfo> infos = Infos({"valcor", "brisko", "medrix"});
  database.LoadAllCarStaticData(&infos);
  reCarStaticData* record = database.GetReferenceToCarStaticData("physics\\medrix");
  ASSERT_NE(record, nullptr);
  // Changed on the shared record before the car loads. The car's front wheels must come out 0.02
  // lower than the record's, while the rear offset stays exactly equal.
  record->frontSuspension.adjust = 0.02f;
  reCarStaticData car;
  ASSERT_TRUE(car.Load("medrix", "medrix", "physics\\", true, true));
  EXPECT_EQ(car.engine.nGears, 4);
  EXPECT_FLOAT_EQ(car.frontWheels.offset.z, record->frontWheels.offset.z - 0.02f);
  EXPECT_EQ(car.rearWheels.offset.z, record->rearWheels.offset.z);
  // Precalculated: the copy has its wheels and wing tables, the record has not.
  EXPECT_NE(car.wheels[0].position.x, 0.0f);
  EXPECT_EQ(record->wheels[0].position.x, 0.0f);
  EXPECT_FLOAT_EQ(car.frontWingTable[44], 1.4f);
  // EXPECT_EXIT runs the call in a child process, so the exit ends neither this test nor changes
  // its car.
  EXPECT_EXIT(car.Load("absent", "absent", "physics\\", true, true), ::testing::ExitedWithCode(1),
              "Generic fatal error");
}

TEST_F(StaticPhysicsDatabase, IndirectModeSharesPhysicsFiles) {
  root.Write("physics/alpha.txt", "physicsName \"valcor\"\n");
  root.Write("physics/alphaAI.txt", "physicsName \"Valcor\"\n");
  root.Write("physics/beta.txt", "physicsName \"medrix\"\n");
  // Four files name only two physics files, "Valcor" and "valcor" being the same, so two records
  // are expected.
  root.Write("physics/betaAI.txt", "physicsName \"valcor\"\n");
  reCarStaticPhysicsDatabase database;
  const std::list<reCarPhysicsInfo> infos = Infos({"alpha", "beta"});
  EXPECT_TRUE(database.LoadAllCarStaticData(&infos));
  EXPECT_EQ(database.GetRecordCount(), 2);
  ASSERT_NE(database.GetReferenceToCarStaticData("BetaAI"), nullptr);
  // Six gears are Valcor's, reached through betaAI; plain beta leads to Medrix with four.
  EXPECT_EQ(database.GetReferenceToCarStaticData("BetaAI")->engine.nGears, 6);
  EXPECT_EQ(database.GetReferenceToCarStaticData("beta")->engine.nGears, 4);
  // Here the keys are the listed names and their AI twins, so the name of a shared physics file
  // finds nothing.
  EXPECT_EQ(database.GetReferenceToCarStaticData("valcor"), nullptr);
  EXPECT_EXIT(
      {
        const std::list<reCarPhysicsInfo> missing = Infos({"gamma"});
        database.LoadAllCarStaticData(&missing);
      },
      ::testing::ExitedWithCode(1), "Generic fatal error");
  // Setting an unknown mode is accepted, since this runs outside the exit check; only the load
  // that follows is fatal.
  database.SetLoadingMode(5);
  EXPECT_EXIT(database.LoadAllCarStaticData(&infos), ::testing::ExitedWithCode(1), "Generic fatal error");
}

}  // namespace
