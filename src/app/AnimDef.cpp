#include "AnimDef.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "AnimDefBackend.h"
#include "BufStream.h"
#include "ByteOrder.h"
#include "CompLZ77.h"
#include "ResStrings.h"
#include "Rounding.h"
#include "StreamUtils.h"

namespace {

int32_t Saturate(int64_t V) {
  return static_cast<int32_t>(std::clamp<int64_t>(V, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// Nearest integer, halves to even, saturated; NaN (from a NaN factor) keeps 0.
int32_t RoundSaturate(double V) {
  if (std::isnan(V)) return 0;
  if (V >= 2147483647.0) return std::numeric_limits<int32_t>::max();
  if (V <= -2147483648.0) return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(RoundHalfEven(V));
}

bool ValidImage(int32_t Image) { return Image == 1 || Image == 2; }

// The marker of Pair in Image (1 or 2).
int32_t& MarkerX(TPointPair& P, int32_t Image) { return Image == 1 ? P.X1 : P.X2; }
int32_t& MarkerY(TPointPair& P, int32_t Image) { return Image == 1 ? P.Y1 : P.Y2; }
int32_t MarkerX(const TPointPair& P, int32_t Image) { return Image == 1 ? P.X1 : P.X2; }
int32_t MarkerY(const TPointPair& P, int32_t Image) { return Image == 1 ? P.Y1 : P.Y2; }

}  // namespace

void InitAnimation(TAnimationDef& Anim) {
  Anim.Frames = 25;
  Anim.AnimationType = atMorph12;
  Anim.PointCount = 0;
  Anim.Antialiasing = false;
  Anim.AcceleratingPlay = false;
  Anim.Points = std::make_unique<TPointPair[]>(MaxPoints);
  Anim.Triangles = std::make_unique<TTriangleIndices[]>(MaxTriangles);
  Anim.TriangleCount = 0;
}

void FreeAnimation(TAnimationDef& Anim) {
  Anim.Points.reset();
  Anim.Triangles.reset();
  Anim.PointCount = 0;
  Anim.TriangleCount = 0;
}

int32_t AddPoint(TAnimationDef& Anim, int32_t X, int32_t Y) {
  if (Anim.PointCount >= MaxPoints) return 0;
  ++Anim.PointCount;
  Anim.Pair(Anim.PointCount) = {X, Y, X, Y};
  return Anim.PointCount;
}

void SetPoint(TAnimationDef& Anim, int32_t Index, int32_t Image, int32_t X, int32_t Y) {
  if (!ValidImage(Image) || Index < 1 || Index > Anim.PointCount) return;
  TPointPair& p = Anim.Pair(Index);
  MarkerX(p, Image) = X;
  MarkerY(p, Image) = Y;
}

void MovePointsTo(TAnimationDef& Anim, int32_t Index, int32_t Image, int32_t X, int32_t Y) {
  if (!ValidImage(Image) || Index < 1 || Index > Anim.PointCount) return;
  const TPointPair& anchor = Anim.Pair(Index);
  const int64_t dx = int64_t{X} - MarkerX(anchor, Image);
  const int64_t dy = int64_t{Y} - MarkerY(anchor, Image);
  for (int32_t k = 1; k <= Anim.PointCount; ++k) {
    TPointPair& p = Anim.Pair(k);
    MarkerX(p, Image) = Saturate(MarkerX(p, Image) + dx);
    MarkerY(p, Image) = Saturate(MarkerY(p, Image) + dy);
  }
}

void OffsetPoints(TAnimationDef& Anim, int32_t Image, int32_t DX, int32_t DY) {
  if (!ValidImage(Image)) return;
  for (int32_t k = 1; k <= Anim.PointCount; ++k) {
    TPointPair& p = Anim.Pair(k);
    MarkerX(p, Image) = Saturate(int64_t{MarkerX(p, Image)} + DX);
    MarkerY(p, Image) = Saturate(int64_t{MarkerY(p, Image)} + DY);
  }
}

void ScalePoints(TAnimationDef& Anim, int32_t Image, double FX, double FY) {
  if (!ValidImage(Image)) return;
  for (int32_t k = 1; k <= Anim.PointCount; ++k) {
    TPointPair& p = Anim.Pair(k);
    MarkerX(p, Image) = RoundSaturate(MarkerX(p, Image) * FX);
    MarkerY(p, Image) = RoundSaturate(MarkerY(p, Image) * FY);
  }
}

void SwapPointImages(TAnimationDef& Anim) {
  for (int32_t k = 1; k <= Anim.PointCount; ++k) {
    TPointPair& p = Anim.Pair(k);
    p = {p.X2, p.Y2, p.X1, p.Y1};
  }
}

void DeletePoint(TAnimationDef& Anim, int32_t Index) {
  if (Index < 1 || Index > Anim.PointCount) return;
  Anim.Pair(Index) = Anim.Pair(Anim.PointCount);
  --Anim.PointCount;
}

int32_t FindPoint(const TAnimationDef& Anim, int32_t Image, int32_t X, int32_t Y, int32_t Radius) {
  if (!ValidImage(Image)) return 0;
  for (int32_t k = 1; k <= Anim.PointCount; ++k) {
    const TPointPair& p = Anim.Pair(k);
    if (std::llabs(int64_t{MarkerX(p, Image)} - X) <= Radius &&
        std::llabs(int64_t{MarkerY(p, Image)} - Y) <= Radius)
      return k;
  }
  return 0;
}

// Project files ---------------------------------------------------------------------------

namespace {

constexpr int32_t MaxNameLength = 5000;
constexpr char Signature[3] = {'G', 'L', 'M'};
constexpr uint8_t FileVersion = 1;
constexpr int32_t ProjectLZ77Parameter = 3;
constexpr int32_t PairBytes = 16;
// The writer's file until it is complete; it then takes the project file's place.
constexpr const char* TemporarySuffix = ".~tmp";

[[noreturn]] void RaiseReadError() { throw EInOutError(LoadResString(SProjectReadError)); }

int32_t GetInt32(const uint8_t* B) { return int32_t(GetLE32(B)); }
void PutInt32(uint8_t* B, int32_t V) { PutLE32(B, uint32_t(V)); }

int32_t ReadInt32(TBaseStream& S) {
  uint8_t b[4];
  S.Read(b, 4);  // strict: a short read raises
  return GetInt32(b);
}
void WriteInt32(TBaseStream& S, int32_t V) {
  uint8_t b[4];
  PutInt32(b, V);
  S.Write(b, 4);
}

// Everything a project file holds, read and checked before anything is replaced.
struct TProject {
  std::string Names[2];
  std::vector<TPointPair> Pairs;
  int32_t Frames = 0, AnimationType = 0;
  bool Antialiasing = false, AcceleratingPlay = false;
};

std::string ReadName(TBaseStream& S, int32_t Length) {
  if (Length < 0 || Length > MaxNameLength) RaiseReadError();
  std::string name(size_t(Length), '\0');
  if (Length > 0) S.Read(name.data(), Length);
  return name;
}

// The body: names, pairs and settings, from the decompressed stream (or the whole file of
// the earlier uncompressed form, whose first four bytes, L1, are passed in).
void ReadBody(TBaseStream& S, int32_t FirstLength, TProject& P) {
  P.Names[0] = ReadName(S, FirstLength);
  P.Names[1] = ReadName(S, ReadInt32(S));
  const int32_t count = ReadInt32(S);
  const int32_t kept = std::clamp(count, 0, MaxPoints);
  std::vector<uint8_t> pairs(size_t(kept) * PairBytes);
  if (kept > 0) S.Read(pairs.data(), int32_t(pairs.size()));
  P.Pairs.resize(size_t(kept));
  for (int32_t k = 0; k < kept; ++k) {
    const uint8_t* b = &pairs[size_t(k) * PairBytes];
    P.Pairs[k] = {GetInt32(b), GetInt32(b + 4), GetInt32(b + 8), GetInt32(b + 12)};
  }
  // Pairs beyond the record's capacity are passed over, so that the fields after them are
  // read from their place.
  for (int64_t skip = (int64_t(count) - kept) * PairBytes; skip > 0;) {
    const int32_t n = int32_t(std::min<int64_t>(skip, int64_t{1} << 30));
    CopyStream(S, nullptr, n);
    skip -= n;
  }
  P.Frames = ReadInt32(S);
  P.AnimationType = ReadInt32(S);
  uint8_t flag = 0;
  S.Read(&flag, 1);  // the marker byte of current files, the antialiasing flag of earlier ones
  P.Antialiasing = flag != 0;
  // Earlier files may end here.
  S.SetStrictIO(false);
  if (S.Read(&flag, 1) == 1) P.Antialiasing = flag != 0;
  if (S.Read(&flag, 1) == 1) P.AcceleratingPlay = flag != 0;
}

TProject ReadProject(const std::string& FileName) {
  TStreamChain<TFilterStream> chain(OpenBufferedFile(FileName, false).release());
  uint8_t header[4];
  chain->Read(header, 4);
  TProject project;
  if (header[3] == 0) {
    ReadBody(*chain, GetInt32(header), project);  // the earlier form: no header, no compression
  } else if (header[3] == FileVersion && std::memcmp(header, Signature, 3) == 0) {
    LZ77Parameter = ProjectLZ77Parameter;
    auto* lz = new TLZ77Stream(chain.get());
    chain.release();
    chain.reset(lz);
    ReadBody(*chain, ReadInt32(*chain), project);
  } else {
    RaiseReadError();
  }
  FreeStreamChain(chain);
  return project;
}

// The folder of FileName with its trailing delimiter, or "".
std::string FolderOf(const std::string& FileName) {
#ifdef _WIN32
  const size_t end = FileName.find_last_of("\\:");
#else
  const size_t end = FileName.rfind(AnimDefBackend::PathDelimiter);
#endif
  return end == std::string::npos ? std::string() : FileName.substr(0, end + 1);
}

}  // namespace

void SaveAnimation(const TAnimationDef& Anim, const std::string& FileName, TAnimationWindows& Windows) {
  const std::string temporary = FileName + TemporarySuffix;
  try {
    LZ77Parameter = ProjectLZ77Parameter;
    TStreamChain<TFilterStream> chain(OpenBufferedFile(temporary, true).release());
    const uint8_t header[4] = {uint8_t(Signature[0]), uint8_t(Signature[1]), uint8_t(Signature[2]), FileVersion};
    chain->Write(header, 4);
    auto* lz = new TLZ77Stream(chain.get());
    chain.release();
    chain.reset(lz);
    for (int32_t role = 1; role <= 2; ++role) {
      const std::string name = Windows.ImageFileName(role);
      WriteInt32(*chain, int32_t(name.size()));
      if (!name.empty()) chain->Write(name.data(), int32_t(name.size()));
    }
    WriteInt32(*chain, Anim.PointCount);
    for (int32_t k = 1; k <= Anim.PointCount; ++k) {
      const TPointPair& p = Anim.Pair(k);
      uint8_t b[PairBytes];
      PutInt32(b, p.X1), PutInt32(b + 4, p.Y1), PutInt32(b + 8, p.X2), PutInt32(b + 12, p.Y2);
      chain->Write(b, PairBytes);
    }
    WriteInt32(*chain, Anim.Frames);
    WriteInt32(*chain, Anim.AnimationType);
    const uint8_t flags[3] = {1, uint8_t(Anim.Antialiasing), uint8_t(Anim.AcceleratingPlay)};
    chain->Write(flags, 3);
    FreeStreamChain(chain);  // the last bytes reach the file here, or the error comes
  } catch (...) {
    AnimDefBackend::Remove(temporary);
    throw;
  }
  if (!AnimDefBackend::MoveReplacing(temporary, FileName)) {
    const std::string reason = LastErrorMessage();
    AnimDefBackend::Remove(temporary);
    throw EInOutError(FormatRes(SProjectReplaceError, FileName, reason));
  }
}

void LoadAnimation(TAnimationDef& Anim, const std::string& FileName, TAnimationWindows& Windows) {
  const TProject project = ReadProject(FileName);
  if (!Windows.CloseImageWindows()) throw Exception(LoadResString(SProjectUnexpected));
  InitAnimation(Anim);
  Anim.PointCount = int32_t(project.Pairs.size());
  std::copy(project.Pairs.begin(), project.Pairs.end(), Anim.Points.get());
  Anim.Frames = project.Frames;
  Anim.AnimationType = project.AnimationType;
  Anim.Antialiasing = project.Antialiasing;
  Anim.AcceleratingPlay = project.AcceleratingPlay;
  // A bare name is the project folder's file.
  const std::string folder = FolderOf(FileName);
  for (int32_t role = 1; role <= 2; ++role) {
    std::string name = project.Names[role - 1];
    if (!name.empty() && name.find(AnimDefBackend::PathDelimiter) == std::string::npos) name = folder + name;
    OpenAnimationImage(name, role, Windows);
  }
}

void OpenAnimationImage(const std::string& Name, int32_t Role, TAnimationWindows& Windows) {
  if (Name.empty()) return;
  std::string name = Name;
  // An image moved together with its project is found by its file name.
  if (!AnimDefBackend::Exists(name)) name = Windows.ProjectFolder() + name.substr(FolderOf(name).size());
  Windows.OpenImageWindow(name, Role);
}
