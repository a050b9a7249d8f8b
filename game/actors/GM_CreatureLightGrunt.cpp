/*
 * Drives a standing soldier that notices the player, and shows a scene figure wherever its body
 * is. One figure prototype is loaded for all instances and cloned when a creature gains an active
 * body; the clone goes when the body does, and the prototype goes with the last instance. Each
 * decision update compares sight with the alert state, queues a one-time surprise, runs the
 * current goal and then moves the figure to the body.
 */
#include "game/actors/GM_CreatureLightGrunt.h"

#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_ActorBase.h"
#include "game/actors/GM_InitialCreatureData.h"
#include "game/ai/actions/GM_Action_Alert.h"
#include "game/ai/actions/GM_Action_Wait.h"
#include "game/ai/creature/GM_AIGoal.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "game/ai/goals/GM_AIGoal_SuspendedPatrol.h"
#include "game/flow/GM_ManagedNodeType.h"
#include "game/flow/GM_SceneTreeManager.h"
#include "graphics/scene/GX_SceneManager.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneOptimiser.h"

namespace gmCreatureLightGruntImpl {
// How the level's own figures are prepared.
constexpr unsigned int kFigureOptimisations = 0x20 | 0x2000 | 0x2 | 0x1;
}  // namespace gmCreatureLightGruntImpl

// Shared by all instances and never placed in the scene itself; ShowFigure clones it.
gxSceneNode* gmCreatureLightGrunt::s_figurePrototype = nullptr;
int gmCreatureLightGrunt::s_instances = 0;

gmCreatureLightGrunt::gmCreatureLightGrunt(const dbObject* object)
    : gmCreatureAI(object, c_creatureType, "gmActorLightGrunt") {
  SetGoal(AIGOAL_SUSPENDED_PATROL, new gmAIGoal_SuspendedPatrol(this));
  ++s_instances;
  // Read with the level's creatures, not in the frame a body arrives.
  if (s_figurePrototype == nullptr && gmSceneTreeManager::GetInstance() != nullptr) {
    s_figurePrototype = gxSceneManager::LoadSceneNode(c_figureName, gxSceneFileFormat_Binary);
    if (s_figurePrototype != nullptr)
      gxSceneOptimiser::OptimiseTree(s_figurePrototype, gmCreatureLightGruntImpl::kFigureOptimisations);
  }
}

gmCreatureLightGrunt::~gmCreatureLightGrunt() {
  HideFigure();
  // The count reaches 0 only with the last creature, so no other instance can still need the
  // prototype.
  if (--s_instances == 0) {
    delete s_figurePrototype;
    s_figurePrototype = nullptr;
  }
}

void gmCreatureLightGrunt::SetActor(gmActorBase* actor) {
  // Comes first because ShowFigure reads the body back through GetActor.
  gmCreatureAI::SetActor(actor);
  // A suspended actor counts as no body, so the figure is hidden for it too.
  if (actor != nullptr && !actor->IsSuspendedActor())
    ShowFigure();
  else
    HideFigure();
}

// Needs a current actor. It gives up quietly without a creature partition or a prototype, and an
// existing figure is moved rather than cloned again.
void gmCreatureLightGrunt::ShowFigure() {
  gmSceneTreeManager* tree = gmSceneTreeManager::GetInstance();
  gxSceneNode* partition = tree != nullptr ? tree->GetPartition(gmManagedNodeType_Creature) : nullptr;
  if (partition == nullptr) return;
  if (m_figure == nullptr) {
    if (s_figurePrototype == nullptr) return;
    m_figure = s_figurePrototype->CloneTree();
    if (m_figure == nullptr) return;
    m_figure->SetParent(partition, gxSceneNode::kLastChild);
  }
  m_figure->SetPosition(GetActor()->GetPosition());
  m_figure->SetOrientation(GetActor()->GetOrientation());
}

// Works with no figure too, since deleting null does nothing; the reset lets ShowFigure clone
// afresh.
void gmCreatureLightGrunt::HideFigure() {
  delete m_figure;
  m_figure = nullptr;
}

void gmCreatureLightGrunt::UpdateDecisionLogic(float dt) {
  gmCreatureAI::UpdateDecisionLogic(dt);
  // Standing: back to its waiting goal whenever it has none (after a resume).
  if (GetCurrentGoalType() == AIGOAL_NONE) SetCurrentGoal(AIGOAL_SUSPENDED_PATROL, nullptr, false);
  const bool sees = GetKnowledgeModel()->CanSeePlayer();
  // Acts only on a change: sight true with alert false logs and raises the alert, and the next
  // update with both true does nothing.
  if (sees != IsAlert()) {
    const int id = GetInitialData() != nullptr ? GetInitialData()->GetObjectID() : -1;
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        sees ? "gmCreatureLightGrunt %d sees the player\n" : "gmCreatureLightGrunt %d lost sight of the player\n", id));
    SetAlert(sees);
    // Losing and regaining sight changes the alert again but does not replay the surprise.
    if (sees && !m_hasSeenPlayer) {
      // The start of surprise: it turns to the player over its alert animation, then idles a moment.
      m_hasSeenPlayer = true;
      ReportFacing();
      AddToPlan(gmAction_Alert::GetAction(this));
      AddToPlan(gmAction_Wait::GetAction(this, c_alertWait, c_alertIdleType, nullptr, 0));
    }
  }
  // Runs after the surprise is queued, so the goal's update already sees the new plan.
  UpdateGoals(dt);
  // Where the turn of its alert ends: the front of its plan passes from the alert to its idle.
  const gmAIAction* front = GetCurrentAction();
  const bool waiting = front != nullptr && front->GetType() == AIACTION_WAIT;
  // Reports once per wait: an alert in front gives false, the first update with the wait in front
  // reports, and later ones find m_alertIdling already true.
  if (waiting && !m_alertIdling) ReportFacing();
  m_alertIdling = waiting;
  // The figure keeps to the body, which the alert turns.
  if (m_figure != nullptr && GetActor() != nullptr) {
    m_figure->SetPosition(GetActor()->GetPosition());
    m_figure->SetOrientation(GetActor()->GetOrientation());
  }
}

// Logs the body's turned X axis as its facing, with id -1 for a creature without initial data.
void gmCreatureLightGrunt::ReportFacing() const {
  if (GetActor() == nullptr) return;
  const mlVector3D p = GetActor()->GetPosition();
  const mlVector3D x = GetActor()->GetOrientation().TransformVectorX();
  const int id = GetInitialData() != nullptr ? GetInitialData()->GetObjectID() : -1;
  qorPlatformOutputDebugString(qorInternal::FormatDebugString(
      "gmCreatureLightGrunt.alert %d faces (%.2f, %.2f) at (%.2f, %.2f)\n", id, static_cast<double>(x.x),
      static_cast<double>(x.y), static_cast<double>(p.x), static_cast<double>(p.y)));
}

void gmCreatureLightGrunt::UpdateGoals(float dt) {
  // With no current goal, nothing is updated.
  if (gmAIGoal* goal = GetCurrentGoal(); goal != nullptr) goal->Update(dt);
}
