// The cover opportunity: the alternatives along rows and loops (bends, edges along the sight line, ends, a
// single point), the score of a point by where it lies, the suitability's scale, the fading penalty of used
// points, and the frame's choice of the best point among the level's groups (distance to the threat, held
// points, points off the map, a creature without a weapon).
#include "game/ai/goals/GM_AIOpportunity_Cover.h"

#include "game/ai/goals/GM_CoverPoint.h"
#include "game/ai/goals/GM_CoverPointGroup.h"
#include "game/ai/goals/GM_CoverPointManager.h"
#include "tests/game/ai/goals/TS_Battle.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

// Flag 1 makes a loop and 0 a row. Each point's member index is its position in the list, so tests
// can name a result by index. The group comes back by value, so pointers to its points must be
// taken from the caller's copy.
gmCoverPointGroup MakeGroup(bool loop, const std::vector<mlVector3D>& points) {
  gmCoverPointGroup group;
  group.SetIDAndFlags(1, loop ? 1 : 0);
  for (size_t i = 0; i < points.size(); ++i)
    group.AddPoint(gmCoverPoint(loop ? gmCoverPoint::c_typeLoop : gmCoverPoint::c_typeRow, points[i], 0, static_cast<int>(i)));
  return group;
}

struct AlternativeCase {
  const char* name;
  bool loop;
  std::vector<mlVector3D> points;
  int start;
  mlVector3D threat;
  int plus;   // member index found in direction +1, -1 for none
  int minus;  // and in direction -1
};

TEST(CoverAlternatives, OnePastTheBendAwayFromTheThreatOrPastAnEdgeAlongTheSightLine) {
  // Traced on the bending row: from member 1 with the threat at (0, -20), direction +1 passes the
  // corner at member 2 and finds 3, while -1 finds nothing. In the box, +1 goes round to 3 and -1
  // wraps from 0 past 3 to 2. The raised points give the same answer as the flat ones because only
  // x and y count.
  const AlternativeCase cases[] = {
      {"a straight row facing the threat", false, {{-10, 0, 0}, {-5, 0, 0}, {0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, 2, {0, -20, 0}, -1, -1},
      {"a row bending away at its corner", false, {{-10, 0, 0}, {0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10, 20, 0}}, 1, {0, -20, 0}, 3, -1},
      {"the same row seen past its corner: no bend away", false, {{-10, 0, 0}, {0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {10, 20, 0}}, 1, {20, -20, 0}, -1, -1},
      {"an edge along the sight line", false, {{0, 0, 0}, {0, 10, 0}, {5, 15, 0}}, 0, {0, -20, 0}, 2, -1},
      {"an open row starting at its last point", false, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}}, 2, {10, 40, 0}, -1, 0},
      {"a box: both ways round to the far corners", true, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, 0, {5, -20, 0}, 3, 2},
      {"a loop facing the threat all round", true, {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}}, 0, {5, 5, 0}, -1, -1},
      {"heights do not count", false, {{0, 0, 0}, {0, 10, 30}, {5, 15, -7}}, 0, {0, -20, 90}, 2, -1},
      {"a single point in a row", false, {{0, 0, 0}}, 0, {0, -20, 0}, -1, -1},
      {"a single point in a loop", true, {{0, 0, 0}}, 0, {0, -20, 0}, -1, -1},
  };
  for (const AlternativeCase& c : cases) {
    SCOPED_TRACE(c.name);
    gmCoverPointGroup group = MakeGroup(c.loop, c.points);
    // The results are globals pointing into a group that dies with each pass. Clearing them keeps
    // a case without alternatives from reading the pointers of the case before.
    g_alternatives[0] = g_alternatives[1] = nullptr;
    FindAlternatives_Orvel(&group, &group.GetPoints()[static_cast<size_t>(c.start)], c.threat);
    // Slot 0 belongs to direction +1 and slot 1 to -1, and null means that this way round offers
    // nothing.
    EXPECT_EQ(g_alternatives[0] != nullptr ? g_alternatives[0]->GetMemberIndex() : -1, c.plus);
    EXPECT_EQ(g_alternatives[1] != nullptr ? g_alternatives[1]->GetMemberIndex() : -1, c.minus);
  }
}

