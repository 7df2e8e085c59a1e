// Stand-ins for the platform services of the windows. The idle ones do nothing (every dialog is
// cancelled); the journal ones record and script, all writing into one journal, so that a test
// sees the order of sounds, dialogs, help calls and error boxes.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "shell/services.h"

namespace nonogram::testing {

class IdleSound : public SoundPlayer {
  public:
    void Play(const std::string&) override {}
};

class IdleHelp : public HelpViewer {
  public:
    void ShowDefaultTopic(const std::string&) override {}
    void CloseAll() override {}
};

class CancelDialogs : public FileDialogs {
  public:
    std::optional<std::string> Run(DialogKind, const std::string&, const std::string&,
                                   const std::string&) override {
        return std::nullopt;
    }
};

class IdleReport : public ErrorReport {
  public:
    void Show(const std::string&) override {}
};

struct Journal {
    std::vector<std::string> Events;
    // Appended to every entry when set, e.g. the sprite state of a button at that moment.
    std::function<std::string()> Snapshot;

    void Add(std::string event) {
        if (const std::string state = Snapshot ? Snapshot() : std::string(); !state.empty())
            event += " " + state;
        Events.push_back(std::move(event));
    }
};

class JournalSound : public SoundPlayer {
  public:
    explicit JournalSound(Journal& journal) : journal_(journal) {}
    void Play(const std::string& path) override { journal_.Add("play " + path); }

  private:
    Journal& journal_;
};

class JournalHelp : public HelpViewer {
  public:
    explicit JournalHelp(Journal& journal) : journal_(journal) {}
    void ShowDefaultTopic(const std::string& helpFile) override {
        journal_.Add("help " + helpFile);
    }
    void CloseAll() override { journal_.Add("help close all"); }

  private:
    Journal& journal_;
};

inline const char* DialogName(DialogKind kind) {
    switch (kind) {
        case DialogKind::OpenPuzzle:
            return "OpenDialogNew";
        case DialogKind::OpenSavedGame:
            return "OpenDialog";
        case DialogKind::SaveGame:
            return "SaveDialog";
    }
    return "?";
}

// Answers each dialog with the next scripted answer: a file name, or nothing for a cancel. With no
// answer left, the dialog is cancelled. `During` runs while the dialog is open.
class JournalDialogs : public FileDialogs {
  public:
    explicit JournalDialogs(Journal& journal) : journal_(journal) {}

    void Answer(std::optional<std::string> answer) { answers_.push_back(std::move(answer)); }
    std::function<void()> During;

    struct Call {
        DialogKind Kind;
        std::string Filter, StartFolder, CurrentName;
    };
    std::vector<Call> Calls;

    std::optional<std::string> Run(DialogKind kind, const std::string& filter,
                                   const std::string& startFolder,
                                   const std::string& currentName) override {
        Calls.push_back({kind, filter, startFolder, currentName});
        journal_.Add(std::string("dialog ") + DialogName(kind));
        if (During) During();
        if (answers_.empty()) return std::nullopt;
        std::optional<std::string> answer = answers_.front();
        answers_.pop_front();
        return answer;
    }

  private:
    Journal& journal_;
    std::deque<std::optional<std::string>> answers_;
};

class JournalReport : public ErrorReport {
  public:
    explicit JournalReport(Journal& journal) : journal_(journal) {}
    void Show(const std::string& text) override { journal_.Add("error " + text); }

  private:
    Journal& journal_;
};

}  // namespace nonogram::testing
