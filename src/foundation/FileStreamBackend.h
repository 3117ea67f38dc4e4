// The system calls behind TFileStream, one backend per platform (FileStreamWin.cpp,
// FileStreamPosix.cpp). Each returns false on failure and leaves the system error code
// for LastErrorMessage; the portable part turns that into the stream's messages.
#pragma once
#include <cstdint>
#include <string>

#include "Streams.h"

namespace FileBackend {
using THandle = TFileStream::THandle;

struct TOpenMode {
  bool Read, Write, Create, ShareRead, ShareWrite;
};

// TFileStream::InvalidHandle on failure.
THandle Open(const std::string& FileName, TOpenMode Mode);
// Moves up to Count (> 0) bytes; Done < Count only at the end of the file.
bool Read(THandle Handle, void* Buffer, int32_t Count, int32_t& Done);
bool Write(THandle Handle, const void* Buffer, int32_t Count, int32_t& Done);
bool GetPosition(THandle Handle, int64_t& Position);
bool GetSize(THandle Handle, int64_t& Size);
bool SetPosition(THandle Handle, int64_t Position);
// The file ends at the current position.
bool Truncate(THandle Handle);
bool Flush(THandle Handle);
bool Close(THandle Handle);
bool Delete(const std::string& FileName);
}  // namespace FileBackend
