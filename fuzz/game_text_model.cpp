/*
 * Works out what loading a text should do to the Board and the display, and compares a real load
 * with that. ExpectLoad turns stored bytes into plain text, ExpectLoadOfPlainText clears a copy of
 * the earlier Board and runs Model over the lines, and CompareWithModel holds the loader's error,
 * Board and hand-offs against the result. Model writes straight into the ExpectedLoad and stops by
 * throwing LoadFailed, so after a failed load the Board and hand-offs made up to that point are
 * compared as well. BoardDifference also serves the round-trip checks.
 */
#include "fuzz/game_text_model.h"

#include <charconv>
#include <cstring>

#include "fuzz/fuzz_support.h"
#include "fuzz/text_model.h"
#include "model/scramble.h"
#include "model/screen_layout.h"

namespace nonogram::fuzz {
namespace {

constexpr char kCtrlZ = 26;

struct LoadFailed {
    std::string text;
};

// An error text quotes at most 200 bytes of a line and then "...": a character of several bytes
// that does not fit whole is left out whole.
std::string Quote(const std::string& line) {
    if (line.size() <= 200) return line;
    // A three-byte character at bytes 199..201 makes byte 200 a continuation byte: start steps
    // back to 199, and 199 bytes are kept. Three steps suffice, as a UTF-8 character has at most
    // four bytes. The line is longer than 200 here, so line[200] exists.
    std::size_t keep = 200;
    std::size_t start = keep;  // the first byte of the character that holds byte `keep`
    for (int back = 0;
         back < 3 && start > 0 && (static_cast<unsigned char>(line[start]) & 0xC0) == 0x80;
         ++back) {
        --start;
    }
    if ((static_cast<unsigned char>(line[keep]) & 0xC0) == 0x80) keep = start;
    return line.substr(0, keep) + "...";
}

// Blanks, a sign, decimal digits, a signed 32-bit value, nothing after.
std::int32_t Number(const std::string& line) {
    // A single digit, as nearly every cell line is: at once.
    if (line.size() == 1 && line[0] >= '0' && line[0] <= '9') return line[0] - '0';
    std::size_t i = line.find_first_not_of(' ');
    if (i == std::string::npos)
        throw LoadFailed{"'" + Quote(line) + "' is not a valid integer value"};
    bool negative = line[i] == '-';
    if (line[i] == '-' || line[i] == '+') ++i;
    std::string_view digits = std::string_view(line).substr(i);
    // from_chars takes a minus sign itself, so without this test "--5" would be read as 5.
    bool allDigits =
        !digits.empty() && digits.find_first_not_of("0123456789") == std::string_view::npos;
    std::int64_t magnitude = 0;
    auto [end, status] = std::from_chars(digits.data(), digits.data() + digits.size(), magnitude);
    std::int64_t value = negative ? -magnitude : magnitude;
    if (!allDigits || status != std::errc() || end != digits.data() + digits.size() ||
        value < INT32_MIN || value > INT32_MAX) {
        throw LoadFailed{"'" + Quote(line) + "' is not a valid integer value"};
    }
    return static_cast<std::int32_t>(value);
}

std::int32_t Within(const std::string& line, const char* name, std::int32_t low,
                    std::int32_t high) {
    // A line that is no number fails with the conversion text before the range is looked at. The
    // message shows the converted value, so "051" as a width gives "Grid width 51 is out of range
    // 1..50".
    std::int32_t value = Number(line);
    if (value < low || value > high) {
        throw LoadFailed{std::string(name) + " " + std::to_string(value) + " is out of range " +
                         std::to_string(low) + ".." + std::to_string(high)};
    }
    return value;
}

// Replays one load over the lines of the plain text: Run first, then Finish if nothing was thrown.
// b_ is the board inside out_, so out must outlive the Model and keeps what was written before a
// throw.
class Model {
  public:
    Model(std::string_view plain, ExpectedLoad& out, FileKind kind)
        : lines_(plain), out_(out), b_(out.board), puzzle_(kind == FileKind::Puzzle) {}

