// The soldiers' animated search over the command tests' body and a thinking creature: which look the creature's
// state and knowledge choose, how the looks follow one another and end on the mixer, the shield-arm soldier's
// looping looks, a search with no animations, and a body without a mixer.
#include "game/actors/commands/GM_SearchCommand_Animated.h"

#include "animation/AN_AnimationController.h"
#include "game/ai/creature/GM_CreatureAI.h"
#include "game/ai/creature/GM_KnowledgeModel.h"
#include "tests/game/ai/commands/TS_CommandActor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace searchAnimatedTest {

// Drives gmSearchCommand_Animated through whole searches on a test body steered by a thinking
// creature. A test makes the body, creature and command together with Make, sets what the creature
// knows with Know, and only then calls Start, which picks the mode and the first look from that
// knowledge and the body's heading. RunOut then advances the mixer and the command in step until
// the search ends, noting the looks and the updates taken. A body without a mixer takes another
// path, where the actor's own clip decides how long the search lasts.
constexpr float c_pi = 3.14159265f;
constexpr float c_dt = 1.0f / 30.0f;
// The test set's looks: search HIT (0.5 s), left ALERT (1 s), right RECOVER (0.5 s).
constexpr int kSearch = tsCommand::Hit;
constexpr int kLeft = tsCommand::Alert;
constexpr int kRight = tsCommand::Recover;

using Mode = gmSearchCommand_Animated::Mode;

// A thinking creature of a chosen type with the test body.
class Searcher : public tsAI::Thinker {
 public:
  // Body and creature are linked both ways: the actor is initialised with this creature, and the
  // creature is given the actor. The destructor has to undo both.
  Searcher(gmActorBase& actor, std::uint64_t type) : tsAI::Thinker(type), m_actor(actor) {
    actor.Initialise(mlVector3DZero, mlQuaternionIdentity, this);
    SetActor(&actor);
  }
  ~Searcher() override {
    // The plan is cleared while the body is still attached, and the body is uninitialised before
    // the creature lets go of it.
    ClearPlan(true);
    m_actor.Uninitialise();
    SetActor(nullptr);
  }
  // Lost its enemy (state flag 8) or not; mindful of it (attention 2) or unaware (1); the enemy last seen
  // facing `degrees`.
  void Know(bool searching, bool mindful, float degrees) {
    // The flag is cleared as well as set because one creature can be told twice, as in the test
    // without animations, and must not keep the earlier state.
    if (searching)
      SetStateFlag(AISTATE_SEARCH);
    else
      ClearStateFlag(AISTATE_SEARCH);
    GetKnowledgeModel()->SetAttentionLevel(mindful ? gmKnowledgeModel::Awareness_Lost
                                                   : gmKnowledgeModel::Awareness_Unaware);
    GetKnowledgeModel()->SetOpponentOrientation(mlQuaternion(mlAxis::Z, degrees * c_pi / 180.0f));
  }

 private:
  gmActorBase& m_actor;
};

class SearchAnimated : public tsCommand::Fixture {
 protected:
  // A body with a mixer and its creature, facing `heading` degrees, with the test looks.
  gmSearchCommand_Animated& Make(std::uint64_t type = 0x400, float heading = 0.0f, bool withMixer = true) {
    // Without a mixer the body has only its animation controllers, which sends the command down
    // the path that asks the actor to play the look.
    tsCommand::Actor& actor = withMixer ? tsCommand::Fixture::Make() : MakeWithControllers();
    m_searchers.push_back(std::make_unique<Searcher>(actor, type));
    actor.SetOrientation(mlQuaternion(mlAxis::Z, heading * c_pi / 180.0f));
    auto* search = new gmSearchCommand_Animated(&actor);
    // The looks are set before any Start; a test that wants others calls SetAnims again before it
    // starts the search.
    search->SetAnims(kSearch, kLeft, kRight);
    actor.AddCommand(search);
    actor.search = search;
    return *search;
  }
  // Creature and Body both give the latest pair made, so a loop that calls Make for each case
  // works on that case's own pair while the earlier ones stay alive.
  Searcher& Creature() { return *m_searchers.back(); }
  tsCommand::Actor& Body() { return *m_actors.back(); }

  // The animations played in turn until the search ends (at most 300 updates), and the updates it ran.
  struct Run {
    std::vector<int> played;
    int updates = 0;
  };
  // The limit of 300 updates is 10 seconds at 30 a second; it keeps a look that loops for good
  // from hanging the test. A caller tells the two endings apart by IsActive.
  Run RunOut(gmSearchCommand_Animated& search) {
    Run run;
    gmAnimationMixer* mixer = Body().GetMixer();
    while (search.IsActive() && run.updates < 300) {
      // A look is noted only when the number changes, so one animation played twice running
      // appears once in the list.
      if (run.played.empty() || run.played.back() != search.GetCurrentAnim()) run.played.push_back(search.GetCurrentAnim());
      // The mixer moves first, so the command's update sees the animation as it stands after this
      // step.
      if (mixer != nullptr) mixer->UpdateAnimation(c_dt);
      search.Update(c_dt);
      ++run.updates;
    }
    return run;
  }

