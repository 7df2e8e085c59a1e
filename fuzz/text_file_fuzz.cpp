// The text-file reader and writer on arbitrary bytes, checked against a plain model of the rules:
// the readable content ends at the physical end or at the first byte 26; a line ends at LF, every
// CR is dropped; reads at the end give 26 or an empty line, again and again; writing gives back
// exactly the bytes written; transcoding combines every readable byte with the key.
#include <cstddef>
#include <cstdint>
#include <random>
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "fuzz/text_model.h"
#include "model/scramble.h"
#include "model/text_file.h"
#include "model/work_file.h"

using namespace nonogram;
using nonogram::fuzz::Check;
using nonogram::fuzz::TextModel;
using nonogram::fuzz::TranscodedBytes;

namespace {

std::uint64_t HashOf(std::string_view bytes) {
    std::uint64_t h = 1469598103934665603ull;
    for (char c : bytes) h = (h ^ static_cast<unsigned char>(c)) * 1099511628211ull;
    return h;
}

// Reads the file with a random mix of byte reads, line reads and end tests (the mix depends only
// on the input, so a crash reproduces), comparing each answer with the model.
void CompareReads(TextReader reader, std::string_view file, std::uint64_t seed) {
    TextModel model(file);
    std::minstd_rand random(static_cast<std::uint32_t>(seed));
    for (int after = 0; after < 8; after += model.AtEof()) {
        switch (random() % 3) {
            case 0:
                Check(reader.AtEof() == model.AtEof(), "end-of-file test");
                break;
            case 1:
                Check(reader.ReadByte() == model.ReadByte(), "byte read");
                break;
            default:
                Check(reader.ReadLine() == model.ReadLine(), "line read");
                break;
        }
    }
    Check(reader.AtEof() && model.AtEof(), "not at the end after reading everything");
    for (int again = 0; again < 3; ++again) {
        Check(reader.ReadByte() == kEndMarker, "a byte read at the end is not 26");
        Check(reader.ReadLine().empty(), "a line read at the end is not empty");
    }
    reader.Close();
}

// Writes the bytes in pieces of every kind and checks the file (or the text, when `name` is
// empty) holds exactly them.
void CompareWrite(std::string_view bytes, std::uint64_t seed, const std::string& name) {
    std::string expected;
    std::string written;
    {
        TextWriter writer = name.empty() ? TextWriter::IntoText(written) : TextWriter(name);
        std::minstd_rand random(static_cast<std::uint32_t>(seed >> 32));
        std::size_t at = 0;
        while (at < bytes.size()) {
            std::size_t piece = std::min<std::size_t>(bytes.size() - at, 1 + random() % 40);
            std::string_view part = bytes.substr(at, piece);
            switch (random() % 3) {
                case 0:
                    for (char c : part) writer.WriteByte(static_cast<std::uint8_t>(c));
                    expected += part;
                    break;
                case 1:
                    writer.Write(part);
                    expected += part;
                    break;
                default:
                    writer.WriteLine(part);
                    expected += std::string(part) + "\r\n";
                    break;
            }
            at += piece;
        }
        writer.Close();
    }
    if (!name.empty()) written = fuzz::ReadFile(name);
    Check(written == expected, "the written file differs from what was written");
}

// Transcodes the text in memory.
void CompareTranscodeInMemory(std::string_view file) {
    const std::string expected = TranscodedBytes(TextModel(file).Readable());
    std::string scrambled;
    TextReader source = TextReader::FromText(file);
    TextWriter target = TextWriter::IntoText(scrambled);
    Transcode(source, target);
    target.Close();
    Check(scrambled == expected, "transcoding in memory");
}

// Transcodes the file into another one, and descrambles that into the work file.
void CompareTranscode(const std::string& name, std::string_view file) {
    const std::string expected = TranscodedBytes(TextModel(file).Readable());
    {
        TextReader source(name);
        TextWriter target("scrambled");
        Transcode(source, target);
        source.Close();
        target.Close();
    }
    Check(fuzz::ReadFile("scrambled") == expected, "transcoding");

    TextWriter work = DescrambleToWorkFile("scrambled");
    TextReader plain = ReopenWorkFile(work);
    const std::string back = TranscodedBytes(TextModel(expected).Readable());
    std::string read;
    for (std::string_view chunk = plain.ReadChunk(); !chunk.empty(); chunk = plain.ReadChunk())
        read += chunk;
    plain.Close();
    Check(read == TextModel(back).Readable(), "descrambling into the work file");
    EraseWorkFile();
    Check(!fuzz::FileExists(WorkFile), "the work file was not erased");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const fuzz::InPrivateDirectory here;
    std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::uint64_t seed = HashOf(input);
    // Every input is read, written and transcoded in memory. One in 256 also goes through real
    // files, put behind a long first line so that it straddles the reader's buffer boundary at
    // 64 KiB, and through the work file.
    CompareReads(TextReader::FromText(input), input, seed);
    CompareWrite(input, seed, "");
    CompareTranscodeInMemory(input);
    if (seed % 256 != 0) return 0;
    std::string file = std::string(65535 - (seed >> 8) % 64, 'a') + "\n" + std::string(input);
    const std::string name = "input";
    fuzz::WriteFile(name, file);
    CompareReads(TextReader(name), file, seed);
    CompareWrite(input, seed, "written");
    CompareTranscode(name, file);
    return 0;
}