    // Reads, checks and hand-offs are interleaved in the order the loader must follow, because a
    // failed load is compared too. A puzzle 10 wide and 60 high yields ClearGrid and SizeWidth 10,
    // then throws on the height with GridHeight still as ClearBoard left it.
    void Head() {
        lines_.ReadLine(current_);
        if (puzzle_) Emit({HandOff::ClearGrid});
        b_.GridWidth = Within(current_, "Grid width", 1, 50);
        Emit({HandOff::SizeWidth, b_.GridWidth});
        lines_.ReadLine(current_);
        b_.GridHeight = Within(current_, "Grid height", 1, 49);
        Emit({HandOff::SizeHeight, b_.GridHeight});
        Emit({HandOff::ResetMiniature});
        if (puzzle_) {
            Emit({HandOff::RefreshPreview});
            Emit({HandOff::PaintAllTiles});
        } else {
            Emit({HandOff::PlacePreview});
            Emit({HandOff::ClearClueFrame});
        }
        lines_.ReadLine(current_);
        b_.TopDepth = Within(current_, "Top clue depth", 1, 12);
        lines_.ReadLine(current_);
        b_.LeftDepth = Within(current_, "Left clue depth", 1, 12);
        if (puzzle_) Emit({HandOff::ClearClueFrame});
        // This is the first section's keyword, left in current_ for Run to test.
        lines_.ReadLine(current_);
        Emit({HandOff::FillCornerBlock, b_.TopDepth, b_.LeftDepth});
    }

    // Grid lines past 50 and numbers past position 12 are converted but neither kept nor drawn.
    void Section(const char* closing, ClueTable& table, HandOff::Kind draw) {
        int p = 1, q = 1;
        for (;;) {
            lines_.ReadLine(current_);
            if (current_ == closing) return;
            if (current_ == "h") {
                ++p;
                q = 1;
                continue;
            }
            std::int32_t value = Number(current_);
            if (p <= 50 && q <= 12) {
                table[p][q] = value;
                // Goes by the text, not the value: "00" is also 0 but is handed off as not empty.
                bool empty = current_ == "0";
                Emit({draw, p, q, empty ? 0 : value, !empty});
            }
            ++q;
        }
    }

    // A block is 4901 lines, one for each index 100..5000. A saved text begins with its source's
    // text, so a game saved again can hold several blocks, and the last one wins. The end is
    // tested only between blocks, so a single extra line starts another whole block.
    void Blocks() {
        do {
            for (int index = 100; index <= 5000; ++index) {
                lines_.ReadLine(current_);
                // There is no range check: the value is cut to its low byte, so 256 stores 0 and
                // -1 stores 255.
                b_.Cells[index] = static_cast<std::uint8_t>(Number(current_));
            }
        } while (!lines_.AtEof());
        // Drawing waits until the last block has been read, so a bad cell line leaves no cell
        // hand-offs and earlier blocks are never painted.
        for (int index = 100; index <= 5000; ++index) {
            Emit({HandOff::PaintCellTile, CellColumn(index), CellRow(index), b_.Cells[index]});
            if (b_.Cells[index] == csFilled)
                Emit({HandOff::SetMiniPixel, CellColumn(index), CellRow(index), csFilled});
        }
    }

    // Section returns with its closing word in current_, so the column section leads on to the
    // second test. A text may also start at "vertical"; with neither word here nothing more is
    // read, the load still succeeds and closedAtEnd_ stays false.
    void Run() {
        Head();
        if (current_ == "gorizontal") Section("vertical", b_.ColumnClues, HandOff::ColumnClue);
        if (current_ == "vertical") {
            Section("end", b_.RowClues, HandOff::RowClue);
            if (!puzzle_) Blocks();
            closedAtEnd_ = lines_.AtEof();
        }
    }

    bool ClosedAtEnd() const { return closedAtEnd_; }

    // A saved game placed its preview in Head already, so only a puzzle does it here. The last
    // LayoutBoard value is one less for a saved game.
    void Finish() {
        const std::int32_t frame = ClueFrameExtent(b_.TopDepth, b_.GridHeight);
        if (puzzle_) {
            Emit({HandOff::PlacePreview});
            Emit({HandOff::RefreshPreview});
            Emit({HandOff::LayoutBoard, b_.GridWidth, b_.GridHeight, b_.TopDepth, b_.LeftDepth,
                  frame});
        } else {
            Emit({HandOff::RefreshPreview});
            Emit({HandOff::LayoutBoard, b_.GridWidth, b_.GridHeight, b_.TopDepth, b_.LeftDepth,
                  frame - 1});
        }
        Emit({HandOff::DrawMajorLines});
        Emit({HandOff::ShowBoard});
    }

