/*
 * Runs the effects manager through its start in two phases, its updates and its shut-down, and
 * watches the scheduled object archive and the clock of one object in it. The episode and the
 * emitters' time step outlive the manager, so the test sets both before making it and resets them
 * afterwards.
 */
#include "game/effects/GM_EffectsManager.h"

#include "foundation/util/UT_Localisation.h"
#include "game/effects/GM_ScheduledObjectArchive.h"
#include "game/effects/decals/GM_SnowTreadsAttachment.h"
#include "game/flow/metagame/GM_MetaGame.h"
#include "game/flow/metagame/GM_MetaGameEpisodeData.h"
#include "graphics/effects/GX_EffectBase.h"

#include <gtest/gtest.h>

namespace effectsManagerTest {

// Phase one sets the emitters' step; phase two makes the level's scheduled objects by the episode, each update
// ages the running ones by one fixed frame, and shut-down takes them away.
TEST(EffectsManager, PhaseTwoMakesTheScheduledObjectsWhichEachUpdateAgesByTheFixedStepUntilShutDown) {
  const int episode = gmMetaGame::GetEpisodeData()->GetEpisode();
  gmMetaGame::GetEpisodeData()->SetEpisode(2);
  const float fixedStep = utLocalisation::GetTimeStep();
  ASSERT_GT(fixedStep, 0.0f);
  // Zeroed so that the fixed step found below must come from phase one.
  gxxEffectBase::s_timeStep = 0.0f;
  {
    gmEffectsManager manager;
    manager.StartupPhaseOne();
    EXPECT_FLOAT_EQ(gxxEffectBase::s_timeStep, fixedStep);
    EXPECT_EQ(gmScheduledObjectArchive::GetInstance(), nullptr) << "made in phase two";
    // No archive exists yet, so this update has to do without one, as does the last one after
    // Shutdown.
    manager.Update();
    manager.StartupPhaseTwo();
    gmScheduledObjectArchive* archive = gmScheduledObjectArchive::GetInstance();
    ASSERT_NE(archive, nullptr);
    EXPECT_EQ(manager.GetScheduledObjectArchive(), archive);
    EXPECT_EQ(archive->GetSets().size(), 5u) << "episode 2: no snow footprints";
    EXPECT_EQ(archive->GetDisplayListIndex(), gmScheduledObjectArchive::c_displayList);
    EXPECT_NE(archive->GetFlags() & 1u, 0u);
    manager.Update();
    auto* treads = gmScheduledObjectArchive_GetSingletonObject<gmSnowTreadsAttachment>();
    ASSERT_NE(treads, nullptr);
    // The update after phase two has left the time at 0; the next two bring it to two steps.
    EXPECT_EQ(treads->GetTime(), 0.0f) << "its clock runs only while it runs";
    manager.Update();
    manager.Update();
    EXPECT_FLOAT_EQ(treads->GetTime(), 2.0f * fixedStep);
    manager.Shutdown();
    EXPECT_EQ(gmScheduledObjectArchive::GetInstance(), nullptr);
    manager.Update();
  }
  gxxEffectBase::s_timeStep = 0.0f;
  gmMetaGame::GetEpisodeData()->SetEpisode(episode);
}

}  // namespace effectsManagerTest
