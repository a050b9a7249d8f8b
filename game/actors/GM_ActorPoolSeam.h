// Class-wide switches the actor pools set around the building of actors: the damage-record capacity given to
// each new actor and whether new animation actors compile their render-state blocks.
#pragma once

namespace gmActorPoolSeam {

inline int& MaxDamageEvents() {
  static int s_maxDamageEvents = 2;
  return s_maxDamageEvents;
}

inline bool& CompileStateBlocks() {
  static bool s_compileStateBlocks = false;
  return s_compileStateBlocks;
}

}  // namespace gmActorPoolSeam
