#include "shell/dialog_look.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWheelEvent>

#include "display/game_look.h"
#include "shell/desktop.h"

namespace nonogram {
namespace {

// %1 the buttons' violet, %2 its dark rim, %3 aqua, %4 the violet of a pressed button.
constexpr const char* kStyle = R"(
QWidget { background-color: black; color: %3; }
QLabel { background-color: transparent; color: %3; }
QLineEdit, QListView, QTreeView, QAbstractItemView {
    background-color: black; color: white; border: 1px solid %1;
    selection-background-color: %1; selection-color: white; }
QLineEdit:disabled, QAbstractItemView:disabled { color: #808080; }
QPushButton, QComboBox, QHeaderView::section {
    background-color: %1; color: white; border: 1px solid %2; padding: 2px 8px; }
QPushButton { min-width: 72px; min-height: 20px; }
QPushButton:pressed, QPushButton:default { background-color: %4; }
QPushButton:disabled, QComboBox:disabled { background-color: %2; color: #808080; }
QComboBox QAbstractItemView { border: 1px solid %1; }
QToolButton { background-color: transparent; border: none; padding: 2px; }
QToolButton:pressed, QToolButton:checked { background-color: %1; }
QHeaderView { background-color: black; }
QScrollBar { background-color: black; border: 1px solid %2; }
QScrollBar:vertical { width: 14px; }
QScrollBar:horizontal { height: 14px; }
QScrollBar::handle { background-color: %1; }
QScrollBar::handle:vertical { min-height: 20px; }
QScrollBar::handle:horizontal { min-width: 20px; }
QScrollBar::add-line, QScrollBar::sub-line { width: 0px; height: 0px; border: none; }
QScrollBar::add-page, QScrollBar::sub-page { background-color: black; }
QSplitter::handle { background-color: black; }
)";

QString Hex(QRgb colour) { return QColor(colour).name(); }

}  // namespace

QString GameStyleSheet() {
    return QString::fromLatin1(kStyle).arg(Hex(kButtonViolet), Hex(kButtonVioletDark),
                                           Hex(colours::kAqua), Hex(kButtonVioletLit));
}

void SetGameLook(QWidget& dialog) { dialog.setStyleSheet(GameStyleSheet()); }

QFrame* MakeBevelPanel(QWidget* parent, const QRect& geometry, int bevel) {
    auto* panel = new QFrame(parent);
    panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
    panel->setLineWidth(bevel);
    SetBlackBackground(*panel);
    panel->setGeometry(geometry);
    return panel;
}

namespace {

QPointer<QWidget> host;

// Keeps a dialog centred on the host whatever size it takes when it is shown (a message box sizes
// itself only then): over the host as a window of its own, or inside it, framed by `panel`. A
// window that the player resizes afterwards stays where it is.
class KeepCentred : public QObject {
  public:
    KeepCentred(QWidget& over, QDialog& dialog, QFrame* panel = nullptr)
        : over_(over), dialog_(dialog), panel_(panel) {
        dialog_.installEventFilter(this);
    }
    ~KeepCentred() override { dialog_.removeEventFilter(this); }

    void Place() {
        if (dialog_.isWindow()) {
            dialog_.move(
                over_.mapToGlobal(CentredIn(over_.size(), dialog_.frameGeometry().size())));
            return;
        }
        const QRect place(CentredIn(dialog_.parentWidget()->size(), dialog_.size()),
                          dialog_.size());
        dialog_.setGeometry(place);
        if (panel_ != nullptr) {
            panel_->setGeometry(
                place.adjusted(-kDialogBevel, -kDialogBevel, kDialogBevel, kDialogBevel));
            panel_->lower();
        }
    }

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched != &dialog_) return false;
        if (event->type() == QEvent::Show) {
            // The sizes a dialog takes while it is being shown count; later ones are the player's.
            settling_ = true;
            QTimer::singleShot(0, this, [this] { settling_ = false; });
            Place();
        } else if (event->type() == QEvent::Resize &&
                   (!dialog_.isWindow() || !dialog_.isVisible() || settling_)) {
            Place();
        }
        return false;
    }

