#include "UndoList.h"

#include <gtest/gtest.h>

#include "TestUtil.h"

namespace {

// Images told apart by their width.
TLinearBitmap Wide(int32_t Width) { return TLinearBitmap(Width, 1, pf8bit); }

TEST(UndoList, SequenceOfThePart) {
  TUndoList list;
  TLinearBitmap image = Wide(1);
  StoreStep(list.NewStep("A"), "&Mirror image...", image);  // before A
  image = Wide(2);
  StoreStep(list.NewStep("B"), "B", image);  // before B
  image = Wide(3);
  EXPECT_EQ(list.Position(), 2);
  EXPECT_EQ(list.UndoCaption(), "B");
  list.Undo(image);
  EXPECT_EQ(image.Width(), 2);
  EXPECT_EQ(list.Position(), 1);
  EXPECT_EQ(list.RedoCount(), 1);
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(list.UndoCaption(), "Mirror image");
  EXPECT_EQ(list.RedoCaption(), "B");
  list.Redo(image);
  EXPECT_EQ(image.Width(), 3);
  EXPECT_EQ(list.Position(), 2);
  EXPECT_EQ(list.RedoCount(), 0);
  list.Undo(image);  // reuses the saved current state
  EXPECT_EQ(list.Count(), 3);
  EXPECT_EQ(image.Width(), 2);
  // A new edit after an undo: the redo tail and the saved state go.
  list.DiscardLast();  // not after an undo
  EXPECT_EQ(list.Position(), 1);
  StoreStep(list.NewStep("C"), "C", image);
  EXPECT_EQ(list.RedoCount(), 0);
  EXPECT_EQ(list.Count(), 2);
  EXPECT_THROW_MSG(list.Redo(image), Exception, "Can't redo");
  list.DiscardLast();
  EXPECT_EQ(list.Position(), 1);
  EXPECT_EQ(list.UndoCaption(), "Mirror image");
}

TEST(UndoList, FiveEditsAllowFourUndos) {
  TUndoList list;
  TLinearBitmap image = Wide(1);
  for (int32_t i = 1; i <= 5; ++i) {
    StoreStep(list.NewStep(""), "&24 bit color", image);
    image = Wide(i + 1);
  }
  EXPECT_EQ(list.UndoCaption(), "24 bit color");
  for (int32_t i = 0; i < 4; ++i) list.Undo(image);
  EXPECT_EQ(image.Width(), 2);  // the image before the second edit
  EXPECT_EQ(list.Position(), 0);
  EXPECT_EQ(list.UndoCaption(), "");
  EXPECT_THROW_MSG(list.Undo(image), Exception, "Can't undo");
  for (int32_t i = 0; i < 4; ++i) list.Redo(image);
  EXPECT_EQ(image.Width(), 6);
  list.Clear();
  EXPECT_EQ(list.Count(), 0);
  list.Levels = 0;
  EXPECT_EQ(list.NewStep("x"), nullptr);
}

// A resize moves role 1's markers; undo brings them back with the image, redo scales them
// again, and the other role and pairs added since are left alone.
TEST(UndoList, StepsThatMoveMarkersRestoreThem) {
  TAnimationDef anim;
  InitAnimation(anim);
  AddPoint(anim, 100, 50);
  SetPoint(anim, 1, 2, 7, 8);
  TUndoList list;
  TLinearBitmap image = Wide(200);
  TUndoItem* step = list.NewStep("Resize...");
  StoreStep(step, "Resize...", image);
  step->StorePoints(anim, 1);
  image = Wide(100);
  ScalePoints(anim, 1, 0.5, 1);
  SetPoint(anim, 1, 2, 9, 9);  // a marker edit of the other image: no undo
  StoreStep(list.NewStep("Mirror"), "Mirror", image);  // holds no markers
  image = Wide(101);

  list.Undo(image, &anim);
  EXPECT_EQ(image.Width(), 100);
  EXPECT_EQ(anim.Pair(1), (TPointPair{50, 50, 9, 9}));
  list.Undo(image, &anim);
  EXPECT_EQ(image.Width(), 200);
  EXPECT_EQ(anim.Pair(1), (TPointPair{100, 50, 9, 9}));
  list.Redo(image, &anim);
  EXPECT_EQ(image.Width(), 100);
  EXPECT_EQ(anim.Pair(1), (TPointPair{50, 50, 9, 9}));
  list.Undo(image, &anim);
  EXPECT_EQ(anim.Pair(1).X1, 100);
  EXPECT_THROW_MSG(list.Undo(image, &anim), Exception, "Can't undo");
  FreeAnimation(anim);
}

}  // namespace
