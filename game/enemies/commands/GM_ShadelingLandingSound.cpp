/*
 * Waits for a trigger on the landing animation and, when it fires, picks a sound and plays it
 * where the body is. The caller gets a trigger from CreateTrigger and hands it back to Update on
 * each call; Update asks Choose for the sound, and Choose goes to ForSurface when the ground
 * decides. Nothing is kept here between calls, so the trigger, the sound and the surface option
 * stay with the caller.
 */
#include "game/enemies/commands/GM_ShadelingLandingSound.h"

#include "animation/AN_AnimationActor.h"
#include "foundation/maths/ML_Transform.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "game/actors/GM_HeightMapResultHelper.h"
#include "game/actors/GM_SceneNodeHeightMapHelper.h"
#include "game/actors/actors/GM_ActorSimple.h"
#include "game/actors/animation/GM_AnimationMixer.h"
#include "game/ai/commands/GM_AnimationTimeTrigger.h"
#include "sound/game/GM_OneShotSoundPlayer.h"

#include <iterator>

namespace {

// The surface bits in the order they are tested, with the sound each gives.
struct SurfaceSound {
  unsigned int bit;
  int sound;
};
// The first matching entry wins, so the order matters when flags overlap: 0x8001 holds both the
// dirt and the rock bit and gives the soft landing, because dirt is tested before rock.
constexpr SurfaceSound c_surfaceSounds[] = {
    {0x4, gmShadelingLandingSound::c_softLanding},      // grass
    {0x1, gmShadelingLandingSound::c_softLanding},      // dirt
    {0x8000, gmShadelingLandingSound::c_rockLanding},   // rock
    {0x20000, gmShadelingLandingSound::c_snowLanding},  // snow
    {0x10000, gmShadelingLandingSound::c_softLanding},  // sand
};

}  // namespace

// Ties the three ids to their numbers, so that renumbering the sound list stops the build here
// instead of changing which sound is played.
static_assert(gmShadelingLandingSound::c_softLanding == 15 && gmShadelingLandingSound::c_rockLanding == 18 &&
              gmShadelingLandingSound::c_snowLanding == 21);

int gmShadelingLandingSound::ForSurface(unsigned int surfaceFlags) {
  for (const SurfaceSound& entry : c_surfaceSounds)
    if ((surfaceFlags & entry.bit) != 0) return entry.sound;
  // Flags with none of the listed bits land here, including the 0 that Choose passes when there is
  // no ground result.
  return c_rockLanding;
}

int gmShadelingLandingSound::Choose(gmActorSimple& actor, int sound, bool bySurface) {
  if (sound == 0 || !bySurface) return sound;
  gmSceneNodeHeightMapHelper* helper = actor.GetHeightMapHelper();
  if (helper != nullptr) {
    bool raised = false;
    // Called for its effect on the result helper read below; the height and `raised` are both
    // dropped. It must come before the flags are read, or they could belong to an earlier
    // position.
    helper->GetHeightAboveGround(raised);
  }
  const gmHeightMapResultHelper* result = helper != nullptr ? helper->ResultHelper() : nullptr;
  return ForSurface(result != nullptr ? result->surfaceFlags : 0u);
}

gmAnimationTimeTrigger* gmShadelingLandingSound::CreateTrigger(gmActorSimple& actor, int sound, int landingAnim,
                                                               float time) {
  if (sound == 0) return nullptr;
  if (gmAnimationMixer* mixer = actor.GetMixer()) return mixer->CreateAnimationTimeTrigger(landingAnim, time);
  const int id = actor.GetAnim(landingAnim);
  anAnimationActor* body = actor.GetAnimationActor();
  // The id is checked at both ends before it indexes the controllers. A failed check ends in a
  // null trigger, which Update accepts and treats as silence.
  anAnimationController* controller =
      body != nullptr && id >= 0 && id < body->GetControllerCount() ? body->GetController(id) : nullptr;
  return controller != nullptr ? new gmAnimationTimeTrigger(controller, time) : nullptr;
}

int gmShadelingLandingSound::Update(gmActorSimple& actor, gmAnimationTimeTrigger* trigger, int sound, bool bySurface,
                                    const char* owner) {
  if (sound == 0 || trigger == nullptr) return 0;
  trigger->Update();
  if (!trigger->IsTriggered()) return 0;
  const int chosen = Choose(actor, sound, bySurface);
  const anAnimationActor* body = actor.GetAnimationActor();
  const mlTransform* place = body != nullptr ? body->GetLocalToParentTransform() : nullptr;
  const mlVector3D at = place != nullptr ? place->GetTranslation() : actor.GetPosition();
  if (gmOneShotSoundPlayer* player = gmOneShotSoundPlayer::Instance())
    player->PlayVoice(static_cast<gmSoundID>(chosen), at, true, static_cast<gmSoundList::soundPriority>(c_priority),
                      false, false);
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("%s: landing sound %d at (%.2f, %.2f, %.2f)\n", owner,
                                                              chosen, at.x, at.y, at.z));
  return chosen;
}