  private:
    QWidget& over_;
    QDialog& dialog_;
    QFrame* panel_;
    bool settling_ = false;
};

// Covers the host while a dialog is drawn inside it, the bevelled panel under the dialog: clicks
// beside the dialog and keys that the dialog leaves end here.
class DialogVeil : public QWidget {
  public:
    explicit DialogVeil(QWidget& over)
        : QWidget(&over), panel_(MakeBevelPanel(this, QRect(), kDialogBevel)) {
        setGeometry(over.rect());
    }

    QFrame* Panel() const { return panel_; }

  protected:
    void mousePressEvent(QMouseEvent* event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent* event) override { event->accept(); }
    void mouseDoubleClickEvent(QMouseEvent* event) override { event->accept(); }
    void mouseMoveEvent(QMouseEvent* event) override { event->accept(); }
    void wheelEvent(QWheelEvent* event) override { event->accept(); }
    void keyPressEvent(QKeyEvent* event) override { event->accept(); }
    void keyReleaseEvent(QKeyEvent* event) override { event->accept(); }

  private:
    QFrame* panel_;
};

// Puts a dialog inside the host for the time of its run, and makes it the hidden window it was
// afterwards.
class DrawnInside {
  public:
    DrawnInside(QWidget& over, QDialog& dialog)
        : dialog_(dialog),
          parent_(dialog.parentWidget()),
          flags_(dialog.windowFlags()),
          veil_(over),
          centred_(over, dialog, veil_.Panel()) {
        dialog_.setParent(&veil_, Qt::Widget);
        centred_.Place();
        veil_.show();
        veil_.raise();
    }
    ~DrawnInside() {
        // The keyboard goes back to the host before the dialog leaves it.
        if (QWidget* focused = QApplication::focusWidget(); dialog_.isAncestorOf(focused))
            focused->clearFocus();
        dialog_.hide();
        dialog_.setParent(parent_, flags_);
    }

  private:
    QDialog& dialog_;
    QWidget* parent_;
    Qt::WindowFlags flags_;
    DialogVeil veil_;
    KeepCentred centred_;
};

// Gives the keyboard to the dialog once it is shown: to the field or button that its own focus
// order names, else to its first control.
void FocusInside(QDialog& dialog) {
    QTimer::singleShot(0, &dialog, [&dialog] {
        if (dialog.isAncestorOf(QApplication::focusWidget())) return;
        QWidget* chosen = dialog.focusWidget();
        for (QWidget* next = dialog.nextInFocusChain(); chosen == nullptr && next != &dialog;
             next = next->nextInFocusChain()) {
            if ((next->focusPolicy() & Qt::TabFocus) && next->isVisibleTo(&dialog) &&
                next->isEnabled() && dialog.isAncestorOf(next))
                chosen = next;
        }
        (chosen != nullptr ? chosen : &dialog)->setFocus(Qt::OtherFocusReason);
    });
}

}  // namespace

QPoint CentredIn(QSize outer, QSize inner) {
    return QPoint((outer.width() - inner.width()) / 2, (outer.height() - inner.height()) / 2);
}

void SetDialogHost(QWidget* widget) { host = widget; }

QWidget* DialogHost() { return host.data(); }

int RunDialog(QDialog& dialog) {
    QWidget* over = DialogHost();
    if (over == nullptr) return dialog.exec();
    if (!OnMainWindow(CurrentPlacement())) {
        // A window of the host's, which a window manager keeps above the host.
        if (dialog.parentWidget() != over)
            dialog.setParent(over, dialog.windowFlags() | Qt::Dialog);
        KeepCentred centred(*over, dialog);
        return dialog.exec();
    }
    DrawnInside inside(*over, dialog);
    FocusInside(dialog);
    return dialog.exec();
}

}  // namespace nonogram
