/*
 * Picks which of the player's dialogue, effects and music volume options scales a sound from the
 * bits of its stem, and reads that option's value through the game layer's hook.
 */
#include "sound/game/GM_SoundVolume.h"

#include "foundation/support/QOR_FatalError.h"
#include "sound/game/GM_SoundList.h"
#include "sound/game/GM_SoundSystem3.h"

// The order of the tests decides for a stem with several bits: one with both dialogue and effects
// takes dialogue under Rule_Node and Rule_Immediate, but effects under Rule_Stream.
gmSoundVolume::Option gmSoundVolume::Choose(Rule rule, int stem, const char* what) {
  switch (rule) {
    // Music has no test here, so a stem with the music bit alone leaves the switch and ends in the
    // fatal error.
    case Rule_Node:
      if (stem & gmSoundList::Stem_Dialogue) return Option_Dialogue;
      if (stem & gmSoundList::Stem_Effects) return Option_Effects;
      break;
    case Rule_Immediate:
      if (stem & gmSoundList::Stem_Dialogue) return Option_Dialogue;
      if (stem & gmSoundList::Stem_Effects) return Option_Effects;
      if (stem & gmSoundList::Stem_Music) return Option_Music;
      break;
    case Rule_Stream:
      if (stem & gmSoundList::Stem_Effects) return Option_Effects;
      if (stem & (gmSoundList::Stem_Dialogue | gmSoundList::Stem_Sting)) return Option_Dialogue;
      if (stem & gmSoundList::Stem_Music) return Option_Music;
      break;
  }
  static const char* const kKinds[] = {"positional sound", "non-positional sound", "stream"};
  qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmSoundVolume: %s%s%s has stem %d: no volume option\n",
                                                              kKinds[rule], *what ? " " : "", what, stem));
  qorFatalErrorMinimal();
}

float gmSoundVolume::Value(Option option) {
  auto hook = gmSoundSystem3::Hooks().getVolumeOption;
  return hook ? hook(option) : 1.0f;
}

float gmSoundVolume::ForStem(Rule rule, int stem, const char* what) {
  return Value(Choose(rule, stem, what));
}

float gmSoundVolume::ForSound(Rule rule, gmSoundID id) {
  const int stem = gmSoundList::GetSoundStem(id);
  const qorString name = qorString("\"") + gmSoundList::GetSoundIDName(id) + "\"";
  return ForStem(rule, stem, name.c_str());
}
