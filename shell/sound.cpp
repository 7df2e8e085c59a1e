#include "shell/sound.h"

#include <QDir>
#include <QSoundEffect>
#include <QUrl>

namespace nonogram {

QtSoundPlayer::QtSoundPlayer() = default;
QtSoundPlayer::~QtSoundPlayer() = default;

QSoundEffect& QtSoundPlayer::EffectFor(const std::string& path) {
    auto found = effects_.find(path);
    if (found == effects_.end()) {
        auto effect = std::make_unique<QSoundEffect>();
        effect->setSource(
            QUrl::fromLocalFile(QDir::current().absoluteFilePath(QString::fromStdString(path))));
        found = effects_.emplace(path, std::move(effect)).first;
    }
    return *found->second;
}

void QtSoundPlayer::Preload(const std::vector<std::string>& paths) {
    for (const std::string& path : paths) EffectFor(path);
}

void QtSoundPlayer::Play(const std::string& path) {
    // Whether an effect still plays cannot be asked reliably (without an audio server it never
    // stops "playing"), so the last one started is simply stopped.
    if (playing_ != nullptr) playing_->stop();
    QSoundEffect& effect = EffectFor(path);
    effect.play();
    playing_ = &effect;
}

}  // namespace nonogram
