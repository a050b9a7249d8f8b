// Where a member of the open zip archives lives: the result of a name lookup.
#pragma once

class pkFile;
class pkZipArchive;

struct pkZipInfo {
  pkZipArchive* archive = nullptr;  // none when the name is unknown
  int localHeaderOffset = 0;
  pkFile* file = nullptr;  // the archive's file, filled in when the member is opened
};
