// One named, shareable piece of animation data: it never changes while it plays, and makes a controller for
// each actor that plays it. Stored in scene streams as a block typed by the source's class name.
#pragma once
#include "animation/AN_MemoryCost.h"
#include "foundation/support/QOR_String.h"

class anAnimationActor;
class anAnimationController;
class mlTransform;
class pkSerialiser;

class anAnimationSource {
 public:
  // The version the source block is written with.
  static constexpr int kVersion = 4;
  // The first version that carries "minimumLOD".
  static constexpr int kVersionWithLevelOfDetail = 4;

  anAnimationSource() = default;
  // Same name and threshold; no uses.
  anAnimationSource(const anAnimationSource& other);
  anAnimationSource& operator=(const anAnimationSource&) = delete;
  virtual ~anAnimationSource();

  // Moves the source's spatial data by a transform.
  virtual void TransformCoordinates(const mlTransform& transform) = 0;
  // Seconds.
  virtual float GetLength() const = 0;
  // The class's type name: the block type in files and the key of the factory registry.
  virtual const qorString& GetSourceType() const = 0;
  // The source object's own size (type 6) and its name (type 1); derived classes add theirs.
  virtual anMemoryCost GetMemorySize() const;
  virtual anAnimationSource* Clone() const = 0;
  virtual int GetAnimatedNodeNameCount() const = 0;
  virtual qorString GetAnimatedNodeName(int index) const = 0;
  // A new controller of the source's class on the actor.
  virtual anAnimationController* GetController(anAnimationActor* actor) = 0;
  // The class's own data inside the source's block.
  virtual void SerialiseData(pkSerialiser& s) = 0;
  // A controller built in place in an actor template's state block (`state`, aligned), sharing `data`.
  // By default an ordinary controller.
  virtual anAnimationController* GetController(anAnimationActor* actor, char* state, const char* data);

  // The source's block: its type, name and version, "minimumLOD" from version 4, then the class's data. A
  // newer version is reported and its block skipped.
  void Serialise(pkSerialiser& s);

  const qorString& GetName() const { return m_name; }
  void SetName(const qorString& name) { m_name = name; }
  float GetLevelOfDetailThreshold() const { return m_levelOfDetailThreshold; }
  void SetLevelOfDetailThreshold(float threshold) { m_levelOfDetailThreshold = threshold; }
  int GetUseCount() const { return m_useCount; }
  // Controllers count themselves in and out.
  void AddUse(int delta) { m_useCount += delta; }

  // Makes and destroys nothing lasting: the registries are filled by static initialisation.
  static void Startup() {}

 private:
  qorString m_name;
  float m_levelOfDetailThreshold = 0.0f;
  int m_useCount = 0;
};

// The version read or written by the last anAnimationSource::Serialise: derived classes read by it.
extern int g_animationSourceBaseDataVersion;
