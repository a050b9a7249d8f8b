// The jump and drop tests' body: the command tests' body with a mixer over a table of jump animations (a
// 0.2 s take-off, a 0.6 s arc, a 0.5 s landing, and an arc of no length), or without a mixer with a
// controller for each, which the test advances itself. Header-only.
#pragma once
#include "animation/AN_AnimationActor.h"
#include "animation/AN_AnimationController.h"
#include "foundation/maths/ML_Transform.h"
#include "tests/game/ai/commands/TS_CommandActor.h"

namespace tsJumpBody {

struct Anim {
  enum : int { TakeOff, Arc, Land, Zero, Count };
};

inline const gmAnimData c_table[Anim::Count] = {
    {"TAKEOFF", anAnimationPlaybackType_Hold, 2},
    {"ARC", anAnimationPlaybackType_Hold, 2},
    {"LAND", anAnimationPlaybackType_Hold, 2},
    {"ZERO", anAnimationPlaybackType_Hold, 2},
};

class Fixture : public tsCommand::Fixture {
 protected:
  using Soldier = tsCommand::Soldier;

  Fixture() {
    const std::pair<const char*, float> sources[] = {{"TAKEOFF", 0.2f}, {"ARC", 0.6f}, {"LAND", 0.5f}, {"ZERO", 0.0f}};
    for (const auto& [name, length] : sources) m_set->AddAnimationSource(new an_test::TestSource(name, length));
  }

  // A started body, with a mixer over the jump table when asked.
  tsCommand::Actor& Make(bool withMixer = true) {
    tsCommand::Actor& actor = tsCommand::Fixture::Make(false);
    if (withMixer) {
      auto* mixer = new gmAnimationMixer;
      mixer->Startup(actor.GetAnimationActor(), "CommandTest", nullptr);
      mixer->SetupAnimations(c_table, Anim::Count, nullptr);
      actor.UseMixer(mixer);
    }
    return actor;
  }
  // A body without a mixer whose controller n plays row n of the jump table.
  tsCommand::Actor& MakeWithJumpControllers() {
    tsCommand::Actor& actor = Make(false);
    for (const gmAnimData& row : c_table)
      actor.GetAnimationActor()->RegisterAnimation(m_set->FindAnimationSource(qorString(row.name)));
    return actor;
  }
  // Plays a controller of a body without a mixer on by dt.
  static void Advance(tsCommand::Actor& actor, int anim, float dt) {
    anAnimationController* controller = actor.GetAnimationActor()->GetController(anim);
    controller->SetTime(controller->GetTime() + dt);
  }
  static mlVector3D Place(const tsCommand::Actor& actor) {
    return actor.GetAnimationActor()->GetLocalToParentTransform()->GetTranslation();
  }
};

}  // namespace tsJumpBody
