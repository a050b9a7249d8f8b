// What a collider is and how it meets others: the kinds it belongs to, the kinds it is tested against,
// reacts to and is pushed out of, and the friction, rebound, mass and speed that the responses use.
#pragma once
#include "foundation/maths/ML_Vector3D.h"
#include "foundation/support/QOR_String.h"

class plCollisionMaterial {
 public:
  // Bits of the flags field.
  enum Flags {
    kFlagFirstContactOnly = 1,
    kFlagUseEntityUpAxis = 2,
    kFlagSubEntitiesOnly = 4,
    kFlagSceneMaterial = 8,
    kFlagDefault = 16,
  };

  plCollisionMaterial();
  // The defaults, then the name, flag 8 set when `sceneMaterial`, and the type attributes.
  plCollisionMaterial(const qorString& name, int typeAttributes, bool sceneMaterial);
  ~plCollisionMaterial();

  // Every field to its default (links cleared, name emptied, index 0); the display colour takes three
  // calls of rand().
  void Initialise();

  void SetTypeAttributes(int value) { typeAttributes = value; }
  void SetTestTypeMask(int value) { testTypeMask = value; }
  void SetReactTypeMask(int value) { reactTypeMask = value; }
  void SetNormaliseTypeMask(int value) { normaliseTypeMask = value; }
  void SetNormaliseDirectionScale(const mlVector3D& value) { normaliseDirectionScale = value; }
  void SetFriction(float value) { friction = value; }
  void SetRebound(float value) { rebound = value; }
  void SetSuggestedMass(float value) { suggestedMass = value; }
  void SetSuggestedMaxVelocity(float value) { suggestedMaxVelocity = value; }

  // Links the material at the head of the list.
  void AddToList(plCollisionMaterial*& head);
  // Unlinks it (moving the head on when it was first) and clears both links.
  void RemoveFromList(plCollisionMaterial*& head);

  // How two materials' rebounds or frictions combine where they meet: the square root of the product.
  static float CombineFactors(float a, float b);
  float GetCombinedRebound(const plCollisionMaterial& other) const { return CombineFactors(rebound, other.rebound); }
  float GetCombinedFriction(const plCollisionMaterial& other) const { return CombineFactors(friction, other.friction); }

  plCollisionMaterial* next;
  plCollisionMaterial* prev;
  int typeAttributes;
  int testTypeMask;
  int reactTypeMask;
  int normaliseTypeMask;
  float suggestedMaxVelocity;
  float suggestedMass;
  float rebound;
  float friction;
  float restPositionTolerance;
  float restOrientationTolerance;
  mlVector3D normaliseDirectionScale;
  qorString name;
  int index;
  int geometryIgnoreMask;
  int surfaceType;
  int flags;
  mlVector3D displayColour;
  float upAngleLimit;
};