  // As a member of the derived fixture this is destroyed before the base fixture's members, so a
  // creature can still uninitialise its body in its destructor.
  std::vector<std::unique_ptr<Searcher>> m_searchers;
};

TEST_F(SearchAnimated, TheCreaturesStateAndWhereItsEnemyLastFacedChooseTheLook) {
  struct Case {
    const char* what;
    bool searching, mindful;
    float enemyFacing, actorHeading;  // degrees
    Mode mode;
    int anim;
  };
  // What counts is the enemy's facing less the actor's heading. Within 25 degrees of the actor's
  // line, forwards or backwards, the side is open and both looks play: 20 and 160 do so, 30 and
  // 150 do not. Beyond that a positive angle means left and a negative one right, so an enemy at 0
  // seen by an actor at 90 gives -90, a look to the right.
  const Case cases[] = {
      {"not searching: the general search", false, true, 60.0f, 0.0f, Mode::Mode_Search, kSearch},
      {"not searching and unaware: the general search", false, false, 0.0f, 0.0f, Mode::Mode_Search, kSearch},
      {"searching, not mindful: left then right", true, false, 90.0f, 0.0f, Mode::Mode_LookLeftThenRight, kLeft},
      {"mindful, enemy faced along the actor's line", true, true, 0.0f, 0.0f, Mode::Mode_LookLeftThenRight, kLeft},
      {"mindful, enemy faced back along the line", true, true, 180.0f, 0.0f, Mode::Mode_LookLeftThenRight, kLeft},
      {"mindful, 20 degrees off the line", true, true, 20.0f, 0.0f, Mode::Mode_LookLeftThenRight, kLeft},
      {"mindful, 20 degrees off the line the other way", true, true, -20.0f, 0.0f, Mode::Mode_LookLeftThenRight,
       kLeft},
      {"mindful, 160 degrees: 20 off the line backwards", true, true, 160.0f, 0.0f, Mode::Mode_LookLeftThenRight,
       kLeft},
      {"mindful, enemy faced 30 degrees left: left only", true, true, 30.0f, 0.0f, Mode::Mode_LookLeft, kLeft},
      {"mindful, enemy faced 30 degrees right: right only", true, true, -30.0f, 0.0f, Mode::Mode_LookRight, kRight},
      {"mindful, enemy faced across to the left", true, true, 90.0f, 0.0f, Mode::Mode_LookLeft, kLeft},
      {"mindful, 150 degrees: beyond 25 off the line backwards", true, true, 150.0f, 0.0f, Mode::Mode_LookLeft,
       kLeft},
      {"the side is taken against the actor's own facing", true, true, 0.0f, 90.0f, Mode::Mode_LookRight, kRight},
      {"the side is taken against the actor's own facing, other way", true, true, 180.0f, 90.0f,
       Mode::Mode_LookLeft, kLeft},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gmSearchCommand_Animated& search = Make(0x400, c.actorHeading);
    // The knowledge has to be in place before Start, since the mode is checked straight after it
    // with no update in between.
    Creature().Know(c.searching, c.mindful, c.enemyFacing);
    EXPECT_TRUE(search.Start());
    EXPECT_EQ(search.GetMode(), c.mode);
    EXPECT_EQ(search.GetCurrentAnim(), c.anim);
    EXPECT_TRUE(tsCommand::Wanted(*Body().GetMixer(), c.anim));
    EXPECT_TRUE(search.IsActive());
    EXPECT_FALSE(search.IsMoving());
    EXPECT_EQ(Body().GetActiveCommand(), &search);
  }
}

