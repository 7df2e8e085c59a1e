/*
 * Tests the reading and rewriting of the Markdown tables that record where each puzzle picture
 * comes from. ReadSourceRows turns the picture tables into rows, and WriteSourceRows puts changed
 * rows back into the same text, so the two are also checked as a round trip. ReadNoteRows reads
 * looser tables written by hand into notes, and FoldNote merges one note with a picture's existing
 * row, giving the row to keep or none. The texts are constants in memory, so no test touches a
 * file.
 */
#include "tools/puzzles/sources_file.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

namespace puzzles {
namespace {

// A SOURCES.md of the form the game keeps, small.
const char* const kSources =
    "# Sources\n"
    "\n"
    "| Source | Pictures |\n"
    "|---|---|\n"
    "| drawn by hand for this game | 9 |\n"
    "\n"
    "## Drawn here\n"
    "\n"
    "Drawn for this game.\n"
    "\n"
    "| N | Picture | Size | Source | How |\n"
    "|---|---|---|---|---|\n"
    "| 1 | penguin | 15 x 20 | drawn by hand for this game | cell by cell |\n"
    "| 7 | fir tree | 7 x 8 | drawn by hand for this game | cell by cell |\n"
    "\n"
    "## From public-domain clip art\n"
    "\n"
    "| N | Picture | Size | Source | How |\n"
    "|---|---|---|---|---|\n"
    "| 4 | lock | 12 x 15 | `tools/lock.svg` (N. B.) | rendered; none needed |\n"
    "\n"
    "## Rendered from free fonts\n"
    "\n"
    "| Font key | Font | Licence |\n"
    "|---|---|---|\n"
    "| MI | Material Icons | Apache License 2.0 |\n"
    "\n"
    "| N | Picture | Size | Source | How |\n"
    "|---|---|---|---|---|\n"
    "| 9 | watch | 18 x 26 | MI U+E334 | none needed |\n"
    "\n"
    "The end.\n";

// The section a row stands in decides its origin, as the Source cell alone need not name it. Four
// rows are expected: the count table at the top and the font key table have other headers and give
// no rows.
TEST(SourcesFile, ReadsThePictureRowsOfEachSection) {
    const std::vector<SourceRow> rows = ReadSourceRows(kSources);
    ASSERT_EQ(rows.size(), 4u);
    EXPECT_EQ(rows[0].Number, 1);
    EXPECT_EQ(rows[0].From, Origin::Drawn);
    EXPECT_EQ(rows[1].Title, "fir tree");
    EXPECT_EQ(rows[1].Size, "7 x 8");
    EXPECT_EQ(rows[2].From, Origin::ClipArt);
    EXPECT_EQ(rows[2].Source, "`tools/lock.svg` (N. B.)");
    EXPECT_EQ(rows[3].From, Origin::FontGlyph);
    EXPECT_EQ(rows[3].Source, "MI U+E334");
    EXPECT_EQ(rows[3].How, "none needed");
}

TEST(SourcesFile, RefusesATextWithoutItsTablesOrWithRowsOfAnotherForm) {
    const std::string sources = kSources;
    // Cutting at the heading takes away the whole font section, with its picture table.
    const std::string noFonts = sources.substr(0, sources.find("## Rendered"));
    std::string oldForm = sources;
    // The 16 characters replaced are exactly "| 7 | fir tree |". The rest of the row stays behind
    // the new text, so the row ends up with seven cells where its header names five.
    oldForm.replace(oldForm.find("| 7 | fir tree |"), 16, "| 7 | fir tree | 7 x 8 | x |");
    // The empty text is refused too: a text with no tables is an error, not an empty list.
    for (const std::string& text : {noFonts, oldForm, std::string()})
        EXPECT_THROW(ReadSourceRows(text), std::runtime_error) << text;
}

TEST(SourcesFile, WritesTheRowsInTheirSectionsByNumberAndCountsThem) {
    // The rows come in the order of the text: penguin, fir tree, lock, watch. The edits below rely
    // on these indexes.
    std::vector<SourceRow> rows = ReadSourceRows(kSources);
    // Renumbered, one picture moved from clip art to drawn by hand, a new glyph.
    rows[0].Number = 1;
    rows[1].Number = 3;
    // With origin Drawn the lock must leave the clip art table and appear in the hand-drawn one,
    // between numbers 1 and 3.
    rows[2] = {2, Origin::Drawn, "lock", "13 x 15", "drawn by hand for this game", "redrawn"};
    rows[3].Number = 5;
    // Number 4 is appended after number 5, so the expected text is reached only if the writer
    // sorts by number and does not keep the order of the vector.
    rows.push_back({4, Origin::FontGlyph, "star", "12 x 11", "FA U+F005", "none needed"});
    const std::string expected =
        "# Sources\n"
        "\n"
        "| Source | Pictures |\n"
        "|---|---|\n"
        "| drawn by hand for this game | 3 |\n"
        "| public-domain clip art (Open Clip Art Library) | 0 |\n"
        "| glyphs of free fonts | 2 |\n"
        "\n"
        "## Drawn here\n"
        "\n"
        "Drawn for this game.\n"
        "\n"
        "| N | Picture | Size | Source | How |\n"
        "|---|---|---|---|---|\n"
        "| 1 | penguin | 15 x 20 | drawn by hand for this game | cell by cell |\n"
        "| 2 | lock | 13 x 15 | drawn by hand for this game | redrawn |\n"
        "| 3 | fir tree | 7 x 8 | drawn by hand for this game | cell by cell |\n"
        "\n"
        "## From public-domain clip art\n"
        "\n"
        "| N | Picture | Size | Source | How |\n"
        "|---|---|---|---|---|\n"
        "\n"
        "## Rendered from free fonts\n"
        "\n"
        "| Font key | Font | Licence |\n"
        "|---|---|---|\n"
        "| MI | Material Icons | Apache License 2.0 |\n"
        "\n"
        "| N | Picture | Size | Source | How |\n"
        "|---|---|---|---|---|\n"
        "| 4 | star | 12 x 11 | FA U+F005 | none needed |\n"
        "| 5 | watch | 18 x 26 | MI U+E334 | none needed |\n"
        "\n"
        "The end.\n";
    // The old text serves as the template: headings, prose, the font key table and the closing
    // line come through unchanged, while picture rows and counts are made anew. The hand-drawn
    // count goes from 9 to 3, the rows actually given. Clip art, now without pictures, keeps its
    // table header and is counted as 0.
    const std::string written = WriteSourceRows(kSources, rows);
    EXPECT_EQ(written, expected);
    // An emptied table must still be readable, as the clip art section has no rows left here.
    EXPECT_EQ(ReadSourceRows(written).size(), rows.size()) << "it reads back";
}

// Notes as authors write them: tables of their own form, the columns named in the header.
const char* const kNotes =
    "# Notes\n"
    "\n"
    "| N | Old slug -> new slug | Size | Source | How |\n"
    "|---|---|---|---|---|\n"
    "| 010 | cup -> cup | 12 x 12 | drawn by hand for this game | redrawn: a mug; in 1-easy |\n"
    "| 011 | fox -> dropped | 9 x 9 | traced from openclipart `a/fox.svg`, public domain | "
    "dropped: read as a wolf |\n"
    "| 012 | hand | 29 x 35 | traced from openclipart `b/hand.svg` by B. P., public domain | "
    "moved: one contradiction; in 3-hard |\n"
    "| 013 | gears | 28 x 30 | traced from openclipart `c/gears.svg` by S. S., public domain | "
    "2 cells flipped for a foothold; in 4-very-hard |\n"
    "| 014 | ball | 34 x 34 | font glyph MI U+EA26 | none needed |\n"
    "| 015 | watch | 18 x 26 | a picture of unknown make | touched up |\n"
    "\n"
    "## Dropped\n"
    "\n"
    "| N | Slug | Size | Source | Why |\n"
    "|---|---|---|---|---|\n"
    "| 016 | star | 12 x 11 | Font Awesome glyph U+F005 | a bare sign |\n"
    "\n"
    "## Redrawn\n"
    "\n"
    "| Number | Old slug -> new slug | Size | Replaces | How | Rating |\n"
    "|---|---|---|---|---|---|\n"
    "| 017 | bishop -> chess-bishop | 13 x 15 | DejaVu Sans glyph U+265D | drawn by hand | 1 |\n"
    "| 018 | heart -> heart | 7 x 7 | hand drawing 5 x 5 | redrawn larger |\n"
    "\n"
    "## New\n"
    "\n"
    "| N | Slug | Size | How |\n"
    "|---|---|---|---|\n"
    "| 300 | snail | 15 x 11 | spiral shell, foot |\n"
    "| 301 | new: church | 20 x 26 | steeple with cross |\n"
    "\n"
    "| 302 | no header above, so no note |\n";

// Columns are found by their header names, as the tables differ in number and order of columns.
// Number 302 follows a blank line with no header of its own, so it gives no note and eleven
// remain.
TEST(SourcesFile, ReadsNotesOfTheirAuthorsForms) {
    const std::vector<NoteRow> notes = ReadNoteRows(kNotes);
    // What one note should become. An empty origin stands for a source the reader does not
    // recognise, as with number 15, whose source text is then kept as written.
    struct Expected {
        int number;
        bool dropped, movedOnly, redrawn;
        std::optional<Origin> from;
        const char* source;
        const char* how;
    };
    // The texts are tidied on reading: "010" becomes 10, and "redrawn: a mug; in 1-easy" loses its
    // last part. A clip art source shrinks to the quoted path, with the author in brackets if one
    // is given. Both "font glyph MI U+EA26" and "Font Awesome glyph U+F005" end as a key and a
    // code point. Tables without a Source column give hand-drawn pictures, and a glyph under
    // Replaces is mentioned in the source, while the earlier hand drawing of 18 is not.
    const Expected expected[] = {
        {10, false, false, true, Origin::Drawn, "drawn by hand for this game", "redrawn: a mug"},
        {11, true, false, false, Origin::ClipArt, "`a/fox.svg`", "dropped: read as a wolf"},
        {12, false, true, false, Origin::ClipArt, "`b/hand.svg` (B. P.)",
         "moved: one contradiction"},
        {13, false, false, false, Origin::ClipArt, "`c/gears.svg` (S. S.)",
         "2 cells flipped for a foothold"},
        {14, false, false, false, Origin::FontGlyph, "MI U+EA26", "none needed"},
        {15, false, false, false, std::nullopt, "a picture of unknown make", "touched up"},
        {16, true, false, false, Origin::FontGlyph, "FA U+F005", "a bare sign"},
        {17, false, false, true, Origin::Drawn,
         "drawn by hand for this game (replaces the DejaVu Sans glyph U+265D)", "drawn by hand"},
        {18, false, false, true, Origin::Drawn, "drawn by hand for this game", "redrawn larger"},
        {300, false, false, false, Origin::Drawn, "drawn by hand for this game",
         "spiral shell, foot"},
        {301, false, false, true, Origin::Drawn, "drawn by hand for this game",
         "steeple with cross"},
    };
    // The loop runs over the notes and indexes the expected list with the same number, so a
    // difference in length has to stop the test here.
    ASSERT_EQ(notes.size(), std::size(expected));
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const NoteRow& note = notes[i];
        const Expected& e = expected[i];
        // Failures then name the picture's number, not the position in the list.
        SCOPED_TRACE(e.number);
        EXPECT_EQ(note.Number, e.number);
        EXPECT_EQ(note.Dropped, e.dropped);
        EXPECT_EQ(note.MovedOnly, e.movedOnly);
        EXPECT_EQ(note.Redrawn, e.redrawn);
        // Both sides are optional, so an unrecognised origin matches only an expected empty one.
        EXPECT_EQ(note.From, e.from);
        EXPECT_EQ(note.Source, e.source);
        EXPECT_EQ(note.How, e.how);
    }
}

TEST(SourcesFile, FoldsANoteIntoThePicturesRow) {
    // The existing row that most cases start from; its How text already has two parts, which shows
    // whether a note is appended or takes its place.
    const SourceRow clipArt{13,        Origin::ClipArt,         "gears",
                            "28 x 30", "`c/gears.svg` (S. S.)", "rendered; none needed"};
    // Only the flags and the origin vary between cases. The source and how texts are fixed and
    // differ from the row's, so the result shows which side each field was taken from.
    const auto note = [](bool dropped, bool moved, bool redrawn, std::optional<Origin> from) {
        return NoteRow{13, dropped, moved, redrawn, from, "new source", "new how"};
    };
    // An empty row means the picture has none yet, an empty note that nobody wrote about it, and
    // an empty result that no row is to be kept.
    struct Case {
        const char* name;
        std::optional<SourceRow> row;
        std::optional<NoteRow> note;
        std::optional<SourceRow> folded;
    };
    // A note replaces source and how when it is marked redrawn or its origin differs from the
    // row's; otherwise its how is appended, giving "rendered; none needed; new how". Title and
    // size stay those of the row. A note that only records a move, or has no known origin, leaves
    // the row alone. Without a row, a note with a known origin makes one with empty title and
    // size, unless the picture was dropped.
    const Case cases[] = {
        {"no note", clipArt, std::nullopt, clipArt},
        {"touched up: the note's text is added", clipArt,
         note(false, false, false, Origin::ClipArt),
         SourceRow{13, Origin::ClipArt, "gears", "28 x 30", "`c/gears.svg` (S. S.)",
                   "rendered; none needed; new how"}},
        {"redrawn: the note replaces the row", clipArt, note(false, false, true, Origin::ClipArt),
         SourceRow{13, Origin::ClipArt, "gears", "28 x 30", "new source", "new how"}},
        {"drawn anew by hand: the note replaces the row", clipArt,
         note(false, false, false, Origin::Drawn),
         SourceRow{13, Origin::Drawn, "gears", "28 x 30", "new source", "new how"}},
        {"only moved", clipArt, note(false, true, false, Origin::ClipArt), clipArt},
        {"of no origin this reads", clipArt, note(false, false, false, std::nullopt), clipArt},
        {"a new picture", std::nullopt, note(false, false, true, Origin::Drawn),
         SourceRow{13, Origin::Drawn, "", "", "new source", "new how"}},
        {"a new picture of no origin this reads", std::nullopt,
         note(false, false, true, std::nullopt), std::nullopt},
        {"dropped", std::nullopt, note(true, false, false, Origin::Drawn), std::nullopt},
        {"neither row nor note", std::nullopt, std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        const std::optional<SourceRow> folded = FoldNote(c.row, c.note);
        // Checked before the fields, because the comparisons below dereference both sides.
        ASSERT_EQ(folded.has_value(), c.folded.has_value()) << c.name;
        // Both are empty here, so there are no fields to compare and the next case follows.
        if (!folded) continue;
        EXPECT_EQ(folded->From, c.folded->From) << c.name;
        EXPECT_EQ(folded->Title, c.folded->Title) << c.name;
        EXPECT_EQ(folded->Source, c.folded->Source) << c.name;
        EXPECT_EQ(folded->How, c.folded->How) << c.name;
    }
}

}  // namespace
}  // namespace puzzles
