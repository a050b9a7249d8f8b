/*
 * Drives a light grunt's decision step and checks what it plans when the player first comes into
 * sight. The test sets the sight flag in the knowledge model, runs one decision and reads the plan
 * and the error output; the planned actions are not run.
 */
#include "game/enemies/soldiers/GM_CreatureLightGrunt.h"

#include "game/ai/actions/GM_Action_Alert.h"
#include "game/ai/actions/GM_Action_Wait.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "tests/game/ai/commands/TS_CommandActor.h"

#include <gtest/gtest.h>

namespace {

// The sample soldier with the test actor as its body.
class SampleGrunt : public gmCreatureLightGrunt {
 public:
  // The actor belongs to the fixture and is only borrowed, so the destructor undoes this binding.
  // It clears the plan first, while the actions still have an actor to work on.
  explicit SampleGrunt(gmActorBase& actor) : gmCreatureLightGrunt(nullptr), m_actor(actor) {
    actor.Initialise(mlVector3DZero, mlQuaternionIdentity, this);
    SetActor(&actor);
  }
  ~SampleGrunt() override {
    ClearPlan(true);
    m_actor.Uninitialise();
    SetActor(nullptr);
  }
  // What its sight reports at its next decision.
  void Sees(bool sees) { GetKnowledgeModel()->SetFlag(gmKnowledgeModel::KNOW_CAN_SEE, sees); }

 private:
  gmActorBase& m_actor;
};

class SoldierAlertPlan : public tsCommand::Fixture {
 protected:
  ~SoldierAlertPlan() override {
    gmAction_Alert::s_pool.Destroy();
    gmAction_Wait::s_pool.Destroy();
  }
};

TEST_F(SoldierAlertPlan, OnFirstSeeingThePlayerItPlansItsAlertThenHalfASecondOfIdleTypeTwoOnce) {
  tsCommand::Actor& actor = Make();
  SampleGrunt grunt(actor);
  // One decision without sight comes first, so the next one is a change from unseen to seen.
  grunt.Sees(false);
  grunt.UpdateDecisionLogic(0.1f);
  EXPECT_EQ(grunt.GetPlanSize(), 0);
  testing::internal::CaptureStderr();
  grunt.Sees(true);
  grunt.UpdateDecisionLogic(0.1f);
  const std::string output = testing::internal::GetCapturedStderr();
  // The whole captured text must match, so one line more or less from this decision fails the
  // test.
  EXPECT_EQ(output,
            "gmCreatureLightGrunt -1 sees the player\n"
            "gmCreatureLightGrunt.alert -1 faces (1.00, 0.00) at (0.00, 0.00)\n");
  // The soldier counts as alert as soon as it has decided, with both actions still waiting in the
  // plan.
  EXPECT_TRUE(grunt.IsAlert());
  ASSERT_EQ(grunt.GetPlanSize(), 2);
  EXPECT_EQ(grunt.GetActionInPlanAt(0)->GetType(), AIACTION_ALERT);
  const auto* wait = dynamic_cast<const gmAction_Wait*>(grunt.GetActionInPlanAt(1));
  ASSERT_NE(wait, nullptr);
  EXPECT_FLOAT_EQ(wait->GetTimeLeft(), 0.5f);
  EXPECT_EQ(wait->GetIdleType(), 2);
  // Lost and seen again: no second alert.
  grunt.ClearPlan(true);
  // The plan was emptied just above, so its size of 0 at the end means the second sighting added
  // nothing.
  grunt.Sees(false);
  grunt.UpdateDecisionLogic(0.1f);
  grunt.Sees(true);
  grunt.UpdateDecisionLogic(0.1f);
  EXPECT_EQ(grunt.GetPlanSize(), 0);
}

}  // namespace
