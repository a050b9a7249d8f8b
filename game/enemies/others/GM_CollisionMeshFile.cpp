/*
 * Builds a collision mesh by running its serialiser over a binary file stream, and ends in a fatal
 * error both when the file won't open and when the result holds no strips.
 */
#include "game/enemies/others/GM_CollisionMeshFile.h"

#include "collision/PL_CollisionModelMesh.h"
#include "files/PK_BinaryFileInputStream.h"
#include "files/PK_Serialiser.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"

plCollisionModelMesh* gmCollisionMeshFile::Load(const char* path) {
  pkBinaryFileInputStream stream(path);
  if (!stream.Good()) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString("gmCollisionMeshFile: no file \"%s\"\n", path));
    qorFatalErrorMinimal();
  }
  auto* mesh = new plCollisionModelMesh;
  {
    // The inner scope destroys the serialiser before the stream's state is tested below, while the
    // stream itself outlives it.
    pkSerialiser serialiser(stream);
    mesh->Serialise(serialiser);
  }
  if (!stream.Good() || mesh->GetStripCount() <= 0) {
    delete mesh;
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gmCollisionMeshFile: \"%s\" is not a collision mesh\n", path));
    qorFatalErrorMinimal();
  }
  return mesh;
}
