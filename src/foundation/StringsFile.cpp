// The file variants of loading and saving, kept apart from the list so that a program
// using lists without files does not pull in the file streams.
#include "BufStream.h"
#include "StreamUtils.h"
#include "Strings.h"

void TStrings::LoadFromFile(const std::string& FileName) {
  auto stream = OpenBufferedFile(FileName, false);
  LoadFromStream(*stream);
  FreeStreamChain(stream);
}

void TStrings::SaveToFile(const std::string& FileName) const {
  auto stream = OpenBufferedFile(FileName, true);
  SaveToStream(*stream);
  FreeStreamChain(stream);  // the write-out errors are raised here
}
