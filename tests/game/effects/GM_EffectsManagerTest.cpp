#include "game/effects/GM_EffectsManager.h"

#include "foundation/util/UT_Localisation.h"
#include "game/effects/GM_ScheduledObject.h"
#include "game/effects/GM_ScheduledObjectArchive.h"
#include "graphics/effects/GX_EffectBase.h"

#include <gtest/gtest.h>

#include <vector>

namespace effectsManagerTest {

// Notes every time step it is given.
class Ageing : public gmScheduledObject {
 public:
  Ageing() : gmScheduledObject(&Make) {}
  static gmScheduledObject* Make() { return new Ageing; }
  void Update(float step) override { Steps().push_back(step); }
  static std::vector<float>& Steps() {
    static std::vector<float> steps;
    return steps;
  }
};

TEST(EffectsManager, PhaseOneSetsTheEmittersStepAndEachUpdateAgesTheScheduledObjectsOnceByTheFixedStep) {
  Ageing::Steps().clear();
  gmScheduledObjectArchive::Startup();
  gmScheduledObjectArchive::GetInstance()->Create(&Ageing::Make);
  const float fixedStep = utLocalisation::GetTimeStep();
  ASSERT_GT(fixedStep, 0.0f);
  gxxEffectBase::s_timeStep = 0.0f;
  {
    gmEffectsManager manager;
    manager.StartupPhaseOne();
    EXPECT_FLOAT_EQ(gxxEffectBase::s_timeStep, fixedStep);
    manager.Update();
    EXPECT_TRUE(Ageing::Steps().empty()) << "the archive is taken in phase two";
    manager.StartupPhaseTwo();
    manager.Update();
    manager.Update();
    EXPECT_EQ(Ageing::Steps(), (std::vector<float>{fixedStep, fixedStep}));
    manager.Shutdown();
    manager.Update();
    EXPECT_EQ(Ageing::Steps().size(), 2u) << "nothing after shut-down";
  }
  gmScheduledObjectArchive::Shutdown();
  gxxEffectBase::s_timeStep = 0.0f;
}

}  // namespace effectsManagerTest
