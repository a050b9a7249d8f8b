// The guerrilla's alert run on all fours: it follows a steering path towards its enemy, re-planning towards
// the enemy's last known place while it holds the melee slot, tilts the body to the ground and turns it a
// fifth of the way to the steering heading each frame, and stops in the melee idle at the end of the path or
// within melee distance of the enemy ahead of it. In combat it now and then leaves the ground: beside a tree or a wall
// on the way, it leaps onto it and off again ahead on its path (the leaping move carries the body), and runs
// on from the last leap's landing.
#pragma once
#include "game/ai/commands/GM_MoveCommand.h"
#include "game/ai/commands/UT_SteeringPath.h"

#include <cstdint>

class gmGuerrillaLeapingMove;
class gmPathfindSector;

struct gmGuerrillaGallop_StaticData {
  int gallopAnim = 0;
  // Played when the gallop stops.
  int stopAnim = -1;
  // Within this of its enemy it stops (the creature's melee distance).
  float meleeDistance = 0.0f;
};

class gmGuerrillaGallop : public gmMoveCommand {
 public:
  // The creature states under which it re-plans (holding the melee slot) and tries leaps (in combat).
  static constexpr std::uint64_t c_replanFlag = 0x10ull;
  static constexpr std::uint64_t c_erraticFlag = 0x20ull;
  static constexpr int c_replanFrames = 5;
  static constexpr int c_analyseFrames = 10;
  static constexpr float c_erraticPause = 0.5f;
  static constexpr float c_never = 3.4e37f;
  // The leap sequence is over once its last leap's animation has passed this.
  static constexpr float c_lastLeapEnd = 0.65f;
  static constexpr float c_targetPull = 5.0f;
  static constexpr float c_raise = 6.0f;
  static constexpr float c_takeOff = 8.0f;
  static constexpr float c_minLeapDistance = 9.0f;
  static constexpr float c_maxTreeLeapDistance = 120.0f;
  static constexpr float c_maxWallLeapDistance = 30.0f;
  static constexpr float c_treeSide = 8.5f;
  static constexpr float c_treeQueryRadius = 5.0f;
  static constexpr float c_treeLanding = 12.0f;
  static constexpr float c_wallSide = 11.0f;
  static constexpr float c_wallLanding = 7.0f;
  static constexpr int c_wallCollisionMask = 0x0F000000;
  static constexpr float c_turnFraction = 0.2f;

  // Both records are the actor type's.
  gmGuerrillaGallop(gmActorSimple* actor, const gmGuerrillaGallop_StaticData* data,
                    const utSteeringPath_StaticData* steering);

  void Update(float dt) override;
  void SnapStop() override;
  bool IsActive() override { return m_mode == &gmMoveCommand::ActiveMode; }
  bool IsMoving() override { return IsActive(); }
  void Initialise() override {}
  float GetMaxSpeed() override { return m_steering.GetStaticData()->maxSpeed; }
  void Stop() override {}
  void Start(utPathResult* path) override;
  using gmMoveCommand::Start;
  mlVector3D CurrentVelocity() override { return mlVector3DZero; }
  void RenderSmoothPath() override { m_steering.Render(); }
  utSteeringPath* GetSteeringPath() override { return &m_steering; }
  bool Stopping() override { return false; }
  void NullMode(float) override {}
  void ActiveMode(float dt) override;

  // The leaping move of the same actor, set by the actor once both exist.
  void SetLeapingMove(gmGuerrillaLeapingMove* move) { m_leapingMove = move; }
  gmGuerrillaLeapingMove* GetLeapingMove() const { return m_leapingMove; }
  bool IsLeaping() const { return m_leaping; }
  float GetErraticTimer() const { return m_erraticTimer; }
  const gmGuerrillaGallop_StaticData* GetData() const { return m_data; }

  // The grab points for a leap from `a` towards `b` past the trees beside the way (sector `sector`); false,
  // with no points kept, when there is no leap to make.
  bool LeapOnTrees(const mlVector3D& a, const mlVector3D& b, const gmPathfindSector* sector);
  // The same past a wall beside the way.
  bool SimpleSideLeapOnWall(const mlVector3D& a, const mlVector3D& b);
  // On every 10th simulation frame: a leap sequence towards the steering path's waypoint, filled into the
  // leaping move's points; false when none.
  bool AnalysePotentialGrabPoints();

 private:
  void SwitchMovementStyle(float dt);
  void TryToStartErraticMove();
  void UpdateRegularMovement(float dt);
  void Replan();
  void RestartGallopAnim();
  // Within the distance window of a leap from `a` towards `b`: the take-off point `m` (8 along, 6 up) and the
  // side to the left of the travel (taken horizontally with `horizontal`); the grab points emptied.
  bool TakeOff(const mlVector3D& a, const mlVector3D& b, float maxDistance, bool horizontal, mlVector3D& m,
               mlVector3D& side);
  // With a surface's point found: the landing leap `landing` further on from `m` towards `b` added, the points
  // reversed; true. False without one.
  bool AddLanding(const mlVector3D& a, const mlVector3D& b, const mlVector3D& m, float landing);

  utSteeringPath m_steering;
  bool m_leaping = false;
  float m_erraticTimer = c_never;
  const gmGuerrillaGallop_StaticData* m_data;
  gmGuerrillaLeapingMove* m_leapingMove = nullptr;
};
