/*
 * Fills materials with defaults and links them into doubly linked lists whose head pointer the
 * caller holds. Both constructors run Initialise first, and the named one then overwrites the
 * name, the scene flag and the type attributes. Where two materials meet, their factors combine
 * through one square root.
 */
#include "collision/PL_CollisionMaterial.h"

#include <cmath>
#include <cstdlib>

namespace {

// Defaults of every new material, in the order of its fields.
constexpr int kDefaultTypeAttributes = 1;
constexpr int kDefaultMask = -1;                               // every kind
constexpr float kDefaultSuggestedMaxVelocity = 3.4028235e37f;  // no limit
constexpr float kDefaultSuggestedMass = 1.0f;
constexpr float kDefaultRebound = 0.5f;
constexpr float kDefaultFriction = 0.5f;
constexpr float kDefaultRestTolerance = 0.0f;  // resting switched off
constexpr int kDefaultFlags = plCollisionMaterial::kFlagDefault;
// Display colour components: (rand() mod 100) hundredths.
constexpr int kColourSteps = 100;
constexpr float kColourStep = 0.01f;
// No unit normal's cosine to the up vector reaches it: the scene test excludes nothing.
constexpr float kDefaultUpAngleLimit = 1.01f;

// The remainder is 0 to 99, so a component runs from 0 to 0.99: a rand() of 250 leaves 50 and
// gives 0.5.
float plCollisionMaterial_RandomColourComponent() {
  return static_cast<float>(std::rand() % kColourSteps) * kColourStep;
}

}  // namespace

plCollisionMaterial::plCollisionMaterial() {
  Initialise();
}

plCollisionMaterial::plCollisionMaterial(const qorString& materialName, int materialTypeAttributes,
                                         bool sceneMaterial) {
  // This has to come first, because it empties the name and resets the flags and type attributes
  // set below.
  Initialise();
  name = materialName;
  if (sceneMaterial) {
    // With the default flags of 16 a scene material ends up with 24, another material with 16.
    flags |= kFlagSceneMaterial;
  } else {
    flags &= ~kFlagSceneMaterial;
  }
  typeAttributes = materialTypeAttributes;
}

plCollisionMaterial::~plCollisionMaterial() = default;

void plCollisionMaterial::Initialise() {
  // The links are cleared without touching the neighbours, so a linked material must leave its
  // list before it is initialised again.
  next = nullptr;
  prev = nullptr;
  typeAttributes = kDefaultTypeAttributes;
  testTypeMask = kDefaultMask;
  reactTypeMask = kDefaultMask;
  normaliseTypeMask = kDefaultMask;
  suggestedMaxVelocity = kDefaultSuggestedMaxVelocity;
  suggestedMass = kDefaultSuggestedMass;
  rebound = kDefaultRebound;
  friction = kDefaultFriction;
  restPositionTolerance = kDefaultRestTolerance;
  restOrientationTolerance = kDefaultRestTolerance;
  normaliseDirectionScale = mlVector3DOne;
  name.clear();
  index = 0;
  geometryIgnoreMask = 0;
  surfaceType = 0;
  flags = kDefaultFlags;
  // Drawn z first, then y, then x.
  displayColour.z = plCollisionMaterial_RandomColourComponent();
  displayColour.y = plCollisionMaterial_RandomColourComponent();
  displayColour.x = plCollisionMaterial_RandomColourComponent();
  upAngleLimit = kDefaultUpAngleLimit;
}

// Both links are overwritten, so the material must not be in a list already.
void plCollisionMaterial::AddToList(plCollisionMaterial*& head) {
  prev = nullptr;
  next = head;
  if (head != nullptr) head->prev = this;
  head = this;
}

void plCollisionMaterial::RemoveFromList(plCollisionMaterial*& head) {
  // The neighbours are joined before the links are cleared; a lone material leaves the head null.
  if (prev != nullptr) prev->next = next;
  if (next != nullptr) next->prev = prev;
  if (head == this) head = next;
  next = nullptr;
  prev = nullptr;
}

// The factors must not have opposite signs, or the root is not a number. A factor of 0 makes the
// result 0; 0.25 and 1 give 0.5.
float plCollisionMaterial::CombineFactors(float a, float b) {
  return std::sqrt(a * b);
}
