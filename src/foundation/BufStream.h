// A filter stream with a read buffer, a write buffer, or both.
#pragma once
#include <cstdint>
#include <memory>

#include "Streams.h"

class TBufferedStream : public TFilterStream {
public:
  static constexpr int32_t DefaultBufferSize = 65536;

  // A size of -1 selects DefaultBufferSize, 0 no buffer in that direction; 1 raises
  // EStreamCreate "Invalid buffer size" (checked before Source is touched). While a read
  // buffer is in use, Source runs with StrictIO off (reading ahead may come back short)
  // and this stream applies StrictIO to what its caller asked for.
  TBufferedStream(int32_t ReadBufferSize, int32_t WriteBufferSize, TBaseStream* Source);
  ~TBufferedStream() override;  // best-effort Close; errors are swallowed

  // With a read buffer, only this stream's switch changes; Source gets the value when the
  // buffer goes (Close).
  void SetStrictIO(bool Value) override;
  int32_t Write(const void* Buffer, int32_t Count) override;
  int32_t Read(void* Buffer, int32_t Count) override;
  int32_t Available() override;
  // With a read buffer: the view is the buffer, topped up from Source when it holds fewer
  // than Min bytes; StrictIO does not apply.
  const uint8_t* LookAhead(int32_t Min, int32_t& Count) override;
  void Consume(int32_t N) override;
  int32_t LookAheadSize() override { return readSize_; }
  // Writes the pending bytes to Source (not Source's Flush); a source that takes fewer
  // raises "Read less than expected", since the caller was told they were written.
  void Flush() override;
  // Flushes, frees the buffers and hands Source its strict-I/O state back. Raises what
  // Flush raises; the stream counts as closed either way.
  void Close() override;

  int32_t ReadBufferSize() const { return readSize_; }
  int32_t WriteBufferSize() const { return writeSize_; }
  // Bytes written but not yet passed to Source.
  int32_t PendingBytes() const { return writePos_; }

private:
  void ReleaseSource();

  bool sourceStrictOff_ = false;  // Source's StrictIO is held off for the read buffer
  bool sourceStrictOnRelease_ = false;
  bool closed_ = false;
  std::unique_ptr<uint8_t[]> readBuf_;
  int32_t readPos_ = 0, readCount_ = 0, readSize_ = 0;
  std::unique_ptr<uint8_t[]> writeBuf_;
  int32_t writePos_ = 0, writeSize_ = 0;
};
