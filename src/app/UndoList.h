// A short undo and redo history of whole-image snapshots. The program keeps one, owned by
// the main window, for the active image window.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "AnimDef.h"
#include "LinarBitmap.h"

class TUndoItem {
public:
  // The command's name without a trailing "..." and its first "&"; a full copy of Image.
  void Store(const std::string& Description, const TLinearBitmap& Image);
  // The markers of Role (1 or 2) as well, for a command that moves them with the image.
  void StorePoints(const TAnimationDef& Anim, int32_t Role);
  // Size, format, pixels and palette back into Image; stored markers back into Anim (the
  // pairs that still exist; nothing without Anim).
  void Restore(TLinearBitmap& Image, TAnimationDef* Anim) const;
  std::string Description;
  TLinearBitmap Image;
  int32_t PointRole = 0;  // 0: the step holds no markers
  std::vector<TPointPair> Points;
};

// Store on a step that may be none.
void StoreStep(TUndoItem* Step, const std::string& Description, const TLinearBitmap& Image);

class TUndoList {
public:
  // Drops the redo tail and, at Levels steps, the oldest; a new empty step to fill, or
  // nullptr when Levels < 1.
  TUndoItem* NewStep(const std::string& Description);
  // Raise "Can't undo" / "Can't redo" when there is no step.
  // Anim: the markers, restored with a step that holds them.
  void Undo(TLinearBitmap& Image, TAnimationDef* Anim = nullptr);
  void Redo(TLinearBitmap& Image, TAnimationDef* Anim = nullptr);
  // Removes the newest step of a cancelled command (not after an undo).
  void DiscardLast();
  void Clear();
  std::string UndoCaption() const;
  std::string RedoCaption() const;
  int32_t Position() const { return position_; }
  int32_t RedoCount() const { return redoCount_; }
  int32_t Count() const { return static_cast<int32_t>(items_.size()); }
  int32_t Levels = 4;

private:
  std::vector<std::unique_ptr<TUndoItem>> items_;  // oldest first
  int32_t position_ = 0;
  int32_t redoCount_ = 0;
};