  private:
    void Emit(HandOff handOff) { out_.handOffs.push_back(handOff); }

    TextModel lines_;
    ExpectedLoad& out_;
    Board& b_;
    bool puzzle_;
    std::string current_;
    bool closedAtEnd_ = false;
};

// Indexed by the enumerator, so the names must stay in the order of HandOff::Kind.
const char* KindName(HandOff::Kind kind) {
    static const char* const names[] = {
        "ClearGrid",       "SizeGrid width", "SizeGrid height", "ResetMiniature",
        "RefreshPreview",  "PlacePreview",   "PaintAllTiles",   "ClearClueFrame",
        "FillCornerBlock", "DrawColumnClue", "DrawRowClue",     "LayoutBoard",
        "DrawMajorLines",  "ShowBoard",      "PaintCellTile",   "SetMiniPixel"};
    return names[kind];
}

// Row 0 and column 0 are compared too: Section never writes them, so a loader that did would be
// noticed.
std::string TableDifference(const char* name, const ClueTable& a, const ClueTable& b) {
    for (int p = 0; p <= 50; ++p) {
        for (int q = 0; q <= 12; ++q) {
            if (a[p][q] != b[p][q]) {
                return std::string(name) + "[" + std::to_string(p) + "][" + std::to_string(q) +
                       "] " + std::to_string(a[p][q]) + " vs " + std::to_string(b[p][q]);
            }
        }
    }
    return "";
}

}  // namespace

std::string Describe(const HandOff& h) {
    return std::string(KindName(h.kind)) + " " + std::to_string(h.a) + " " + std::to_string(h.b) +
           " " + std::to_string(h.c) + " " + std::to_string(h.d) + " " + std::to_string(h.e);
}

std::string PlainTextOf(std::string_view stored) {
    std::string plain;
    PlainTextOf(stored, plain);
    return plain;
}

void PlainTextOf(std::string_view stored, std::string& plain) {
    const std::string_view readable = ReadablePart(stored);
    if (readable.empty()) {
        plain = TranscodedBytes(readable);
        return;
    }
    ScrambleInto(readable, plain);
}

ExpectedLoad ExpectLoad(std::string_view stored, const Board& before, FileKind kind) {
    ExpectedLoad out;
    ExpectLoad(stored, before, kind, out);
    return out;
}

void ExpectLoad(std::string_view stored, const Board& before, FileKind kind, ExpectedLoad& out) {
    ExpectLoadOfPlainText(PlainTextOf(stored), before, kind, out);
}

void ExpectLoadOfPlainText(const std::string& plain, const Board& before, FileKind kind,
                           ExpectedLoad& out) {
    // out may still hold the last input's results, as the load checks keep it in a static.
    // Whatever ClearBoard does not touch keeps its value from before, and the loader is expected
    // to leave it too.
    out.handOffs.clear();
    out.error.clear();
    out.savesWhole = false;
    out.board = before;
    ClearBoard(out.board);
    if (kind == FileKind::SavedGame) {
        out.handOffs.push_back({HandOff::ClearGrid});
        out.handOffs.push_back({HandOff::PaintAllTiles});
    }
    Model model(plain, out, kind);
    try {
        model.Run();
        model.Finish();
        // When this is true, the round-trip checks accept no refused save. ClosedAtEnd comes first
        // because back() needs a text that is not empty, and one that reached "end" is not. A
        // throw skips the assignment, leaving false.
        out.savesWhole =
            model.ClosedAtEnd() && plain.back() == '\n' && plain.find(kCtrlZ) == std::string::npos;
    } catch (const LoadFailed& failure) {
        out.error = failure.text;
    }
}

bool SameBoard(const Board& a, const Board& b) { return BoardDifference(a, b).empty(); }

std::string BoardDifference(const Board& a, const Board& b) {
    if (a.Cells == b.Cells && a.GridWidth == b.GridWidth && a.GridHeight == b.GridHeight &&
        a.TopDepth == b.TopDepth && a.LeftDepth == b.LeftDepth && a.SourceKind == b.SourceKind &&
        a.ColumnClues == b.ColumnClues && a.RowClues == b.RowClues &&
        a.ColumnRuns == b.ColumnRuns && a.RowRuns == b.RowRuns) {
        return "";
    }
    for (int i = 0; i <= 5000; ++i) {
        if (a.Cells[i] != b.Cells[i]) {
            return "Cells[" + std::to_string(i) + "] " + std::to_string(a.Cells[i]) + " vs " +
                   std::to_string(b.Cells[i]);
        }
    }
    auto field = [](const char* name, std::int32_t x, std::int32_t y) {
        return x == y ? std::string()
                      : std::string(name) + " " + std::to_string(x) + " vs " + std::to_string(y);
    };
    for (const std::string& d :
         {field("GridWidth", a.GridWidth, b.GridWidth),
          field("GridHeight", a.GridHeight, b.GridHeight),
          field("TopDepth", a.TopDepth, b.TopDepth), field("LeftDepth", a.LeftDepth, b.LeftDepth),
          field("SourceKind", a.SourceKind, b.SourceKind),
          TableDifference("ColumnClues", a.ColumnClues, b.ColumnClues),
          TableDifference("RowClues", a.RowClues, b.RowClues),
          TableDifference("ColumnRuns", a.ColumnRuns, b.ColumnRuns),
          TableDifference("RowRuns", a.RowRuns, b.RowRuns)}) {
        if (!d.empty()) return d;
    }
    return "";
}

namespace {

bool In(std::int32_t value, std::int32_t low, std::int32_t high) {
    return value >= low && value <= high;
}

// What the loaders promise the display whatever the file holds: sizes and depths inside the
// tables, clue glyphs at grid lines 1..50 and positions 1..12, cell tiles for indices 100..5000.
void CheckRanges(const HandOff& h) {
    switch (h.kind) {
        case HandOff::SizeWidth:
            Check(In(h.a, 1, 50), "SizeGrid width out of 1..50");
            break;
        case HandOff::SizeHeight:
            Check(In(h.a, 1, 49), "SizeGrid height out of 1..49");
            break;
        case HandOff::FillCornerBlock:
            Check(In(h.a, 1, 12) && In(h.b, 1, 12), "corner block depths out of 1..12");
            break;
        case HandOff::ColumnClue:
        case HandOff::RowClue:
            Check(In(h.a, 1, 50) && In(h.b, 1, 12),
                  "clue glyph outside lines 1..50, positions 1..12");
            break;
        case HandOff::LayoutBoard:
            Check(In(h.a, 1, 50) && In(h.b, 1, 49) && In(h.c, 1, 12) && In(h.d, 1, 12),
                  "LayoutBoard out of range");
            break;
        case HandOff::PaintCellTile:
        case HandOff::SetMiniPixel:
            Check(In(CellIndex(h.a, h.b), 100, 5000) && In(h.a, 0, kCellIndexStride - 1),
                  "cell hand-off outside indices 100..5000");
            break;
        default:
            break;
    }
}

}  // namespace

void CompareWithModel(const ExpectedLoad& expected, const Board& board, const std::string& error,
                      const std::vector<HandOff>& handOffs) {
    // The real hand-offs are held to fixed limits first, so a breach is reported as such even if
    // the model would expect the same hand-off.
    for (const HandOff& handOff : handOffs) CheckRanges(handOff);
    // The text of an exception ends at a NUL byte of the line it quotes.
    if (error != expected.error.substr(0, expected.error.find('\0'))) {
        Fail("error '" + error + "', expected '" + expected.error + "'");
    }
    // Tests the model's full text: the loader's may be cut at a NUL byte and so lack the ending
    // that IsKnownErrorText looks for.
    if (!error.empty() && !IsKnownErrorText(expected.error))
        Fail("unknown error text '" + error + "'");
    std::string difference = BoardDifference(board, expected.board);
    if (!difference.empty()) Fail("Board differs from the model (loader vs model): " + difference);
    // Runs to the end of the longer list. With 3 hand-offs made and 5 expected, i = 3 reports the
    // first missing one; Fail does not return, so both elements exist at the comparison below.
    for (std::size_t i = 0; i < handOffs.size() || i < expected.handOffs.size(); ++i) {
        if (i >= handOffs.size()) Fail("missing hand-off " + Describe(expected.handOffs[i]));
        if (i >= expected.handOffs.size()) Fail("extra hand-off " + Describe(handOffs[i]));
        if (!(handOffs[i] == expected.handOffs[i])) {
            Fail("hand-off " + std::to_string(i) + ": " + Describe(handOffs[i]) + ", expected " +
                 Describe(expected.handOffs[i]));
        }
    }
}

}  // namespace nonogram::fuzz
