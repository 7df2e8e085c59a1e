/*
 * Reads the picture tables of SOURCES.md and the tables of the authors' notes, folds a note into a
 * picture's row, and writes the tables back into the surrounding prose. Both readers and the
 * writer walk the text line by line, carrying the current heading and whether they are inside a
 * table. Notes are loosely worded, so their origin and kind are found by searching for key words,
 * whereas SOURCES.md must have its exact headers. The functions share no changing state; what one
 * returns is handed to the next by the caller.
 */
#include "tools/puzzles/sources_file.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <map>
#include <regex>
#include <stdexcept>

namespace puzzles {
namespace {

constexpr std::string_view kPictureHeader = "| N | Picture | Size | Source | How |";
constexpr std::string_view kPictureSeparator = "|---|---|---|---|---|";
constexpr std::string_view kSummaryHeader = "| Source | Pictures |";
constexpr std::string_view kSummarySeparator = "|---|---|";
// The order of the rows in the summary table, and the list of origins that must each have a
// picture table.
constexpr std::array<Origin, 3> kOrigins = {Origin::Drawn, Origin::ClipArt, Origin::FontGlyph};

std::string Lower(std::string_view text) {
    std::string lower(text);
    // std::tolower is undefined for negative values, which a plain char can have for bytes beyond
    // ASCII, hence the cast.
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return lower;
}

bool Contains(std::string_view text, std::string_view part) {
    return text.find(part) != std::string_view::npos;
}

std::string Trim(std::string_view text) {
    std::size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return std::string(text.substr(begin, end - begin));
}

// The views point into the text, which must outlive them. A final newline adds no empty line, but
// empty lines in between are kept, so joining the lines with newlines gives the text back.
std::vector<std::string_view> Lines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        lines.push_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return lines;
}

bool IsTableLine(std::string_view line) { return line.starts_with("|"); }

// The cells of a table row "| a | b | c |", trimmed.
std::vector<std::string> Cells(std::string_view line) {
    std::vector<std::string> cells;
    const std::string trimmed = Trim(line);
    std::string_view rest(trimmed);
    // The line must start with a bar, which callers check with IsTableLine; on an empty view this
    // would be undefined.
    rest.remove_prefix(1);
    // Without this the closing bar would yield an extra empty cell at the end.
    if (rest.ends_with("|")) rest.remove_suffix(1);
    while (true) {
        const std::size_t bar = rest.find('|');
        cells.push_back(Trim(rest.substr(0, bar)));
        // The test follows the push, so even a lone bar gives one empty cell and callers may use
        // front() unchecked.
        if (bar == std::string_view::npos) break;
        rest = rest.substr(bar + 1);
    }
    return cells;
}

// The counterpart of Cells: the cells 7 and Fox become "| 7 | Fox |". A bar inside a cell is not
// escaped and would be read back as two cells.
std::string Row(const std::vector<std::string>& cells) {
    std::string line = "|";
    for (const std::string& cell : cells) line += " " + cell + " |";
    return line;
}

std::optional<int> Number(const std::string& cell) {
    // Digits only, and at most four of them, so std::stoi can neither throw nor overflow. An empty
    // cell, "-3" and the dashes of a separator row give nothing.
    if (cell.empty() || cell.size() > 4 ||
        !std::all_of(cell.begin(), cell.end(),
                     [](unsigned char c) { return std::isdigit(c) != 0; }))
        return std::nullopt;
    return std::stoi(cell);
}

// The origin whose section a heading of SOURCES.md opens.
std::optional<Origin> SectionOrigin(std::string_view heading) {
    // Headings of any other level give nothing, and since callers assign the result as it is, such
    // a heading ends the section before it.
    if (!heading.starts_with("## ")) return std::nullopt;
    const std::string lower = Lower(heading);
    if (Contains(lower, "drawn here")) return Origin::Drawn;
    if (Contains(lower, "clip art")) return Origin::ClipArt;
    if (Contains(lower, "fonts")) return Origin::FontGlyph;
    return std::nullopt;
}

// Where a note says a picture comes from, in the words the authors use.
std::optional<Origin> OriginOfWords(std::string_view source) {
    static const std::regex fontKey("\\b(FA|MI|SY|DV) U\\+[0-9A-Fa-f]{4,6}\\b");
    const std::string lower = Lower(source);
    // The order of the tests decides when words of several origins meet: "drawn by hand after a
    // glyph" is Drawn, and "traced from a glyph" is ClipArt.
    if (lower.starts_with("drawn") || Contains(lower, "drawn by hand") ||
        Contains(lower, "drawn here"))
        return Origin::Drawn;
    if (Contains(lower, "traced") || Contains(lower, "openclipart") ||
        Contains(lower, "clip art") || Contains(lower, "clip-art"))
        return Origin::ClipArt;
    const std::string text(source);
    // The key pattern is matched against the original text, because its capitals would be lost in
    // the lower-case copy.
    if (Contains(lower, "glyph") || std::regex_search(text, fontKey)) return Origin::FontGlyph;
    return std::nullopt;
}

// A font glyph as the credits name it: the font's key and the code point, "MI U+E334".
std::string FontKeyOf(std::string_view source) {
    static const std::regex keyed("\\b(FA|MI|SY|DV) U\\+([0-9A-Fa-f]{4,6})\\b");
    static const std::regex codePoint("U\\+([0-9A-Fa-f]{4,6})\\b");
    const std::string text(source);
    std::smatch match;
    // A key written right before the code point wins over any font name elsewhere in the text.
    if (std::regex_search(text, match, keyed)) return match[1].str() + " U+" + match[2].str();
    // Without a code point there is nothing to build a key from, so the text is kept word for
    // word.
    if (!std::regex_search(text, match, codePoint)) return text;
    const std::string lower = Lower(source);
    const char* key = Contains(lower, "font awesome") ? "FA"
                      : Contains(lower, "material")   ? "MI"
                      : Contains(lower, "symbola")    ? "SY"
                      : Contains(lower, "dejavu")     ? "DV"
                                                      : nullptr;
    // "Material icon U+E334" becomes "MI U+E334". A code point with no font named beside it leaves
    // the text as it was.
    return key ? std::string(key) + " U+" + match[1].str() : text;
}

// A drawing of the Open Clip Art Library as the tables name it: "`path` (author)".
std::string ClipArtOf(std::string_view source) {
    static const std::regex traced(
        "traced from openclipart (`[^`]+`)(?: by ([^,]+))?, public domain");
    const std::string text(source);
    std::smatch match;
    // The whole text has to fit the pattern, so a source with further remarks is kept in full and
    // nothing of it is lost. The author is optional, and a name with a comma in it does not fit.
    if (!std::regex_match(text, match, traced)) return text;
    return match[2].matched ? match[1].str() + " (" + match[2].str() + ")" : match[1].str();
}

// The text of a note without what it says of the grade folder the picture went to.
std::string WithoutGradeFolder(const std::string& how) {
    // Anchored at the end, it removes only a closing remark: "redrawn larger; now in 3-hard."
    // becomes "redrawn larger", while a folder named in mid-sentence stays.
    static const std::regex folder(
        "[;,]?\\s*(?:now )?in [1-4]-(?:easy|medium|hard|very-hard)\\s*\\.?\\s*$");
    return std::regex_replace(how, folder, "");
}

// The columns of a notes table, found by their names in its header.
struct NoteColumns {
    // The value -1 marks a column that the header lacks; CellAt turns it into an empty string.
    int Source = -1;
    int Replaces = -1;
    int How = -1;
};

NoteColumns ColumnsOf(const std::vector<std::string>& header) {
    NoteColumns columns;
    for (std::size_t i = 0; i < header.size(); ++i) {
        const std::string name = Lower(header[i]);
        const int index = static_cast<int>(i);
        if (name == "source") columns.Source = index;
        if (name == "replaces") columns.Replaces = index;
        // A "how" column wins over "why" on either side of it: "why" is taken only while no column
        // is set, and a later "how" replaces it.
        if (name == "how" || (name == "why" && columns.How < 0)) columns.How = index;
    }
    return columns;
}

std::string CellAt(const std::vector<std::string>& cells, int index) {
    // Rows may be shorter than their header; a cell that is not there reads as empty.
    return index >= 0 && static_cast<std::size_t>(index) < cells.size()
               ? cells[static_cast<std::size_t>(index)]
               : std::string();
}

}  // namespace

