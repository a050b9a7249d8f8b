// Scene files and cloning make nodes by registered class name: the factory maps class names to creators and
// run-time types back to class names. Classes register from static initialisers or at library start-up.
#pragma once
#include "foundation/support/QOR_String.h"

#include <typeinfo>

class gxSceneNode;

using gxSceneNodeCreator = gxSceneNode* (*)();

// A registration made before the library starts: kept in a list that the factory's start-up installs.
class gxSceneNodeClassRegistration {
 public:
  gxSceneNodeClassRegistration(const char* name, const std::type_info& type, gxSceneNodeCreator creator);
  static int s_instanceCount;
};

// The creator of each node class: a new default-constructed T.
template <class T>
struct gxSceneNodeMakerTemplate {
  static gxSceneNode* CreateInstance() { return new T; }
};

class gxSceneNodeFactory {
 public:
  // Creates the maps and installs every static registration in registration order.
  static void Startup();
  static void Shutdown();
  static bool IsStarted();
  // A name registered again takes the new creator; the type's entry gets the name. A map that would hold
  // more than kMaximumEntries entries is fatal.
  static void RegisterClass(const char* name, const std::type_info& type, gxSceneNodeCreator creator);
  // Removes the name's creator; the type keeps its name.
  static void UnregisterClass(const char* name);
  // Null for a name without a creator.
  static gxSceneNode* CreateInstance(const char* name);
  // The name registered for exactly this type, or "".
  static qorString FindTypeClassName(const std::type_info& type);

  static constexpr int kMaximumEntries = 100;
};
