// The main window FormGlav: a borderless black window over the whole screen with the seven image
// buttons in a column at its right edge, the clue frame and the grid in the play area, the
// miniature preview and the selection-size indicator.
#pragma once

#include <QKeyEvent>
#include <QSize>
#include <QTimer>
#include <QWheelEvent>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>
#include <set>

#include "display/board_display.h"
#include "display/image_control.h"
#include "display/pointer_clip.h"
#include "model/board.h"
#include "model/dialog_file_names.h"
#include "model/game_files.h"
#include "rules/marking.h"
#include "shell/file_dialog.h"
#include "shell/game_title.h"
#include "shell/image_button.h"
#include "shell/services.h"

namespace nonogram {

// The platform services the main window works with; all must outlive it.
struct GlavServices {
    SoundPlayer* Sound = nullptr;
    HelpViewer* Help = nullptr;
    FileDialogs* Dialogs = nullptr;
    ErrorReport* Errors = nullptr;
};

class TFormAvtor;
class TFormExit;
class TFormResultat;
class TFormZamena;

// Virtual-key codes of the keys that run commands.
enum VirtualKey : int {
    kKeyEscape = 27,
    kKeyF1 = 112,
    kKeyF2 = 113,
    kKeyF3 = 114,
    kKeyF4 = 115,
    kKeyF9 = 120,
    kKeyF12 = 123
};
// The virtual-key code of a Qt key: Escape and F1..F24; 0 for any other key. Which code runs
// which command is FormKeyUp's.
int VirtualKeyCode(int qtKey);

// The small windows the commands show.
struct SecondaryWindows {
    TFormAvtor* FormAvtor = nullptr;
    TFormExit* FormExit = nullptr;
    TFormResultat* FormResultat = nullptr;
    TFormZamena* FormZamena = nullptr;  // the replace question of Save
};

class TFormGlav : public QWidget {
    Q_OBJECT

  public:
    // `screenSize` stands in for the primary screen's size (read once, at creation) when given.
    explicit TFormGlav(GlavServices services, std::optional<QSize> screenSize = std::nullopt);
    ~TFormGlav() override;

    // Shows the window over the whole screen, in front of any desktop panel.
    void ShowFullScreen();

    // The size of the screen the layout was made for.
    QSize ScreenSize() const { return screen_; }

    // Components, in stacking order (each drawn over those before it).
    ImageButton* ImageNew = nullptr;
    ImageButton* ImageOpen = nullptr;
    ImageButton* ImageSave = nullptr;
    ImageButton* ImageCheck = nullptr;
    ImageButton* ImageExit = nullptr;
    ImageButton* ImageAvtor = nullptr;
    ImageButton* ImageHelp = nullptr;
    ImageControl* Imageform = nullptr;
    MouseImageControl* ImageList = nullptr;
    ImageControl* ImageP2 = nullptr;
    ImageControl* ImageP1 = nullptr;
    ImageControl* Image4 = nullptr;

    // The seven image buttons in the order of their bands 0..6.
    std::array<ImageButton*, 7> Buttons() const;

    // The game state of this window's module.
    Board board;
    DragState drag;
    // The current file names of the three file dialogs, through which the commands hand files
    // to the loaders and the writer.
    DialogFileNames fileNames{"", "", kSaveDialogPattern};
    // The three file dialogs, kept for the whole run; their file names are those above.
    FileDialog OpenDialogNew{DialogKind::OpenPuzzle, std::string(kGameTitle) + " |*.jkr",
                             fileNames.OpenDialogNew};
    FileDialog OpenDialog{DialogKind::OpenSavedGame, "Сохранение кроссвордов|*.sav",
                          fileNames.OpenDialog};
    FileDialog SaveDialog{DialogKind::SaveGame, "Сохранение кроссворда|*.sav",
                          fileNames.SaveDialog};
    // The folder of the program's own file, with a trailing separator: maps/, saves/ and the
    // help file lie there.
    std::string ProgramFolder;

    void SetOverlays(SecondaryWindows windows);

    BoardDisplay& Display() { return *display_; }
    PointerClip& Clip() { return clip_; }
    const GlavServices& Services() const { return services_; }

    // A puzzle is open exactly when the grid image is visible.
    bool PuzzleOpen() const { return ImageList->isVisible(); }

    // Mouse handlers of the grid image; x, y relative to the grid image.
    void ImageListMouseDown(MouseButton button, int x, int y);
    void ImageListMouseMove(int x, int y);
    void ImageListMouseUp(MouseButton button, int x, int y);

