// The sound player of the game: wave files played asynchronously through Qt Multimedia.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "shell/services.h"

class QSoundEffect;

namespace nonogram {

class QtSoundPlayer : public SoundPlayer {
  public:
    QtSoundPlayer();
    ~QtSoundPlayer() override;

    // Starts the sound at `path` (relative to the current directory) and returns at once; the sound
    // still playing is stopped first. A missing file or a machine without audio plays nothing.
    void Play(const std::string& path) override;
    // Loads sounds ahead of their first play, so that it starts without the loading delay.
    void Preload(const std::vector<std::string>& paths);

  private:
    QSoundEffect& EffectFor(const std::string& path);

    std::map<std::string, std::unique_ptr<QSoundEffect>> effects_;
    QSoundEffect* playing_ = nullptr;
};

}  // namespace nonogram
