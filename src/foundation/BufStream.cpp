#include "BufStream.h"

#include <algorithm>
#include <cstring>
#include <exception>

#include "ResStrings.h"

namespace {
// The buffer size for one direction: 0 when the direction is unused or unbuffered.
int32_t CheckedBufferSize(bool Used, int32_t Size) {
  if (!Used || Size == 0) return 0;
  if (Size == -1) return TBufferedStream::DefaultBufferSize;
  if (Size < 2) throw EStreamCreate(LoadResString(SInvalidBufferSize));
  return Size;
}

[[noreturn]] void RaiseShort() { throw EInOutError(LoadResString(SReadLessThanExpected)); }
}  // namespace

TBufferedStream::TBufferedStream(int32_t ReadBufferSize, int32_t WriteBufferSize, TBaseStream* Source)
    : TFilterStream(Source) {
  CanRead = Source->CanRead;
  CanWrite = Source->CanWrite;
  StrictIO = Source->StrictIO;
  // Everything that can fail comes before Source is touched.
  readSize_ = CheckedBufferSize(CanRead, ReadBufferSize);
  writeSize_ = CheckedBufferSize(CanWrite, WriteBufferSize);
  if (readSize_ > 0) readBuf_ = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(readSize_));
  if (writeSize_ > 0) writeBuf_ = std::make_unique_for_overwrite<uint8_t[]>(static_cast<size_t>(writeSize_));
  sourceStrictOff_ = readSize_ > 0;
  sourceStrictOnRelease_ = StrictIO;
  if (sourceStrictOff_ && Source->StrictIO) Source->SetStrictIO(false);
}

TBufferedStream::~TBufferedStream() {
  try {
    Close();
  } catch (...) {
    // Callers that must know free the chain with FreeStreamChain, which reports it.
  }
}

void TBufferedStream::SetStrictIO(bool Value) {
  if (!sourceStrictOff_) return TFilterStream::SetStrictIO(Value);
  // Re-arming Source under the read buffer would make its read-ahead at the end raise.
  StrictIO = Value;
  sourceStrictOnRelease_ = Value;
}

void TBufferedStream::ReleaseSource() {
  readBuf_.reset();
  readSize_ = readPos_ = readCount_ = 0;
  if (sourceStrictOff_) {
    sourceStrictOff_ = false;
    if (sourceStrictOnRelease_) Source->SetStrictIO(true);
  }
}

void TBufferedStream::Close() {
  if (closed_) return;
  closed_ = true;
  std::exception_ptr error;
  try {
    Flush();
  } catch (...) {
    error = std::current_exception();
  }
  writeBuf_.reset();
  writeSize_ = writePos_ = 0;
  ReleaseSource();
  if (error) std::rethrow_exception(error);
}

void TBufferedStream::Flush() {
  if (writePos_ == 0) return;
  const int32_t pending = writePos_;
  writePos_ = 0;  // passed on once, even when Source raises
  if (Source->Write(writeBuf_.get(), pending) < pending) RaiseShort();
}

int32_t TBufferedStream::Write(const void* Buffer, int32_t Count) {
  if (writeSize_ == 0) return Source->Write(Buffer, Count);
  if (Count <= 0) return 0;
  auto src = static_cast<const uint8_t*>(Buffer);
  const int32_t room = writeSize_ - writePos_;
  if (Count <= room) {
    std::memcpy(writeBuf_.get() + writePos_, src, static_cast<size_t>(Count));
    writePos_ += Count;
    return Count;
  }
  std::memcpy(writeBuf_.get() + writePos_, src, static_cast<size_t>(room));
  writePos_ = writeSize_;
  Flush();
  const int32_t rest = Count - room;
  if (rest < writeSize_) {
    std::memcpy(writeBuf_.get(), src + room, static_cast<size_t>(rest));
    writePos_ = rest;
    return Count;
  }
  const int32_t n = Source->Write(src + room, rest);
  if (StrictIO && n < rest) RaiseShort();
  return room + n;
}

int32_t TBufferedStream::Read(void* Buffer, int32_t Count) {
  if (readSize_ == 0) return Source->Read(Buffer, Count);
  if (Count <= 0) return 0;
  auto dst = static_cast<uint8_t*>(Buffer);
  const int32_t avail = readCount_ - readPos_;
  if (Count <= avail) {
    std::memcpy(dst, readBuf_.get() + readPos_, static_cast<size_t>(Count));
    readPos_ += Count;
    return Count;
  }
  std::memcpy(dst, readBuf_.get() + readPos_, static_cast<size_t>(avail));
  readPos_ = readCount_ = 0;
  const int32_t rest = Count - avail;
  if (rest >= readSize_) {
    const int32_t n = Source->Read(dst + avail, rest);
    if (StrictIO && n < rest) RaiseShort();
    return avail + n;
  }
  const int32_t n = std::max(Source->Read(readBuf_.get(), readSize_), 0);
  if (n < rest) {
    std::memcpy(dst + avail, readBuf_.get(), static_cast<size_t>(n));
    if (StrictIO) RaiseShort();
    return avail + n;
  }
  std::memcpy(dst + avail, readBuf_.get(), static_cast<size_t>(rest));
  readPos_ = rest;
  readCount_ = n;
  return Count;
}

int32_t TBufferedStream::Available() { return Source->Available() + readCount_ - readPos_; }

const uint8_t* TBufferedStream::LookAhead(int32_t Min, int32_t& Count) {
  Count = 0;
  if (readSize_ == 0) return nullptr;
  uint8_t* const buf = readBuf_.get();
  Min = std::min(Min, readSize_);
  if (readCount_ - readPos_ < Min) {
    readCount_ -= readPos_;
    std::memmove(buf, buf + readPos_, static_cast<size_t>(readCount_));
    readPos_ = 0;
    while (readCount_ < Min) {
      const int32_t n = Source->Read(buf + readCount_, readSize_ - readCount_);
      if (n <= 0) break;
      readCount_ += n;
    }
  }
  Count = readCount_ - readPos_;
  return buf + readPos_;
}

void TBufferedStream::Consume(int32_t N) { readPos_ += std::clamp(N, 0, readCount_ - readPos_); }
