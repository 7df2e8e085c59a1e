// What the three small windows share: a borderless window centred on the screen, covered by one
// black panel with a raised bevel, aqua "Times New Roman" texts on it. In a Wayland session the
// window hangs on the main window, centred over it (see desktop.h).
#pragma once

#include <QFrame>
#include <QLabel>
#include <QSize>
#include <QString>
#include <QWidget>
#include <functional>
#include <optional>

#include "shell/image_button.h"
#include "shell/services.h"

namespace nonogram {

// Everything a small window works with; all of it outlives the window.
struct OverlayContext {
    QWidget* MainWindow = nullptr;  // FormGlav: disabled while the window is shown
    SoundPlayer* Sound = nullptr;
    HelpViewer* Help = nullptr;
    QSize Screen;  // the screen the window is centred on
};

struct LabelFont {
    int PixelSize = 13;
    bool Bold = false;
    bool Italic = false;
    bool Underline = false;
};

// Raises every small window that is shown above the other windows of the program.
void RaiseShownOverlays();

class OverlayWindow : public QWidget {
    Q_OBJECT

  public:
    OverlayWindow(const OverlayContext& context, int width, int height);

    const OverlayContext& Context() const { return context_; }

    // Showing attaches the window to the main window first where the desktop needs it.
    void setVisible(bool visible) override;

    // In a Wayland session the keyboard stays with the main window: while this window is shown,
    // the keys that the main window gets are this window's, and the main window takes no input
    // (a window that asks, modal elsewhere, holds the game so).
    bool eventFilter(QObject* watched, QEvent* event) override;

  protected:
    // A right or middle release off the buttons still reaches the image button under the pointer.
    void mouseReleaseEvent(QMouseEvent* event) override;

    // A bevelled black panel at `geometry`, `bevel` pixels wide, on `parent`.
    static QFrame* MakePanel(QWidget* parent, const QRect& geometry, int bevel);
    // The panel that covers the whole window, its bevel 5 pixels wide; everything else lies on
    // it.
    QFrame* MakeCoverPanel();
    // An aqua label; `fixed` keeps the given size (word-wrapped), otherwise the label is sized
    // to its text.
    static QLabel* MakeLabel(QWidget* parent, const QString& text, QPoint place,
                             const LabelFont& font, std::optional<QSize> fixed, bool wordWrap);
    // An image button of band `band` at `place`, its press running `pressed` and its release
    // `released`.
    ImageButton* MakeButton(QWidget* parent, int band, QPoint place, std::function<void()> pressed,
                            std::function<void()> released);
    void PlayButtonSound() const;
    // Gives the main window its input back, and the keyboard with it.
    void EnableMainWindow() const;

  private:
    // A popup of the main window (native Wayland) or a child window of it (XWayland), centred
    // over it: the compositor neither places nor stacks it, and never gives it the keyboard.
    void AttachToMainWindow();
    // Starts or stops taking the main window's input (see eventFilter).
    void TakeMainWindowInput(bool take);

    OverlayContext context_;
    bool takingInput_ = false;
};

// A small window that its one OK button dismisses: the about and the result windows.
class OkWindow : public OverlayWindow {
    Q_OBJECT

  public:
    ImageButton* ImageOK = nullptr;

    // Press of OK: the pressed sprite.
    void ImageOKMouseDown() { ImageOK->PaintSprite(true); }
    // Release of OK: the window's own way out.
    virtual void ImageOKMouseUp() = 0;

  protected:
    using OverlayWindow::OverlayWindow;

    // Puts the OK button (band 7) on `parent` at `place`, running the two handlers.
    void MakeOK(QWidget* parent, QPoint place);
    // The window's creation handler: OK shows its normal sprite.
    void FormCreate() { ImageOK->PaintSprite(false); }
};

}  // namespace nonogram
