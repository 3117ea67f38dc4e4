// The animation record: the marker pairs placed on the two images, the triangle mesh built
// over them and the settings of one animation, with the flat routines that edit it.
#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "Exceptions.h"

constexpr int32_t MaxPoints = 800;
constexpr int32_t MaxTriangles = 4000;

// One marker pair: its place in image 1 and in image 2, in image pixels.
struct TPointPair {
  int32_t X1, Y1, X2, Y2;
  friend bool operator==(const TPointPair&, const TPointPair&) = default;
};

// One triangle of the mesh: three 1-based pair indices, the same in both images.
struct TTriangleIndices {
  int32_t Corner[3];
  friend bool operator==(const TTriangleIndices&, const TTriangleIndices&) = default;
};

// Animation types as the setup window offers them; 4 and 5 come only from project files.
enum : int32_t {
  atMorph12 = 0,  // (1) -> (2)  Morph
  atMorph21 = 1,  // (2) -> (1)  Morph
  atWarp11 = 2,   // (1) -> (1)  Warp
  atWarp22 = 3,   // (2) -> (2)  Warp
  atWarp11Back = 4,
  atWarp22Back = 5,
};

struct TAnimationDef {
  int32_t Frames = 0;
  int32_t AnimationType = 0;
  int32_t PointCount = 0;
  std::unique_ptr<TPointPair[]> Points;  // MaxPoints pairs; 1..PointCount are defined
  int32_t TriangleCount = 0;
  std::unique_ptr<TTriangleIndices[]> Triangles;  // MaxTriangles, written by Triangulate
  bool Antialiasing = false;
  bool AcceleratingPlay = false;

  // Pair Index, 1-based.
  TPointPair& Pair(int32_t Index) { return Points[Index - 1]; }
  const TPointPair& Pair(int32_t Index) const { return Points[Index - 1]; }
};

GLIM_EXCEPTION(EAnimationError, Exception);

// Sets the defaults and gives the record empty blocks of full capacity. The triangle count
// is cleared as well: a mesh never outlives the pairs it was built on.
void InitAnimation(TAnimationDef& Anim);
void FreeAnimation(TAnimationDef& Anim);
// Adds a pair at (X, Y) in both images; its 1-based index, or 0 when the record is full.
int32_t AddPoint(TAnimationDef& Anim, int32_t X, int32_t Y);
// Image is 1 or 2; any other value, or an Index outside 1..PointCount, changes nothing.
void SetPoint(TAnimationDef& Anim, int32_t Index, int32_t Image, int32_t X, int32_t Y);
// Shifts every marker of Image so that pair Index lands on (X, Y).
void MovePointsTo(TAnimationDef& Anim, int32_t Index, int32_t Image, int32_t X, int32_t Y);
void OffsetPoints(TAnimationDef& Anim, int32_t Image, int32_t DX, int32_t DY);
// Each coordinate becomes the nearest integer to its product, halves to even, saturated
// to the int32 range.
void ScalePoints(TAnimationDef& Anim, int32_t Image, double FX, double FY);
void SwapPointImages(TAnimationDef& Anim);
// Moves the last pair into the hole; indices outside 1..PointCount change nothing.
void DeletePoint(TAnimationDef& Anim, int32_t Index);
// The lowest index whose marker in Image lies within the square of Radius around (X, Y),
// or 0.
int32_t FindPoint(const TAnimationDef& Anim, int32_t Image, int32_t X, int32_t Y, int32_t Radius);

// Project files (".glm"): the two image file names, the pairs and the settings.

// What the project reader and writer need of the windows, so that the file logic does not
// depend on them: the image windows with their roles (1 or 2) and file names, closing them,
// opening one, and the project folder.
class TAnimationWindows {
public:
  virtual ~TAnimationWindows() = default;
  // The file name of the first image window, in window order, with role Role; "" for none.
  virtual std::string ImageFileName(int32_t Role) = 0;
  // Closes every image window, the last first; each may ask to save its image and may
  // refuse. Whether none is left open.
  virtual bool CloseImageWindows() = 0;
  // A new image window with role Role that loads FileName; a failed load is the window's
  // own affair (it reports and may close itself), the caller goes on.
  virtual void OpenImageWindow(const std::string& FileName, int32_t Role) = 0;
  // The folder of the project being opened, with its trailing backslash: where images
  // that are not found by their stored names are looked for.
  virtual std::string ProjectFolder() = 0;
};

// Writes the project to a temporary file in the same folder and puts it in FileName's
// place only after it was written and closed completely; raises EInOutError on failure,
// and the previous file is then untouched.
void SaveAnimation(const TAnimationDef& Anim, const std::string& FileName, TAnimationWindows& Windows);
// Reads and checks the whole file first; only a file that reads correctly closes the image
// windows ("Unexepected error" when one refuses, the record untouched), replaces the record
// and opens the images with their roles. A damaged file raises and changes nothing.
void LoadAnimation(TAnimationDef& Anim, const std::string& FileName, TAnimationWindows& Windows);
// Opens one image named by a project: an empty name does nothing; a name with no file is
// looked for by its file-name part in the project folder.
void OpenAnimationImage(const std::string& Name, int32_t Role, TAnimationWindows& Windows);
