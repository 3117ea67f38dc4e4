#include "win/Cursors.h"

#include "Forms.h"

void LoadCustomCursors() {
  static const char* const Names[] = {"CUR_BOXSELECT", "CUR_MOVE", "CUR_DRAWRECTANGLE", "CUR_HAND",
                                      "CUR_ZOOM",      "CUR_COLORSELECT", "CUR_PEN"};
  for (int32_t i = 0; i < 7; ++i) Screen().LoadCursorResource(i + 1, Names[i]);
}
