/*
 * Plans a transformation, preceded by as many drives as it takes to get onto the map.
 * m_movingToValidLocation ties the methods together: while it is set, Update waits for the plan to
 * empty, then checks the position again and either transforms or plans another drive. Finished
 * needs both an empty plan and a cleared flag.
 */
#include "game/enemies/behaviours/GM_AIGoal_TransformToRobot.h"

#include "game/ai/actions/GM_Action_MoveToLocation.h"
#include "game/ai/actions/GM_Action_TransformFromVehicle.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/pathfinding/GM_PathfindManager.h"
#include "game/ai/pathfinding/GM_PathfindSector.h"
#include "game/ai/pathfinding/UT_PathResult.h"

bool gmAIGoal_TransformToRobot::AtValidLocation() const {
  return gmPathfinderManager::OnMapXY(m_owner->GetPosition(), 0) != nullptr;
}

void gmAIGoal_TransformToRobot::Transform() {
  m_owner->AddToPlan(gmAction_TransformFromVehicle::GetAction(m_owner));
}

void gmAIGoal_TransformToRobot::Initialise(const gmAIGoalParameters*) {
  m_movingToValidLocation = 0;
  if (AtValidLocation())
    Transform();
  else
    MoveToValidLocation();
}

void gmAIGoal_TransformToRobot::MoveToValidLocation() {
  const mlVector3D here = m_owner->GetPosition();
  const gmPathfindSector* sector = gmPathfinderManager::ClosestSectorTo(here);
  if (sector == nullptr) {
    // The flag must be clear here, or Update would plan again after the transformation and
    // Finished would stay false.
    m_movingToValidLocation = 0;
    Transform();
    return;
  }
  m_movingToValidLocation = 1;
  utPathResult* path = utPathResult::GetPath(m_owner);
  // The path is given just two points, here and the sector's approximate position, with no route
  // search from a place off the map.
  path->SetFake(here, sector->ApproxPosition());
  m_owner->AddToPlan(gmAction_MoveToLocation::GetAction(m_owner, path, nullptr, 1));
}

void gmAIGoal_TransformToRobot::Update(float) {
  if (m_movingToValidLocation == 0 || m_owner->GetPlanSize() != 0) return;
  if (AtValidLocation()) {
    m_movingToValidLocation = 0;
    Transform();
  } else {
    MoveToValidLocation();
  }
}

bool gmAIGoal_TransformToRobot::Finished() {
  if (m_owner->GetPlanSize() != 0) return false;
  // Between two drives the plan is briefly empty too; the flag keeps that gap from counting as the
  // end.
  return m_movingToValidLocation == 0;
}
