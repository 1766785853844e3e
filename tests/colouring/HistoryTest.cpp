// Undo and redo buttons follow the canvas history frame by frame, and the page switch shows
// another page after saving the one shown.
#include <gtest/gtest.h>

#include "ColouringTestSupport.hpp"
#include "platform/canvas/ColoringCanvas.hpp"
#include "platform/ui/Button.hpp"

namespace taman::colouringtest {
namespace {

TEST_F(ColouringWorld, UndoIsInteractableOnlyWhileThereIsSomethingToUndo) {
  Load("buku mewarna");
  ColoringCanvas& canvas = Comp<ColoringCanvas>("Page");
  const Button& undo = Comp<Button>("Canvas/Undo");
  const Button& redo = Comp<Button>("Canvas/Redo");
  EXPECT_FALSE(undo.interactable) << "a fresh page has no history";
  EXPECT_FALSE(redo.interactable);

  Stroke(kPageCentre, kPageCentre + Vector2{40, 20});
  ASSERT_TRUE(canvas.HasUndo());
  Steps(1);
  EXPECT_TRUE(undo.interactable);
  EXPECT_FALSE(redo.interactable);

  // One step undone empties the history: the button turns off in the frame of the tap.
  Tap("Canvas/Undo");
  EXPECT_FALSE(canvas.HasUndo());
  EXPECT_FALSE(undo.interactable);
  EXPECT_TRUE(redo.interactable);

  // A tap on the disabled button does nothing.
  const auto version = canvas.canvas().version();
  Tap("Canvas/Undo");
  EXPECT_EQ(canvas.canvas().version(), version);

  Tap("Canvas/Redo");
  EXPECT_TRUE(canvas.HasUndo());
  EXPECT_TRUE(undo.interactable);
  EXPECT_FALSE(redo.interactable);

  // Undo from code (a keyboard shortcut, say) is followed too.
  canvas.Undo();
  Steps(1);
  EXPECT_FALSE(undo.interactable);
  EXPECT_TRUE(redo.interactable);
}

TEST_F(ColouringWorld, PageSwitchShowsItsPageAndKeepsThePainting) {
  Load("buku mewarna");
  ColoringCanvas& canvas = Comp<ColoringCanvas>("Page");
  ASSERT_EQ(canvas.page()->name, "kotak");
  Stroke(kPageCentre, kPageCentre + Vector2{40, 0});
  const PixelImage painted = canvas.canvas().paint();

  Tap("Canvas/Next Page");
  EXPECT_EQ(canvas.page()->name, "bulat");
  EXPECT_FALSE(canvas.HasUndo()) << "a page opens with its own history";
  EXPECT_FALSE(Comp<Button>("Canvas/Undo").interactable);

  // Back to the first page: the strokes come back from the saved painting.
  canvas.ShowPage(PageAt("pages/kotak.json"));
  EXPECT_TRUE(canvas.canvas().paint() == painted);
}

}  // namespace
}  // namespace taman::colouringtest
