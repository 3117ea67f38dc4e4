// The main window's mouse modes, point and animation commands, enabling rule, project
// commands and the animation setup window, under Wine.
#include <gtest/gtest.h>
#include <windows.h>
#include <dlgs.h>

#include <filesystem>
#include <functional>

#include "BitmapConversion.h"
#include "ProgramFixture.h"
#include "StdControls.h"
#include "win/Cursors.h"
#include "win/GlimSetupWin.h"
#include "win/RunAnim.h"

namespace {

class MainCommands : public ProgramTest {
protected:
  // Image 1 of 40 x 30 and image 2 of W2 x H2, the second active.
  void OpenTwo(int32_t W2 = 40, int32_t H2 = 30) {
    OpenMain();
    A = &Load("a.gti", 40, 30);
    B = &Load("b.gti", W2, H2);
    Main->UpdateMenus();  // as the open commands do
    Main->OfferCornerPoints = false;
  }
  void AddPairs(std::initializer_list<TPointPair> Pairs) {
    for (const TPointPair& p : Pairs) {
      int32_t k = AddPoint(Main->Animation, p.X1, p.Y1);
      SetPoint(Main->Animation, k, 2, p.X2, p.Y2);
    }
  }
  static void Answer(TModalDriver& Driver, TModalResult Result) {
    Driver.Then([Result](TForm& f) { f.ModalResult = Result; });
  }

