// A scene subtree loaded once and shared by every instance node that names it: a reference-counted owner of
// the subtree's root, kept in the prototype archive under its name.
#pragma once
#include "foundation/support/QOR_String.h"
#include "graphics/device/GX_SharedObject.h"

class gxSceneNode;

class gxSceneNodePrototype : public gxSharedObject {
 public:
  // Names of prototypes built around a node start with this and the node's name.
  static constexpr const char* c_prototypeNamePrefix = "proto_";

  // Owns `root` (null: a prototype not loaded yet).
  explicit gxSceneNodePrototype(gxSceneNode* root);
  // Leaves the archive's map (where it is the entry under its name) and destroys the subtree.
  ~gxSceneNodePrototype() override;

  gxSceneNode* GetRoot() const { return m_root; }
  // Takes `root` in place of the current subtree, which the caller then owns.
  gxSceneNode* ReplaceRoot(gxSceneNode* root);
  const qorString& GetName() const { return m_name; }
  void SetName(const qorString& name) { m_name = name; }

  // The optimisations each loaded prototype gets.
  static unsigned int GetDefaultOptimisations() { return s_defaultOptimiserOptions; }
  static void SetDefaultOptimisations(unsigned int options) { s_defaultOptimiserOptions = options; }
  static unsigned int s_defaultOptimiserOptions;

  // Held while a walk (culling, optimisation) is inside the prototype's subtree: a prototype met again
  // inside itself instances itself, directly or through others, which is fatal rather than endless.
  class Visit {
   public:
    explicit Visit(gxSceneNodePrototype& prototype);
    ~Visit();
    Visit(const Visit&) = delete;
    Visit& operator=(const Visit&) = delete;

   private:
    gxSceneNodePrototype& m_prototype;
  };

 private:
  gxSceneNode* m_root;
  qorString m_name;
  bool m_visiting = false;
};
