/*
 * Checks a source whose values come from code rather than from keys. The source names a target
 * node, an optional reference node and two modes; the controller made from it holds a translation
 * and a rotation that UpdateAnimation applies to the target at the controller's weight. The modes
 * choose between adding and setting, and between the node's, the actor's and the world's frame. An
 * actor must exist before Drive is called, and the controller has to be set playing before it
 * takes effect.
 */
#include "animation/AN_AnimationProcedural.h"

#include "animation/AN_AnimationControllerProcedural.h"
#include "tests/animation/AN_RuleSourceFixture.h"

#include <gtest/gtest.h>

namespace an_test {
namespace {

// Root at (0, 1, 0) and Arm at (1, 0, 0) below it, each turned a quarter about z.
const std::vector<Joint> kArm = {
    {"Root", -1, mlVector3D(0.0f, 1.0f, 0.0f), QuarterTurn(mlVectorZ)},
    {"Arm", 0, mlVector3D(1.0f, 0.0f, 0.0f), QuarterTurn(mlVectorZ)},
};

// The actor's world: moved by (10, 0, 0) and turned a quarter about z.
const mlTransform kWorld(QuarterTurn(mlVectorZ), mlVector3D(10.0f, 0.0f, 0.0f), 1.0f);

class ProceduralSource : public RuleSourceTest {
 protected:
  // The node's procedural controller, playing at the weight, with the modes.
  anAnimationControllerProcedural* Drive(const char* node, int translationMode, int rotationMode, float weight,
                                         const char* reference = nullptr) {
    // Works on the kept source rather than a local, so it outlives this call and the controller
    // can go on using it.
    anAnimationProcedural* source = &Keep(anAnimationProcedural(qorString(node)));
    source->translationMode = translationMode;
    source->rotationMode = rotationMode;
    if (reference != nullptr) source->referenceNode.SetString(reference);
    auto* controller = static_cast<anAnimationControllerProcedural*>(m_actor->RegisterAnimation(source));
    controller->SetWeight(weight);
    // These controllers start stopped, so without this call the update would leave the node at
    // rest.
    controller->SetPlaying(true);
    return controller;
  }
};

TEST_F(ProceduralSource, TranslationModesAddOrSetInTheirFrames) {
  struct Case {
    const char* node;
    int mode;
    float weight;
    mlVector3D translation;
    mlVector3D expected;
  };
  // Mode 2 adds and mode 4 blends from the rest value: 1 towards 3 at half weight is 2. Modes 16
  // and 64 set a point given in the actor's or the world's space. Modes 8 and 32 convert it in the
  // same way, Root's offset included, and then add it: (2, 0, 0) to the rest (1, 0, 0) gives (3,
  // 0, 0). Modes 1, 128 and 5 leave the translation alone, so 5 is not read as 1 and 4 combined.
  const Case cases[] = {
      // Along the node's own axes: (2, 0, 0) turned a quarter about z is (0, 2, 0).
      {"Arm", 2, 0.5f, mlVector3D(2.0f, 0.0f, 0.0f), mlVector3D(1.0f, 1.0f, 0.0f)},
      {"Arm", 2, 1.0f, mlVector3D(2.0f, 0.0f, 0.0f), mlVector3D(1.0f, 2.0f, 0.0f)},
      {"Arm", 4, 0.5f, mlVector3D(3.0f, 0.0f, 0.0f), mlVector3D(2.0f, 0.0f, 0.0f)},
      {"Arm", 4, 1.0f, mlVector3D(3.0f, 0.0f, 0.0f), mlVector3D(3.0f, 0.0f, 0.0f)},
      {"Arm", 4, 0.0f, mlVector3D(3.0f, 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f)},
      // The actor-space point (0, 3, 0) is (2, 0, 0) in Root's frame.
      {"Arm", 16, 1.0f, mlVector3D(0.0f, 3.0f, 0.0f), mlVector3D(2.0f, 0.0f, 0.0f)},
      {"Arm", 8, 1.0f, mlVector3D(0.0f, 3.0f, 0.0f), mlVector3D(3.0f, 0.0f, 0.0f)},
      {"Arm", 8, 0.5f, mlVector3D(0.0f, 3.0f, 0.0f), mlVector3D(2.0f, 0.0f, 0.0f)},
      // The world point (7, 0, 0) is the actor-space point (0, 3, 0).
      {"Arm", 64, 1.0f, mlVector3D(7.0f, 0.0f, 0.0f), mlVector3D(2.0f, 0.0f, 0.0f)},
      {"Arm", 32, 1.0f, mlVector3D(7.0f, 0.0f, 0.0f), mlVector3D(3.0f, 0.0f, 0.0f)},
      // A root record's parent frame is the actor.
      {"Root", 16, 1.0f, mlVector3D(5.0f, 6.0f, 7.0f), mlVector3D(5.0f, 6.0f, 7.0f)},
      {"Root", 8, 1.0f, mlVector3D(5.0f, 6.0f, 7.0f), mlVector3D(5.0f, 7.0f, 7.0f)},
      {"Root", 64, 1.0f, mlVector3D(4.0f, 5.0f, 7.0f), mlVector3D(5.0f, 6.0f, 7.0f)},
      {"Root", 32, 1.0f, mlVector3D(4.0f, 5.0f, 7.0f), mlVector3D(5.0f, 7.0f, 7.0f)},
      {"Arm", 1, 1.0f, mlVector3D(3.0f, 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f)},
      {"Arm", 128, 1.0f, mlVector3D(3.0f, 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f)},
      {"Arm", 5, 1.0f, mlVector3D(3.0f, 0.0f, 0.0f), mlVector3D(1.0f, 0.0f, 0.0f)},
  };
  for (const Case& c : cases) {
    // A new actor for each case keeps the controllers of earlier cases from acting too. The world
    // transform matters to modes 32 and 64.
    MakeActor(kArm, &kWorld);
    Drive(c.node, c.mode, 1, c.weight)->SetTranslation(c.translation);
    m_actor->UpdateAnimation(0.1f);
    EXPECT_TRUE(ts::VectorNear(Record(c.node)->transform.GetTranslation(), c.expected, 1e-5f))
        << c.node << " mode " << c.mode << " weight " << c.weight;
    m_actor.reset();
  }
}

TEST_F(ProceduralSource, RotationModesComposeInTheNodesFrameOrTheParents) {
  const mlQuaternion r = QuarterTurn(mlVectorX);
  const mlQuaternion parent = QuarterTurn(mlVectorZ);
  const mlQuaternion before = parent * parent;  // Arm's actor-space orientation at rest
  const mlQuaternion world = QuarterTurn(mlVectorZ);
  mlQuaternion toActor = world;
  // Negating w of a unit quaternion gives the inverse turn, because q and -q stand for the same
  // rotation. This takes world orientations into the actor's space.
  toActor.w = -toActor.w;
  struct Case {
    int mode;
    float weight;
    mlQuaternion actorSpace;  // Arm's orientation in the actor afterwards
  };
  // Results are in the actor's space, so setting the local rotation in mode 4 gives parent * r. A
  // turn in the node's own frame multiplies on the right (mode 2) and one about the actor's axes
  // on the left (mode 8). Mode 32 goes out to the world, turns there and comes back, hence toActor
  // * r * world * before. Half weight halves the angle, from a quarter turn to 0.25 pi.
  const Case cases[] = {
      {4, 1.0f, parent * r},   {4, 0.0f, before},
      {2, 1.0f, before * r},   {2, 0.5f, before * Turn(mlVectorX, 0.25f * ts::kPi)},
      {16, 1.0f, r},           {8, 1.0f, r * before},
      {64, 1.0f, toActor * r}, {32, 1.0f, toActor * r * world * before},
      {1, 1.0f, before},
  };
  for (const Case& c : cases) {
    MakeActor(kArm, &kWorld);
    Drive("Arm", 1, c.mode, c.weight)->SetRotation(r);
    m_actor->UpdateAnimation(0.1f);
    EXPECT_TRUE(ts::SameRotation(m_actor->GetActorSpaceOrientation(Record("Arm")), c.actorSpace, 1e-5f))
        << "mode " << c.mode << " weight " << c.weight;
    m_actor.reset();
  }
}

TEST_F(ProceduralSource, AddedTurnsAreStoredAndAppliedEachFrameNotAccumulated) {
  MakeActor(kArm);
  anAnimationControllerProcedural* controller = Drive("Arm", 1, 2, 1.0f);
  controller->Add(QuarterTurn(mlVectorX));
  // The controller composes the turns it is given: two quarter turns about x are stored as one
  // half turn.
  controller->Add(QuarterTurn(mlVectorX));
  EXPECT_TRUE(ts::SameRotation(controller->GetRotation(), Turn(mlVectorX, ts::kPi), 1e-5f));
  // Each update starts again from the rest rotation and applies the stored half turn once. Without
  // that return to rest, the second frame would already show a full turn.
  for (int frame = 0; frame < 3; ++frame) {
    m_actor->UpdateAnimation(0.1f);
    EXPECT_TRUE(ts::SameRotation(Record("Arm")->transform.GetRotation(),
                                 QuarterTurn(mlVectorZ) * Turn(mlVectorX, ts::kPi), 1e-5f))
        << "frame " << frame;
  }
}

TEST_F(ProceduralSource, ModeOneLeavesTheNodeToOthersAndOutOfTheReset) {
  MakeActor(kArm);
  Drive("Arm", 4, 1, 1.0f)->SetTranslation(mlVector3D(3.0f, 0.0f, 0.0f));
  m_actor->UpdateAnimation(0.1f);
  // Another hand turns the node between frames: the reset keeps the turn, only the translation goes back.
  Record("Arm")->transform.SetRotation(QuarterTurn(mlVectorY));
  // At weight 1 mode 4 replaces the translation outright, so nothing of this value remains after
  // the update.
  Record("Arm")->transform.SetTranslation(mlVector3D(9.0f, 9.0f, 9.0f));
  m_actor->UpdateAnimation(0.1f);
  EXPECT_TRUE(ts::SameRotation(Record("Arm")->transform.GetRotation(), QuarterTurn(mlVectorY), 1e-6f));
  EXPECT_TRUE(ts::VectorNear(Record("Arm")->transform.GetTranslation(), mlVector3D(3.0f, 0.0f, 0.0f), 1e-6f));
}

TEST_F(ProceduralSource, MissingNodesLeaveTheActorAlone) {
  MakeActor(kArm);
  // Registering a source whose node the actor lacks still gives a controller, with a null target
  // record, so the update has to skip it.
  anAnimationControllerProcedural* missing = Drive("Nobody", 4, 4, 1.0f);
  EXPECT_EQ(missing->GetTargetRecord(), nullptr);
  missing->SetTranslation(mlVector3D(3.0f, 3.0f, 3.0f));
  // Mode 128 without its reference node keeps the rotation.
  anAnimationControllerProcedural* turn = Drive("Arm", 1, 128, 1.0f, "Nowhere");
  EXPECT_EQ(turn->GetReferenceRecord(), nullptr);
  m_actor->UpdateAnimation(0.1f);
  EXPECT_TRUE(ts::SameRotation(Record("Arm")->transform.GetRotation(), QuarterTurn(mlVectorZ), 1e-6f));
  EXPECT_TRUE(ts::VectorNear(Record("Arm")->transform.GetTranslation(), mlVector3D(1.0f, 0.0f, 0.0f), 1e-6f));
}

TEST_F(ProceduralSource, ControllerStartsStoppedAfterTheStreamsAndRebuildsFromTemplateData) {
  MakeActor(kArm);
  anAnimationProcedural source(qorString("Arm"));
  source.referenceNode.SetString("Root");
  // Asked directly, the source hands over a controller that the caller owns, and the actor does
  // not play it.
  std::unique_ptr<anAnimationController> made(source.GetController(m_actor.get()));
  EXPECT_FALSE(made->IsPlaying());
  EXPECT_FLOAT_EQ(made->GetPriority(), 1.0f);
  ASSERT_EQ(made->GetTemplateDataSize(), 4);
  char data[4];
  made->GetTemplateData(data);
  // Storage for building a controller in place. The alignment has to be stated, since a plain char
  // array promises none.
  alignas(16) char state[sizeof(anAnimationControllerProcedural)];
  // The four bytes, together with the source and the actor, must be enough to find both the target
  // and the reference record again.
  auto* built = static_cast<anAnimationControllerProcedural*>(source.GetController(m_actor.get(), state, data));
  EXPECT_EQ(built->GetTargetRecord(), Record("Arm"));
  EXPECT_EQ(built->GetReferenceRecord(), Record("Root"));
  // The object lives in a stack buffer, so its destructor is called by hand and nothing is
  // deleted.
  built->~anAnimationControllerProcedural();
}

TEST_F(ProceduralSource, BlockKeepsModesAndReferenceInBothForms) {
  anAnimationProcedural source(qorString("Arm"));
  source.translationMode = 16;
  source.rotationMode = 128;
  source.referenceNode.SetString("Root");
  for (const bool binary : {false, true}) {
    std::unique_ptr<anAnimationSource> read = RoundTrip(source, binary);
    auto* copy = dynamic_cast<anAnimationProcedural*>(read.get());
    ASSERT_NE(copy, nullptr) << binary;
    EXPECT_EQ(copy->GetName(), "Arm");
    EXPECT_EQ(copy->translationMode, 16);
    EXPECT_EQ(copy->rotationMode, 128);
    EXPECT_EQ(copy->referenceNode, source.referenceNode);
    // Cloning the copy that was read, not the original, also shows that a loaded source can be
    // cloned with its reference name intact.
    std::unique_ptr<anAnimationSource> clone(copy->Clone());
    EXPECT_EQ(static_cast<anAnimationProcedural*>(clone.get())->referenceNode, source.referenceNode);
  }
}

}  // namespace
}  // namespace an_test