TEST_F(SearchAnimated, TheLooksPlayInTurnAndTheSearchEndsWithTheLastOne) {
  struct Case {
    const char* what;
    bool searching, mindful;
    float enemyFacing;
    std::vector<int> played;
    // The sum of the looks' lengths: left then right is 1 + 0.5 = 1.5 seconds, or 45 updates. The
    // margin of 2.5 updates below lets 43 to 47 pass.
    float seconds;  // how long the looks last together
  };
  const Case cases[] = {
      {"general search", false, false, 0.0f, {kSearch}, 0.5f},
      {"left then right", true, false, 0.0f, {kLeft, kRight}, 1.5f},
      {"one side", true, true, -60.0f, {kRight}, 0.5f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gmSearchCommand_Animated& search = Make();
    Creature().Know(c.searching, c.mindful, c.enemyFacing);
    search.Start();
    const Run run = RunOut(search);
    EXPECT_EQ(run.played, c.played);
    EXPECT_NEAR(run.updates * c_dt, c.seconds, 2.5f * c_dt);
    EXPECT_FALSE(search.IsActive());
    // All three looks are checked, not just those played, so none may still be wanted on the mixer
    // once the search is over.
    for (int anim : {kSearch, kLeft, kRight}) EXPECT_FALSE(tsCommand::Wanted(*Body().GetMixer(), anim)) << anim;
  }
}

TEST_F(SearchAnimated, ALeftThenRightSearchOnOneAnimationPlaysItTwiceAndEnds) {
  gmSearchCommand_Animated& search = Make();
  search.SetAnims(kLeft, kLeft, kLeft);
  Creature().Know(true, false, 0.0f);
  search.Start();
  const Run run = RunOut(search);
  EXPECT_FALSE(search.IsActive()) << "the second look is the last";
  // The list of played looks cannot show the repeat, so the time does: twice the 1 second
  // animation makes 2 seconds. Ending after one look would give 1, and never ending would run to
  // 10.
  EXPECT_NEAR(run.updates * c_dt, 2.0f, 2.5f * c_dt);
}

TEST_F(SearchAnimated, ASearchWithoutAnimationsStopsOnItsFirstUpdate) {
  gmSearchCommand_Animated& search = Make();
  search.SetAnims(-1, -1, -1);
  // Covers both the general search and left then right, as either could wait for a look that never
  // plays. With a mixer the search still counts as active after Start, and the first update ends
  // it.
  for (bool searching : {false, true}) {
    Creature().Know(searching, false, 0.0f);
    search.Start();
    EXPECT_TRUE(search.IsActive());
    search.Update(c_dt);
    EXPECT_FALSE(search.IsActive());
  }
}

TEST_F(SearchAnimated, AShieldArmSoldiersLoopingLookEndsAsItsLoopCompletesOthersLoopOn) {
  for (const std::uint64_t type : {0x20000ull, 0x400ull}) {
    SCOPED_TRACE(type);
    gmSearchCommand_Animated& search = Make(type);
    // Only the general look is replaced by the looping one, which is why Know puts the creature in
    // the state that chooses the general search.
    search.SetAnims(tsCommand::Loop, kLeft, kRight);
    Creature().Know(false, false, 0.0f);
    search.Start();
    const Run run = RunOut(search);
    if (type == 0x20000ull) {
      EXPECT_FALSE(search.IsActive());
      EXPECT_NEAR(run.updates * c_dt, 1.0f, 2.5f * c_dt) << "one loop of the 1 s animation";
    } else {
      EXPECT_TRUE(search.IsActive()) << "a loop never finishes by itself";
      EXPECT_EQ(run.updates, 300);
    }
  }
}

TEST_F(SearchAnimated, StopLetsGoOfEveryLookAndEndsTheSearch) {
  gmSearchCommand_Animated& search = Make();
  Creature().Know(true, false, 0.0f);
  search.Start();
  search.Update(c_dt);
  // Both ways of stopping must pass the same checks. The search is started anew for each, which
  // also shows that a stopped search can be used again.
  for (auto stop : {&gmSearchCommand_Animated::Stop, &gmSearchCommand_Animated::SnapStop}) {
    search.Start();
    (search.*stop)();
    EXPECT_FALSE(search.IsActive());
    EXPECT_FALSE(tsCommand::Wanted(*Body().GetMixer(), kLeft));
  }
  // The search was in its left look with the right one still to come, so this update must not go
  // on to the second look.
  search.Update(c_dt);
  EXPECT_FALSE(search.IsActive()) << "an update after the stop starts nothing";
}

TEST_F(SearchAnimated, WithoutAMixerTheActorPlaysTheLookAndTheSearchLastsWhileItPlays) {
  gmSearchCommand_Animated& search = Make(0x400, 0.0f, false);
  Creature().Know(false, false, 0.0f);
  search.Start();
  EXPECT_EQ(Body().animCalls, std::vector<std::string>{"start " + std::to_string(kSearch)});
  // Starting the look does not make the search active here: IsActive follows the controller's
  // playing state, which the test switches by hand.
  EXPECT_FALSE(search.IsActive()) << "the actor's own clip does not play yet";
  anAnimationController* clip = Body().GetAnimationActor()->GetController(kSearch);
  clip->SetPlaying(true);
  EXPECT_TRUE(search.IsActive());
  // Ten seconds is far longer than the look's 0.5, so an update that timed the look itself would
  // have ended the search.
  search.Update(10.0f);
  EXPECT_TRUE(search.IsActive()) << "the update does nothing without a mixer";
  clip->SetPlaying(false);
  EXPECT_FALSE(search.IsActive());
  search.Stop();
  EXPECT_EQ(Body().animCalls.back(), "stop " + std::to_string(kSearch));
  // With nothing to play, the actor is asked for nothing.
  Body().animCalls.clear();
  // With all looks at -1 the search is inactive straight after Start, unlike the body with a
  // mixer, where it takes one update to end.
  search.SetAnims(-1, -1, -1);
  search.Start();
  EXPECT_TRUE(Body().animCalls.empty());
  EXPECT_FALSE(search.IsActive());
}

}  // namespace searchAnimatedTest
