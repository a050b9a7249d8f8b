/*
 * Moves one load through its phases by static state. LoadAsync starts the read, and Update polls
 * it, then calls Load to open a connection over the buffer or over a scene inside the zip archive.
 * Later Updates advance that connection until it finishes, when the scene is kept, Terminate
 * releases everything else and the done flag goes up. TakeScene then hands the scene over.
 * s_isAsync does double duty: it marks the reading phase and makes CreateStream read from the
 * buffer instead of opening a file by name.
 */
#include "game/flow/level/GM_LevelStream.h"

#include "files/PK_BinaryFileInputStream.h"
#include "files/PK_BinaryMemoryInputStream.h"
#include "files/PK_File.h"
#include "files/PK_FileRepMemory.h"
#include "files/PK_Serialiser.h"
#include "files/PK_SerialiserFormat.h"
#include "files/PK_TextFileInputStream.h"
#include "files/PK_TextMemoryInputStream.h"
#include "files/PK_ZipArchive.h"
#include "files/PK_ZipFileDirectory.h"
#include "foundation/support/QOR_DebugOutput.h"
#include "foundation/support/QOR_FatalError.h"
#include "foundation/support/QOR_MemoryAlignedBlock.h"
#include "graphics/device/GX_Texture.h"
#include "graphics/scene/GX_SceneNode.h"
#include "graphics/scene/GX_SceneStreamConnection.h"

#include <cctype>
#include <cstring>
#include <new>

bool gmLevelStream::s_isAsync = false;
bool gmLevelStream::s_isLoadStarted = false;
bool gmLevelStream::s_isLoadDone = false;
qorString gmLevelStream::s_fileName;
pkFile* gmLevelStream::s_file = nullptr;
int gmLevelStream::s_fileLength = 0;
void* gmLevelStream::s_fileBuffer = nullptr;
qorMemoryAlignedBlock* gmLevelStream::s_fileBufferBlock = nullptr;
pkFileRep_Memory* gmLevelStream::s_fileRepMemory = nullptr;
pkFile* gmLevelStream::s_memoryFile = nullptr;
pkZipArchive* gmLevelStream::s_zipArchive = nullptr;
pkStream* gmLevelStream::s_stream = nullptr;
pkSerialiser* gmLevelStream::s_serialiser = nullptr;
gxSceneStreamConnection* gmLevelStream::s_connection = nullptr;
gxSceneNode* gmLevelStream::s_sceneData = nullptr;

namespace gmLevelStreamImpl {

// The in-memory archive is built in place: a scan cut short by the fatal path (where a harness survives it)
// leaves no archive to destroy, only its members in the name table and its file, which Terminate drops.
alignas(pkZipArchive) unsigned char g_zipArchiveStorage[sizeof(pkZipArchive)];
// Raised before the archive's constructor runs, so Terminate can tell an archive that was never
// finished (raised, but s_zipArchive null) from no archive at all.
bool g_zipArchiveStorageInUse = false;

enum class Kind { kScene, kZip, kOther };

// By the extension from the name's last '.', letter case counting.
Kind KindOf(const qorString& name) {
  // Only the last dot counts: "a.b.zip" is a zip, "level.GBIN" is refused, and "dir.x/level"
  // yields ".x/level", which is no known kind.
  const std::size_t dot = name.rfind('.');
  if (dot == qorString::npos) return Kind::kOther;
  const qorString extension = name.substr(dot);
  if (extension == ".gbin" || extension == ".gtxt") return Kind::kScene;
  if (extension == ".zip") return Kind::kZip;
  return Kind::kOther;
}

}  // namespace gmLevelStreamImpl

// Only resets the fields and frees nothing, so it must not be called while a load holds a file,
// buffer or stream.
void gmLevelStream::Startup() {
  s_isAsync = false;
  s_isLoadStarted = false;
  s_isLoadDone = false;
  s_fileName.clear();
  s_file = nullptr;
  s_fileLength = 0;
  s_fileBuffer = nullptr;
  s_fileBufferBlock = nullptr;
  s_fileRepMemory = nullptr;
  s_memoryFile = nullptr;
  s_zipArchive = nullptr;
  s_stream = nullptr;
  s_serialiser = nullptr;
  s_connection = nullptr;
  s_sceneData = nullptr;
}

void gmLevelStream::Shutdown() {
  Terminate();
  // Terminate deliberately leaves a finished scene alone, so one that nobody took is deleted here.
  delete s_sceneData;
  s_sceneData = nullptr;
  s_isLoadDone = false;
  s_isLoadStarted = false;
}

