#include "win/AVICompr.h"

// Placeholder until the writer lands.
int32_t AVIInstanceCount = 0;