struct ScoreCase {
  const char* name;
  mlVector3D point;
  mlVector3D threat;
  float health;
  float threatFraction;
  float bonus;
  float score;
};

TEST(CoverScore, BeyondBetweenBehindAndBesideTheThreatHeightDistanceAndZone) {
  // The creature at the origin.
  const float r109 = std::sqrt(109.0f);
  // Worked through: 10 behind costs 10 for the distance and 0.3 x 10 for the retreat, so -13; at
  // 100 the retreat part would be 30 but stops at 20, so -120. Below 0.7 health, badly hurt or
  // hard pressed, both costs vanish. Three units of height cost 6, and a zone's bonus is simply
  // added: -10 + 7.5 = -2.5.
  const ScoreCase cases[] = {
      {"beyond the threat", {0, 30, 0}, {0, 20, 0}, 1.0f, 0.0f, 0.0f, -60.0f},
      {"between, as near the threat as the creature", {0, 10, 0}, {0, 20, 0}, 1.0f, 0.0f, 0.0f, -25.0f},
      {"between, nearer the creature", {0, 5, 0}, {0, 20, 0}, 1.0f, 0.0f, 0.0f, 10.0f},
      {"behind, healthy", {0, -10, 0}, {0, 20, 0}, 1.0f, 0.0f, 0.0f, -13.0f},
      {"behind, far: the retreat penalty stops at 20", {0, -100, 0}, {0, 20, 0}, 1.0f, 0.0f, 0.0f, -120.0f},
      {"behind, hurt", {0, -10, 0}, {0, 20, 0}, 0.2f, 0.0f, 0.0f, 0.0f},
      {"behind, half hurt and pressed", {0, -10, 0}, {0, 20, 0}, 0.5f, 0.95f, 0.0f, 0.0f},
      {"behind, half hurt, not pressed enough", {0, -10, 0}, {0, 20, 0}, 0.5f, 0.9f, 0.0f, -13.0f},
      {"behind, 0.7 is not hurt", {0, -10, 0}, {0, 20, 0}, 0.7f, 1.0f, 0.0f, -13.0f},
      {"beside", {10, 0, 0}, {0, 20, 0}, 1.0f, 0.0f, 0.0f, -10.0f},
      {"behind and 3 up", {0, -10, 3}, {0, 20, 0}, 1.0f, 0.0f, 0.0f, -r109 - (10.0f / r109) * std::fmin(0.3f * r109, 20.0f) - 6.0f},
      {"a threat 120 away", {10, 0, 0}, {0, 120, 0}, 1.0f, 0.0f, 0.0f, -20.0f},
      {"a zone's bonus", {10, 0, 0}, {0, 20, 0}, 1.0f, 0.0f, 7.5f, -2.5f},
      {"the creature's own spot", {0, 0, 0}, {0, 20, 0}, 1.0f, 0.0f, 0.0f, 0.0f},
  };
  // One object serves all cases, as no point is marked used here and so no recent-use penalty
  // enters a score.
  gmAIOpportunity_Cover cover;
  for (const ScoreCase& c : cases) {
    SCOPED_TRACE(c.name);
    gmCoverPointGroup group = MakeGroup(false, {c.point});
    group.SetZoneBonus(c.bonus);
    gmCoverPoint* point = &group.GetPoints()[0];
    const mlVector3D me = mlVector3DZero;
    const mlVector3D toThreat = c.threat - me;
    const float score = cover.GetSuitability(point, &group, me, toThreat, c.threat, std::sqrt(toThreat.MagnitudeSquared()),
                                             c.health, c.threatFraction, (c.point - me).MagnitudeSquared(),
                                             (c.point - c.threat).MagnitudeSquared());
    // The creature's own spot gives a direction of length zero; dividing by that length would turn
    // the score into a NaN, so this check names the failure plainly.
    EXPECT_FALSE(std::isnan(score));
    EXPECT_NEAR(score, c.score, 1e-4f);
  }
}

