#include <gtest/gtest.h>

#ifdef _WIN32
#include "ResStringsWin.h"
#endif

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
#ifdef _WIN32
  // Resource strings come from the test program's own string table, as in the program.
  SetResourceModule(nullptr);
#endif
  return RUN_ALL_TESTS();
}