bool gmLevelStream::LoadAsync(const char* name) {
  using namespace gmLevelStreamImpl;
  // The first test covers the reading phase, the second the parsing phase that follows it.
  if (s_isAsync || s_connection != nullptr) return false;
  const qorString fileName = name != nullptr ? name : "";
  // A stream that could never be parsed would stay in the reading state for good.
  if (KindOf(fileName) == Kind::kOther) {
    qorPlatformOutputDebugString(qorInternal::FormatDebugString(
        "gmLevelStream::LoadAsync: \"%s\" is neither a scene stream nor a zip archive\n", fileName.c_str()));
    return false;
  }
  // Opened through a local, so that a failure returns with the shared state untouched.
  auto* file = new pkFile;
  if (!file->Open(fileName.c_str(), "rbn")) {
    delete file;
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gmLevelStream::LoadAsync: \"%s\" does not open\n", fileName.c_str()));
    return false;
  }
  s_isAsync = true;
  s_fileName = fileName;
  s_file = file;
  // Rounded up to whole sectors: 5000 bytes become 3 sectors, or 6144, while 4096 stays 4096. From
  // here on the length includes the padding.
  s_fileLength = static_cast<int>((s_file->Size() + c_sectorSize - 1) / c_sectorSize * c_sectorSize);
  s_fileBufferBlock = new qorMemoryAlignedBlock;
  // An empty file has length 0 but still gets one sector, so there is a real buffer to clear and
  // pass on.
  s_fileBuffer = s_fileBufferBlock->Allocate(s_fileLength > 0 ? s_fileLength : c_sectorSize, c_bufferAlignment);
  // The sector tail past the file reads as zeros rather than as whatever the heap held.
  std::memset(s_fileBuffer, 0, static_cast<std::size_t>(s_fileLength > 0 ? s_fileLength : c_sectorSize));
  s_file->ReadReq(s_fileBuffer, s_fileLength, 1);
  s_isLoadStarted = true;
  return true;
}

void gmLevelStream::Update() {
  using namespace gmLevelStreamImpl;
  if (s_isAsync) {
    int bytes = 0;
    if (s_file == nullptr || !s_file->ReadReqComplete(bytes)) return;
    switch (KindOf(s_fileName)) {
      case Kind::kScene: {
        // A copy, because a failing Load calls Terminate, which clears s_fileName.
        const qorString name = s_fileName;
        Load(name.c_str());
        // Lowered only after Load, since CreateStream has to see it raised to read from the
        // buffer.
        s_isAsync = false;
        break;
      }
      case Kind::kZip: {
        s_fileRepMemory = new pkFileRep_Memory(s_fileBuffer, s_fileLength);
        s_memoryFile = new pkFile(s_fileRepMemory);
        gmLevelStreamImpl::g_zipArchiveStorageInUse = true;
        // Built with placement new in static storage, so Terminate must call the destructor itself
        // and never delete it.
        s_zipArchive = new (gmLevelStreamImpl::g_zipArchiveStorage) pkZipArchive(s_memoryFile);
        // "Foo/LEVEL.zip" holds "level.gbin".
        qorString member = s_fileName.substr(s_fileName.rfind('/') + 1);
        for (char& c : member) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        member = member.substr(0, member.rfind('.')) + ".gbin";
        // Lowered before Load, unlike in the scene case: the member has to be opened by its name,
        // not parsed from the buffer, which holds the raw zip.
        s_isAsync = false;
        Load(member.c_str());
        break;
      }
      case Kind::kOther:
        break;
    }
    // The connection opened in this call gets its first Update on the next one.
    return;
  }
  if (s_connection == nullptr) return;
  s_connection->Update();
  if (s_connection->IsFinished()) {
    // Fetched before Terminate, which deletes the connection. Terminate does not touch the scene
    // or the done flag, so both outlast it.
    s_sceneData = s_connection->GetSceneNode();
    Terminate();
    s_isLoadDone = true;
  }
}

// Passes ownership to the caller and resets the flags; a second call returns null.
gxSceneNode* gmLevelStream::TakeScene() {
  gxSceneNode* scene = s_sceneData;
  s_sceneData = nullptr;
  s_isLoadDone = false;
  s_isLoadStarted = false;
  return scene;
}

