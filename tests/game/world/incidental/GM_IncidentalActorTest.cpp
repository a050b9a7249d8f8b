// A streamlined object's own animation actor: made from the first animation prototype and source set of its
// prototype model, hung under an actor parent at the object's place and prepared for drawing; and the motion
// interpolator that follows one named node of that actor.
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "animation/AN_AnimationManager.h"
#include "files/data/DB_Object.h"
#include "game/flow/lod/GM_SwitcherAnimationActor.h"
#include "game/world/incidental/GM_AnimationNodeMotionInterpolator.h"
#include "game/world/incidental/GM_IncidentalObjectStreamlined.h"
#include "game/world/incidental/GM_IncidentalUtil.h"
#include "tests/support/TS_DataObjects.h"
#include "tests/support/TS_GraphicsLibrary.h"
#include "tests/support/TS_IncidentalFigure.h"
#include "tests/support/TS_IncidentalScene.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

namespace {

// A lamp whose arm swings a quarter turn about the post in a second; plain nodes (no meshes need a device).
const char* const c_lampFigure =
    "SceneNode Lamp - 0 0 0 0 1\n"
    "anAnimationPrototype AnimProto_Lamp Lamp 0 0 0 0 1\n"
    "SceneNode Post AnimProto_Lamp 0 0 0 0 1\n"
    "SceneNode Arm Post 0 0 2 0 1\n"
    "SceneNode Bulb Arm 1 0 0 0 1\n"
    "anAnimationSourceSet LampMoves Lamp 0 0 0 0 1\n"
    "Clip Swing LampMoves 0 0 0 0 1 yaw 1 0 0 1 90 joint Arm\n";

class IncidentalActor : public ::testing::Test {
 protected:
  void SetUp() override {
    anAnimationManager::Startup(16, 8, 8);
    AddPrototype("Lamp", ts::ReadIncidentalFigure(c_lampFigure));
  }
  // A database object of the prototype named (any case), with a "TranslatingNode" unless that is null.
  static std::unique_ptr<dbObject> Object(const char* prototype, const char* translatingNode = nullptr) {
    std::unique_ptr<dbObject> o = ts::DataObject("IncidentalObjectLamp");
    ts::AddString(*o, "Prototype", prototype);
    if (translatingNode != nullptr) ts::AddString(*o, "TranslatingNode", translatingNode);
    return o;
  }
  void TearDown() override {
    fixture.scene.reset();
    anAnimationManager::Shutdown();
  }
  void AddPrototype(const char* name, gxSceneNode* model) {
    ASSERT_NE(model, nullptr);
    gmIncidentalPrototype p;
    p.name = name;
    p.scene = model;
    fixture.scene->AddPrototype(p);
  }
  // The object's actor, made with the object placed away from the origin.
  anAnimationActor* MakeActor(gmIncidentalObjectStreamlined& o, bool switcher = false) {
    o.transform.SetTranslation(mlVector3D(30.0f, 8.0f, 0.0f));
    gmIncidentalUtil::CreateAnimationActor(o, *fixture.scene, switcher);
    return dynamic_cast<anAnimationActor*>(o.actor);
  }

