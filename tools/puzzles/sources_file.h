// assets/puzzles/SOURCES.md, where each picture's origin and licence are written down, and the
// notes that authors working on a branch of their own keep beside it (NOTES-<name>.md).
//
// SOURCES.md is prose with tables. A summary table (header "| Source | Pictures |") counts the
// pictures of each origin. Each origin has a section of its own (its heading names it: "Drawn
// here", "... clip art", "... fonts") with one picture table, header
// "| N | Picture | Size | Source | How |": number, title, width x height, where the picture comes
// from (for a font glyph the font's key and the code point, "MI U+E334") and how it was made.
//
// A note is a table row too, "| N | name | Size | Source | How |" or with fewer or more columns;
// its table's header names the columns (the first "N" or "Number", then "Source", "Replaces",
// "How", "Why"; others are not read), and a row under a
// heading that says "Dropped", or whose name or text says it was dropped, tells of a picture
// that is gone.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace puzzles {

enum class Origin { Drawn, ClipArt, FontGlyph };

// The words the summary table counts an origin by.
const char* OriginWords(Origin origin);

struct SourceRow {
    int Number = 0;
    Origin From = Origin::Drawn;
    std::string Title;
    std::string Size;
    std::string Source;
    std::string How;
};

// The picture rows of SOURCES.md, in the order they stand. Throws std::runtime_error when the
// text lacks a section or table of the form above.
std::vector<SourceRow> ReadSourceRows(std::string_view text);

// SOURCES.md with its picture tables holding `rows` (each in the section of its origin, by
// number) and its summary table counting them; the prose stays as it is.
std::string WriteSourceRows(std::string_view text, std::vector<SourceRow> rows);

struct NoteRow {
    int Number = 0;
    bool Dropped = false;        // the picture is gone
    bool MovedOnly = false;      // only moved to another grade: its drawing is unchanged
    bool Redrawn = false;        // drawn anew: its text replaces what was written of the old one
    std::optional<Origin> From;  // nothing when the row does not say in words this reads
    std::string Source;
    std::string How;  // without what it says of the grade folder ("in 3-hard")
};

// The rows of a notes file, in the order they stand.
std::vector<NoteRow> ReadNoteRows(std::string_view text);

// A picture's row after the notes: `note` (the last one of its number) replaces the row of a
// picture drawn anew or of another origin, adds to the text of a touched-up one, and leaves
// the row of a picture that only moved as it was. Nothing when there is neither a row nor a note
// that says where the picture comes from.
std::optional<SourceRow> FoldNote(const std::optional<SourceRow>& row,
                                  const std::optional<NoteRow>& note);

}  // namespace puzzles
