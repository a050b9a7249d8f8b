// Operations over whole vertex sets.
#pragma once

class gxVertexSet;

class gxVertexSetUtility {
 public:
  // A new set (the device's single reference) holding a's vertices, then b's, with the attributes of both;
  // its texture stage count is the larger of the two.
  static gxVertexSet* MergeVertexSets(gxVertexSet* a, gxVertexSet* b);
};
