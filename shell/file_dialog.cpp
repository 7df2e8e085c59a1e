#include "shell/file_dialog.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>

namespace nonogram {

QString QtFilter(const std::string& filter) {
    const QString text = QString::fromStdString(filter);
    const qsizetype bar = text.indexOf(QLatin1Char('|'));
    if (bar < 0) return text;
    return text.left(bar) + QStringLiteral(" (") + text.mid(bar + 1) + QStringLiteral(")");
}

std::optional<std::string> QtFileDialogs::Run(DialogKind kind, const std::string& filter,
                                              const std::string& startFolder,
                                              const std::string& currentName) {
    QFileDialog dialog(QApplication::activeWindow());
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(kind == DialogKind::SaveGame ? QFileDialog::AcceptSave
                                                      : QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setNameFilter(QtFilter(filter));
    dialog.setDirectory(QString::fromStdString(startFolder));
    if (!currentName.empty())
        dialog.selectFile(QFileInfo(QString::fromStdString(currentName)).fileName());
    dialog.setModal(true);
    if (dialog.exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty()) return std::nullopt;
    return chosen.first().toStdString();
}

}  // namespace nonogram
