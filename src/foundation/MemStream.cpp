#include "MemStream.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "ClassName.h"
#include "ResStrings.h"

namespace {
// The block of a stream that owns none; never written, so all threads may share it.
TMemBlock EmptyMemBlock{0, nullptr};

TMemBlock* NewBlock(int32_t Capacity) {
  auto block = static_cast<TMemBlock*>(::operator new(sizeof(TMemBlock) + static_cast<size_t>(Capacity)));
  block->Capacity = Capacity;
  block->Next = nullptr;
  return block;
}

void FreeBlocks(TMemBlock* Block) {
  while (Block) {
    TMemBlock* next = Block->Next;
    ::operator delete(Block);
    Block = next;
  }
}
}  // namespace

TMemStream::TMemStream() : current_(&EmptyMemBlock) {
  CanRead = CanWrite = true;
}

TMemStream::~TMemStream() { FreeBlocks(first_); }

void TMemStream::Clear() {
  FreeBlocks(first_);
  first_ = nullptr;
  current_ = &EmptyMemBlock;
  blockPos_ = dataSize_ = position_ = 0;
}

int32_t TMemStream::Write(const void* Buffer, int32_t Count) {
  if (Count < 1) return 0;
  if (Count > INT32_MAX - position_) throw EOutOfMemory(LoadResString(SOutOfMemory));
  auto src = static_cast<const uint8_t*>(Buffer);
  int32_t left = Count;
  while (left > 0) {
    if (blockPos_ == current_->Capacity) {
      if (!current_->Next) {
        TMemBlock* block = NewBlock(std::max(left, MemBlockSize));
        if (first_)
          current_->Next = block;
        else
          first_ = block;
        current_ = block;
      } else {
        current_ = current_->Next;
      }
      blockPos_ = 0;
    }
    const int32_t n = std::min(left, current_->Capacity - blockPos_);
    std::memcpy(current_->Data() + blockPos_, src, static_cast<size_t>(n));
    blockPos_ += n;
    src += n;
    left -= n;
  }
  position_ += Count;
  dataSize_ = std::max(dataSize_, position_);
  return Count;
}

int32_t TMemStream::Read(void* Buffer, int32_t Count) {
  auto dst = static_cast<uint8_t*>(Buffer);
  int32_t done = 0;
  while (done < Count && position_ < dataSize_) {
    if (blockPos_ == current_->Capacity) {
      if (!current_->Next) break;
      current_ = current_->Next;
      blockPos_ = 0;
    }
    const int32_t n = std::min({Count - done, dataSize_ - position_, current_->Capacity - blockPos_});
    std::memcpy(dst + done, current_->Data() + blockPos_, static_cast<size_t>(n));
    blockPos_ += n;
    position_ += n;
    done += n;
  }
  if (StrictIO && done < Count) throw EInOutError(FormatRes(SStreamReadError, ClassNameOf(*this)));
  return done;
}

int32_t TMemStream::Available() { return dataSize_ - position_; }

int32_t TMemStream::GetPosition() { return position_; }

int32_t TMemStream::GetSize() { return dataSize_; }

void TMemStream::SetPosition(int32_t Position) {
  if (Position == position_) return;
  if (Position < 0 || Position > dataSize_) throw EInOutError(LoadResString(SMemStreamSeekError));
  if (Position < position_) {
    position_ = 0;
    current_ = first_;  // not nullptr: the stream holds data before the old position
    blockPos_ = 0;
  }
  int32_t n = std::min(Position - position_, current_->Capacity - blockPos_);
  blockPos_ += n;
  position_ += n;
  bool firstHop = true;
  while (position_ < Position) {
    if (!current_->Next) throw Exception(firstHop ? "Error in MemStream.Seek" : "Error in MemStream.Seek 2");
    firstHop = false;
    current_ = current_->Next;
    n = std::min(Position - position_, current_->Capacity);
    blockPos_ = n;
    position_ += n;
  }
}

void TMemStream::Truncate() {
  if (TMemBlock* rest = current_->Next) {
    current_->Next = nullptr;
    FreeBlocks(rest);
  }
  dataSize_ = position_;
}
