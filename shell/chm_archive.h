// Read access to a compiled HTML help file: its default topic and the bytes of its pages.
#pragma once

#include <memory>
#include <optional>
#include <string>

struct chmFile;

namespace nonogram {

class ChmArchive {
  public:
    // Opens the file; nothing when it cannot be read as a help file.
    static std::optional<ChmArchive> Open(const std::string& path);

    // The path of the default topic inside the file ("/index.html"), empty when none is set.
    std::string DefaultTopic() const;
    // The bytes of the object at `path` (with or without a leading "/"); nothing when absent.
    std::optional<std::string> Read(const std::string& path) const;

  private:
    struct Closer {
        void operator()(chmFile* file) const;
    };
    explicit ChmArchive(std::shared_ptr<chmFile> file) : file_(std::move(file)) {}

    std::shared_ptr<chmFile> file_;
};

// The default topic recorded in the bytes of a help file's "/#SYSTEM" object: record code 2.
std::string DefaultTopicOfSystem(const std::string& system);

}  // namespace nonogram
