/*
 * Merging sums the vertex counts, combines the attribute words and asks the first set's device for
 * the new set, then copies vertices through three iterator groups. When the device makes no set,
 * null is returned before an iterator group exists.
 */
#include "graphics/scene/GX_VertexSetUtility.h"

#include "graphics/device/GX_RenderDeviceBase.h"
#include "graphics/scene/GX_VertexIteratorGroup.h"

#include <algorithm>

gxVertexSet* gxVertexSetUtility::MergeVertexSets(gxVertexSet* a, gxVertexSet* b) {
  const int countA = a->GetVertexCount();
  const int countB = b->GetVertexCount();
  // The stage field is a count, not a set of bits: OR-ing 2 stages (1) with 3 (2) would give 4 (3).
  const unsigned int stages = std::max(a->GetAttributes() & gxVertexSet::kTextureStageField,
                                       b->GetAttributes() & gxVertexSet::kTextureStageField);
  const unsigned int attributes =
      ((a->GetAttributes() | b->GetAttributes()) & ~gxVertexSet::kTextureStageField) | stages;
  gxVertexSet* merged = a->GetRenderDevice().CreateVertexSet(countA + countB, attributes);
  if (merged == nullptr) return nullptr;
  gxVertexIteratorGroup fromA(*a, gxVertexSet::kAccessReadWrite);
  gxVertexIteratorGroup fromB(*b, gxVertexSet::kAccessReadWrite);
  gxVertexIteratorGroup into(*merged, gxVertexSet::kAccessReadWrite);
  for (int i = 0; i < countA; ++i) into.CopyVertex(i, i, fromA);
  // Vertices of b are shifted by countA: with 100 in a, b's vertex 0 lands at 100, so indices into
  // b need that offset.
  for (int j = 0; j < countB; ++j) into.CopyVertex(countA + j, j, fromB);
  merged->Unlock();
  b->Unlock();
  a->Unlock();
  return merged;
}
