/*
 * Reads objects out of a help file through CHMLib and finds the page it opens with. DefaultTopic
 * fetches the system object with Read, has DefaultTopicOfSystem walk its records, and returns an
 * absolute path that can go straight back into Read. Copies of an archive share one handle, which
 * is closed with the last of them.
 */
#include "shell/chm_archive.h"

#include <chm_lib.h>

#include <cstdint>

namespace nonogram {
namespace {

constexpr std::uint16_t kDefaultTopicCode = 2;

// Low byte first: 0x34 0x12 gives 0x1234. The casts keep bytes above 0x7F from being
// sign-extended, and the caller must ensure that at + 1 is inside the string.
std::uint16_t Word(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::string Absolute(const std::string& path) {
    return !path.empty() && path[0] == '/' ? path : "/" + path;
}

}  // namespace

void ChmArchive::Closer::operator()(chmFile* file) const { chm_close(file); }

std::optional<ChmArchive> ChmArchive::Open(const std::string& path) {
    chmFile* file = chm_open(path.c_str());
    if (file == nullptr) return std::nullopt;
    return ChmArchive(std::shared_ptr<chmFile>(file, Closer{}));
}

std::optional<std::string> ChmArchive::Read(const std::string& path) const {
    chmUnitInfo unit{};
    if (chm_resolve_object(file_.get(), Absolute(path).c_str(), &unit) != CHM_RESOLVE_SUCCESS)
        return std::nullopt;
    std::string bytes(static_cast<std::size_t>(unit.length), '\0');
    // An object of length 0 is a successful read; going on would report it as a failure, since got
    // would not be positive.
    if (bytes.empty()) return bytes;
    const LONGINT64 got =
        chm_retrieve_object(file_.get(), &unit, reinterpret_cast<unsigned char*>(bytes.data()), 0,
                            static_cast<LONGINT64>(unit.length));
    if (got <= 0) return std::nullopt;
    bytes.resize(static_cast<std::size_t>(got));
    return bytes;
}

std::string ChmArchive::DefaultTopic() const {
    const std::optional<std::string> system = Read("/#SYSTEM");
    if (!system) return {};
    const std::string topic = DefaultTopicOfSystem(*system);
    return topic.empty() ? topic : Absolute(topic);
}

std::string DefaultTopicOfSystem(const std::string& system) {
    // A 4-byte version, then records: 2-byte code, 2-byte length, that many bytes of data.
    std::size_t at = 4;
    while (at + 4 <= system.size()) {
        const std::uint16_t code = Word(system, at);
        const std::size_t length = Word(system, at + 2);
        at += 4;
        // A record that claims more data than remains ends the walk. For example, a record at 4
        // with length 12 has its data at 8 to 19, so 20 bytes suffice and the next record starts
        // at 20.
        if (at + length > system.size()) break;
        if (code == kDefaultTopicCode) {
            const std::string topic = system.substr(at, length);
            return topic.substr(0, topic.find('\0'));  // up to its first NUL, if any
        }
        at += length;
    }
    return {};
}

}  // namespace nonogram