bool gmLevelStream::Load(const char* name) {
  DeleteStream();
  s_sceneData = nullptr;
  s_isLoadStarted = false;
  s_isLoadDone = false;
  if (pkSerialiser* binary = CreateStream(name, gxSceneFileFormat_Binary))
    s_connection = gxSceneManager::CreateStreamConnection(binary);
  // Reached without a connection either because the binary stream was refused or because no
  // connection could be made from it. The stream is dropped in both cases and the same name is
  // tried as text.
  if (s_connection == nullptr) {
    DeleteStream();
    if (pkSerialiser* text = CreateStream(name, gxSceneFileFormat_Text))
      s_connection = gxSceneManager::CreateStreamConnection(text);
  }
  if (s_connection != nullptr) {
    s_isLoadStarted = true;
    s_connection->SetLimits({c_maxTimePerUpdate, c_maxBytesPerUpdate, c_maxNodesPerUpdate});
    gxTexture::SetLoadingMode(TextureLoadingImmediate);
  } else {
    // Also frees the read buffer and any archive, so after a failed load a new LoadAsync is
    // accepted.
    Terminate();
  }
  return s_connection != nullptr;
}

// Replaces any earlier stream. The serialiser returned stays owned by this class and is valid
// until the next DeleteStream, which Load, Terminate and this method all call.
pkSerialiser* gmLevelStream::CreateStream(const char* name, gxSceneFileFormat format) {
  if (format != gxSceneFileFormat_Binary && format != gxSceneFileFormat_Text) {
    qorPlatformOutputDebugString(
        qorInternal::FormatDebugString("gmLevelStream::CreateStream: format %d\n", static_cast<int>(format)));
    qorFatalErrorMinimal();
  }
  DeleteStream();
  const bool binary = format == gxSceneFileFormat_Binary;
  if (s_isAsync) {
    if (binary)
      s_stream = new pkBinaryMemoryInputStream(s_fileBuffer, s_fileLength);
    else
      s_stream = new pkTextMemoryInputStream(s_fileBuffer, s_fileLength, true);
  } else {
    const qorString path = name != nullptr ? name : "";
    if (binary)
      s_stream = new pkBinaryFileInputStream(path);
    else
      s_stream = new pkTextFileInputStream(path);
  }
  // A file that does not open, or a binary form without its signature, is no stream of that form: the next
  // form is tried.
  bool readable = s_stream->Good();
  if (readable && binary) {
    char magic[pkSerialiserFormat::kMagicSize] = {};
    s_stream->SerialiseData(magic, sizeof magic);
    readable = s_stream->Good() && std::memcmp(magic, pkSerialiserFormat::kMagic, sizeof magic) == 0;
    // Back to the start, so the serialiser reads the signature itself. Text streams get no such
    // check and pass as soon as they open.
    readable = readable && s_stream->Seek(0);
  }
  if (!readable) {
    DeleteStream();
    return nullptr;
  }
  s_serialiser = new pkSerialiser(*s_stream);
  return s_serialiser;
}

// The serialiser goes first because it was built on a reference to the stream. Both may be null.
void gmLevelStream::DeleteStream() {
  delete s_serialiser;
  s_serialiser = nullptr;
  delete s_stream;
  s_stream = nullptr;
}

// Can be called in any phase, even with nothing loaded, as each part is checked or may be null.
// The connection goes before the serialiser it was made from, and the stream before the buffer it
// may be reading.
void gmLevelStream::Terminate() {
  if (s_connection != nullptr) {
    // Load statistics, not kept.
    for (int counter = 0; counter < 6; ++counter)
      (void)s_connection->GetCounter(static_cast<gxSceneStreamConnection::Counter>(counter));
    gxSceneManager::DeleteStreamConnection(s_connection);
  }
  s_isAsync = false;
  s_connection = nullptr;
  DeleteStream();
  s_fileName.clear();
  delete s_file;
  s_file = nullptr;
  if (s_fileBufferBlock != nullptr) s_fileBufferBlock->Deallocate();
  delete s_fileBufferBlock;
  s_fileBufferBlock = nullptr;
  s_fileBuffer = nullptr;
  s_fileLength = 0;
  // The archive owns the memory file and its representation.
  if (s_zipArchive != nullptr) {
    // Reached when the archive was fully built. In the other branch its constructor never
    // returned, so there is no object to destroy: its entries are removed by address and the
    // memory file is deleted directly.
    s_zipArchive->~pkZipArchive();
  } else if (gmLevelStreamImpl::g_zipArchiveStorageInUse) {
    pkZipFileDirectory::GetDirectory().DeleteArchive(
        reinterpret_cast<const pkZipArchive*>(gmLevelStreamImpl::g_zipArchiveStorage));
    delete s_memoryFile;
  }
  gmLevelStreamImpl::g_zipArchiveStorageInUse = false;
  s_zipArchive = nullptr;
  s_memoryFile = nullptr;
  s_fileRepMemory = nullptr;
  gxTexture::SetLoadingMode(TextureLoadingImmediate);
}
