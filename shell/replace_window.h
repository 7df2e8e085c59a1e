// The replace question FormZamena: asked before a save replaces a saved game that is there
// already. Yes lets the save go ahead; No goes back to the save dialog.
#pragma once

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QString>
#include <string>

#include "shell/overlay_window.h"

class QEventLoop;

namespace nonogram {

// The question, %1 standing for the file's name.
inline constexpr const char* kReplaceQuestion = "Файл «%1» уже есть.\nЗаменить его?";

// The question about the file `name` (no folder), a name too long for one line shortened in the
// middle so that the question fits the window.
QString ReplaceQuestionText(const QString& name, const QFont& font);

class TFormZamena : public OverlayWindow {
    Q_OBJECT

  public:
    explicit TFormZamena(const OverlayContext& context);

    QFrame* Panel1 = nullptr;
    QLabel* Label1 = nullptr;
    ImageButton* ImageYes = nullptr;
    ImageButton* ImageNo = nullptr;

    // Shows the question about the file at `path` over the game and waits for the answer; the
    // other windows of the game take no input meanwhile. True for Yes.
    bool Ask(const std::string& path);

    void ImageYesMouseDown() { ImageYes->PaintSprite(true); }
    void ImageNoMouseDown() { ImageNo->PaintSprite(true); }
    // Releases of Yes and No: sound, window hidden, normal sprite, and the answer given.
    void ImageYesMouseUp() { Answer(ImageYes, true); }
    void ImageNoMouseUp() { Answer(ImageNo, false); }

  protected:
    // Escape answers No.
    void keyPressEvent(QKeyEvent* event) override;
    // A close asked for by the system answers No as well.
    void closeEvent(QCloseEvent* event) override;

  private:
    void FormCreate();
    void Answer(ImageButton* button, bool replace);

    QEventLoop* waiting_ = nullptr;
    bool replace_ = false;
};

}  // namespace nonogram
