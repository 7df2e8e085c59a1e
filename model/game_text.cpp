#include "model/game_text.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "model/errors.h"
#include "model/number_conversion.h"
#include "model/work_file.h"

namespace nonogram {
namespace {

// The keywords of the text: the openings of the column and the row section, the end of the row
// section, the line between two grid lines' numbers, and the line of a grid line without runs.
constexpr std::string_view kColumnSection = "gorizontal";
constexpr std::string_view kRowSection = "vertical";
constexpr std::string_view kTextEnd = "end";
constexpr std::string_view kNextGridLine = "h";
constexpr std::string_view kNoRuns = "0";

using DrawClue = void (BoardView::*)(std::int32_t, std::int32_t, std::optional<std::int32_t>);

// A line of the text in bounded memory, whatever its length: its first bytes, one more than an
// error quotes (so that a longer line is quoted as cut, see QuotedValue), its length, and, for a
// line longer than that, its value as a number, taken as the rest goes by. A keyword, a number
// and an error read from it are those of the whole line.
class BoundedLine final : public LineSink {
  public:
    void Read(TextReader& text) {
        head_.clear();
        length_ = 0;
        number_ = IntegerScan();
        text.ReadLine(*this);
    }

    void Append(std::string_view run) override {
        if (length_ > kKeptBytes) {
            number_.Feed(run);
            length_ += run.size();
            return;
        }
        length_ += run.size();
        const std::size_t taken = std::min(run.size(), kKeptBytes - head_.size());
        head_.append(run.substr(0, taken));
        if (length_ > kKeptBytes) {
            number_.Feed(head_);
            number_.Feed(run.substr(taken));
        }
    }

    bool operator==(std::string_view keyword) const {
        return length_ == head_.size() && head_ == keyword;
    }

    // The line's value; ConvertError quoting the line when it is no number.
    std::int32_t Convert() const {
        if (length_ == head_.size()) return ConvertLine(head_);
        std::optional<std::int32_t> value = number_.Value();
        if (!value) throw ConvertError(head_);
        return *value;
    }

  private:
    static constexpr std::size_t kKeptBytes = kQuotedLength + 1;

    std::string head_;
    std::size_t length_ = 0;
    IntegerScan number_;
};

class GameTextReader {
  public:
    GameTextReader(TextReader& text, Board& board, BoardView& view, LoadKind kind)
        : text_(text), board_(board), view_(view), kind_(kind) {}

    void Run() {
        ReadHead();
        if (line_ == kColumnSection) {
            ReadSection(kRowSection, board_.ColumnClues, &BoardView::DrawColumnClue);
        }
        if (line_ == kRowSection) {
            ReadSection(kTextEnd, board_.RowClues, &BoardView::DrawRowClue);
            if (kind_ == LoadKind::SavedGame) ReadCellBlocks();
        }
    }

  private:
    bool Puzzle() const { return kind_ == LoadKind::Puzzle; }
    void Next() { line_.Read(text_); }

    // The current line as a number within low..high; the name says which value it is.
    std::int32_t Limited(const char* name, std::int32_t low, std::int32_t high) const {
        std::int32_t value = line_.Convert();
        if (value < low || value > high) {
            throw GameError(std::string(name) + " " + std::to_string(value) + " is out of range " +
                            std::to_string(low) + ".." + std::to_string(high));
        }
        return value;
    }

    void ReadHead() {
        Next();
        if (Puzzle()) view_.ClearGrid();
        board_.GridWidth = Limited("Grid width", 1, kMaxColumns);
        view_.SizeGrid(GridAxis::Width, board_.GridWidth);

        Next();
        board_.GridHeight = Limited("Grid height", 1, kMaxRows);
        view_.SizeGrid(GridAxis::Height, board_.GridHeight);
        view_.ResetMiniature();
        if (Puzzle()) {
            view_.RefreshPreview();
            view_.PaintAllTiles();
        } else {
            view_.PlacePreview();
            view_.ClearClueFrame();
        }

        Next();
        board_.TopDepth = Limited("Top clue depth", 1, kCluePositions);
        Next();
        board_.LeftDepth = Limited("Left clue depth", 1, kCluePositions);
        if (Puzzle()) view_.ClearClueFrame();

        Next();
        view_.FillCornerBlock(board_.TopDepth, board_.LeftDepth);
    }