// Two scores fix the scale, -250 at 0 and 14 at 100, and nothing clamps it. Code that compares
// suitabilities must accept values below 0 and above 100.
TEST(CoverScore, SuitabilityRunsFromMinus250To14Unclamped) {
  EXPECT_FLOAT_EQ(gmAIOpportunity_Cover::SuitabilityFromScore(-250.0f), 0.0f);
  EXPECT_FLOAT_EQ(gmAIOpportunity_Cover::SuitabilityFromScore(14.0f), 100.0f);
  EXPECT_GT(gmAIOpportunity_Cover::SuitabilityFromScore(20.0f), 100.0f);
  EXPECT_LT(gmAIOpportunity_Cover::SuitabilityFromScore(-300.0f), 0.0f);
}

TEST(CoverUse, ARecentUseCostsAndFadesAtOnePointASecondNeverAboveNothing) {
  // Each use is stamped with the game time, which later decides the slot to give up, so the clock
  // is set by hand throughout.
  gmCreatureSystemTesting::SetCreatureGameTime(1.0f);
  gmAIOpportunity_Cover cover;
  gmCoverPointGroup group = MakeGroup(false, {{0, 0, 0}, {10, 0, 0}, {20, 0, 0}, {30, 0, 0}});
  std::vector<gmCoverPoint>& p = group.GetPoints();
  // Uses of the same point add up in one slot: 20 times -0.45 is -9.
  for (int i = 0; i < 20; ++i) cover.UsingCoverPoint(&p[0], -4.5f * 0.1f);
  EXPECT_NEAR(cover.GetRecentUse(0).value, -9.0f, 1e-4f);
  // Both scores use the same arguments, so their difference is the penalty alone, which has faded
  // from -9 to 0 by the second call.
  const float before = cover.GetSuitability(&p[0], &group, mlVector3D(0, -10, 0), mlVector3D(0, 30, 0), mlVector3D(0, 20, 0),
                                            30.0f, 1.0f, 0.0f, 100.0f, 400.0f);
  // One point a second: eight steps take -9 to -1 and the ninth reaches 0.
  for (int second = 0; second < 8; ++second) cover.Update(nullptr, 1.0f);
  EXPECT_NEAR(cover.GetRecentUse(0).value, -1.0f, 1e-4f);
  cover.Update(nullptr, 1.0f);
  EXPECT_EQ(cover.GetRecentUse(0).value, 0.0f) << "recovered 9 s later";
  // Five more seconds would lift the value to 5 if it were not capped, and a point used long ago
  // would then score better than an unused one.
  cover.Update(nullptr, 5.0f);
  EXPECT_EQ(cover.GetRecentUse(0).value, 0.0f) << "never above 0";
  const float after = cover.GetSuitability(&p[0], &group, mlVector3D(0, -10, 0), mlVector3D(0, 30, 0), mlVector3D(0, 20, 0),
                                           30.0f, 1.0f, 0.0f, 100.0f, 400.0f);
  EXPECT_NEAR(after - before, 9.0f, 1e-4f);
  // Three slots: a fourth point takes the slot used longest ago.
  gmCreatureSystemTesting::SetCreatureGameTime(2.0f);
  cover.UsingCoverPoint(&p[1], -1.0f);
  gmCreatureSystemTesting::SetCreatureGameTime(3.0f);
  cover.UsingCoverPoint(&p[2], -1.0f);
  gmCreatureSystemTesting::SetCreatureGameTime(4.0f);
  // Using the first point again at time 4 refreshes slot 0, which was otherwise the oldest. Slot
  // 1, last used at time 2, is therefore the one the fourth point takes.
  cover.UsingCoverPoint(&p[0], -1.0f);
  cover.UsingCoverPoint(&p[3], -2.0f);
  EXPECT_EQ(cover.GetRecentUse(0).point, &p[0]);
  EXPECT_EQ(cover.GetRecentUse(1).point, &p[3]);
  // The new point starts with its own -2; the -1 of the point it displaced is not carried over.
  EXPECT_EQ(cover.GetRecentUse(1).value, -2.0f);
  EXPECT_EQ(cover.GetRecentUse(2).point, &p[2]);
  // The game clock is shared by all tests, so it goes back to 0.
  gmCreatureSystemTesting::SetCreatureGameTime(0.0f);
}

