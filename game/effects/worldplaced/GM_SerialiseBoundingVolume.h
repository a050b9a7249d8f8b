// A bounding volume in effect files: centre x, y, z and radius. Read, a negative radius is the empty volume
// and 3.4028235e37 or more the infinite one, both centred on the origin.
#pragma once

class gxBoundingVolume;
class pkSerialiser;

void gmSerialiseBoundingVolume(pkSerialiser& s, gxBoundingVolume& volume);
