// What the instrument layer's tests share: the three-joint walker (Hips with Spine and Leg below it), a
// source set "WalkerMoves" under a scene root holding a stream "walk" that moves every joint and timed test
// sources "a" to "d" (1 s each), and instrument actors over animation actors of the walker.
#pragma once
#include "animation/AN_AnimationSourceSet.h"
#include "animation/instruments/HI_Actor.h"
#include "animation/instruments/HI_Component.h"
#include "animation/instruments/HI_Instrument.h"
#include "animation/instruments/HI_State.h"
#include "tests/animation/AN_StreamFixture.h"

#include <memory>
#include <vector>

namespace an_test {

class InstrumentTest : public StreamTest {
 protected:
  InstrumentTest() {
    m_scene = std::make_unique<gxSceneNode>();
    m_scene->SetName("Scene");
    m_set = new anAnimationSourceSet;
    m_set->SetName("WalkerMoves");
    m_set->SetParent(m_scene.get(), gxSceneNode::kLastChild);
    std::unique_ptr<anAnimationStream> walk =
        ReadStream(StreamBytes(false, 3,
                               [](ts::AnimationStreamWriter& w) {
                                 for (const char* node : {"Hips", "Spine", "Leg"}) {
                                   w.Translation(node, "Linear", {0.0f, 1.0f},
                                                 {mlVector3D(0.0f, 0.0f, 0.0f), mlVector3D(0.0f, 0.0f, 1.0f)});
                                 }
                               }),
                   false);
    walk->SetName("walk");
    m_set->AddAnimationSource(walk.release());
    for (const char* name : {"a", "b", "c", "d"}) m_set->AddAnimationSource(new TestSource(name, 1.0f));
    m_prototype = MakeWalkerPrototype();
  }
  ~InstrumentTest() override {
    m_instrumentActors.clear();
    m_actors.clear();
    m_scene.reset();
  }

  // An instrument actor over a new animation actor of the walker; the split, if any, takes the Spine. Unless
  // asked not to, the sets are registered (no split may follow: it would change streams already bound).
  hiActor& MakeInstrumentActor(const char* split = nullptr, bool finalise = true) {
    m_actors.push_back(std::make_unique<anAnimationActor>(m_prototype.get(), false));
    std::vector<anAnimationSourceSet*> sets = {m_set};
    m_instrumentActors.push_back(std::make_unique<hiActor>(m_actors.back().get(), sets));
    hiActor& actor = *m_instrumentActors.back();
    if (split != nullptr) {
      actor.GetInstrument("GOD")->AddHierarchyToSplit("Spine");
      actor.GetInstrument("GOD")->SplitInstrument(split);
    }
    if (finalise) actor.GetInstrument("GOD")->FinaliseSplits();
    return actor;
  }

  // A state of one component on the whole body.
  static hiState* State(hiActor& actor, const char* name, const char* animation, int mixType = 2,
                        float priority = 0.5f) {
    hiState* state = actor.AddState(name);
    state->AddComponent("GOD", animation);
    state->SetMixType(mixType);
    if (mixType != 0) state->SetPriority(priority);
    return state;
  }

  std::unique_ptr<gxSceneNode> m_scene;
  anAnimationSourceSet* m_set = nullptr;  // owned by the scene root
  std::vector<std::unique_ptr<anAnimationActor>> m_actors;
  // Destroyed before their animation actors.
  std::vector<std::unique_ptr<hiActor>> m_instrumentActors;
};

}  // namespace an_test
