// Marker editing in the image windows (clicks, drags, removal, drawing), pasting an image
// from the clipboard and reloading one from its file, driven through the main window.
#include <gtest/gtest.h>

#include "LinarBitmapWin.h"
#include "ProgramFixture.h"
#include "ZoomView.h"
#include "image/DIBTestUtil.h"

namespace {

constexpr uint32_t Red = 0xFF0000, Purple = 0x800080, Blue = 0x0000FF, White = 0xFFFFFF;
constexpr uint32_t MeshHatch = 0x00807F;

class MarkerEditTest : public ProgramTest {
protected:
  TMDIChild& OpenInPointMode(int32_t W, int32_t H) {
    OpenMain();
    Main->SetMouseMode(mmSetPoints);
    return Load("a.gti", W, H);
  }
  // The client position of image position (X, Y) in Window.
  static POINT ClientOf(TMDIChild& Window, int32_t X, int32_t Y) {
    return {ImageToClient(X, Window.HorzScrollBar().Position, Window.Zoom),
            ImageToClient(Y, Window.VertScrollBar().Position, Window.Zoom)};
  }
  static void ClickAt(TMDIChild& Window, int32_t X, int32_t Y) {
    const POINT at = ClientOf(Window, X, Y);
    Window.FormMouseDown(Window, TMouseButton::mbLeft, ssLeft, at.x, at.y);
  }
  static void DragTo(TMDIChild& Window, int32_t X, int32_t Y, TShiftState Shift) {
    const POINT at = ClientOf(Window, X, Y);
    Window.FormMouseMove(Window, ssLeft | Shift, at.x, at.y);
  }
  void SetPairs(std::initializer_list<TPointPair> Pairs) {
    Main->Animation.PointCount = 0;
    for (const TPointPair& p : Pairs) Main->Animation.Pair(++Main->Animation.PointCount) = p;
  }
  std::vector<TPointPair> Pairs() const {
    return {&Main->Animation.Points[0], &Main->Animation.Points[Main->Animation.PointCount]};
  }
  // The window's pixel at image position (X, Y), offset by (DX, DY) screen pixels.
  static uint32_t PixelAt(TMDIChild& Window, int32_t X, int32_t Y, int32_t DX = 0, int32_t DY = 0) {
    const POINT at = ClientOf(Window, X, Y);
    return TWindowPixels(Window.Handle(), false).At(at.x + DX, at.y + DY);
  }
};

TEST_F(MarkerEditTest, ClickSelectsWithinTheZoomedPickSquareElseAdds) {
  TMDIChild& child = OpenInPointMode(200, 160);
  struct {
    int32_t Zoom, X, Y;
    int32_t Selected, Count;  // SelectedPoint and PointCount afterwards
  } cases[] = {
      {1, 105, 85, 1, 1},  {1, 95, 75, 1, 1},   {1, 106, 80, 2, 2}, {1, 100, 74, 2, 2},
      {8, 100, 80, 1, 1},  {8, 101, 80, 2, 2},  {8, 100, 79, 2, 2},
      {-4, 120, 60, 1, 1}, {-4, 80, 100, 1, 1}, {-4, 124, 80, 2, 2},
      {1, 200, 10, 0, 1},  // on the background right of the image: nothing
  };
  for (auto c : cases) {
    SetPairs({{100, 80, 100, 80}});
    SelectedPoint = 0;
    child.SetZoom(c.Zoom);
    child.SetScrollPosition(SB_HORZ, c.Zoom == 8 ? 760 : 0);
    child.SetScrollPosition(SB_VERT, c.Zoom == 8 ? 600 : 0);
    child.FormMouseMove(child, 0, 0, 0);  // the click alone tells where it is
    ClickAt(child, c.X, c.Y);
    EXPECT_EQ(SelectedPoint, c.Selected) << c.Zoom << " " << c.X << "," << c.Y;
    EXPECT_EQ(Main->Animation.PointCount, c.Count) << c.Zoom << " " << c.X << "," << c.Y;
    if (c.Count == 2) {
      EXPECT_EQ(Main->Animation.Pair(2), (TPointPair{c.X, c.Y, c.X, c.Y}));
    }
  }
}

TEST_F(MarkerEditTest, MarkersInBothWindowsAndTheMesh) {
  OpenMain();
  Main->SetMouseMode(mmSetPoints);
  TMDIChild& one = Load("a.gti", 60, 50);
  TMDIChild& two = Load("b.gti", 60, 50);
  ASSERT_EQ(two.ImageNumber, 2);
  // Side by side: drawing straight onto a window reaches only its visible part.
  one.SetBounds(0, 0, one.Width(), one.Height());
  two.SetBounds(one.Width() + 20, 0, two.Width(), two.Height());
  PumpFor(50);
  const std::pair<int32_t, int32_t> places[] = {{10, 10}, {40, 10}, {10, 40}, {30, 25}, {50, 40}};
  for (auto [x, y] : places) ClickAt(two, x, y);
  ASSERT_EQ(Main->Animation.PointCount, 5);
  EXPECT_EQ(Main->Animation.Pair(5), (TPointPair{50, 40, 50, 40}));  // the same place in image 1
  ClickAt(one, 31, 24);                                              // picks pair 4
  EXPECT_EQ(SelectedPoint, 4);
  for (TMDIChild* w : {&one, &two}) {
    // Pair 5: a purple cross with its white inner line; pair 4 selected: a white square
    // outlined in red.
    EXPECT_EQ(PixelAt(*w, 50, 40, -3, -3), Purple);
    EXPECT_EQ(PixelAt(*w, 50, 40), White);
    EXPECT_EQ(PixelAt(*w, 50, 40, 2, 0), Pattern(52, 40));
    EXPECT_EQ(PixelAt(*w, 30, 25), White);
    EXPECT_EQ(PixelAt(*w, 30, 25, -1, -1), White);
    EXPECT_EQ(PixelAt(*w, 30, 25, -3, 0), Red);
    EXPECT_EQ(PixelAt(*w, 30, 25, 0, 3), Red);
  }
  // The triangle view: the mesh in blue, hatched inside, and no markers; a triangle left
  // over from removed pairs is not drawn.
  Main->Animation.TriangleCount = 2;
  Main->Animation.Triangles[0] = {{1, 2, 3}};
  Main->Animation.Triangles[1] = {{2, 5, 6}};
  Main->Animation.Points[5] = {40, 40, 40, 40};
  Main->SetMouseMode(mmTriangles);
  Main->RepaintAllViews(0);
  TWindowPixels p(one.Handle(), false);
  EXPECT_EQ(p.At(25, 10), Blue);
  EXPECT_EQ(p.At(10, 25), Blue);
  EXPECT_EQ(p.At(40, 25), Pattern(40, 25));
  EXPECT_EQ(p.At(50, 40), Pattern(50, 40));
  int32_t hatch = 0, image = 0;
  for (int32_t y = 12; y < 20; ++y)
    for (int32_t x = 12; x < 20; ++x) {
      hatch += p.At(x, y) == MeshHatch;
      image += p.At(x, y) == Pattern(x, y);
    }
  EXPECT_GT(hatch, 0);
  EXPECT_GT(image, 0);
}

TEST_F(MarkerEditTest, DraggingMovesOneMarkerOrWithShiftAllOfThem) {
  TMDIChild& child = OpenInPointMode(60, 50);
  SetPairs({{5, 2, 7, 7}, {30, 20, 8, 8}, {58, 45, 9, 9}});
  ClickAt(child, 30, 20);
  ASSERT_EQ(SelectedPoint, 2);
  DragTo(child, 40, 15, ssShift);
  EXPECT_EQ(Pairs(), (std::vector<TPointPair>{{15, -3, 7, 7}, {40, 15, 8, 8}, {68, 40, 9, 9}}));
  // Only the selected marker's target is kept inside; the others keep their offsets to it.
  DragTo(child, 80, -7, ssShift);
  EXPECT_EQ(Pairs(), (std::vector<TPointPair>{{34, -18, 7, 7}, {59, 0, 8, 8}, {87, 25, 9, 9}}));
  // Without Shift only the selected marker moves, kept inside. A full repaint first drew it
  // into the buffer: its old place still shows the image afterwards.
  child.Repaint();
  DragTo(child, 20, 30, 0);
  EXPECT_EQ(Main->Animation.Pair(2), (TPointPair{20, 30, 8, 8}));
  EXPECT_EQ(PixelAt(child, 59, 0, -1, 1), Pattern(58, 1));
  EXPECT_EQ(PixelAt(child, 20, 30), White);
  DragTo(child, -20, 100, 0);
  EXPECT_EQ(Main->Animation.Pair(2), (TPointPair{0, 49, 8, 8}));
  // A selection left over from removed pairs moves nothing, and Del removes nothing.
  const std::vector<TPointPair> before = Pairs();
  SelectedPoint = 4;
  DragTo(child, 10, 10, 0);
  DragTo(child, 10, 10, ssShift);
  Main->Deletepoint1Click(*Main);
  EXPECT_EQ(Pairs(), before);
}

TEST_F(MarkerEditTest, RemovePointMovesTheLastPairIntoTheHole) {
  TMDIChild& child = OpenInPointMode(60, 50);
  Main->UpdateMenus();
  EXPECT_TRUE(Main->Deletepoint1->Enabled());
  std::vector<TPointPair> pairs;
  for (int32_t i = 1; i <= 7; ++i) pairs.push_back({7 * i, 5, i, i});
  Main->Animation.PointCount = 7;
  std::copy(pairs.begin(), pairs.end(), &Main->Animation.Points[0]);
  ClickAt(child, 35, 5);
  ASSERT_EQ(SelectedPoint, 5);
  PressKey(child, VK_DELETE);
  EXPECT_TRUE(PumpUntil([] { return SelectedPoint == 0; }));
  pairs[4] = pairs[6];
  pairs.pop_back();
  EXPECT_EQ(Pairs(), pairs);
  EXPECT_EQ(PixelAt(child, 35, 5), Pattern(35, 5));  // drawn no more
}

TEST_F(MarkerEditTest, FullRecordRefusesANewPairWithAWarning) {
  TMDIChild& child = OpenInPointMode(60, 50);
  Main->Animation.PointCount = MaxPoints;
  for (int32_t i = 1; i <= MaxPoints; ++i) Main->Animation.Pair(i) = {10, 10, 10, 10};
  ClickAt(child, 10, 10);
  ASSERT_EQ(SelectedPoint, 1);
  TModalDriver driver;
  driver.Then([](TForm& f) { f.ModalResult = mrOk; });
  ClickAt(child, 30, 20);
  ASSERT_EQ(driver.Seen().size(), 1u);
  EXPECT_EQ(driver.Seen()[0].Text, "Point limit exceeded (800)");
  EXPECT_EQ(SelectedPoint, 0);
  EXPECT_EQ(Main->Animation.PointCount, MaxPoints);
  EXPECT_EQ(PixelAt(child, 10, 10, 2, 0), Pattern(12, 10));  // no marker drawn selected
}

TEST_F(MarkerEditTest, PasteOpensAModifiedWindowByTheRoleRule) {
  OpenMain();
  TModalDriver driver;
  // A DIB the clipboard cannot deliver leaves nothing; a damaged one raises; neither
  // leaves a window.
  HWND owner = CreateWindowExA(0, "STATIC", "", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
  PutOnClipboard({{CF_DIB, nullptr}}, owner);
  Main->Paste1Click(*Main);
  PumpFor(50);
  EXPECT_EQ(ImageWindowCount, 0);
  std::vector<uint8_t> damaged = BuildDIB({24, 4, 1000}, [](int, int) { return 0u; });
  damaged.resize(60);
  PutOnClipboard({{CF_DIB, GlobalCopy(damaged)}});
  EXPECT_THROW(Main->Paste1Click(*Main), ELinearBitmap);
  PumpFor(50);
  EXPECT_EQ(ImageWindowCount, 0);
  EXPECT_TRUE(ImageWindows().empty());
  EXPECT_TRUE(driver.Seen().empty());
  DestroyWindow(owner);

  Load("a.gti");
  TLinearBitmap image(7, 5, pf24bit);
  image.FillColor(RGBColor(0, 200, 100));
  ASSERT_TRUE(CopyToClipboard(image));
  {
    THeldKeys shift({VK_SHIFT});
    PressKey(*Main->ActiveImageWindow(), VK_INSERT);
    ASSERT_TRUE(PumpUntil([] { return ImageWindowCount == 2; }));
  }
  PumpFor(50);
  TMDIChild* pasted = Main->ActiveImageWindow();
  ASSERT_EQ(ImageWindows().size(), 2u);
  EXPECT_EQ(pasted->ImageNumber, 2);
  EXPECT_EQ(pasted->FileName, Main->ImagePath + "Image2");
  EXPECT_EQ(pasted->ModifiedCount, 1);
  EXPECT_FALSE(pasted->HasFile);
  EXPECT_FALSE(Main->ReloadImageItem->Enabled());
  EXPECT_TRUE(SameImage(pasted->Image, image));
  EXPECT_EQ(pasted->Caption(), "(2) Image2 [1:1] 24 bit");
  Main->ReloadImageClick(*Main);  // no file to reload from
  EXPECT_EQ(Main->UndoList->Count(), 0);
  EXPECT_EQ(pasted->ModifiedCount, 1);
}

TEST_F(MarkerEditTest, ReloadPutsTheFilesImageBackAsOneUndoStep) {
  OpenMain();
  EXPECT_FALSE(Main->ReloadImageItem->Enabled());
  TMDIChild& child = Load("a.gti", 40, 30);
  Main->UpdateMenus();
  EXPECT_TRUE(Main->ReloadImageItem->Enabled());
  child.Image.Allocate(3, 3, pf8bit);
  child.ModifiedCount = 2;
  PressKey(child, VK_F5);
  ASSERT_TRUE(PumpUntil([&] { return child.Image.Width() == 40; }));
  EXPECT_EQ(child.Image.PixelFormat(), pf24bit);
  EXPECT_EQ(child.ModifiedCount, 0);
  EXPECT_TRUE(child.HasFile);
  EXPECT_EQ(Main->StatusBar->Panels(0).Text(), "");
  EXPECT_EQ(Main->UndoList->Count(), 1);
  EXPECT_EQ(Main->EditUndoAction->Caption(), "Undo Reload image");
  Main->EditUndoAction->Execute();
  EXPECT_EQ(child.Image.Width(), 3);
}

}  // namespace