  TMDIChild* A = nullptr;
  TMDIChild* B = nullptr;
};

TEST_F(MainCommands, ModesCheckTheirActionAndMoveF7) {
  OpenTwo();
  const TShortCut f7 = MakeShortCut(VK_F7, 0);
  EXPECT_TRUE(Main->ZoomModeAction->Checked());
  EXPECT_EQ(Main->PointSetModeAction->ShortCut(), f7);  // from zoom mode F7 goes to points
  Main->PointSetModeAction->Execute();
  EXPECT_EQ(Main->MouseMode, mmSetPoints);
  EXPECT_TRUE(Main->PointSetModeAction->Checked());
  EXPECT_FALSE(Main->ZoomModeAction->Checked());
  EXPECT_EQ(Main->ZoomModeAction->ShortCut(), f7);
  EXPECT_EQ(Main->PointSetModeAction->ShortCut(), scNone);
  EXPECT_EQ(A->Cursor, crDefault);
  EXPECT_EQ(Load("c.gti").Cursor, crDefault);  // windows made later take the mode's cursor
  Main->ZoomModeAction->Execute();
  EXPECT_EQ(Main->MouseMode, mmZoom);
  for (TMDIChild* w : ImageWindows()) EXPECT_EQ(w->Cursor, crZoom);
  EXPECT_EQ(Main->PointSetModeAction->ShortCut(), f7);
}

// Every path that sets the mode leaves F7 on the other mode: opening a project in point
// mode returns to zoom, and the next F7 goes back to points.
TEST_F(MainCommands, F7TogglesAfterAProjectOpenedInPointMode) {
  OpenTwo();
  Main->AnimPath = Dir.Path() + "\\";
  ChooseFileOnShow(*Main->SaveAnimDialog, "p.glm");
  Main->FileSaveAsItem->Click();
  Main->PointSetModeAction->Execute();
  ASSERT_EQ(Main->MouseMode, mmSetPoints);
  Main->OpenAnimation(Dir.Path("p.glm"));
  PumpFor(50);
  EXPECT_EQ(Main->MouseMode, mmZoom);
  EXPECT_EQ(Main->PointSetModeAction->ShortCut(), MakeShortCut(VK_F7, 0));
  EXPECT_EQ(Main->ZoomModeAction->ShortCut(), scNone);
  PressKey(*Main, VK_F7);
  PumpFor(50);
  EXPECT_EQ(Main->MouseMode, mmSetPoints);
}

TEST_F(MainCommands, ConnectPointsNeedsThreePairs) {
  OpenTwo();
  AddPairs({{5, 5, 5, 5}, {-3, 5, 5, 5}});  // even one outside: nothing is checked yet
  TModalDriver driver;
  Main->TriangleModeAction->Execute();
  PumpFor(50);
  EXPECT_TRUE(driver.Seen().empty());
  EXPECT_EQ(Main->MouseMode, mmZoom);
  EXPECT_EQ(Main->Animation.PointCount, 2);
}

TEST_F(MainCommands, ConnectPointsAsksAboutAPairOutsideItsImage) {
  OpenTwo();
  AddPairs({{5, 5, 5, 5}, {30, 5, 30, 5}, {-3, 10, 10, 10}, {5, 25, 5, 25}});
  Main->Animation.TriangleCount = 0;
  {
    TModalDriver driver;
    Answer(driver, mrNo);
    Main->TriangleModeAction->Execute();
    ASSERT_EQ(driver.Seen().size(), 1u);
    EXPECT_EQ(driver.Seen()[0].Text, "Point defined outside image. Remove all invalid points?");
  }
  EXPECT_EQ(SelectedPoint, 3);
  EXPECT_EQ(Main->MouseMode, mmZoom);
  EXPECT_EQ(Main->Animation.PointCount, 4);
  EXPECT_EQ(Main->StatusBar->Panels(0).Text(), "");
  {
    TModalDriver driver;
    Answer(driver, mrYes);
    Main->TriangleModeAction->Execute();
    EXPECT_EQ(driver.Seen().size(), 1u);
  }
  ASSERT_EQ(Main->Animation.PointCount, 3);
  EXPECT_EQ(Main->Animation.Pair(3), (TPointPair{5, 25, 5, 25}));  // the last took the hole
  EXPECT_EQ(Main->Animation.TriangleCount, 1);
  EXPECT_EQ(Main->MouseMode, mmTriangles);
  EXPECT_TRUE(Main->TriangleModeAction->Checked());
  EXPECT_EQ(SelectedPoint, 0);
}

TEST_F(MainCommands, CrossingLinesSelectTheBlockingPair) {
  OpenTwo();
  AddPairs({{5, 5, 5, 5}, {30, 5, 30, 5}, {5, 25, 5, 25}, {8, 8, 30, 5}});  // 4 sits on 2 in image 2
  TModalDriver driver;
  Answer(driver, mrOk);
  Main->TriangleModeAction->Execute();
  ASSERT_EQ(driver.Seen().size(), 1u);
  EXPECT_EQ(driver.Seen()[0].Text, "Can't avoid crossing lines, try moving or deleting some points");
  EXPECT_EQ(SelectedPoint, 2);
  EXPECT_EQ(Main->MouseMode, mmZoom);
}

// Image 1 is 40 x 30, image 2 80 x 60; one pair lies at (50, 20) in image 2 only.
TEST_F(MainCommands, WarpsCheckBothPositionsAgainstTheirOneImage) {
  struct {
    int32_t Type;
    bool Asks;
  } cases[] = {{atMorph12, false}, {atWarp11, true}, {atWarp11Back, true}, {atWarp22, false}, {atWarp22Back, false},
               {7, false}};
  OpenTwo(80, 60);
  for (auto c : cases) {
    Main->SetMouseMode(mmZoom);
    Main->Animation.PointCount = 0;
    AddPairs({{5, 5, 5, 5}, {30, 5, 30, 5}, {5, 25, 5, 25}, {20, 20, 50, 20}});
    Main->Animation.AnimationType = c.Type;
    TModalDriver driver;
    Answer(driver, mrNo);
    Main->TriangleModeAction->Execute();
    PumpFor(30);
    EXPECT_EQ(driver.Seen().size(), c.Asks ? 1u : 0u) << c.Type;
    EXPECT_EQ(Main->MouseMode, c.Asks ? mmZoom : mmTriangles) << c.Type;
  }
  // A warp of image 2 finds a pair outside image 2 in either position.
  Main->SetMouseMode(mmZoom);
  SetPoint(Main->Animation, 4, 1, 90, 20);
  Main->Animation.AnimationType = atWarp22Back;
  TModalDriver driver;
  Answer(driver, mrNo);
  Main->TriangleModeAction->Execute();
  EXPECT_EQ(driver.Seen().size(), 1u);
  EXPECT_EQ(SelectedPoint, 4);
}

TEST_F(MainCommands, MorphRunMatchesTheImageKinds) {
  for (bool greyActive : {true, false}) {
    OpenTwo();
    A->Image.Allocate(40, 30, pf8bit);  // a grey image
    A->Image.Fill(0);
    A->UpdateImageKind();
    ASSERT_EQ(A->ImageKind, 0);
    (greyActive ? A : B)->BringToFront();
    PumpFor(30);
    ASSERT_EQ(Main->ActiveImageWindow(), greyActive ? A : B);
    Main->ClearUndo();
    TMainForm::TRunImages run = Main->ChooseRunImages();
    EXPECT_EQ(run.Image1, &A->Image);
    EXPECT_EQ(run.Image2, &B->Image);
    EXPECT_EQ(A->Image.PixelFormat(), pf24bit);
    EXPECT_EQ(A->ImageKind, 2);
    EXPECT_EQ(B->ModifiedCount, 0);  // already 24 bits: untouched
    EXPECT_EQ(Main->UndoList->Count(), greyActive ? 1 : 0) << greyActive;
    CloseMain();
  }
}

TEST_F(MainCommands, RunImagesByType) {
  OpenTwo();
  B->Image.ChangePixelFormat(pf8bit);  // a palette image
  B->UpdateImageKind();
  ASSERT_EQ(B->ImageKind, 1);
  struct {
    int32_t Type;
    TLinearBitmap* Image;
  } cases[] = {{atWarp11, &A->Image}, {atWarp11Back, &A->Image}, {atWarp22, &B->Image}, {atWarp22Back, &B->Image},
               {6, nullptr}};
  for (auto c : cases) {
    Main->Animation.AnimationType = c.Type;
    TMainForm::TRunImages run = Main->ChooseRunImages();
    EXPECT_EQ(run.Image1, c.Image) << c.Type;
    EXPECT_EQ(run.Image2, c.Image) << c.Type;
  }
  EXPECT_EQ(B->ImageKind, 2);  // a warp converts only a palette image
  // A morph needs both windows.
  Main->Animation.AnimationType = atMorph21;
  A->ModifiedCount = 0;
  A->Close();
  PumpFor(50);
  EXPECT_EQ(Main->ChooseRunImages().Image1, nullptr);
}

TEST_F(MainCommands, RunOffersTheCornerPointsAgainAfterRemoveAll) {
  OpenTwo();
  AddPairs({{5, 5, 5, 5}, {30, 5, 30, 5}, {5, 25, 5, 25}});
  SelectedPoint = 2;
  {
    TModalDriver driver;
    Answer(driver, mrYes);
    Main->Removeallpoints1Click(*Main);
    ASSERT_EQ(driver.Seen().size(), 1u);
    EXPECT_EQ(driver.Seen()[0].Text, "Remove ALL defined points?");
  }
  EXPECT_EQ(Main->Animation.PointCount, 0);
  EXPECT_EQ(SelectedPoint, 0);
  EXPECT_TRUE(Main->OfferCornerPoints);
  TMainForm::TRunArguments run;
  {
    TModalDriver driver;
    Answer(driver, mrYes);
    run = Main->PrepareRun(*Main->RunAction);
    ASSERT_EQ(driver.Seen().size(), 1u);
    EXPECT_EQ(driver.Seen()[0].Text, "Add corner points");
  }
  ASSERT_EQ(Main->Animation.PointCount, 4);
  EXPECT_EQ(Main->Animation.Pair(4), (TPointPair{39, 29, 39, 29}));  // the active window's corners
  EXPECT_EQ(Main->MouseMode, mmTriangles);
  EXPECT_EQ(run.Image1, &A->Image);
  EXPECT_EQ(run.Image2, &B->Image);
  EXPECT_FALSE(Main->OfferCornerPoints);
  // With a pair at (0, 0) in image 1 the offer is dropped without a question.
  Main->OfferCornerPoints = true;
  TModalDriver driver;
  Main->PrepareRun(*Main->RunAction);
  PumpFor(30);
  EXPECT_TRUE(driver.Seen().empty());
  EXPECT_FALSE(Main->OfferCornerPoints);
}

TEST_F(MainCommands, RunArgumentsBySender) {
  OpenTwo();
  AddPairs({{5, 5, 5, 5}, {30, 5, 30, 5}, {5, 25, 5, 25}});
  struct {
    TComponent* Sender;
    bool NotTest, SaveFrames;
  } cases[] = {{Main->TestAction, false, false}, {Main->SaveFrames1, true, true}, {Main->RunAction, true, false}};
  for (auto c : cases) {
    TMainForm::TRunArguments run = Main->PrepareRun(*c.Sender);
    EXPECT_EQ(run.NotTest, c.NotTest);
    EXPECT_EQ(run.SaveFrames, c.SaveFrames);
    EXPECT_NE(run.Image1, nullptr);
  }
}

TEST_F(MainCommands, TestStepsThroughTheAnimationWindow) {
  OpenTwo();
  auto window = NewForm<TAnimForm>();
  AddPairs({{0, 0, 0, 0}, {39, 0, 39, 0}, {0, 29, 0, 29}, {39, 29, 39, 29}});
  TModalDriver driver;
  bool stepping = false;
  driver.Then([&](TForm& f) {
    stepping = &f == window.get() && window->TrackBar->Visible() && !window->Panel1->Visible();
    PressKey(f, VK_ESCAPE);
  });
  Main->TestAction->Execute();
  EXPECT_EQ(driver.Seen().size(), 1u);
  EXPECT_TRUE(stepping);
}

// An image changed under a finished mesh must not hand the renderer pairs outside it.
TEST_F(MainCommands, RunChecksThePairsAgainAfterTheImageChanged) {
  OpenTwo();
  AddPairs({{5, 5, 5, 5}, {30, 5, 30, 5}, {5, 25, 5, 25}, {35, 25, 35, 25}});
  Main->TriangleModeAction->Execute();
  ASSERT_EQ(Main->MouseMode, mmTriangles);
  A->Image.Allocate(20, 20, pf24bit);  // say, undo of a resize
  A->ImageReplaced();
  TModalDriver driver;
  Answer(driver, mrNo);
  TMainForm::TRunArguments run = Main->PrepareRun(*Main->RunAction);
  ASSERT_EQ(driver.Seen().size(), 1u);
  EXPECT_EQ(driver.Seen()[0].Text, "Point defined outside image. Remove all invalid points?");
  EXPECT_EQ(run.Image1, nullptr);
  EXPECT_EQ(Main->MouseMode, mmZoom);
  EXPECT_EQ(SelectedPoint, 2);
  Answer(driver, mrYes);
  Answer(driver, mrOk);
  run = Main->PrepareRun(*Main->RunAction);
  EXPECT_EQ(Main->Animation.PointCount, 1);  // too few left for a mesh: the run ends
  ASSERT_EQ(driver.Seen().size(), 3u);
  EXPECT_EQ(driver.Seen()[2].Text, "Can't avoid crossing lines, try moving or deleting some points");
  EXPECT_EQ(run.Image1, nullptr);
}

TEST_F(MainCommands, NewKeepsImagesAndFrames) {
  OpenTwo();
  AddPairs({{5, 5, 5, 5}});
  TAnimationDef& anim = Main->Animation;
  anim.Frames = 40;
  anim.AnimationType = atWarp22;
  anim.Antialiasing = anim.AcceleratingPlay = true;
  Main->SetAnimationFileName(Dir.Path("p.glm"));
  SelectedPoint = 1;
  {
    TModalDriver driver;
    Answer(driver, mrNo);  // the pairs stay, and so does everything else
    Main->New1Click(*Main);
    EXPECT_EQ(driver.Seen().size(), 1u);
  }
  EXPECT_EQ(anim.AnimationType, atWarp22);
  EXPECT_EQ(SelectedPoint, 1);
  TModalDriver driver;
  Answer(driver, mrYes);
  Main->New1Click(*Main);
  EXPECT_EQ(anim.PointCount, 0);
  EXPECT_EQ(SelectedPoint, 0);
  EXPECT_EQ(anim.AnimationType, atMorph12);
  EXPECT_FALSE(anim.Antialiasing);
  EXPECT_TRUE(anim.AcceleratingPlay);
  EXPECT_EQ(anim.Frames, 40);
  EXPECT_EQ(Main->AnimFileName, "");
  EXPECT_EQ(Main->Caption(), Application().Title);
  EXPECT_EQ(ImageWindows().size(), 2u);
}

TEST_F(MainCommands, SwapImagesSwapsRolesAndPairs) {
  OpenTwo();
  AddPairs({{1, 2, 3, 4}});
  Main->Switchimages1->Click();
  EXPECT_EQ(A->ImageNumber, 2);
  EXPECT_EQ(B->ImageNumber, 1);
  EXPECT_EQ(A->Caption(), "(2) a.gti [1:1] 24 bit");
  EXPECT_EQ(Main->Animation.Pair(1), (TPointPair{3, 4, 1, 2}));
}

TEST_F(MainCommands, EnablingFollowsTheImageWindows) {
  OpenMain();
  Main->UpdateMenus();
  EXPECT_FALSE(Main->AddCornerPointsItem->Enabled());
  EXPECT_FALSE(Main->Image1->Enabled());
  EXPECT_FALSE(Main->PointSetModeAction->Enabled());
  Load("a.gti");
  Main->UpdateMenus();
  EXPECT_TRUE(Main->AddCornerPointsItem->Enabled());
  EXPECT_TRUE(Main->Image1->Enabled());
  EXPECT_TRUE(Main->Window1->Enabled());
  EXPECT_TRUE(Main->ZoomModeAction->Enabled());
  auto twoWindowCommands = [&] {
    return std::vector<bool>{Main->Switchimages1->Enabled(), Main->SaveFrames1->Enabled(),
                             Main->RunAction->Enabled(), Main->TestAction->Enabled(),
                             Main->TriangleModeAction->Enabled(), Main->AccommodateImagesAction->Enabled(),
                             Main->AutoAccommodateAction->Enabled()};
  };
  EXPECT_EQ(twoWindowCommands(), std::vector<bool>(7, false));
  Load("b.gti");
  Main->UpdateMenus();
  EXPECT_EQ(twoWindowCommands(), std::vector<bool>(7, true));
  EXPECT_TRUE(Main->ActionScan->Enabled());  // scanning needs no image window
}

// The colour conversions of the Image menu: each one undo step under its item's caption,
// one modification, and the items enabled by the kind the image has now.
TEST_F(MainCommands, GrayscaleAnd24BitColorWithUndo) {
  OpenTwo();
  const TLinearBitmap original = B->Image;
  auto enabled = [&] { return std::pair{Main->GrayscaleItem->Enabled(), Main->Color24Item->Enabled()}; };
  EXPECT_EQ(enabled(), std::pair(true, false));
  Main->GrayscaleItem->Click();
  EXPECT_EQ(B->Image.PixelFormat(), pf8bit);
  EXPECT_TRUE(B->Image.IsGrayScale());
  TLinearBitmap grey = original;
  ConvertToGrayscale(grey);
  EXPECT_TRUE(std::equal(grey.Bits(), grey.Bits() + grey.Size(), B->Image.Bits()));
  EXPECT_EQ(B->ImageKind, 0);
  EXPECT_EQ(B->Caption(), "(2) b.gti [1:1] Grayscale");
  EXPECT_EQ(B->ModifiedCount, 1);
  EXPECT_EQ(Main->UndoList->Count(), 1);
  EXPECT_EQ(Main->EditUndoAction->Caption(), "Undo Grayscale");
  EXPECT_EQ(enabled(), std::pair(false, true));

  Main->Color24Item->Click();
  EXPECT_EQ(B->Image.PixelFormat(), pf24bit);
  EXPECT_EQ(B->ImageKind, 2);
  EXPECT_EQ(B->ModifiedCount, 2);
  EXPECT_EQ(Main->EditUndoAction->Caption(), "Undo 24 bit color");
  EXPECT_EQ(enabled(), std::pair(true, false));
  EXPECT_EQ(A->ImageKind, 2);  // the other window is left alone

  Main->EditUndoAction->Execute();
  EXPECT_EQ(B->ImageKind, 0);
  EXPECT_EQ(enabled(), std::pair(false, true));
  Main->EditUndoAction->Execute();
  EXPECT_EQ(B->ImageKind, 2);
  EXPECT_EQ(B->ModifiedCount, 0);
  EXPECT_TRUE(std::equal(original.Bits(), original.Bits() + original.Size(), B->Image.Bits()));
}

// What the menu offers works: with both windows open, every enabled item of a menu has a
// handler or an action that runs one.
TEST_F(MainCommands, EnabledMenuItemsDoSomething) {
  OpenTwo();
  // A submenu's own items are checked in its place.
  std::function<void(const TMenuItem&)> check = [&](const TMenuItem& menu) {
    for (size_t i = 0; i < menu.Count(); ++i) {
      const TMenuItem& item = menu.Items(i);
      if (item.IsLine() || !item.Visible() || !item.Enabled()) continue;
      if (item.Count() > 0) {
        check(item);
        continue;
      }
      EXPECT_TRUE(item.OnClick || (item.Action() && item.Action()->OnExecute))
          << menu.Caption() << " " << item.Caption();
    }
  };
  for (size_t m = 0; m < Main->MainMenu->Items().Count(); ++m) check(Main->MainMenu->Items().Items(m));
}

TEST_F(MainCommands, SetupTakesItsValuesBackOnlyOnOK) {
  OpenMain();
  auto setup = NewForm<TSetupForm>();
  ASSERT_EQ(SetupForm, setup.get());
  TAnimationDef& anim = Main->Animation;
  anim.Frames = 25;
  auto change = [&](TForm&) {
    // The group's inside shows the window's colour, not what lay there before.
    TControl& group = *setup->RadioGroup1;
    EXPECT_EQ(TWindowPixels(group.Handle(), false).At(group.ClientWidth() / 2, group.ClientHeight() - 5),
              RgbOf(GetSysColor(COLOR_BTNFACE)));
    EXPECT_EQ(setup->RadioGroup1->ItemIndex(), atMorph12);
    EXPECT_EQ(setup->Edit1->Text(), "25");
    EXPECT_TRUE(setup->OkBtn->Enabled());
    setup->Edit1->SetText("501");
    EXPECT_FALSE(setup->OkBtn->Enabled());
    setup->Edit1->SetText("12");
    EXPECT_TRUE(setup->OkBtn->Enabled());
    setup->RadioGroup1->SetItemIndex(atWarp22);
    setup->CheckBox1->SetChecked(true);
    setup->CheckBox2->SetChecked(true);
  };
  {
    TModalDriver driver;
    driver.Then([&](TForm& f) {
      change(f);
      f.ModalResult = mrCancel;
    });
    Main->SetupAction->Execute();
    EXPECT_EQ(driver.Seen().size(), 1u);
  }
  EXPECT_EQ(anim.Frames, 25);
  EXPECT_EQ(anim.AnimationType, atMorph12);
  EXPECT_FALSE(anim.AcceleratingPlay || anim.Antialiasing);
  {
    TModalDriver driver;
    driver.Then([&](TForm& f) {
      change(f);
      f.ModalResult = mrOk;
    });
    Main->SetupAction->Execute();
  }
  EXPECT_EQ(anim.Frames, 12);
  EXPECT_EQ(anim.AnimationType, atWarp22);
  EXPECT_TRUE(anim.AcceleratingPlay && anim.Antialiasing);
  // A type from a project file that the window does not offer shows no item and stays.
  anim.AnimationType = atWarp11Back;
  TModalDriver driver;
  driver.Then([&](TForm& f) {
    EXPECT_EQ(setup->RadioGroup1->ItemIndex(), -1);
    f.ModalResult = mrOk;
  });
  Main->SetupAction->Execute();
  EXPECT_EQ(anim.AnimationType, atWarp11Back);
}

TEST_F(MainCommands, ProjectSaveAsThenOpenThroughTheCommands) {
  OpenTwo(50, 60);
  Main->AnimPath = Dir.Path() + "\\";
  AddPairs({{1, 2, 3, 4}, {10, 20, 30, 40}});
  TAnimationDef& anim = Main->Animation;
  anim.Frames = 77;
  anim.AnimationType = atWarp22;
  anim.Antialiasing = true;
  anim.AcceleratingPlay = true;
  ChooseFileOnShow(*Main->SaveAnimDialog, "p.glm");
  Main->FileSaveAsItem->Click();
  const std::string project = Dir.Path("p.glm");
  ASSERT_TRUE(std::filesystem::exists(project));
  EXPECT_EQ(Main->AnimFileName, project);
  EXPECT_EQ(Main->Caption(), Application().Title + " - p");
  EXPECT_EQ(Main->StatusBar->Panels(0).Text(), "");

  anim.PointCount = 0;
  anim.Frames = 3;
  anim.AnimationType = atMorph12;
  anim.Antialiasing = anim.AcceleratingPlay = false;
  SelectedPoint = 1;
  ChooseFileOnShow(*Main->OpenAnimDialog, "p.glm");
  Main->ActionOpenAnimation->Execute();
  PumpFor(50);
  std::vector<TMDIChild*> windows = ImageWindows();
  ASSERT_EQ(windows.size(), 2u);
  for (TMDIChild* w : windows) EXPECT_EQ(w->FileName, Dir.Path(w->ImageNumber == 1 ? "a.gti" : "b.gti"));
  ASSERT_EQ(anim.PointCount, 2);
  EXPECT_EQ(anim.Pair(2), (TPointPair{10, 20, 30, 40}));
  EXPECT_EQ(anim.Frames, 77);
  EXPECT_EQ(anim.AnimationType, atWarp22);
  EXPECT_TRUE(anim.Antialiasing && anim.AcceleratingPlay);
  EXPECT_EQ(SelectedPoint, 0);
  EXPECT_EQ(Main->MouseMode, mmZoom);
  EXPECT_TRUE(Main->RunAction->Enabled());  // the menus follow the opened windows
}

// A pasted or scanned image has no file the project could open again.
TEST_F(MainCommands, SaveWithAnImageWithoutFileWarns) {
  OpenTwo();
  const std::string project = Dir.Path("q.glm");
  Main->SetAnimationFileName(project);
  B->HasFile = false;
  B->FileName = Dir.Path("Image2");
  {
    TModalDriver driver;
    Answer(driver, mrNo);
    Main->ActionSaveAnimation->Execute();
    ASSERT_EQ(driver.Seen().size(), 1u);
    EXPECT_EQ(driver.Seen()[0].Text, Dir.Path("Image2") +
                                         " is not saved in a file: the animation cannot refer to it. Save the "
                                         "animation anyway?");
  }
  EXPECT_FALSE(std::filesystem::exists(project));
  TModalDriver driver;
  Answer(driver, mrYes);
  Main->ActionSaveAnimation->Execute();
  EXPECT_TRUE(std::filesystem::exists(project));
}

}  // namespace
