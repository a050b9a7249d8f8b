// Loads one scene stream in the background while the game runs: the whole file in one asynchronous read of
// whole disc sectors, then its nodes fed to the scene graph a few at a time, once a frame. A ".zip" file is
// held in memory as an archive and its scene is read from inside it. One stream at a time.
#pragma once
#include "foundation/support/QOR_String.h"
#include "graphics/scene/GX_SceneManager.h"

class pkFile;
class pkFileRep_Memory;
class pkSerialiser;
class pkStream;
class pkZipArchive;
class qorMemoryAlignedBlock;
class gxSceneNode;
class gxSceneStreamConnection;

class gmLevelStream {
 public:
  // The read is made of whole sectors, into a buffer aligned for DMA.
  static constexpr int c_sectorSize = 2048;
  static constexpr int c_bufferAlignment = 64;
  // What one Update may feed the scene graph.
  static constexpr float c_maxTimePerUpdate = 0.01f;
  static constexpr int c_maxBytesPerUpdate = 2048;
  static constexpr int c_maxNodesPerUpdate = 1;

  static void Startup();
  // Ends a load under way and deletes a finished scene not yet taken.
  static void Shutdown();
  // Starts a background load. False when one is already under way, when the file does not open, or when
  // its name ends in none of ".gbin", ".gtxt" and ".zip" (the test is case-sensitive).
  static bool LoadAsync(const char* name);
  // Advances the load; once a frame.
  static void Update();
  static bool IsLoadingDone() { return s_isLoadDone; }
  // The finished scene, once: the caller's from then on.
  static gxSceneNode* TakeScene();
  // Opens a scene stream connection on the name, binary first, then text.
  static bool Load(const char* name);
  // The serialiser for the name (over the read buffer while a background read is being parsed); null when
  // there is no stream to read.
  static pkSerialiser* CreateStream(const char* name, gxSceneFileFormat format);
  // Ends the load and frees everything but a finished scene.
  static void Terminate();

  // The state, for tests and benchmarks.
  static bool IsAsync() { return s_isAsync; }
  static bool IsLoadStarted() { return s_isLoadStarted; }
  static int GetFileLength() { return s_fileLength; }
  static const void* GetFileBuffer() { return s_fileBuffer; }
  static gxSceneStreamConnection* GetConnection() { return s_connection; }
  static const qorString& GetFileName() { return s_fileName; }

 private:
  static void DeleteStream();

  static bool s_isAsync;
  static bool s_isLoadStarted;
  static bool s_isLoadDone;
  static qorString s_fileName;
  static pkFile* s_file;
  static int s_fileLength;
  static void* s_fileBuffer;
  static qorMemoryAlignedBlock* s_fileBufferBlock;
  // For a zip file: the archive owns the memory file, which owns its representation.
  static pkFileRep_Memory* s_fileRepMemory;
  static pkFile* s_memoryFile;
  static pkZipArchive* s_zipArchive;
  static pkStream* s_stream;
  static pkSerialiser* s_serialiser;
  static gxSceneStreamConnection* s_connection;
  static gxSceneNode* s_sceneData;
};
