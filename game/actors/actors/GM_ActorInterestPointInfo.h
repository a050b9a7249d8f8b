// What an enemy weapon aims at: a fixed point, a scene node or a creature. For a creature it aims where a
// projectile fired now would meet it (led for its velocity, corrected for jumps, falls, cars in the air and
// the ground) and then spoils the aim by a random error that grows with the difficulty, the distance and the
// target's speed. Each frame the weapon calls Update and reads the point, the direction and the angles.
#pragma once
#include "foundation/maths/ML_EulerAngles.h"
#include "foundation/maths/ML_Vector3D.h"
#include "game/world/GM_TriggerObjectDatabase.h"

class gmCreatureBase;
class gxSceneNode;

class gmActorInterestPointInfo {
 public:
  enum Kind : int { Kind_None = 0, Kind_Position = 1, Kind_SceneNode = 2, Kind_Creature = 3 };

  // The ground under a point: its height, and whether there was ground.
  struct Ground {
    float height = 0.0f;
    bool found = false;
  };
  // How the ground under a led point is found; the default probes the level's ground and objects from 10 above.
  using GroundQuery = Ground (*)(const mlVector3D& point);
  static void SetGroundQuery(GroundQuery query);

  static constexpr float c_airborneCarGravity = -29.4f;
  static constexpr float c_jumpGravityScale = 1.5f;
  static constexpr float c_slowSpeed = 7.5f;
  static constexpr float c_stillSpeed = 0.1f;
  static constexpr float c_minScale = 0.01f;
  static constexpr std::uint64_t c_lightSoldierType = 0x400ull;
  static const mlVector3D t_predictionError;

  // Reads the difficulty's error scales and takes a reference on the exclusion zones.
  gmActorInterestPointInfo();
  ~gmActorInterestPointInfo();
  gmActorInterestPointInfo(const gmActorInterestPointInfo&) = delete;
  gmActorInterestPointInfo& operator=(const gmActorInterestPointInfo&) = delete;

  void SetInterest(const mlVector3D& point);
  void SetInterest(gxSceneNode* node);
  void SetInterest(gmCreatureBase* creature);
  void ClearInterest();
  void Update();

  void SetShooter(gmCreatureBase* shooter) { m_shooter = shooter; }
  void SetOriginNode(gxSceneNode* node) { m_originNode = node; }
  void SetOriginOffset(const mlVector3D& offset) { m_originOffset = offset; }
  void SetProjectileSpeed(float speed) { m_projectileSpeed = speed; }
  void SetPredictionEnabled(bool enabled) { m_predictionEnabled = enabled; }

  Kind GetKind() const { return static_cast<Kind>(m_kind); }
  const mlVector3D& GetInterestPosition() const { return m_interestPosition; }
  // The creature of interest; null unless the interest is a creature.
  gmCreatureBase* GetInterestCreature() const { return m_interestCreature; }
  const mlVector3D& GetDirection() const { return m_direction; }
  const mlEulerAngles& GetAngles() const { return m_angles; }
  const mlVector3D& GetPredictionError() const { return m_predictionError; }
  float GetErrorDistance() const { return m_errorDistance; }
  void SetPredictionError(const mlVector3D& error) { m_predictionError = error; }
  void SetErrorDistance(float distance) { m_errorDistance = distance; }

  static float GetPredictionErrorDifficultyScale() { return s_predictionErrorDifficultyScale; }
  static float GetPredictionErrorDistanceMaxDifficultyScale() { return s_predictionErrorDistanceMaxDifficultyScale; }

 private:
  void UpdateViaPosition();
  void UpdateViaSceneNode();
  void UpdateViaCreature();
  void AdjustForPredictionAiming();
  // `ground` null: no ground result.
  void AddPredictionError(const mlVector3D& shooterPosition, const mlVector3D& targetPosition,
                          const mlVector3D& velocity, const Ground* ground);

  gmCreatureBase* m_shooter = nullptr;
  gxSceneNode* m_originNode = nullptr;
  mlVector3D m_originOffset = mlVector3DZero;
  mlVector3D m_interestPosition = mlVector3DZero;
  mlVector3D m_direction = mlVector3DZero;
  gxSceneNode* m_interestNode = nullptr;
  gmCreatureBase* m_interestCreature = nullptr;
  int m_kind = Kind_None;
  mlEulerAngles m_angles = mlEulerAngles(0.0f, 0.0f, 0.0f);
  bool m_predictionEnabled = true;
  float m_projectileSpeed = 0.0f;
  mlVector3D m_predictionError;
  float m_errorDistance;
  const gmTriggerObject* m_lastExclusionZone = nullptr;

  static float s_predictionErrorDifficultyScale;
  static float s_predictionErrorDistanceMaxDifficultyScale;
};
