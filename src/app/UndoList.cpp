#include "UndoList.h"

#include <algorithm>

#include "Exceptions.h"
#include "ResStrings.h"
#include "StringUtils.h"

void TUndoItem::Store(const std::string& Text, const TLinearBitmap& Source) {
  std::string d = Text;
  if (EndsWith("...", d)) d.resize(d.size() - 3);
  Description = WithoutFirstAmpersand(std::move(d));
  Image = Source;
  PointRole = 0;
  Points.clear();
}

void TUndoItem::StorePoints(const TAnimationDef& Anim, int32_t Role) {
  Points.assign(Anim.Points.get(), Anim.Points.get() + Anim.PointCount);
  PointRole = Role;
}

void TUndoItem::Restore(TLinearBitmap& Dest, TAnimationDef* Anim) const {
  Dest = Image;
  if (!Anim || PointRole == 0) return;
  const int32_t n = std::min(Anim->PointCount, static_cast<int32_t>(Points.size()));
  for (int32_t k = 1; k <= n; ++k) {
    const TPointPair& p = Points[static_cast<size_t>(k - 1)];
    if (PointRole == 1)
      SetPoint(*Anim, k, 1, p.X1, p.Y1);
    else
      SetPoint(*Anim, k, 2, p.X2, p.Y2);
  }
}

void StoreStep(TUndoItem* Step, const std::string& Description, const TLinearBitmap& Image) {
  if (Step) Step->Store(Description, Image);
}

TUndoItem* TUndoList::NewStep(const std::string&) {
  items_.resize(static_cast<size_t>(position_));
  redoCount_ = 0;
  if (Levels < 1) return nullptr;
  if (Count() >= Levels) {
    items_.erase(items_.begin());
    --position_;
  }
  items_.push_back(std::make_unique<TUndoItem>());
  ++position_;
  return items_.back().get();
}

void TUndoList::Undo(TLinearBitmap& Image, TAnimationDef* Anim) {
  if (position_ == 0) throw Exception(LoadResString(SCantUndo));
  if (redoCount_ == 0) {
    if (Count() == position_) items_.push_back(std::make_unique<TUndoItem>());
    TUndoItem& current = *items_[static_cast<size_t>(position_)];
    current.Description.clear();
    current.Image = Image;
    current.PointRole = 0;
    current.Points.clear();
  }
  // The step that redo restores keeps the markers that this undo moves back.
  const int32_t role = items_[static_cast<size_t>(position_ - 1)]->PointRole;
  if (Anim && role != 0) items_[static_cast<size_t>(position_)]->StorePoints(*Anim, role);
  --position_;
  ++redoCount_;
  items_[static_cast<size_t>(position_)]->Restore(Image, Anim);
}

void TUndoList::Redo(TLinearBitmap& Image, TAnimationDef* Anim) {
  if (redoCount_ == 0) throw Exception(LoadResString(SCantRedo));
  ++position_;
  --redoCount_;
  items_[static_cast<size_t>(position_)]->Restore(Image, Anim);
}

void TUndoList::DiscardLast() {
  if (position_ < 1 || redoCount_ != 0) return;
  --position_;
  items_.erase(items_.begin() + position_);
}

void TUndoList::Clear() {
  items_.clear();
  position_ = 0;
  redoCount_ = 0;
}

std::string TUndoList::UndoCaption() const {
  return position_ < 1 ? std::string() : items_[static_cast<size_t>(position_ - 1)]->Description;
}

std::string TUndoList::RedoCaption() const {
  return redoCount_ < 1 ? std::string() : items_[static_cast<size_t>(position_)]->Description;
}
