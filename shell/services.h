// The platform services the main window uses. shell/main.cpp wires the real ones; tests wire
// fakes that record calls or replay scripted answers.
#pragma once

#include <optional>
#include <string>

namespace nonogram {

// Plays wave files asynchronously; a new sound cuts off the one still playing. Paths are relative
// to the current directory. A missing file or a machine without audio is silently ignored.
class SoundPlayer {
  public:
    virtual ~SoundPlayer() = default;
    virtual void Play(const std::string& path) = 0;
};

// The help viewer: the compiled help file shown in windows of its own.
class HelpViewer {
  public:
    virtual ~HelpViewer() = default;
    // Opens the help file and shows its default topic.
    virtual void ShowDefaultTopic(const std::string& helpFile) = 0;
    // Closes every help window the program opened.
    virtual void CloseAll() = 0;
};

enum class DialogKind { OpenPuzzle, OpenSavedGame, SaveGame };

// Modal file dialogs. Returns the chosen file name, or nothing when the player cancelled.
class FileDialogs {
  public:
    virtual ~FileDialogs() = default;
    virtual std::optional<std::string> Run(DialogKind kind, const std::string& filter,
                                           const std::string& startFolder,
                                           const std::string& currentName) = 0;
};

// Shows an error's text (the full stop already added) in a critical message box.
class ErrorReport {
  public:
    virtual ~ErrorReport() = default;
    virtual void Show(const std::string& text) = 0;
};

}  // namespace nonogram
