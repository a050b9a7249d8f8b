// The render effects a creature asks its effect switcher for. Values without a name of their own are drawn
// plainly, in one phase, with the value as the effect code.
#pragma once

enum gmCreatureEffect : int {
  CreatureEffect_None = 0,
  CreatureEffect_StealthSuit = 1,
  CreatureEffect_ExtraPass = 2,
  CreatureEffect_Fade = 3,
  CreatureEffect_Shock = 4,
  CreatureEffect_MotionBlur = 5,
  CreatureEffect_Teleport = 8,
  CreatureEffect_ElectroField = 14,
  CreatureEffect_ShockHeavy = 15,
  CreatureEffect_Ragdoll = 16,
  CreatureEffect_BossHit = 18,
  CreatureEffect_BossSlap = 19,
  CreatureEffect_ShockTimed = 20,
};
