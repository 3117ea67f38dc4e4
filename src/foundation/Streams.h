// The program's own byte streams, separate from any platform stream class: a small abstract
// base, filter streams that wrap (and never own) another stream, seekable streams and the
// file stream. A strict-I/O switch, on by default, makes a read or write that moves fewer
// bytes than asked raise instead of returning the smaller count.
//
// Destructors never throw. Streams that hold pending output (buffers, compressors) write it
// in Close(), which throws; FreeStreamChain closes and frees a chain from the outside in.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "Exceptions.h"

class TBaseStream {
public:
  TBaseStream() = default;
  TBaseStream(const TBaseStream&) = delete;
  TBaseStream& operator=(const TBaseStream&) = delete;
  virtual ~TBaseStream() = default;

  virtual void SetStrictIO(bool Value);
  virtual int32_t Write(const void* Buffer, int32_t Count) = 0;
  virtual int32_t Read(void* Buffer, int32_t Count) = 0;
  virtual bool NoMoreData();
  virtual int32_t Available() = 0;
  // Writes out pending data; nothing in the base.
  virtual void Flush();
  // Copies everything left in Source into this stream.
  virtual void CopyFrom(TBaseStream& Source);
  // Writes out everything this stream still holds (a filter's own pending bytes; it does
  // not close its source) and raises on failure. Called once, before the object goes.
  virtual void Close();

  // Look-ahead, for readers that must not take bytes past the end of their data: shows the
  // next bytes without reading them, at least Min of them unless the data ends first (Min
  // is capped at the stream's buffer). The view holds until the next call on this stream;
  // the bytes count as read only once Consume takes them. nullptr (Count 0) where the
  // stream offers none, as in the base.
  virtual const uint8_t* LookAhead(int32_t Min, int32_t& Count);
  // The most bytes a view can show; 0 without look-ahead.
  virtual int32_t LookAheadSize();
  // Takes the first N bytes of the last view as read.
  virtual void Consume(int32_t N);

  bool CanWrite = false;
  bool CanRead = false;
  bool StrictIO = true;
};

class TFilterStream : public TBaseStream {
public:
  explicit TFilterStream(TBaseStream* Source) : Source(Source) {}
  void SetStrictIO(bool Value) override;
  int32_t Write(const void* Buffer, int32_t Count) override;
  int32_t Read(void* Buffer, int32_t Count) override;
  int32_t Available() override;

  TBaseStream* Source;  // not owned
};

class TSeekableStream : public TBaseStream {
public:
  virtual int32_t GetPosition() = 0;
  virtual int32_t GetSize() = 0;
  virtual void SetPosition(int32_t Position) = 0;
  // The stream ends at the current position.
  virtual void Truncate() = 0;
};

// Open modes of TFileStream, combined as bits.
enum : uint32_t {
  fmRead = 1,
  fmWrite = 2,
  fmCreate = 4,      // create, replacing an existing file; without it the file must exist
  fmShareRead = 8,   // others may read while it is open
  fmShareWrite = 16, // others may write while it is open
};

class TFileStream : public TSeekableStream {
public:
  using THandle = intptr_t;
  static constexpr THandle InvalidHandle = -1;

  TFileStream(const std::string& FileName, uint32_t Mode);
  // Wraps an open handle, which the stream then owns (readable and writable); an invalid
  // one raises the system error.
  static std::unique_ptr<TFileStream> CreateFromHandle(THandle Handle);
  ~TFileStream() override;  // closes the handle; errors are ignored

  int32_t Write(const void* Buffer, int32_t Count) override;
  int32_t Read(void* Buffer, int32_t Count) override;
  int32_t Available() override;
  void Flush() override;
  int32_t GetPosition() override;
  int32_t GetSize() override;
  void SetPosition(int32_t Position) override;
  void Truncate() override;
  // Closes the handle and raises "Error closing" on failure; the handle counts as closed
  // either way. Later operations fail with the system's error.
  void Close() override;
  // Closes the handle and deletes the file; on success the caller deletes the object.
  // After a failure the handle is closed all the same (never closed twice).
  virtual void CloseAndDelete();

  THandle Handle = InvalidHandle;
  std::string FileName;

private:
  TFileStream() = default;
};

// The system's text for the last system error code.
std::string LastErrorMessage();