const char* OriginWords(Origin origin) {
    switch (origin) {
        case Origin::Drawn:
            return "drawn by hand for this game";
        case Origin::ClipArt:
            return "public-domain clip art (Open Clip Art Library)";
        case Origin::FontGlyph:
            break;
    }
    return "glyphs of free fonts";
}

std::vector<SourceRow> ReadSourceRows(std::string_view text) {
    std::vector<SourceRow> rows;
    std::optional<Origin> section;
    std::map<Origin, bool> tableSeen;
    bool inTable = false;
    for (std::string_view line : Lines(text)) {
        if (line.starts_with("#")) {
            // A heading without a known origin clears the section, so a table with the picture
            // header below it is passed over.
            section = SectionOrigin(line);
            inTable = false;
            continue;
        }
        if (!IsTableLine(line)) {
            inTable = false;
            continue;
        }
        if (section && line == kPictureHeader) {
            inTable = true;
            tableSeen[*section] = true;
            continue;
        }
        // Rows of other tables, such as the summary, are passed over here, because only the exact
        // picture header sets inTable.
        if (!inTable || line == kPictureSeparator) continue;
        const std::vector<std::string> cells = Cells(line);
        const std::optional<int> number = Number(cells.front());
        // A malformed row throws rather than being skipped, since it would vanish when the tables
        // are written anew. A bar within a cell also ends here, as it makes a sixth cell.
        if (cells.size() != 5 || !number)
            throw std::runtime_error("SOURCES.md: a picture row of another form: " +
                                     std::string(line));
        // The section has a value here: inTable is set only within a section, and every heading
        // clears it.
        rows.push_back({*number, *section, cells[1], cells[2], cells[3], cells[4]});
    }
    // Checked for every origin once the text is read. An origin's table may be empty, but its
    // header must be there, because WriteSourceRows puts rows only below an existing header.
    for (Origin origin : kOrigins)
        if (!tableSeen[origin])
            throw std::runtime_error(std::string("SOURCES.md: no table of the pictures ") +
                                     OriginWords(origin));
    return rows;
}

