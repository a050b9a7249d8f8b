/*
 * Opens a name from the zip archives or the disk and forwards later operations to the back end
 * that accepted it. A pkFile owns that back end until it is closed, reopened, destroyed or told to
 * relinquish it. Reads add to a byte count shared by the whole process, which drives the progress
 * callback. Without a back end, operations return at once and LastError gives the error kept from
 * the last open or close.
 */
#include "files/PK_File.h"

#include "files/PK_FileRepCDVD.h"
#include "files/PK_FileRepPFS.h"
#include "files/PK_FileRepZip.h"
#include "foundation/support/QOR_RunTimeEnvironment.h"

#include <cstring>
#include <memory>

bool g_pkTwoPakkelEnabled = false;

namespace {

pkFileSources g_pkFileSources = 2;

// The byte counter behind the loading bar.
int g_pkBytesRead = 0;
pkByteCountCallback g_pkByteCountCallback = nullptr;
int g_pkBytesPerCallback = 1;
int g_pkNextCallbackAt = 1;

void pkFile_CheckByteCallback() {
  // The threshold moves past the count before the call, so one large read gives one call: with a
  // step of 100, a count going from 90 to 350 calls once and sets the next threshold to 400.
  if (g_pkByteCountCallback == nullptr || g_pkBytesRead < g_pkNextCallbackAt) return;
  while (g_pkNextCallbackAt <= g_pkBytesRead) g_pkNextCallbackAt += g_pkBytesPerCallback;
  g_pkByteCountCallback(g_pkBytesRead);
}

void pkFile_CountBytes(long bytes) {
  // Unsigned arithmetic makes an overflowing count wrap instead of being undefined.
  g_pkBytesRead = static_cast<int>(static_cast<unsigned>(g_pkBytesRead) + static_cast<unsigned>(bytes));
  pkFile_CheckByteCallback();
}

constexpr const char kFileDiscDevice[] = "cdrom0:";
constexpr const char kFileHostDevice[] = "host0:";

// The disk back end for a name: the program's own disc reader when it runs, except for host names; the
// IOP's file I/O otherwise.
pkFileRep* pkFile_CreateDiskRep(const char* name) {
  if (!g_pkTwoPakkelEnabled) return new pkFileRepPFS();
  if (std::strncmp(name, kFileDiscDevice, sizeof kFileDiscDevice - 1) == 0) return new pkFileRepCDVD();
  if (std::strncmp(name, kFileHostDevice, sizeof kFileHostDevice - 1) == 0) return new pkFileRepPFS();
  if (g_qorUseFinalMedia) return new pkFileRepCDVD();
  return new pkFileRepPFS();
}

}  // namespace

pkFileSources pkGetFileSources() {
  return g_pkFileSources;
}

void pkSetFileSources(pkFileSources sources) {
  g_pkFileSources = sources;
}

void pkByteCountSetCallback(pkByteCountCallback callback, int bytesPerCallback) {
  g_pkByteCountCallback = callback;
  // A step below 1 would keep the loop in pkFile_CheckByteCallback from ever passing the count.
  g_pkBytesPerCallback = bytesPerCallback < 1 ? 1 : bytesPerCallback;
  g_pkNextCallbackAt = g_pkBytesRead + g_pkBytesPerCallback;
}

void pkByteCountReset() {
  g_pkBytesRead = 0;
  g_pkNextCallbackAt = g_pkBytesPerCallback;
}

void pkBytesCountReduce(int bytes) {
  // The threshold stays put, so the callback is silent until the count has climbed back to it.
  g_pkBytesRead = static_cast<int>(static_cast<unsigned>(g_pkBytesRead) - static_cast<unsigned>(bytes));
}

pkFile::pkFile() : m_rep(nullptr), m_error(pkErrorCode_None) {}

pkFile::pkFile(const char* name, const char* mode) : pkFile() {
  Open(name, mode);
}

pkFile::pkFile(pkFileRep* rep) : m_rep(rep), m_error(pkErrorCode_None) {}

pkFile::~pkFile() {
  delete m_rep;
}

bool pkFile::Open(const char* name, const char* mode) {
  if (m_rep) {
    m_rep->Close();
    m_error = m_rep->LastError();
    delete m_rep;
    m_rep = nullptr;
  }
  m_name = name ? name : "";
  if (mode == nullptr || mode[0] != 'r') {
    m_error = pkErrorCode_Mode;
    return false;
  }

  // Owned here until open: a fatal error on a damaged member must not leave them behind.
  std::unique_ptr<pkFileRepZip> zip(new pkFileRepZip());
  if (zip->Open(name, mode)) {
    m_rep = zip.release();
    return true;
  }
  // The error must be copied out before the back end holding it is destroyed.
  m_error = zip->LastError();
  zip.reset();
  // An archive holds the name but its member is damaged: the disk copy, if any, is not the one meant.
  if (m_error == pkErrorCode_BadArchive) return false;
  if (g_pkFileSources == 0) return false;

  std::unique_ptr<pkFileRep> disk(pkFile_CreateDiskRep(name ? name : ""));
  if (disk->Open(name, mode)) {
    m_rep = disk.release();
    return true;
  }
  m_error = disk->LastError();
  return false;
}

bool pkFile::Close() {
  if (m_rep == nullptr) return true;
  // When the back end refuses to close, it and the name are kept, so the file still counts as
  // open.
  if (!m_rep->Close()) return false;
  m_error = m_rep->LastError();
  delete m_rep;
  m_rep = nullptr;
  m_name.clear();
  return true;
}

int pkFile::Read(void* buffer, int size, int count) {
  // Items without a size need no data, so all of them count as read, even with no back end.
  if (size < 1) return count;
  if (m_rep == nullptr) return 0;
  int items = m_rep->Read(buffer, size, count);
  pkFile_CountBytes(static_cast<long>(items) * size);
  return items;
}

bool pkFile::ReadReq(void* buffer, int size, int count) {
  if (m_rep == nullptr) return false;
  if (!m_rep->ReadReq(buffer, size, count)) return false;
  // Bytes count when the request is accepted; ReadReqComplete adds nothing, or they would count
  // twice.
  pkFile_CountBytes(static_cast<long>(size) * count);
  return true;
}

bool pkFile::ReadReqComplete(int& bytes) {
  if (m_rep == nullptr) return true;
  return m_rep->ReadReqComplete(bytes);
}

bool pkFile::Seek(long offset, pkSeekType type) {
  return m_rep ? m_rep->Seek(offset, type) : false;
}

long pkFile::Tell() const {
  return m_rep ? m_rep->Tell() : 0;
}

long pkFile::Size() const {
  return m_rep ? m_rep->Size() : 0;
}

bool pkFile::Eof() const {
  return m_rep ? m_rep->Eof() : true;
}

pkErrorCode pkFile::LastError() const {
  return m_rep ? m_rep->LastError() : m_error;
}

int pkFile::Printf(const char*, ...) {
  return 0;
}

pkFileRep* pkFile::RelinquishRep() {
  // Clearing the pointer passes ownership on: the destructor then deletes null, and the caller
  // must delete the back end.
  pkFileRep* rep = m_rep;
  m_rep = nullptr;
  m_name.clear();
  return rep;
}
