// The turret's, the artillery soldier's and the sentry drone's figures as the disc holds them (made from
// data/Anim/Turret.figure, ArtilleryGuy.figure and SentryDrone.figure), loaded as a level loads them: each
// prototype carries every node its body names and every node of its dismemberment list, and a mixer over the
// body's table finds each row as a clip of the set with the table's playback.
#include "game/actors/actors/GM_ActorTurretManned.h"
#include "game/enemies/others/GM_ActorArtilleryGuy.h"
#include "game/enemies/others/GM_ActorSentryDrone.h"
#include "tests/game/enemies/TS_SoldierFigure.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace otherEnemyFiguresTest {

namespace {

const gmAnimData c_turretTable[] = {{"SHOOT", anAnimationPlaybackType_Hold, 2}};

}  // namespace

struct FigureCase {
  const char* name;
  const char* prototype;
  const char* set;
  const gmAnimData* table;
  int rows;
  std::vector<const char*> nodes;
};

class OtherEnemyFigure : public tsSoldierFigure::SoldierFigure, public testing::WithParamInterface<FigureCase> {
 protected:
  OtherEnemyFigure()
      : SoldierFigure({GetParam().name, GetParam().prototype, GetParam().set, GetParam().table, GetParam().rows, false}) {}
};

TEST_P(OtherEnemyFigure, ItHasEveryNodeItsBodyAndItsLimbsNameAndEveryRowIsAClip) {
  const FigureCase& c = GetParam();
  for (const char* node : c.nodes) EXPECT_TRUE(HasNode(node)) << node;
  const std::vector<std::string> limbs =
      ts::MatchingNames(ts::SampleDataFile(std::string("Animation/Explosions/dismembernodes_") + c.name + ".txt"),
                        std::regex(R"re(^\s*"([^"]+)"\s*$)re"));
  ASSERT_FALSE(limbs.empty());
  ASSERT_EQ(limbs.size() % 3, 0u);
  for (std::size_t i = 0; i < limbs.size(); i += 3) EXPECT_TRUE(HasNode(limbs[i])) << "limb " << limbs[i + 1];
  for (int row = 0; row < c.rows; ++row) {
    ASSERT_TRUE(mixer.AnimExists(row)) << c.table[row].name;
    EXPECT_EQ(mixer.GetPlaybackType(row), c.table[row].playbackType) << c.table[row].name;
    EXPECT_GT(mixer.GetLength(row), 0.05f) << c.table[row].name;
  }
}

using A = gmActorArtilleryGuy;
using D = gmActorSentryDrone;
using T = gmActorTurretManned;

INSTANTIATE_TEST_SUITE_P(
    Figures, OtherEnemyFigure,
    testing::Values(FigureCase{"Turret", T::c_prototypeName, T::c_mixerSourceSet, c_turretTable, 1,
                               {T::c_seatNodeName, T::c_pivotNodeName, T::c_discNodeName}},
                    FigureCase{"ArtilleryGuy", A::c_prototypeName, A::c_mixerSourceSet, A::c_animTable, A::Anim_Count,
                               {A::c_bodyNodeName, A::c_leftGunNodeName, A::c_rightGunNodeName}},
                    FigureCase{"SentryDrone", D::c_prototypeName, D::c_mixerSourceSet, D::c_animTable, D::Anim_Count,
                               {D::c_bodyNodeName, D::c_gunNodeName}}),
    [](const testing::TestParamInfo<FigureCase>& info) { return std::string(info.param.name); });

}  // namespace otherEnemyFiguresTest
