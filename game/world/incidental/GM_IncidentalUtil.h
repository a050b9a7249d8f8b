// Switching a record from one logic to another (the old one detached, the new one attached when asked), the
// freeing of a record's slot, and the collision models read from a prototype file.
#pragma once
#include "game/world/incidental/GM_IncidentalObject.h"

class anAnimationActor;
class gmIncidentalObjectStreamlined;
class gmIncidentalScene;
class pkSerialiser;
class plCollisionModel;

class gmIncidentalUtil {
 public:
  // By name (found in the scene's logic set) or by index. Switching to the logic the record has does
  // nothing; otherwise the old logic is detached, the index stored, and the new one attached when `attach`.
  static void ApplyCullLogic(gmIncidentalObject& r, gmIncidentalScene& s, const char* name, bool attach);
  static void ApplyCullLogic(gmIncidentalObject& r, gmIncidentalScene& s, int index, bool attach);
  static void ApplyUpdateLogic(gmIncidentalObject& r, gmIncidentalScene& s, const char* name, bool attach);
  static void ApplyUpdateLogic(gmIncidentalObject& r, gmIncidentalScene& s, int index, bool attach);
  // A message-handler name is split at its first space into the logic's name and the parameter (spaces after
  // it skipped); the parameter is registered as the record's message type whether or not the logic changed.
  static void ApplyReactionLogic(gmIncidentalObject& r, gmIncidentalScene& s, gmIncidentalEvent e, const char* name,
                                 bool attach);
  static void ApplyReactionLogic(gmIncidentalObject& r, gmIncidentalScene& s, gmIncidentalEvent e, int index,
                                 bool attach);
  // Detaches every logic (reactions, cull, update), gives back the entity, own model and body, and leaves
  // a default record (a free slot).
  static void DecommissionObject(gmIncidentalObject& r, gmIncidentalScene& s);
  // A model of `type` (0 sphere, 1 mesh, 2 box, 3 cylinder, 4 axis-aligned box) read from `s`; null, with
  // nothing read, for any other type. The caller owns it.
  static plCollisionModel* CreateCollisionModelFromSerialiser(int type, pkSerialiser& s);

  // Gives an object that has none its own animation actor of the first animation prototype found in its
  // prototype model, with the model's first source set registered, not playing (a switcher actor when
  // `switcher`). The actor hangs first under the object's actor parent, made here when missing and attached to
  // the scene tree as the incidental animation actors' partition, at the object's transform. Nothing when the
  // object has an actor already, or its model holds no animation prototype or no source set.
  static void CreateAnimationActor(gmIncidentalObjectStreamlined& o, const gmIncidentalScene& scene, bool switcher);
  // The render preparation an incidental actor needs: its state blocks compiled into the incidentals' texture
  // group, display-list index 14 over its tree, the precise colour blend on its effect groups and no bounding-
  // volume trees.
  static void InitialiseIncidentalActor(anAnimationActor& actor);
};
