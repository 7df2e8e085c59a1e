#include "shell/dialog_look.h"

#include "display/game_look.h"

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

}  // namespace nonogram
