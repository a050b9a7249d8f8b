// A reference to one mesh of the object an effect is placed on; mesh parameter constants name it.
#pragma once

class gmDDE_MeshProxy {
 public:
  gmDDE_MeshProxy() = default;
  virtual ~gmDDE_MeshProxy() = default;
  gmDDE_MeshProxy(const gmDDE_MeshProxy&) = delete;
  gmDDE_MeshProxy& operator=(const gmDDE_MeshProxy&) = delete;

  virtual const char* GetName() const = 0;
};
