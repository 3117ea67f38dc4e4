// The mesh builder written step by step as the greedy method reads, scan by scan, in 64-bit
// arithmetic: the oracle that the fast Triangulate is compared with. Its edge list has no
// limit: the edge loop ends only when no free edge is left. Only for coordinates whose
// products fit in 64 bits (|coordinate| up to about 10^5).
#pragma once
#include <cstdint>

#include "AnimDef.h"

// EdgeCount, when given, receives the number of accepted edges.
int32_t OracleTriangulate(const TPointPair* Pairs, int32_t N, TTriangleIndices* Triangles, int32_t& Count,
                          int32_t* EdgeCount = nullptr);
