// Where a creature could take cover: each frame it scans the cover-point groups near the creature, finds
// along each the two places where the group bends away from the threat (FindAlternatives_Orvel) and scores
// them; it keeps the best point, the direction along its group in which it was found and a suitability
// (0 for a score of -250, 100 for 14). A point the creature has used lately loses appeal, and regains it
// at one point a second.
#pragma once
#include "foundation/maths/ML_Vector3D.h"

class gmCoverPoint;
class gmCoverPointGroup;
class gmCreatureAI;

// The results of FindAlternatives_Orvel: slot 0 for direction +1, slot 1 for -1. The caller clears them.
extern gmCoverPoint* g_alternatives[2];
// Walks the group from `start` both ways (on the x-y plane) to the first point past a bend away from the
// threat; a one-point group has none.
void FindAlternatives_Orvel(gmCoverPointGroup* group, gmCoverPoint* start, const mlVector3D& threat);

class gmAIOpportunity_Cover {
 public:
  static constexpr int c_recentUses = 3;
  static constexpr float c_groupRangeSquared = 62500.0f;
  static constexpr float c_threatClearanceSquared = 100.0f;
  static constexpr float c_lowScore = -250.0f;
  static constexpr float c_scoreRange = 264.0f;
  static constexpr float c_noDistance = 3.4028235e37f;

  struct RecentUse {
    gmCoverPoint* point = nullptr;
    float time = 0.0f;
    // Never above 0.
    float value = 0.0f;
  };

  void Update(gmCreatureAI* creature, float dt);
  float GetSuitability(gmCoverPoint* point, gmCoverPointGroup* group, const mlVector3D& me, const mlVector3D& toThreat,
                       const mlVector3D& threat, float threatDistance, float healthFraction, float threatFraction,
                       float pointDistanceSq, float threatToPointDistanceSq) const;
  void UsingCoverPoint(gmCoverPoint* point, float amount);
  // 0 for a score of -250, 100 for 14; not clamped.
  static float SuitabilityFromScore(float score) { return (score - c_lowScore) / c_scoreRange * 100.0f; }

  gmCoverPoint* GetBestPoint() const { return m_bestPoint; }
  const mlVector3D& GetBestPosition() const { return m_bestPosition; }
  float GetBestDistanceSquared() const { return m_bestDistanceSquared; }
  float GetSuitability() const { return m_suitability; }
  // The best point and its suitability as the next decision reads them, set by hand (tools and tests).
  void SetBest(gmCoverPoint* point, float suitability) {
    m_bestPoint = point;
    m_suitability = suitability;
  }
  int GetDirection() const { return m_direction; }
  const RecentUse& GetRecentUse(int i) const { return m_recent[i]; }

 private:
  gmCoverPoint* m_bestPoint = nullptr;
  mlVector3D m_bestPosition = mlVector3DZero;
  float m_bestDistanceSquared = c_noDistance;
  float m_suitability = 0.0f;
  int m_direction = 0;
  RecentUse m_recent[c_recentUses];
};
