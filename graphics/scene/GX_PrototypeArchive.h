// The prototypes in use, by name: loaded from their own scene files at once or, in deferred mode, entered
// as placeholders that LoadDeferredPrototypes fills in one sorted pass. The graphics system creates the
// archive when a render device connects and destroys it when the device goes.
#pragma once
#include "foundation/support/QOR_String.h"

class gxSceneNode;
class gxSceneNodePrototype;

enum gxPrototypeLoadingMode : int {
  kPrototypeLoadDeferred = 0,
  kPrototypeLoadImmediate = 1,
};

class gxPrototypeArchive {
 public:
  // Becomes the archive in use.
  gxPrototypeArchive();
  // Destroys every prototype, whatever its references, and stops being the archive in use.
  virtual ~gxPrototypeArchive();
  gxPrototypeArchive(const gxPrototypeArchive&) = delete;
  gxPrototypeArchive& operator=(const gxPrototypeArchive&) = delete;

  virtual void LoadPrototypes() {}
  // Destroys every prototype, whatever its references, and empties the map.
  virtual void UnloadPrototypes();

  // The prototype entered under `name`: one already there, a placeholder in deferred mode, or the tree read
  // from name + ".gbin" (else name + ".gtxt") in immediate mode. Null when neither file opens or the file's
  // first block is no node class. A prototype whose file instances it again while it loads is fatal.
  gxSceneNodePrototype* LoadPrototype(const qorString& name);
  // A prototype owning `root`, entered under the root's name, with one reference.
  gxSceneNodePrototype* CreatePrototype(gxSceneNode* root);
  // Loads every placeholder, in name order ignoring case, into the placeholder itself, so that instances
  // pointing at it see the tree. A placeholder whose file does not load is fatal.
  void LoadDeferredPrototypes();
  void SetLoadingMode(gxPrototypeLoadingMode mode) { m_loadingMode = mode; }
  gxPrototypeLoadingMode GetLoadingMode() const { return m_loadingMode; }

  // The map.
  gxSceneNodePrototype* FindPrototype(const qorString& name) const;
  void EnterPrototype(const qorString& name, gxSceneNodePrototype* prototype);
  // Removes the entry under `name` when it is `prototype`.
  void RemoveEntry(const qorString& name, const gxSceneNodePrototype* prototype);
  int GetPrototypeCount() const;
  // Placeholders waiting for LoadDeferredPrototypes (0 when there is no deferred list).
  int GetDeferredCount() const;
  bool HasDeferredList() const;

  static gxPrototypeArchive* GetInstance();

 private:
  gxSceneNodePrototype* LoadPrototypeFile(const qorString& name);

  struct InternalData;
  InternalData* m_data;
  gxPrototypeLoadingMode m_loadingMode = kPrototypeLoadImmediate;
};
