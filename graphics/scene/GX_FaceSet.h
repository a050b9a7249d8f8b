// The 16-bit vertex indices a mesh element draws with: a plain triangle list, or a run of triangle strips
// each written as its length and then its indices. Its queries, statistics, strip optimisation and the
// "MeshFaceSet" block.
#pragma once

class pkSerialiser;

// One group of a face set: the whole index array and where the group starts in it.
struct gxFaceGroup {
  const unsigned short* indices;
  int indexCount;
  int offset;
  int primitiveType;
};

class gxFaceSet {
 public:
  enum PrimitiveType : int { kTriangleList = 0, kTriangleStrips = 1 };
  static constexpr int kNoFirstVertex = 0x7FFFFFFF;
  static constexpr int kVersion = 1;

  explicit gxFaceSet(PrimitiveType type);
  // Copies the array and computes the bounds.
  gxFaceSet(PrimitiveType type, const unsigned short* indices, int indexCount);
  gxFaceSet(const gxFaceSet& other);
  gxFaceSet& operator=(const gxFaceSet&) = delete;
  ~gxFaceSet();

  PrimitiveType GetPrimitiveType() const { return m_primitiveType; }
  const unsigned short* GetIndices() const { return m_indices; }
  unsigned short* GetIndices() { return m_indices; }
  int GetIndexCount() const { return m_indexCount; }
  int GetFirstVertex() const { return m_firstVertex; }
  int GetLastVertex() const { return m_lastVertex; }
  // Vertex references: the index count of a list, the sum of the strip lengths of strips.
  int GetVertexReferenceCount() const { return m_vertexReferenceCount; }

  int GetTriangleCount() const;
  // The triangles as a list, three indices each, in the strips' winding; degenerate ones too.
  void GetTriangleIndexArray(unsigned short* out) const;
  void GetTriangleIndexArray(int* out) const;
  // Adds `offset` to every vertex index; the bounds are not recomputed.
  void TranslateIndexArray(int offset);
  // Every vertex index i becomes map[i]; then the bounds are recomputed.
  void RemapIndexArray(const int* map);
  void CalculateFirstAndLastVertex();
  int GetFaceGroupCount() const;
  gxFaceGroup GetFaceGroup(int group) const;
  // Strips (GenTriStrip) from the list or strips; `secondFlag` is not used.
  void Optimise(bool respectWinding, bool secondFlag, const int* vertexPositionMap);
  void GenerateStats(int* triangles, int* vertices, int* groups, int* stripperVersion, int* singleStripLength) const;
  // Reading checks the array against `vertexCount` (-1: no vertex set to check against) before any walk:
  // counts, primitive type, strip lengths and indices that are not sound are fatal.
  void Serialise(pkSerialiser& s, int vertexCount = -1);

 private:
  void ReplaceArray(unsigned short* indices, int indexCount);
  void CheckLoaded(pkSerialiser& s, int offset, int vertexCount) const;

  PrimitiveType m_primitiveType;
  unsigned short* m_indices = nullptr;
  int m_indexCount = 0;
  int m_firstVertex = kNoFirstVertex;
  int m_lastVertex = 0;
  int m_vertexReferenceCount = 0;
};
