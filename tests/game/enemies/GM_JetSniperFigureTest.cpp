// The jet sniper's figure as the disc holds it ("animation/JetSniper.zip", made from data/Anim/JetSniper.figure),
// loaded as a level loads it, and its hit locations ("collision/HitLocation/HitLocation_JetSniper"): each volume
// follows a node of the figure, each is a body part of the hit locations' vocabulary (a name outside it would be
// dropped from the body's collision without a word), and the body's parts are all there, each once.
#include "game/enemies/soldiers/GM_ActorJetSniper.h"
#include "game/weapons/hitlocations/GM_HitLocationTypes.h"
#include "tests/game/enemies/TS_SoldierFigure.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

namespace jetSniperFigureTest {

using J = gmActorJetSniper;

class JetSniperFigure : public tsSoldierFigure::SoldierFigure {
 protected:
  JetSniperFigure() : SoldierFigure({"JetSniper", J::c_prototypeName, J::c_mixerSourceSet, J::c_animTable, J::Anim_Count}) {}
};

TEST_F(JetSniperFigure, ItsHitLocationsFollowItsNodesAndNameEachOfItsPartsOnce) {
  std::set<std::string> attached;
  ASSERT_NO_FATAL_FAILURE(HitLocationNodes(attached));
  for (const std::string& node : attached) EXPECT_TRUE(HasNode(node)) << "hit location on " << node;

  const std::string file = ts::SampleDataFile("collision/HitLocation/HitLocation_JetSniper.tdb");
  ASSERT_FALSE(file.empty());
  // Each record's first field is its volume's name.
  const std::vector<std::string> fields =
      ts::MatchingNames(file, std::regex(R"re(^\s*NotDefault "([^"]+)"\s*$)re"));
  std::vector<std::string> names;
  for (std::size_t i = 0; i < fields.size(); i += 3) names.push_back(fields[i]);
  ASSERT_EQ(fields.size() % 3, 0u);
  const std::set<std::string> unique(names.begin(), names.end());
  EXPECT_EQ(unique.size(), names.size()) << "a part named twice";
  for (const std::string& name : names) EXPECT_NE(gmGetHitLocationID(qorString(name.c_str())), 0) << name;
  for (const char* part : {"Standard", "SubEntityContainer", "Head", "UpperBody", "LowerBody", "LeftUpperArm",
                           "LeftForeArm", "RightUpperArm", "RightForeArm", "Weapon_RightHand", "LeftThigh", "LeftShin",
                           "LeftFoot", "RightThigh", "RightShin", "RightFoot"})
    EXPECT_EQ(unique.count(part), 1u) << part;
}

}  // namespace jetSniperFigureTest
