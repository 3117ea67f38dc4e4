// The platform-style stream (TStream: read, write, seek from an origin, size) that picture
// classes read and write through, and the adapters between it and the program's streams in
// both directions.
#pragma once
#include <cstdint>

#include "Streams.h"

enum : int32_t { soFromBeginning = 0, soFromCurrent = 1, soFromEnd = 2 };

class TStream {
public:
  TStream() = default;
  TStream(const TStream&) = delete;
  TStream& operator=(const TStream&) = delete;
  virtual ~TStream() = default;

  // Short reads are normal at the end of data: the count read is answered.
  virtual int32_t Read(void* Buffer, int32_t Count) = 0;
  virtual int32_t Write(const void* Buffer, int32_t Count) = 0;
  // Answers the new position.
  virtual int32_t Seek(int32_t Offset, int32_t Origin) = 0;
  // Nothing in the base.
  virtual void SetSize(int32_t NewSize);

  int32_t GetPosition() { return Seek(0, soFromCurrent); }
  void SetPosition(int32_t Position) { Seek(Position, soFromBeginning); }
  int32_t GetSize();
};

// A program stream presented as a TStream; it cannot seek.
class TVclStream : public TStream {
public:
  // Switches Stream's StrictIO off: readers of TStream expect short reads at the end.
  explicit TVclStream(TBaseStream& Stream);
  int32_t Read(void* Buffer, int32_t Count) override;
  int32_t Write(const void* Buffer, int32_t Count) override;
  // Raises EStreamError "Seeking not supported".
  int32_t Seek(int32_t Offset, int32_t Origin) override;

  TBaseStream* Stream;  // not owned
};

// A seekable program stream presented as a TStream. A seek past the end stops at the end,
// so skipping over data that is not there never raises; the next read comes back short.
class TSeekableVclStream : public TVclStream {
public:
  explicit TSeekableVclStream(TSeekableStream& Stream) : TVclStream(Stream) {}
  // Raises EStreamError "Unknown seek origin" for an origin other than 0, 1 or 2.
  int32_t Seek(int32_t Offset, int32_t Origin) override;
  // Never grows the stream; a smaller size truncates it.
  void SetSize(int32_t NewSize) override;

private:
  TSeekableStream& seekable() { return *static_cast<TSeekableStream*>(Stream); }
};

// A TStream presented as a program stream. Reads and writes answer what the TStream did;
// StrictIO is not applied.
class TVclFilterStream : public TSeekableStream {
public:
  explicit TVclFilterStream(TStream& Stream);
  int32_t Write(const void* Buffer, int32_t Count) override;
  int32_t Read(void* Buffer, int32_t Count) override;
  int32_t Available() override;
  int32_t GetPosition() override;
  int32_t GetSize() override;
  void SetPosition(int32_t Position) override;
  void Truncate() override;

  TStream* Stream;  // not owned
};
