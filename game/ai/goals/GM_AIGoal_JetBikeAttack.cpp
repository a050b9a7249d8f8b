#include "game/ai/goals/GM_AIGoal_JetBikeAttack.h"

#include "foundation/maths/ML_Quaternion.h"
#include "foundation/maths/ML_Scalar.h"
#include "game/actors/actors/GM_ActorJetBike.h"
#include "game/actors/commands/GM_ScriptRoutines.h"
#include "game/actors/creatures/GM_CreatureJetBike.h"
#include "game/ai/actions/GM_Action_MoveToLocationBase.h"
#include "game/ai/commands/GM_MoveCommand.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_JetBikeGoalSteps.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"

#include <cmath>

namespace gmAIGoal_JetBikeAttackImpl {

// The circuit: two circles of radius 100, centred 150 to either side of the opponent along the circuit's x.
constexpr float c_radius = 100.0f;
constexpr float c_centre = 150.0f;
// One arc point every tenth of a half turn, at most.
constexpr float c_arcStep = mlPi / 10.0f;
// The plan room the attack keeps: it plans ahead while this much of the sensible plan size is left.
constexpr int c_planRoom = 6;
constexpr int c_shortPlan = 3;
// Halvings of the line beyond the opponent that find where the map ends on it (to within 111.8 / 2^8, under half
// a unit).
constexpr int c_edgeSearchSteps = 8;

}  // namespace gmAIGoal_JetBikeAttackImpl

mlVector3D gmAIGoal_JetBikeAttack::s_point[c_maxPoints];
int gmAIGoal_JetBikeAttack::s_pointCount = 0;
int gmAIGoal_JetBikeAttack::s_referenceCount = 0;

void gmAIGoal_JetBikeAttack::Startup() {
  using namespace gmAIGoal_JetBikeAttackImpl;
  if (s_referenceCount == 0 && s_pointCount == 0) {
    for (mlVector3D& point : s_point) point = mlVector3DZero;
    const float r = c_radius;
    // From a centre to where the inner tangents of the two circles cross.
    const float d = r / (r + r) * (c_centre + c_centre);
    const float alpha = mlPi - mlArcCosFast(r / d);
    const int n = static_cast<int>(2.0f * alpha / c_arcStep) + 1;
    const float step = 2.0f * alpha / static_cast<float>(n - 1);
    float s = 0.0f;
    float c = 0.0f;
    for (int k = 0; k < n && s_pointCount < c_maxPoints - 1; ++k) {
      mlSinCosFast(mlAngleNormalise(-alpha + static_cast<float>(k) * step), &s, &c);
      s_point[s_pointCount++] = mlVector3D(c_centre + r * c, r * s, 0.0f);
    }
    mlSinCosFast(mlAngleNormalise(mlPi + alpha), &s, &c);
    s_point[s_pointCount++] = mlVector3D(-c_centre + r * c, r * s, 0.0f);
  }
  ++s_referenceCount;
}

gmAIGoal_JetBikeAttack::gmAIGoal_JetBikeAttack(gmCreatureAI* creature)
    : gmAIMovementGoal(creature), m_bike(dynamic_cast<gmCreatureJetBike*>(creature)) {
  Startup();
}

gmAIGoal_JetBikeAttack::~gmAIGoal_JetBikeAttack() { --s_referenceCount; }

void gmAIGoal_JetBikeAttack::StartLap() {
  Status(Status_Circuit);
  m_pointIndex = 0;
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  knows->PlayerPositionCheat(true);
  m_circuitFrame.SetRotation(m_lap == 0 ? mlQuaternionIdentity : mlQuaternion(mlAxis::Z, mlPi));
  m_circuitFrame.SetTranslation(knows->GetOpponentPosition());
}

void gmAIGoal_JetBikeAttack::NextLap() {
  m_lap = 1 - m_lap;
  StartLap();
}

void gmAIGoal_JetBikeAttack::Initialise(const gmAIGoalParameters* parameters) {
  gmAIMovementGoal::Initialise(parameters);
  m_lap = 0;
  StartLap();
}

void gmAIGoal_JetBikeAttack::Reset() {
  gmAIMovementGoal::Reset();
  m_lap = 0;
  StartLap();
}

bool gmAIGoal_JetBikeAttack::CanExtendCurrentPlan() {
  using namespace gmAIGoal_JetBikeAttackImpl;
  const int planned = m_owner->GetPlanSize();
  if (c_maxSensiblePlanSize >= c_planRoom) return c_maxSensiblePlanSize - planned >= c_planRoom;
  return planned < c_shortPlan;
}