    // Press handlers of the image buttons: the pressed sprite.
    void ImageNewMouseDown() { ImageNew->PaintSprite(true); }
    void ImageOpenMouseDown() { ImageOpen->PaintSprite(true); }
    void ImageSaveMouseDown() { ImageSave->PaintSprite(true); }
    void ImageCheckMouseDown() { ImageCheck->PaintSprite(true); }
    void ImageExitMouseDown() { ImageExit->PaintSprite(true); }
    void ImageAvtorMouseDown() { ImageAvtor->PaintSprite(true); }
    void ImageHelpMouseDown() { ImageHelp->PaintSprite(true); }

    // Release handlers of the image buttons and the key handler: the commands, defined in
    // main_window_commands.cpp.
    void ImageNewMouseUp();
    void ImageOpenMouseUp();
    void ImageSaveMouseUp();
    void ImageCheckMouseUp();
    void ImageExitMouseUp();
    void ImageAvtorMouseUp();
    void ImageHelpMouseUp();
    // Runs the command of a released key given by its virtual-key code; other keys do nothing.
    void FormKeyUp(int key);

    // The puzzle loader, the saved-game writer and the saved-game reader over the Board, the
    // display and the dialogs' file names; the commands call them directly.
    // Loads the puzzle OpenDialogNew; once it has loaded, the saved-game name is emptied.
    void Button2Click();
    // Saves to SaveDialog from the file the game came from; once saved, the save dialog's name
    // becomes "*.sav" again.
    void ButtonSaveClick();
    // Reads the saved game OpenDialog.
    void ButtonOpenClick();
    // Opens the saved game OpenDialog: the default puzzle, named in the puzzle dialog while it
    // loads, then the saved game over it; the puzzle name is emptied once the default puzzle has
    // loaded, and the saved-game name stays. The caller sets SourceKind.
    void OpenSavedGame();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    // Scrolls a board that does not fit on the screen: three cells a notch, down and up, or
    // across with Shift or where the board scrolls only across.
    void wheelEvent(QWheelEvent* event) override;

  private:
    void CreateComponents();
    void ConnectHandlers();
    void FormCreate();
    void FormClose();
    void ApplyRelease(const ReleaseResult& release, bool singleCell);
    void PlaySound(const char* path);
    // Runs `load` over a scratch Board with a view that draws nothing, so that a file that cannot
    // be loaded fails (and is reported) before the open game, the screen or the dialogs' names
    // change. Only when this went through does a command load the file for real.
    void TryLoad(const std::function<void(Board&, BoardView&)>& load);
    // New and Load: asks for a file in the command's folder and, when one was chosen, loads it
    // (tried first); then the button sound.
    struct OpenCommand;
    void RunOpenCommand(const OpenCommand& command);
    // Save: asks for the file to save to, until the player names one that is not there yet or
    // agrees to replace it; returns it with its extension, or nothing for a cancel.
    std::optional<std::string> AskSaveTarget();
    // Shows a small window and then disables this one.
    void ShowOverlay(QWidget* window);
    void ExitCommand(bool fromKey);
    void HelpKey();

    // Where a board does not fit (BoardViewport), the grid's part on screen is what the pointer
    // reaches: the grid events' positions are held to it, as the confinement holds the pointer.
    QPoint GridPosition(const QMouseEvent& event);
    QPoint HeldToShownGrid(QPoint gridPosition) const;
    // The screen rectangle the pointer is confined to during a drag: the grid's part on screen,
    // two pixels in from its edges.
    QRect GridConfinement() const;
    // The arrow keys scroll a board that does not fit by a cell, Page Up and Page Down by the
    // grid's height on screen less a row, Home and End to its top and bottom (across where it
    // scrolls only across). Other keys do nothing here.
    void ScrollKey(const QKeyEvent& event);
    // After the board moved under the pointer: a drag goes on to the cell now under the pointer,
    // the confinement follows the grid's part on screen.
    void BoardScrolled();
    // A drag held at an edge of the grid's part on screen, beyond which more of the grid lies,
    // scrolls the board a cell at a time until the pointer leaves the edge or the grid's end shows.
    void KeepEdgeScroll();
    void EdgeScrollStep();

    GlavServices services_;
    std::optional<QSize> injectedScreen_;
    QSize screen_;
    PointerClip clip_;
    std::optional<BoardDisplay> display_;
    SecondaryWindows overlays_;
    // The keys that went down while this window had the keyboard and are not yet released.
    std::set<int> keysDown_;
    // The pointer's last place over the grid, in window coordinates, where a drag goes on from
    // when the board scrolls under it.
    QPoint pointer_;
    QTimer edgeScroll_;
    QPoint edgeDirection_;
    // What the wheel turned beyond whole notches.
    QPoint wheelRest_;
};

}  // namespace nonogram
