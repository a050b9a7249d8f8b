// The static entry point through which scene data enters the scene graph: scene stream files (binary ".gbin"
// or text ".gtxt") or open serialisers become node trees; it also keeps the registry of live scenes and the
// optimiser options applied to every node read.
#pragma once
#include "foundation/support/QOR_String.h"

class pkSerialiser;
class pkStream;
class gxScene;
class gxSceneNode;
class gxSceneStreamConnection;

// 0 binary (".gbin"), 1 text (".gtxt"); 2 is refused by loading by name; others have no extension.
enum gxSceneFileFormat : int {
  gxSceneFileFormat_Binary = 0,
  gxSceneFileFormat_Text = 1,
  gxSceneFileFormat_Refused = 2,
};

class gxSceneManager {
 public:
  static void Startup();
  // Deletes every registered scene.
  static void Shutdown();
  static void RegisterScene(gxScene* scene);
  // The first entry equal to the scene; the others keep their order.
  static void UnregisterScene(gxScene* scene);
  static int GetSceneCount();
  static gxScene* GetScene(int index);

  static unsigned int GetDefaultOptimisations();
  static void SetDefaultOptimisations(unsigned int options);

  // Null instead of a connection that failed to open. The caller keeps the serialiser.
  static gxSceneStreamConnection* CreateStreamConnection(pkSerialiser* serialiser);
  static void DeleteStreamConnection(gxSceneStreamConnection* connection);
  // The whole tree, or null. Format 2 is fatal; a file that does not open gives null.
  static gxSceneNode* LoadSceneNode(pkSerialiser* serialiser);
  static gxSceneNode* LoadSceneNode(const char* name, gxSceneFileFormat format);
};

// name + the format's extension as a binary (0) or text (1) file stream, opened or not; null when `create`
// is false or the format is neither.
pkStream* gxInternal_CreateGlintorFileStream(const char* name, gxSceneFileFormat format, bool create);
const char* gxInternal_GetGlintorExtensionForFileFormat(gxSceneFileFormat format);
// Traces and empties the registry of nodes reported as leaked.
void gxInternal_TraceNodeLeaks();
