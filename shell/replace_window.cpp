#include "shell/replace_window.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QFileInfo>
#include <QFontMetrics>
#include <QWindow>

namespace nonogram {
namespace {

constexpr LabelFont kQuestionFont{24, true, true, false};
constexpr int kWidth = 460;
constexpr int kHeight = 190;
constexpr QRect kQuestionPlace(20, 16, 420, 100);
// The widest a file name may be drawn: with the words around it, the first line then still fits.
constexpr int kNameWidth = 200;

}  // namespace

QString ReplaceQuestionText(const QString& name, const QFont& font) {
    const QString shown = QFontMetrics(font).elidedText(name, Qt::ElideMiddle, kNameWidth);
    return QString::fromUtf8(kReplaceQuestion).arg(shown);
}

TFormZamena::TFormZamena(const OverlayContext& context) : OverlayWindow(context, kWidth, kHeight) {
    setWindowModality(Qt::ApplicationModal);
    Panel1 = MakeCoverPanel();
    Label1 = MakeLabel(Panel1, QString(), kQuestionPlace.topLeft(), kQuestionFont,
                       kQuestionPlace.size(), true);
    Label1->setAlignment(Qt::AlignCenter);
    ImageYes = MakeButton(
        Panel1, 8, {60, 130}, [this] { ImageYesMouseDown(); }, [this] { ImageYesMouseUp(); });
    ImageNo = MakeButton(
        Panel1, 9, {250, 130}, [this] { ImageNoMouseDown(); }, [this] { ImageNoMouseUp(); });
    FormCreate();
}

void TFormZamena::FormCreate() {
    ImageYes->PaintSprite(false);
    ImageNo->PaintSprite(false);
}

bool TFormZamena::Ask(const std::string& path) {
    const QString name = QFileInfo(QString::fromStdString(path)).fileName();
    Label1->setText(ReplaceQuestionText(name, Label1->font()));
    if (windowHandle() == nullptr) winId();
    windowHandle()->setTransientParent(Context().MainWindow->windowHandle());
    replace_ = false;
    show();
    raise();
    activateWindow();
    QEventLoop waiting;
    waiting_ = &waiting;
    waiting.exec();
    waiting_ = nullptr;
    return replace_;
}

void TFormZamena::Answer(ImageButton* button, bool replace) {
    PlayButtonSound();
    hide();
    // The keyboard goes back to the game (a save dialog shown again takes it from there).
    Context().MainWindow->activateWindow();
    button->PaintSprite(false);
    replace_ = replace;
    if (waiting_ != nullptr) waiting_->quit();
}

void TFormZamena::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && !event->isAutoRepeat() && isVisible()) {
        Answer(ImageNo, false);
        return;
    }
    OverlayWindow::keyPressEvent(event);
}

void TFormZamena::closeEvent(QCloseEvent* event) {
    if (waiting_ == nullptr) {
        event->accept();
        return;
    }
    // Hidden by the answer; the window lives as long as the game.
    event->ignore();
    Answer(ImageNo, false);
}

}  // namespace nonogram
