// The share bits of TFileStream's open modes, which only the Win32 backend honours.
#include <gtest/gtest.h>

#include "Streams.h"
#include "TestUtil.h"

TEST(FileStreamWin, ShareModes) {
  TTempDir dir;
  const std::string name = dir.Path("shared.bin");
  WriteWholeFile(name, {1, 2, 3});
  {
    TFileStream reader(name, fmRead | fmShareRead);
    TFileStream second(name, fmRead | fmShareRead);
    EXPECT_EQ(second.GetSize(), 3);
  }
  TFileStream exclusive(name, fmRead);
  try {
    TFileStream other(name, fmRead | fmShareRead);
    ADD_FAILURE() << "opened an exclusively open file";
  } catch (const EInOutError& e) {
    const std::string prefix = "Error opening \"" + name + "\" - ";
    EXPECT_EQ(std::string(e.what()).substr(0, prefix.size()), prefix);
    EXPECT_GT(std::string(e.what()).size(), prefix.size());
  }
}
