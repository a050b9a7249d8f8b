// The sound a soldier makes as it lands from a jump or a drop: the one its command is set to, or one chosen by
// the ground under it (soft ground, rock, snow), played once at the body's place when the trigger on the
// landing animation fires.
#pragma once
#include "sound/game/GM_SoundID.h"

class gmActorSimple;
class gmAnimationTimeTrigger;

class gmShadelingLandingSound {
 public:
  static constexpr int c_softLanding = gmSoundID_BadBot_Jungle_Jump_Land;
  static constexpr int c_rockLanding = gmSoundID_BadBot_Rock_Jump_Land;
  static constexpr int c_snowLanding = gmSoundID_BadBot_Snow_Jump_Land;
  // Played with priority 5, doppler, zone effects and pitch bend on.
  static constexpr int c_priority = 5;

  // The landing sound of ground with these surface flags, the bits tested in the table's order.
  static int ForSurface(unsigned int surfaceFlags);
  // `sound`, or with `bySurface` the sound of the ground under the body now (its ground query is asked again
  // when it moved since the last: ground following is off while it lands); 0 stays 0.
  static int Choose(gmActorSimple& actor, int sound, bool bySurface);
  // A trigger at `time` in the landing animation: the mixer's, else on the controller the body's GetAnim
  // gives; null for sound 0 or when the body has no such animation. The caller owns it.
  static gmAnimationTimeTrigger* CreateTrigger(gmActorSimple& actor, int sound, int landingAnim, float time);
  // Updates the trigger; once it fires plays the chosen sound at the body's place, with the debug line
  // "<owner>: landing sound <id> at (x, y, z)", and returns the sound (0 when nothing played).
  static int Update(gmActorSimple& actor, gmAnimationTimeTrigger* trigger, int sound, bool bySurface,
                    const char* owner);
};