// --- the frame's choice among the level's groups ---

class CoverChoice : public tsBattle::Battle {
 protected:
  // A row whose first edge runs along the sight line from the threat at (100, 100): its third point is the
  // one alternative (squared 100 from the threat for (106, 108)); heights 1, inside the map's boxes.
  void Row(const mlVector3D& third, float shift = 0.0f) {
    const std::string s = std::to_string(shift);
    Begin(2, 0,
          "group 1 0\npoint " + std::to_string(100 + shift) + " 103 1\npoint " + std::to_string(100 + shift) + " 108 1\npoint " +
              std::to_string(third.x + shift) + " " + std::to_string(third.y) + " 1\n");
    // Creature 1 is the one that asks for cover; creature 2 stands far off and serves as another
    // holder or a friend. The shift moves row, asker and threat together, so their distances stay
    // the same and only their place on the map changes.
    Place(1, mlVector3D(110.0f + shift, 95.0f, 1.0f));
    Place(2, mlVector3D(20.0f, 180.0f, 1.0f));
    // Written straight into the knowledge model, so the threat's position does not depend on
    // anything having been sighted.
    Knows(1)->m_awareness = gmKnowledgeModel::Awareness_Aware;
    Knows(1)->m_lastKnownPosition = mlVector3D(100.0f + shift, 100.0f, 1.0f);
  }
  gmAIOpportunity_Cover& Cover() { return Knows(1)->m_coverOpportunity; }
  // Group 0 is the only group Row writes, and member 2 is its third point.
  gmCoverPoint* Third() { return &gmCoverPointManager::GetGroup(0)->GetPoints()[2]; }
};

TEST_F(CoverChoice, AnAlternativeExactlyTenFromTheThreatIsTakenWithItsDirection) {
  Row(mlVector3D(106.0f, 108.0f, 1.0f));
  // From the threat at (100, 100) the offset is (6, 8), and 36 + 64 = 100 is exactly ten units
  // squared, so the limit itself is allowed.
  Cover().Update(AI(1), 0.1f);
  ASSERT_EQ(Cover().GetBestPoint(), Third());
  EXPECT_EQ(Cover().GetDirection(), 1);
  EXPECT_EQ(Cover().GetBestPosition().x, 106.0f);
  EXPECT_FLOAT_EQ(Cover().GetBestDistanceSquared(), (mlVector3D(106, 108, 1) - AI(1)->GetPosition()).MagnitudeSquared());
  EXPECT_GT(Cover().GetSuitability(), 0.0f);
}

TEST_F(CoverChoice, AnAlternativeNearerThanTenIsNotAndTheSuitabilityIsThenZero) {
  // 36 + 7.9 squared is 98.41, just under 100, and the only alternative drops out.
  Row(mlVector3D(106.0f, 107.9f, 1.0f));
  Cover().Update(AI(1), 0.1f);
  EXPECT_EQ(Cover().GetBestPoint(), nullptr);
  EXPECT_EQ(Cover().GetSuitability(), 0.0f);
}

