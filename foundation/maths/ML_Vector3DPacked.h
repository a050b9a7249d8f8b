// A three-float vector without the spare lane, for compact storage inside records.
#pragma once

struct mlVector3DPacked {
  float x;
  float y;
  float z;
};

static_assert(sizeof(mlVector3DPacked) == 12);
