/*
 * Checks how an instrument actor takes over an animation actor, divides it into named parts, finds
 * its instruments and states, and is rebuilt from a template. A split takes joints away from an
 * instrument, and finalising registers the source sets, so splits have to come first because they
 * change the streams. The source sets belong to the scene and are shared by the actors of one
 * test, so a split made for the first actor is already there when the second is built.
 */
#include "animation/instruments/HI_Actor.h"

#include "animation/instruments/HI_Templates.h"
#include "tests/animation/instruments/HI_InstrumentFixture.h"

#include <gtest/gtest.h>

namespace an_test {
namespace {

class InstrumentActors : public InstrumentTest {
 protected:
  // The node names the stream of that name in the set animates.
  static std::vector<std::string> Channels(const anAnimationSourceSet* set, const char* name) {
    std::vector<std::string> names;
    // The cast is unchecked, so the name has to be that of a stream, such as "walk". A name the
    // set lacks gives a null pointer, which ends the loop at once and leaves the list empty.
    const auto* stream = static_cast<const anAnimationStream*>(set->FindAnimationSource(name));
    for (int i = 0; stream != nullptr && i < stream->GetChannelCount(); ++i) {
      names.push_back(stream->GetAnimatedNodeName(i).c_str());
    }
    return names;
  }
};

TEST_F(InstrumentActors, ASplitMovesThePartsChannelsIntoANamedSetThatALaterActorReuses) {
  hiActor& first = MakeInstrumentActor("UpperBody");
  EXPECT_TRUE(m_actors[0]->IsUpdateSuspended());
  anAnimationSourceSet* split = anAnimationManager::FindSourceSet("WalkerMoves_UpperBody");
  ASSERT_NE(split, nullptr);
  EXPECT_EQ(split->GetParent(), m_scene.get());
  // The fixture linked "WalkerMoves" as the last child, so the new set sits ahead of it.
  EXPECT_EQ(m_scene->GetFirstChild(), split);
  EXPECT_NE(split->GetFlags() & gxSceneNode::kNodeKeepName, 0u);
  EXPECT_EQ(Channels(m_set, "walk"), (std::vector<std::string>{"Hips", "Leg"}));
  EXPECT_EQ(Channels(split, "walk"), (std::vector<std::string>{"Spine"}));
  EXPECT_EQ(split->FindAnimationSource("a"), nullptr);
  hiInstrument* upper = first.GetInstrument("UpperBody");
  ASSERT_NE(upper, nullptr);
  EXPECT_EQ(upper->GetParent(), first.GetInstrument("GOD"));
  EXPECT_NE(upper->GetController("walk"), first.GetInstrument("GOD")->GetController("walk"));
  EXPECT_TRUE(first.GetInstrument("GOD")->GetPendingSplitNodes().empty());

  hiActor& second = MakeInstrumentActor("UpperBody");
  EXPECT_EQ(second.GetInstrument("UpperBody")->GetSourceSets()[0], split);
  EXPECT_EQ(Channels(m_set, "walk"), (std::vector<std::string>{"Hips", "Leg"}));
  EXPECT_EQ(Channels(split, "walk"), (std::vector<std::string>{"Spine"}));
  // The Spine's channel has already moved, so the second actor must pick up the existing set.
  // Splitting that set again would show as a doubled suffix.
  EXPECT_EQ(anAnimationManager::FindSourceSet("WalkerMoves_UpperBody_UpperBody"), nullptr);
}

TEST_F(InstrumentActors, SplitPartsPlayTheirOwnAnimationWhileTheRestPlaysAnother) {
  hiActor& actor = MakeInstrumentActor("UpperBody");
  hiState* walk = actor.AddState("walk");
  walk->AddComponent("GOD", "walk");
  walk->AddComponent("UpperBody", "walk");
  walk->SetPercent(1.0f);
  walk->FadeIn(0.0f);
  actor.UpdateAnimation(0.1f);
  const anAnimationActor& animation = *m_actors[0];
  for (const char* node : {"Hips", "Spine", "Leg"}) {
    const mlVector3D& t = animation.GetNodeData(qorString(node))->transform.GetTranslation();
    // At 100 percent each joint is at its last key, z = 1, and the stream's translation adds to
    // the neutral one: a neutral z of 2 would give 3.
    EXPECT_FLOAT_EQ(t.z, 1.0f + animation.GetNodeData(qorString(node))->neutral->transform.GetTranslation().z) << node;
  }
  actor.GetInstrument("UpperBody")->Suspend(true);
  actor.UpdateAnimation(0.1f);
  EXPECT_FLOAT_EQ(animation.GetNodeData(qorString("Spine"))->transform.GetTranslation().z,
                  animation.GetNodeData(qorString("Spine"))->neutral->transform.GetTranslation().z);
}

TEST_F(InstrumentActors, TheInstrumentWalkAndItsIndicesAreInverses) {
  // Passing false leaves the splits open, since finalising here would bind the streams before the
  // splits below change them.
  hiActor& actor = MakeInstrumentActor(nullptr, false);
  hiInstrument* god = actor.GetInstrument("GOD");
  god->AddHierarchyToSplit("Leg");
  god->SplitInstrument("Legs");
  god->AddHierarchyToSplit("Spine");
  god->SplitInstrument("Torso");
  hiInstrument* torso = actor.GetInstrument("Torso");
  torso->AddHierarchyToSplit("Spine");
  torso->SplitInstrument("Chest");
  god->FinaliseSplits();
  // The walk is depth first with the latest split leading: "Torso" was split off after "Legs" yet
  // precedes it, and "Chest" follows its parent.
  const char* walk[] = {"GOD", "Torso", "Chest", "Legs"};
  for (int i = 0; i < 4; ++i) {
    ASSERT_NE(actor.GetInstrument(i), nullptr) << i;
    EXPECT_EQ(actor.GetInstrument(i)->GetName(), walk[i]);
    EXPECT_EQ(actor.GetInstrumentIndex(actor.GetInstrument(i)), i);
  }
  EXPECT_EQ(actor.GetInstrument(4), nullptr);
  EXPECT_EQ(actor.GetInstrumentIndex(nullptr), hiActor::kNotFound);
}

TEST_F(InstrumentActors, StatesAreFoundByNameAndIndex) {
  hiActor& actor = MakeInstrumentActor();
  hiState* first = State(actor, "same", "a");
  hiState* second = State(actor, "same", "b");
  // A name may be used twice; the lookup by name then answers with the state added first.
  EXPECT_EQ(actor.GetState("same"), first);
  EXPECT_EQ(actor.GetStateIndex(second), 1);
  hiActor& other = MakeInstrumentActor();
  EXPECT_EQ(other.GetStateIndex(first), hiActor::kNotFound);
}

TEST_F(InstrumentActors, TemplatesBuildLikeActorsWithoutNames) {
  hiActor& source = MakeInstrumentActor("UpperBody");
  hiState* both = source.AddState("both");
  both->AddComponent("GOD", "walk");
  both->AddComponent("UpperBody", "walk");
  hiState* shared = State(source, "shared", "a");
  // The same animation on the same instrument reuses the component "shared" already has, which the
  // checks on the copy below rely on.
  State(source, "again", "a");
  std::unique_ptr<hiActor_Template> t(source.CreateTemplate());
  ASSERT_EQ(t->stateCount, 3);
  EXPECT_EQ(t->states[0].components[1].instrumentIndex, 1);

  // A second animation actor with the same controllers at the same indices.
  m_actors.push_back(std::make_unique<anAnimationActor>(m_prototype.get(), false));
  // The template's components find their controllers by index, so both sets have to be registered
  // before the actor is built from it.
  for (const anAnimationSourceSet* set : {m_set, anAnimationManager::FindSourceSet("WalkerMoves_UpperBody")}) {
    m_actors.back()->RegisterAnimation(const_cast<anAnimationSourceSet*>(set));
  }
  m_instrumentActors.push_back(std::make_unique<hiActor>(m_actors.back().get(), t.get()));
  hiActor& built = *m_instrumentActors.back();
  EXPECT_TRUE(m_actors.back()->IsUpdateSuspended());
  ASSERT_EQ(built.GetStateCount(), 3);
  EXPECT_EQ(built.GetState(0)->GetComponent(1)->GetInstrument(), built.GetInstrument("UpperBody"));
  // The controller pointers differ between the two animation actors, so the expected one is found
  // through its index in the source's.
  EXPECT_EQ(built.GetState(0)->GetComponent(1)->GetController(),
            m_actors.back()->GetController(m_actors[0]->GetControllerIndex(both->GetComponent(1)->GetController())));
  EXPECT_EQ(built.GetState(0)->GetComponent(1)->GetLead(), built.GetState(0)->GetComponent(0));
  // Shared in the source, separate in the copy; every copy has mix type 2.
  EXPECT_EQ(source.GetState(2)->GetComponent(0), shared->GetComponent(0));
  EXPECT_NE(built.GetState(2)->GetComponent(0), built.GetState(1)->GetComponent(0));
  EXPECT_EQ(built.GetState(2)->GetMixType(), 2);
  // One component for "walk" and one for "a" in each of two states; the second component of "both"
  // belongs to "UpperBody".
  EXPECT_EQ(built.GetInstrument("GOD")->GetComponentCount(), 3);
}

}  // namespace
}  // namespace an_test
