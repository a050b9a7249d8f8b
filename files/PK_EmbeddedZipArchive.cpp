/*
 * Serves an archive from the caller's memory by stacking a memory back end, a file and the
 * archive, then deletes the archive.
 */
#include "files/PK_EmbeddedZipArchive.h"

#include "files/PK_File.h"
#include "files/PK_FileRepMemory.h"
#include "files/PK_ZipArchive.h"

pkxEmbeddedZipArchive::pkxEmbeddedZipArchive(const void* data, int size)
    : m_archive(new pkZipArchive(new pkFile(new pkFileRep_Memory(data, size)))) {}

pkxEmbeddedZipArchive::~pkxEmbeddedZipArchive() {
  delete m_archive;
}