TEST_F(CoverChoice, APointHeldEvenByTheAskerIsNeverBest) {
  Row(mlVector3D(106.0f, 108.0f, 1.0f));
  Third()->Allocate(AI(1));
  Cover().Update(AI(1), 0.1f);
  EXPECT_EQ(Cover().GetBestPoint(), nullptr);
  // The first holder has to let go before creature 2 can take the point, because allocating a held
  // point changes nothing.
  Third()->Release(AI(1));
  Third()->Allocate(AI(2));
  Cover().Update(AI(1), 0.1f);
  EXPECT_EQ(Cover().GetBestPoint(), nullptr);
}

TEST_F(CoverChoice, APointOffTheMapIsNeverBest) {
  // Shifted by 300 the row leaves the map while its geometry stays as in the case that succeeds,
  // so only the map can reject it.
  Row(mlVector3D(106.0f, 108.0f, 1.0f), 300.0f);
  Cover().Update(AI(1), 0.1f);
  EXPECT_EQ(Cover().GetBestPoint(), nullptr);
  EXPECT_EQ(Cover().GetSuitability(), 0.0f);
}

TEST_F(CoverChoice, WithoutAFirstWeaponThereIsNoBestPointAndTheSuitabilityIsKept) {
  Row(mlVector3D(106.0f, 108.0f, 1.0f));
  Cover().Update(AI(1), 0.1f);
  const float kept = Cover().GetSuitability();
  ASSERT_GT(kept, 0.0f);
  AI(1)->GetTraits().Clear();
  // An update without a weapon clears the best point but leaves the earlier suitability in place.
  // A reader must test the point for null, because a positive suitability does not prove there is
  // one.
  Cover().Update(AI(1), 0.1f);
  EXPECT_EQ(Cover().GetBestPoint(), nullptr);
  EXPECT_EQ(Cover().GetSuitability(), kept);
  AI(1)->SetupCreatureTraits();
}

TEST_F(CoverChoice, AGroupBeyond250OrWithTooManyUsersIsNotScanned) {
  Row(mlVector3D(106.0f, 108.0f, 1.0f));
  // The nearest point is then 250.5 away and the other two are farther still, so no point brings
  // the group into range.
  Place(1, mlVector3D(106.0f, 108.0f + 250.5f, 1.0f));
  // Names the threat's place afresh, so that only the asker's distance differs from Row's layout.
  Knows(1)->m_lastKnownPosition = mlVector3D(100.0f, 100.0f, 1.0f);
  Cover().Update(AI(1), 0.1f);
  EXPECT_EQ(Cover().GetBestPoint(), nullptr) << "every point more than 250 away";
  Place(1, mlVector3D(110.0f, 95.0f, 1.0f));
  gmCoverPointManager::GetGroup(0)->GetPoints()[0].Allocate(AI(2));
  Cover().Update(AI(1), 0.1f);
  EXPECT_EQ(Cover().GetBestPoint(), Third()) << "one of three held by another is not too many";
  // The third point itself is still free, so a null result can only come from the rule on the
  // whole group.
  gmCoverPointManager::GetGroup(0)->GetPoints()[1].Allocate(AI(2));
  Cover().Update(AI(1), 0.1f);
  EXPECT_EQ(Cover().GetBestPoint(), nullptr) << "two of three are";
}

TEST_F(CoverChoice, TheKnowledgeModelsPassRunsTheOpportunities) {
  Row(mlVector3D(106.0f, 108.0f, 1.0f));
  // One pass of the knowledge model must reach both opportunities' inputs: creature 2 becomes the
  // closest friend, and the current sector is found on the map.
  Knows(1)->Update(0.1f);
  EXPECT_EQ(Knows(1)->m_backupOpportunity.GetClosestFriend(), AI(2));
  EXPECT_NE(Knows(1)->m_currentSector, nullptr) << "the sector it stands in";
}

}  // namespace
