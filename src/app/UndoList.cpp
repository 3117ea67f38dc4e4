#include "UndoList.h"

#include "Exceptions.h"
#include "ResStrings.h"
#include "StringUtils.h"

void TUndoItem::Store(const std::string& Text, const TLinearBitmap& Source) {
  std::string d = Text;
  if (EndsWith("...", d)) d.resize(d.size() - 3);
  Description = WithoutFirstAmpersand(std::move(d));
  Image = Source;
}

void TUndoItem::Restore(TLinearBitmap& Dest) const { Dest = Image; }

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

void TUndoList::Undo(TLinearBitmap& Image) {
  if (position_ == 0) throw Exception(LoadResString(SCantUndo));
  if (redoCount_ == 0) {
    if (Count() == position_) items_.push_back(std::make_unique<TUndoItem>());
    TUndoItem& current = *items_[static_cast<size_t>(position_)];
    current.Description.clear();
    current.Image = Image;
  }
  --position_;
  ++redoCount_;
  items_[static_cast<size_t>(position_)]->Restore(Image);
}

void TUndoList::Redo(TLinearBitmap& Image) {
  if (redoCount_ == 0) throw Exception(LoadResString(SCantRedo));
  ++position_;
  --redoCount_;
  items_[static_cast<size_t>(position_)]->Restore(Image);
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