std::string WriteSourceRows(std::string_view text, std::vector<SourceRow> rows) {
    // The vector is the function's own copy, so the caller's order stays. Sorting once lets each
    // table below simply pick its rows in turn.
    std::sort(rows.begin(), rows.end(),
              [](const SourceRow& a, const SourceRow& b) { return a.Number < b.Number; });
    std::string out;
    const auto put = [&out](std::string_view line) {
        out += line;
        out += '\n';
    };
    std::optional<Origin> section;
    bool skipping = false;  // the old rows of a table written anew
    const std::vector<std::string_view> lines = Lines(text);
    for (std::string_view line : lines) {
        // After a rewritten header, the old separator and rows are dropped up to the first line
        // that is no table line. The new ones have already been put out.
        if (skipping && IsTableLine(line)) continue;
        skipping = false;
        // Set before the header test below, which needs the origin of the section it stands in.
        if (line.starts_with("#")) section = SectionOrigin(line);
        put(line);
        if (line == kSummaryHeader) {
            put(kSummarySeparator);
            for (Origin origin : kOrigins) {
                // Counted from the rows passed in, not from the text, so the numbers fit the
                // tables written further down.
                const auto count = std::count_if(
                    rows.begin(), rows.end(), [&](const SourceRow& r) { return r.From == origin; });
                put(Row({OriginWords(origin), std::to_string(count)}));
            }
            skipping = true;
        } else if (section && line == kPictureHeader) {
            put(kPictureSeparator);
            for (const SourceRow& row : rows)
                if (row.From == *section)
                    put(Row(
                        {std::to_string(row.Number), row.Title, row.Size, row.Source, row.How}));
            skipping = true;
        }
    }
    // Each line was put with a newline; the last one is taken off again when the text had none.
    // Empty text leaves nothing to take off.
    if (!text.ends_with('\n') && !out.empty()) out.pop_back();
    return out;
}