  ts::GraphicsLibrary graphics;
  ts::IncidentalSceneFixture fixture;
  std::unique_ptr<dbObject> object = Object("lamp");
};

bool WholeTreeHasDisplayList(const gxSceneNode& node, int index) {
  if (node.GetDisplayListIndex() != index) return false;
  for (const gxSceneNode* child = node.GetFirstChild(); child != nullptr; child = node.GetNextChild(child))
    if (!WholeTreeHasDisplayList(*child, index)) return false;
  return true;
}

TEST_F(IncidentalActor, TheObjectGetsAnActorOfItsModelsPrototypeAtItsPlaceUnderItsOwnParentNotPlaying) {
  gmIncidentalObjectStreamlined lamp(*object, *fixture.scene);
  ASSERT_NE(lamp.node, nullptr);
  anAnimationActor* actor = MakeActor(lamp);
  ASSERT_NE(actor, nullptr);
  EXPECT_EQ(dynamic_cast<gmSwitcherAnimationActor*>(actor), nullptr) << "a plain actor unless asked";
  EXPECT_EQ(actor->GetPrototype()->GetName(), qorString("AnimProto_Lamp"));
  // The model's source set is registered, its clip not started.
  anAnimationController* swing = actor->GetController(qorString("Swing"));
  ASSERT_NE(swing, nullptr);
  EXPECT_FALSE(swing->IsPlaying());
  // First under the actor parent, which the tree does not draw on its own; at the object's place.
  ASSERT_NE(lamp.actorParent, nullptr);
  EXPECT_EQ(lamp.actorParent->GetFirstChild(), actor);
  EXPECT_EQ(lamp.actorParent->GetFlags() & 0x2u, 0u);
  ASSERT_NE(actor->GetLocalToParentTransform(), nullptr);
  EXPECT_FLOAT_EQ(actor->GetLocalToParentTransform()->GetTranslation().x, 30.0f);
  EXPECT_FLOAT_EQ(actor->GetLocalToParentTransform()->GetTranslation().y, 8.0f);
  // Prepared as every incidental actor: display list 14 over its whole tree.
  EXPECT_TRUE(WholeTreeHasDisplayList(*actor, 14));
  EXPECT_EQ(lamp.GetVisualRepresentation_Internal(), actor) << "the actor is drawn instead of the model";

  // Asked again, the object keeps the actor it has.
  MakeActor(lamp);
  EXPECT_EQ(lamp.actor, actor);
  EXPECT_EQ(lamp.actorParent->GetFirstChild(), actor);
  EXPECT_EQ(lamp.actorParent->GetNextChild(actor), nullptr);
}

TEST_F(IncidentalActor, AskedForASwitcherActorTheObjectGetsOne) {
  gmIncidentalObjectStreamlined lamp(*object, *fixture.scene);
  EXPECT_NE(dynamic_cast<gmSwitcherAnimationActor*>(MakeActor(lamp, true)), nullptr);
}

TEST_F(IncidentalActor, AModelWithoutAnAnimationPrototypeOrASourceSetGivesNoActor) {
  const struct {
    const char* name;
    const char* figure;
  } kCases[] = {
      {"NoSet",
       "SceneNode NoSet - 0 0 0 0 1\n"
       "anAnimationPrototype AnimProto_NoSet NoSet 0 0 0 0 1\n"
       "SceneNode Post AnimProto_NoSet 0 0 0 0 1\n"},
      {"NoPrototype",
       "SceneNode NoPrototype - 0 0 0 0 1\n"
       "SceneNode Post NoPrototype 0 0 0 0 1\n"
       "anAnimationSourceSet NoPrototypeMoves NoPrototype 0 0 0 0 1\n"},
  };
  for (const auto& c : kCases) {
    AddPrototype(c.name, ts::ReadIncidentalFigure(c.figure));
    gmIncidentalObjectStreamlined o(*Object(c.name), *fixture.scene);
    ASSERT_NE(o.node, nullptr) << c.name;
    EXPECT_EQ(MakeActor(o), nullptr) << c.name;
    EXPECT_EQ(o.actorParent, nullptr) << c.name;
  }
  // Nor does an object without a prototype.
  gmIncidentalObjectStreamlined bare(*Object("Nothing"), *fixture.scene);
  EXPECT_EQ(MakeActor(bare), nullptr);
}

TEST_F(IncidentalActor, TheActorAndItsParentGoWithTheObject) {
  const int before = anAnimationManager::GetActorCount();
  {
    gmIncidentalObjectStreamlined lamp(*object, *fixture.scene);
    MakeActor(lamp);
    EXPECT_EQ(anAnimationManager::GetActorCount(), before + 1);
  }
  EXPECT_EQ(anAnimationManager::GetActorCount(), before) << "the actor is deleted, and so unregistered";
}

TEST_F(IncidentalActor, AnInterpolatorComesOnlyForATranslatingNodeTheActorHas) {
  const struct {
    const char* translatingNode;  // null: the key is missing
    bool made;
  } kCases[] = {{nullptr, false}, {"", false}, {"Handle", false}, {"arm", false}, {"Arm", true}};
  for (const auto& c : kCases) {
    const std::unique_ptr<dbObject> o = Object("Lamp", c.translatingNode);
    gmIncidentalObjectStreamlined lamp(*o, *fixture.scene);
    anAnimationActor* actor = MakeActor(lamp);
    ASSERT_NE(actor, nullptr);
    lamp.AddMotionInterpolatorForTranslatingNode(*o);
    auto* interpolator = dynamic_cast<gmAnimationNodeMotionInterpolator*>(actor->GetFirstChild());
    const std::string which = c.translatingNode ? c.translatingNode : "(missing)";
    EXPECT_EQ(interpolator != nullptr, c.made) << which;
    if (interpolator == nullptr) continue;
    EXPECT_EQ(interpolator->GetTarget(), actor);
    EXPECT_EQ(&interpolator->GetNodeData(), actor->GetNodeData(qorString("Arm")));
    EXPECT_EQ(interpolator->GetDisplayListIndex(), 14);
  }
}

TEST_F(IncidentalActor, TheInterpolatorFollowsItsNodeAsTheClipMovesItNotTheActor) {
  object = Object("Lamp", "Bulb");
  gmIncidentalObjectStreamlined lamp(*object, *fixture.scene);
  anAnimationActor* actor = MakeActor(lamp);
  ASSERT_NE(actor, nullptr);
  lamp.AddMotionInterpolatorForTranslatingNode(*object);
  auto* interpolator = dynamic_cast<gmAnimationNodeMotionInterpolator*>(actor->GetFirstChild());
  ASSERT_NE(interpolator, nullptr);
  const anAnimationActorNodeData* bulb = actor->GetNodeData(qorString("Bulb"));

  const auto followed = [&] {
    mlTransform out;
    interpolator->BuildWorldTransformForTarget(out);
    mlTransform expected;
    actor->BuildLocalToWorldTransform(expected, bulb);
    EXPECT_FLOAT_EQ(out.GetTranslation().x, expected.GetTranslation().x);
    EXPECT_FLOAT_EQ(out.GetTranslation().y, expected.GetTranslation().y);
    EXPECT_FLOAT_EQ(out.GetTranslation().z, expected.GetTranslation().z);
    return out.GetTranslation();
  };
  const mlVector3D rest = followed();
  // The bulb hangs 1 out along the arm, 2 up the post: not where the actor stands.
  EXPECT_GT(std::fabs(rest.z - actor->GetLocalToParentTransform()->GetTranslation().z), 1.0f);

  anAnimationController* swing = actor->GetController(qorString("Swing"));
  ASSERT_NE(swing, nullptr);
  swing->SetPlaying(true);
  actor->UpdateAnimation(1.0f);
  const mlVector3D swung = followed();
  // A quarter turn of the arm about the post carries the bulb from +x of the post to +y or -y of it.
  EXPECT_NEAR(std::fabs(swung.x - rest.x), 1.0f, 0.05f);
  EXPECT_NEAR(std::fabs(swung.y - rest.y), 1.0f, 0.05f);
  EXPECT_NEAR(swung.z, rest.z, 1e-4f);
}

}  // namespace
