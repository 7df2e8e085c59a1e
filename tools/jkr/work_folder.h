// The folder a jkr command runs in, where the game's work file "1.lll" comes and goes.
#pragma once

#include <filesystem>
#include <optional>

namespace jkr {

class WorkFolder {
  public:
    // With a folder: enters it, and it is used as the game uses its current folder ("1.lll" is
    // created there, erased after a load or save that succeeds, left after one that fails).
    // Without: makes a private folder "jkr-XXXXXX" in the temporary folder ($TMPDIR, else /tmp)
    // and enters it, so that runs started side by side never share a work file. Throws a
    // GameError when the folder cannot be made or entered.
    explicit WorkFolder(const std::optional<std::filesystem::path>& given);
    // Removes the private folder with whatever a failed load left in it; a given folder stays as
    // it is. The private folder is also removed when the run is ended by SIGINT, SIGTERM or
    // SIGHUP.
    ~WorkFolder();
    WorkFolder(const WorkFolder&) = delete;
    WorkFolder& operator=(const WorkFolder&) = delete;

  private:
    void Remove() noexcept;

    std::filesystem::path private_;  // empty for a given folder
};

}  // namespace jkr
