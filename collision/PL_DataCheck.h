// The collision library's stop on data it cannot go on with: one debug line naming the file, the offset
// and the failed check, then the fatal error.
#pragma once

class pkSerialiser;
class mlVector3D;
class mlQuaternion;

// Stops the program unless `ok`; `owner` names the reader and `check` what the data failed.
void plDataCheck(pkSerialiser& s, bool ok, const char* owner, const char* check);
// All components finite.
bool plDataCheck_IsValid(const mlVector3D& v);
// A usable rotation: finite components and a length within 0.05 of 1.
bool plDataCheck_IsValid(const mlQuaternion& q);
