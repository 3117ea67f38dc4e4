// One global colour table for an image whose frames carry their own: every colour's use is
// counted over all frames, unused entries go, equal colours merge across tables, the most
// used (at most 256, or 255 and one transparent entry) are kept, sorted by decreasing use,
// every other colour takes its nearest kept colour, and every frame's pixels are rewritten.
#pragma once
#include "GIFImage.h"

void OptimizeColorMaps(TGIFImage& Image);