std::vector<NoteRow> ReadNoteRows(std::string_view text) {
    std::vector<NoteRow> notes;
    std::string heading;
    NoteColumns columns;
    bool inTable = false;
    for (std::string_view line : Lines(text)) {
        if (line.starts_with("#")) {
            // Headings of every level count here, and each replaces the last, so "Dropped" holds
            // only until the next heading.
            heading = Lower(line);
            inTable = false;
            continue;
        }
        if (!IsTableLine(line)) {
            inTable = false;
            continue;
        }
        const std::vector<std::string> cells = Cells(line);
        const std::string first = Lower(cells.front());
        if (first == "n" || first == "no" || first == "number") {
            // Read anew for each table, so tables of different layouts can follow one another in a
            // file.
            columns = ColumnsOf(cells);
            inTable = true;
            continue;
        }
        const std::optional<int> number = Number(cells.front());
        // This passes over separator rows, rows without a plain number and tables whose header
        // does not begin with a number column.
        if (!inTable || !number) continue;
        NoteRow note;
        note.Number = *number;
        // The name is taken by position, the second cell, whatever the header calls it.
        const std::string name = Lower(CellAt(cells, 1));
        // The remark on the folder goes first, so that it does not end up in the How text that
        // FoldNote copies or appends.
        note.How = WithoutGradeFolder(CellAt(cells, columns.How));
        const std::string how = Lower(note.How);
        note.Dropped =
            Contains(heading, "dropped") || Contains(name, "dropped") || how.starts_with("dropped");
        // Only the opening word counts: "moved, ears mended" is a plain move, while "ears mended,
        // moved" is a touch-up.
        note.MovedOnly = how.starts_with("moved");
        note.Redrawn = name.starts_with("new") || how.starts_with("redrawn") ||
                       how.starts_with("drawn") || how.starts_with("new") ||
                       how.starts_with("traced");
        if (columns.Source >= 0) {
            const std::string source = CellAt(cells, columns.Source);
            note.From = OriginOfWords(source);
            note.Source = note.From == Origin::FontGlyph ? FontKeyOf(source)
                          : note.From == Origin::ClipArt ? ClipArtOf(source)
                                                         : source;
        } else {
            // Without a column of its origin the table lists drawings made here; a column of
            // what it replaces names the drawing it took the place of.
            note.From = Origin::Drawn;
            note.Source = OriginWords(Origin::Drawn);
            const std::string replaces = CellAt(cells, columns.Replaces);
            // With "fox" in the column the source reads "drawn by hand for this game (replaces the
            // fox)". If an earlier hand drawing was replaced, nothing is added.
            if (!replaces.empty() && !Lower(replaces).starts_with("hand drawing"))
                note.Source += " (replaces the " + replaces + ")";
        }
        notes.push_back(std::move(note));
    }
    return notes;
}

std::optional<SourceRow> FoldNote(const std::optional<SourceRow>& row,
                                  const std::optional<NoteRow>& note) {
    // In these cases the note says nothing new about the drawing, so the row comes back unchanged,
    // or empty if there was none. That holds for a dropped picture too: taking its row away is not
    // done here.
    if (!note || note->Dropped || note->MovedOnly || !note->From) return row;
    // Same origin and not redrawn means a touch-up: "drawn from memory" with the note "ears
    // mended" becomes "drawn from memory; ears mended", and the source stays.
    if (row && row->From == *note->From && !note->Redrawn) {
        SourceRow touched = *row;
        if (!note->How.empty()) touched.How += "; " + note->How;
        return touched;
    }
    SourceRow fresh;
    fresh.Number = note->Number;
    fresh.From = *note->From;
    // Title and size come from the old row because a NoteRow carries neither. For a picture that
    // had no row both stay empty in the result.
    if (row) {
        fresh.Title = row->Title;
        fresh.Size = row->Size;
    }
    fresh.Source = note->Source;
    fresh.How = note->How;
    return fresh;
}

}  // namespace puzzles
