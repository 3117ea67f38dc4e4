// Joins the marker pairs into one triangle mesh that is valid in both images: the shortest
// edges that cross no accepted edge in either image are accepted first, triangles are read
// off the accepted edges and kept when no other pair lies in them in either image.
#pragma once
#include <cstdint>

#include "AnimDef.h"

// Pairs[0..N-1] are pairs 1..N; Triangles has room for MaxTriangles. Returns 0 when every
// pair is a corner of a stored triangle; otherwise the 1-based index of a pair that blocks
// the mesh: 1 for fewer than 3 or more than MaxPoints pairs, the lower index of the first
// two pairs sharing a position in either image (Count untouched in both cases), or the
// lowest pair left out of the mesh (Count written). Exact for every int32 coordinate.
int32_t Triangulate(const TPointPair* Pairs, int32_t N, TTriangleIndices* Triangles, int32_t& Count);