bool gmAIGoal_JetBikeAttack::FindNextPosition(mlVector3D& position) {
  gmKnowledgeModel* knows = m_owner->GetKnowledgeModel();
  knows->PlayerPositionCheat(true);
  m_circuitFrame.SetTranslation(knows->GetOpponentPosition());
  bool tried = false;
  bool onMap = false;
  while (!onMap && m_pointIndex >= 0 && m_pointIndex < s_pointCount) {
    mlVector3D point = s_point[m_pointIndex++];
    if (m_lap == 1) point.y = -point.y;
    position = m_circuitFrame.TransformPoint(point);
    tried = true;
    onMap = gmPathfinderManager::OnMap(position, 0) != nullptr;
  }
  // Every point left off the map: the last one, brought onto the closest place the bike can reach towards it,
  // so that the bike still has somewhere to fly to (a point off the map has no path).
  if (tried && !onMap) gmJetBikeGoalSteps::ReachablePlace(m_pathfindHelper, m_owner->GetPosition(), position);
  return true;
}

void gmAIGoal_JetBikeAttack::ExtendPlan(gmAIAction* action) { m_owner->AddToPlan(action); }

mlVector3D gmAIGoal_JetBikeAttack::AimBeyond(const mlVector3D& target, const mlVector3D& along) {
  using namespace gmAIGoal_JetBikeAttackImpl;
  // Through the opponent, as far beyond it as the circuit's last point lies from its centre.
  const float length = s_point[s_pointCount - 1].Magnitude();
  mlVector3D aim = target + along * length;
  if (gmPathfinderManager::OnMap(aim, 0) != nullptr) return aim;
  // Beyond the map's edge: the farthest place on the line that the map still holds, so that the charge still
  // runs through the opponent; an opponent off the map itself is charged at the closest place the bike can
  // reach towards the aim.
  if (gmPathfinderManager::OnMap(target, 0) == nullptr) {
    gmJetBikeGoalSteps::ReachablePlace(m_pathfindHelper, m_owner->GetPosition(), aim);
    return aim;
  }
  float on = 0.0f;
  float off = length;
  for (int step = 0; step < c_edgeSearchSteps; ++step) {
    const float half = 0.5f * (on + off);
    if (gmPathfinderManager::OnMap(target + along * half, 0) != nullptr)
      on = half;
    else
      off = half;
  }
  return target + along * on;
}

void gmAIGoal_JetBikeAttack::LineUp() {
  const mlVector3D target = m_owner->GetKnowledgeModel()->GetOpponentPosition();
  // A bike on the opponent has no line to it (nor an angle to line up by): the next lap.
  mlVector3D along = target - m_owner->GetPosition();
  const bool line = along.NormaliseSafe();
  if (line && std::fabs(gmScriptRoutines::AngleToWorldPositionAroundZ(m_owner, target)) < c_lineUpAngle) {
    Status(Status_Charging);
    m_fireTimer = 0.0f;
    return;
  }
  gmAction_MoveToLocationBase* move = gmJetBikeGoalSteps::RunningMove(*m_owner);
  if (!line || move == nullptr) {
    NextLap();
    return;
  }
  move->SetNewDestination(AimBeyond(target, along));
}

void gmAIGoal_JetBikeAttack::Charge(float dt) {
  const mlVector3D target = m_owner->GetKnowledgeModel()->GetOpponentPosition();
  if (m_owner->GetLocalToParentTransform().TransformPointInverse(target).x < 0.0f) {
    Status(Status_RunningOut);
    return;
  }
  m_fireTimer -= dt;
  if (m_fireTimer <= 0.0f) {
    m_fireTimer = c_fireInterval;
    if (gmActorJetBike* body = m_bike->GetJetBikeActor()) {
      body->FireWeapon(gmActorJetBike::Weapon_Left);
      body->FireWeapon(gmActorJetBike::Weapon_Right);
    }
  }
  gmAction_MoveToLocationBase* move = gmJetBikeGoalSteps::RunningMove(*m_owner);
  gmMoveCommand* command = move != nullptr ? move->GetMoveCommand() : nullptr;
  if (command != nullptr && !command->Stopping()) return;
  NextLap();
}

void gmAIGoal_JetBikeAttack::Update(float dt) {
  if (m_bike == nullptr) return;
  switch (m_status) {
    case Status_Circuit:
      gmJetBikeGoalSteps::PlanStep(*this, *m_owner, m_nextPosition);
      if (m_pointIndex > 0 && m_pointIndex == s_pointCount) Status(Status_LiningUp);
      break;
    case Status_LiningUp:
      LineUp();
      break;
    case Status_Charging:
      Charge(dt);
      break;
    case Status_RunningOut: {
      gmAction_MoveToLocationBase* move = gmJetBikeGoalSteps::RunningMove(*m_owner);
      gmMoveCommand* command = move != nullptr ? move->GetMoveCommand() : nullptr;
      if (command == nullptr || command->Stopping()) NextLap();
      break;
    }
    default:
      break;
  }
}

void gmAIGoal_JetBikeAttack::Status(int next) { gmJetBikeGoalSteps::SetStatus("gmAIGoal_JetBikeAttack", *m_owner, m_status, next); }
