// Opening, copying and freeing chains of streams, and the base of objects that save and
// load themselves through the program's streams.
#pragma once
#include <memory>
#include <string>

#include "MemUtils.h"
#include "Streams.h"

class TBufferedStream;

// Closes (Close) and frees Stream, then its source the same way, down to the last source,
// which is closed and freed too (a file stream reports a failing close); every link is
// freed even when one fails, and the first error is raised afterwards. nullptr does nothing.
void FreeStreamChain(TFilterStream* Stream);

// Owns a stream chain; going out of scope frees it quietly (errors swallowed). To learn of
// write errors, free it explicitly with FreeStreamChain(ptr).
struct TStreamChainDeleter {
  void operator()(TFilterStream* Stream) const noexcept;
};
template <typename T>
using TStreamChain = std::unique_ptr<T, TStreamChainDeleter>;

template <typename T>
void FreeStreamChain(TStreamChain<T>& Chain) {
  FreeStreamChain(static_cast<TFilterStream*>(Chain.release()));
}

// Reading: a file stream in mode read + share read under a default-size read buffer.
// Writing: mode read, write, create, share read under a default-size write buffer.
TStreamChain<TBufferedStream> OpenBufferedFile(const std::string& FileName, bool ForWriting);

// Reads until Count bytes arrived or a read gives none, as a source may hand out fewer bytes
// than asked before its end (a pipe); returns how many arrived. StrictIO is not touched.
int32_t ReadAvailable(TBaseStream& Source, void* Buffer, int32_t Count);

// Copies up to Count bytes from Source to Dest, or skips them when Dest is nullptr. Stops
// early at the end of Source (NoMoreData or a read of 0 bytes). StrictIO is not touched.
void CopyStream(TBaseStream& Source, TBaseStream* Dest, int32_t Count);

class TStreamClass : public TAssignObject {
public:
  virtual void SaveToStream(TBaseStream& Stream);
  virtual void LoadFromStream(TBaseStream& Stream);
  virtual void SaveToFile(const std::string& FileName);
  virtual void LoadFromFile(const std::string& FileName);
};
