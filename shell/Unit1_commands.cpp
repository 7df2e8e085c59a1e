// The commands of the main window: the image buttons' releases and the keys. Until the commands
// are built, a release only brings the button's normal sprite back.
#include "shell/Unit1.h"

namespace nonogram {

void TFormGlav::ImageNewMouseUp() { ImageNew->PaintSprite(false); }
void TFormGlav::ImageOpenMouseUp() { ImageOpen->PaintSprite(false); }
void TFormGlav::ImageSaveMouseUp() { ImageSave->PaintSprite(false); }
void TFormGlav::ImageCheckMouseUp() { ImageCheck->PaintSprite(false); }
void TFormGlav::ImageExitMouseUp() { ImageExit->PaintSprite(false); }
void TFormGlav::ImageAvtorMouseUp() { ImageAvtor->PaintSprite(false); }
void TFormGlav::ImageHelpMouseUp() { ImageHelp->PaintSprite(false); }
void TFormGlav::FormKeyUp(QKeyEvent*) {}

}  // namespace nonogram
