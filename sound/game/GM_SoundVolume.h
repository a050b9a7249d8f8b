// The player's volume option that scales a sound of a given stem, chosen by each kind of emitter's rule.
#pragma once
#include "sound/game/GM_SoundID.h"

class gmSoundVolume {
 public:
  enum Rule { Rule_Node, Rule_Immediate, Rule_Stream };
  enum Option { Option_Dialogue = 0, Option_Effects = 1, Option_Music = 2 };

  // The option a stem takes under a rule; a stem with no bit the rule knows stops the program, naming
  // `what` (the sound or the stream).
  static Option Choose(Rule rule, int stem, const char* what);
  // The option's value (1.0 while the game gives none).
  static float Value(Option option);
  // Choose, then Value; the stem of a node's sound comes from the sound list.
  static float ForStem(Rule rule, int stem, const char* what);
  static float ForSound(Rule rule, gmSoundID id);
};
