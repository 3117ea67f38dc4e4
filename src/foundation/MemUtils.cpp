#include "MemUtils.h"

#include "ClassName.h"
#include "Exceptions.h"

namespace {
// Set while a base-rule hand-over is under way, so the other side's base rule fails
// instead of handing back again.
thread_local const TAssignObject* HandingOver = nullptr;

struct THandOver {
  explicit THandOver(const TAssignObject* o) : saved(HandingOver) { HandingOver = o; }
  ~THandOver() { HandingOver = saved; }
  const TAssignObject* saved;
};
}  // namespace

void TAssignObject::AssignError(const TAssignObject& Source, const TAssignObject& Dest) {
  throw Exception("Cannot assign " + ClassNameOf(Source) + " to " + ClassNameOf(Dest));
}

void TAssignObject::Assign(const TAssignObject& Source) {
  if (HandingOver == this) AssignError(Source, *this);
  THandOver guard(&Source);
  Source.AssignTo(*this);
}

void TAssignObject::AssignTo(TAssignObject& Dest) const {
  if (HandingOver == this) AssignError(*this, Dest);
  THandOver guard(this);
  Dest.Assign(*this);
}

int32_t IndexOfByte(uint8_t Value, int32_t EndIndex, int32_t StartIndex, const void* Buffer) {
  if (StartIndex >= EndIndex) return -1;
  auto p = static_cast<const uint8_t*>(Buffer);
  auto hit = static_cast<const uint8_t*>(std::memchr(p + StartIndex, Value, static_cast<size_t>(EndIndex - StartIndex)));
  return hit ? static_cast<int32_t>(hit - p) : -1;
}

int32_t IndexOfWord(uint16_t Value, int32_t EndIndex, int32_t StartIndex, const void* Buffer) {
  auto p = static_cast<const uint8_t*>(Buffer);
  const uint8_t lo = Value & 0xFF, hi = Value >> 8;
  for (int32_t i = StartIndex; i + 1 < EndIndex; ++i) {
    if (p[i] == lo && p[i + 1] == hi) return i;
  }
  return -1;
}
