// The copy protocol of the program's objects and small memory routines.
#pragma once
#include <cstdint>
#include <cstdlib>
#include <cstring>

// Root of copyable objects. Assign hands over to the source's AssignTo and AssignTo to the
// destination's Assign; subclasses override either for the classes they know. When both
// sides fall back to the base rule, the copy fails with "Cannot assign S to D".
class TAssignObject {
public:
  virtual ~TAssignObject() = default;
  virtual void Assign(const TAssignObject& Source);
  virtual void AssignTo(TAssignObject& Dest) const;

protected:
  // Raises "Cannot assign <Source's class> to <Dest's class>".
  [[noreturn]] static void AssignError(const TAssignObject& Source, const TAssignObject& Dest);
};

// Frees a malloc'ed block and clears the pointer first.
template <typename T>
void FreeMemAndNil(T*& P) {
  if (P) {
    void* block = P;
    P = nullptr;
    std::free(block);
  }
}

// First index i with StartIndex <= i < EndIndex and Buffer[i] = Value, or -1.
int32_t IndexOfByte(uint8_t Value, int32_t EndIndex, int32_t StartIndex, const void* Buffer);
// First index i with StartIndex <= i, i + 1 < EndIndex holding Value little-endian, or -1.
int32_t IndexOfWord(uint16_t Value, int32_t EndIndex, int32_t StartIndex, const void* Buffer);
inline void ZeroMem(void* Buffer, int32_t Count) {
  if (Count > 0) std::memset(Buffer, 0, static_cast<size_t>(Count));
}
inline uint32_t SwapByteOrder(uint32_t X) {
  return (X >> 24) | ((X >> 8) & 0xFF00u) | ((X << 8) & 0xFF0000u) | (X << 24);
}
inline void SwapByteOrderInPlace(uint32_t& X) { X = SwapByteOrder(X); }
inline void SwapInts(int32_t& A, int32_t& B) {
  int32_t t = A;
  A = B;
  B = t;
}