    // Number lines and "h" lines up to the closing keyword, which stays the current line. Each
    // number goes to the next position of the current clue line; "h" starts the next clue line.
    void ReadSection(std::string_view closing, ClueTable& table, DrawClue draw) {
        std::int32_t clueLine = 1;
        std::int32_t position = 1;
        for (;;) {
            Next();
            if (line_ == closing) return;
            if (line_ == kNextGridLine) {
                clueLine = std::min(clueLine + 1, kClueLines + 1);
                position = 1;
                continue;
            }
            std::int32_t value = line_.Convert();
            if (clueLine <= kClueLines && position <= kCluePositions) {
                table[clueLine][position] = value;
                std::optional<std::int32_t> clue;
                if (line_ != kNoRuns) clue = value;
                (view_.*draw)(clueLine, position, clue);
            }
            position = std::min(position + 1, kCluePositions + 1);
        }
    }

    // One block of 4901 cell lines after another while text follows; the last block counts.
    void ReadCellBlocks() {
        do {
            for (std::int32_t index = kFirstCellIndex; index <= kLastCellIndex; ++index) {
                Next();
                board_.Cells[index] =
                    static_cast<std::uint8_t>(static_cast<std::uint32_t>(line_.Convert()) & 0xFFu);
            }
        } while (!text_.AtEof());
        PaintCells();
    }

    // Every cell of the table to its tile; filled cells also to the miniature.
    void PaintCells() {
        for (std::int32_t index = kFirstCellIndex; index <= kLastCellIndex; ++index) {
            std::int32_t column = CellColumn(index);
            std::int32_t row = CellRow(index);
            std::uint8_t state = board_.Cells[index];
            view_.PaintCellTile(column, row, state);
            if (state == csFilled) view_.SetMiniPixel(column, row, state);
        }
    }

    TextReader& text_;
    Board& board_;
    BoardView& view_;
    LoadKind kind_;
    BoundedLine line_;
};

// The numbers of one section, each grid line's nearest the grid first.
void AppendSection(std::vector<std::string>& text, const std::vector<std::vector<int>>& lines) {
    for (std::size_t p = 0; p < lines.size(); ++p) {
        if (p > 0) text.emplace_back(kNextGridLine);
        if (lines[p].empty()) text.emplace_back(kNoRuns);
        for (auto run = lines[p].rbegin(); run != lines[p].rend(); ++run)
            text.push_back(std::to_string(*run));
    }
}

}  // namespace

void ReadGameText(TextReader& text, Board& board, BoardView& view, LoadKind kind) {
    GameTextReader(text, board, view, kind).Run();
}

void ReadScrambledGame(const std::string& fileName, Board& board, BoardView& view, LoadKind kind) {
    TextWriter work = DescrambleToWorkFile(fileName);
    TextReader text = ReopenWorkFile(work);
    ReadGameText(text, board, view, kind);
    text.Close();
    EraseWorkFile(work);
}

std::vector<std::string> PuzzleTextLines(const PuzzleTextHead& head,
                                         const std::vector<std::vector<int>>& columns,
                                         const std::vector<std::vector<int>>& rows) {
    std::vector<std::string> text = {std::to_string(head.Width), std::to_string(head.Height),
                                     std::to_string(head.TopDepth), std::to_string(head.LeftDepth),
                                     std::string(kColumnSection)};
    AppendSection(text, columns);
    text.emplace_back(kRowSection);
    AppendSection(text, rows);
    text.emplace_back(kTextEnd);
    return text;
}

void WriteCellBlock(const Board& board, TextWriter& text) {
    // The whole block is put together first and written at once.
    constexpr std::size_t kMostBytes = 5 * kBlockLines;
    char block[kMostBytes];
    std::size_t size = 0;
    for (std::int32_t index = kFirstCellIndex; index <= kLastCellIndex; ++index) {
        // The decimal value of the byte, then CR LF.
        const unsigned value = board.Cells[index];
        if (value >= 100) block[size++] = static_cast<char>('0' + value / 100);
        if (value >= 10) block[size++] = static_cast<char>('0' + value / 10 % 10);
        block[size++] = static_cast<char>('0' + value % 10);
        block[size++] = '\r';
        block[size++] = '\n';
    }
    text.Write(std::string_view(block, size));
}

}  // namespace nonogram
