// The actor of the guerrilla. Least form: the grunt's body, its own shared data, and its melee moves: the
// upward strike and the grab and slam, each lasting the grunt's punch time once started, and with a mixer four
// punches (the grunt's punch on "wave") and one simple animation.
#pragma once
#include "game/actors/actors/GM_ActorGruntForm.h"
#include "game/ai/commands/GM_SimpleAnimStaticData.h"

class gmGuerrillaMeleeUp;
class gmMeleeGrabAndSlamCommand;
class gmPunchCommand;
class gmSimpleAnim;

class gmActorGuerrilla : public gmActorGruntForm {
 public:
  static constexpr int c_punchCount = 4;

  gmActorGuerrilla() : gmActorGruntForm(s_staticData) {}

  void Startup() override;
  gmGuerrillaMeleeUp* GetMeleeUpCommand() const { return m_meleeUp; }
  // The punches 0 to 3; null for any other index, and without a mixer.
  gmPunchCommand* GetGuerrillaPunchCommand(int index) const;
  gmMeleeGrabAndSlamCommand* GetGrabAndSlamCommand() const { return m_grabAndSlam; }
  // Null without a mixer.
  gmSimpleAnim* GetSimpleAnimCommand() const { return m_simpleAnim; }

  // Builds the type's shared data and prototype animation actor; shutdown frees them.
  static void StaticStartup();
  static void StaticShutdown();
  static const gmActorTypeStaticData* GetStaticDataOfType() { return s_staticData; }

 private:
  static gmActorTypeStaticData* s_staticData;
  gmGuerrillaMeleeUp* m_meleeUp = nullptr;
  gmPunchCommand* m_punches[c_punchCount] = {};
  gmMeleeGrabAndSlamCommand* m_grabAndSlam = nullptr;
  gmSimpleAnim* m_simpleAnim = nullptr;
  gmSimpleAnimStaticData m_simpleAnimData;
};
