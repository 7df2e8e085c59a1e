/*
 * Turns puzzle XML into a NonPuzzle and back. On reading, expat's callbacks build a tree of
 * Element values, and the reader functions then pick children and attributes out of it by name,
 * throwing NonFormatError with a message that says where the document fails. The colours are
 * settled first, since both the counts and the goal image are judged by them. Both clue blocks are
 * then counted before either is read, because a row's counts are limited by the number of columns
 * and the other way round. Writing needs no tree: it appends the markup straight to a string.
 */
#include "rules/puzzle_xml.h"

#include <expat.h>

#include <algorithm>
#include <charconv>
#include <new>
#include <optional>
#include <set>
#include <utility>
#include <vector>

namespace nonogram {
namespace {

// An element of the document: what the puzzle reader looks at.
struct Element {
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Attributes;
    std::string Text;  // its own character data, without that of its children
    std::vector<Element> Children;

    // Returns a pointer into Attributes, so it lasts only as long as this element stays unchanged.
    // Null means the attribute is missing, which differs from one that is present with an empty
    // value.
    const std::string* Attribute(std::string_view name) const {
        for (const auto& [key, value] : Attributes)
            if (key == name) return &value;
        return nullptr;
    }
    // The fallback stands in only for a missing attribute: one written as `type=""` gives the
    // empty string. The result is a copy and may outlive the element.
    std::string AttributeOr(std::string_view name, std::string_view otherwise) const {
        const std::string* value = Attribute(name);
        return value != nullptr ? *value : std::string(otherwise);
    }
    // Looks at direct children only and keeps document order. The pointers lead into Children, so
    // the tree must outlive them and must not be changed meanwhile.
    std::vector<const Element*> ChildrenNamed(std::string_view name) const {
        std::vector<const Element*> found;
        for (const Element& child : Children)
            if (child.Name == name) found.push_back(&child);
        return found;
    }
};

// The format nests five deep; anything much deeper is no puzzle.
constexpr std::size_t kMaxDepth = 32;

std::string Trim(std::string_view text) {
    const auto first = text.find_first_not_of(" \t\r\n");
    // Blank text has to leave here, since substr would throw for a start of npos.
    if (first == std::string_view::npos) return "";
    const auto last = text.find_last_not_of(" \t\r\n");
    return std::string(text.substr(first, last - first + 1));
}

// Builds the element tree from expat's callbacks. A fault found in a callback stops the parser
// and is kept here, since no exception may pass through expat.
class TreeBuilder {
  public:
    TreeBuilder() : parser_(XML_ParserCreate(nullptr)) {
        if (parser_ == nullptr) throw std::bad_alloc();
        // Expat hands this address to every callback, which is how the static handlers find their
        // builder. The object therefore has to stay where it is while the parser lives.
        XML_SetUserData(parser_, this);
        XML_SetElementHandler(parser_, &TreeBuilder::Start, &TreeBuilder::End);
        XML_SetCharacterDataHandler(parser_, &TreeBuilder::Characters);
        // An entity of the document's own is refused at its declaration, before anything can
        // expand it: no entity bomb gets its chance.
        XML_SetEntityDeclHandler(parser_, &TreeBuilder::EntityDeclared);
    }
    // A copy would free the same parser twice, and its callbacks would still write to the first
    // object. Declaring the copy deleted also rules out moving.
    TreeBuilder(const TreeBuilder&) = delete;
    TreeBuilder& operator=(const TreeBuilder&) = delete;
    ~TreeBuilder() { XML_ParserFree(parser_); }

    // Works once per builder: the text goes to expat as the final piece of the document, and the
    // finished tree is moved out of root_.
    Element Build(std::string_view text) {
        // Expat takes the length as an int, so the text must be short enough for one;
        // ParsePuzzleXml checks the size before it builds the tree.
        const bool parsed = XML_Parse(parser_, text.data(), static_cast<int>(text.size()),
                                      XML_TRUE) == XML_STATUS_OK;
        // Comes before the test of `parsed`, because a parse stopped by a callback also fails:
        // expat would then report only that parsing was aborted, not the reason kept in fault_.
        if (!fault_.empty()) throw NonFormatError(fault_);
        if (!parsed) {
            throw NonFormatError("not well-formed XML: line " +
                                 std::to_string(XML_GetCurrentLineNumber(parser_)) + ": " +
                                 XML_ErrorString(XML_GetErrorCode(parser_)));
        }
        return std::move(root_);
    }

  private:
    // Keeps the first fault, the one that caused the stop, should a later callback report another.
    // The text must not be empty, since Stopped() takes an empty fault_ to mean that parsing goes
    // on. XML_FALSE makes the stop final rather than a pause.
    void Stop(std::string fault) {
        if (fault_.empty()) fault_ = std::move(fault);
        XML_StopParser(parser_, XML_FALSE);
    }

    // After a stop expat may still deliver a callback or two (the end of an empty element whose
    // start stopped it): they change nothing any more.
    bool Stopped() const { return !fault_.empty(); }

    static void Start(void* data, const XML_Char* name, const XML_Char** attributes) {
        auto& self = *static_cast<TreeBuilder*>(data);
        if (self.Stopped()) return;
        // open_ holds the ancestors of the new element, so with 32 open the 33rd level is refused.
        // The limit also bounds the recursion when the nested Element values are destroyed.
        if (self.open_.size() >= kMaxDepth) {
            self.Stop("elements are nested more than " + std::to_string(kMaxDepth) + " deep");
            return;
        }
        // The count includes the root, and an element that brings it exactly to the limit is still
        // accepted.
        if (++self.elements_ > kMaxPuzzleXmlElements) {
            self.Stop("more than " + std::to_string(kMaxPuzzleXmlElements) + " elements");
            return;
        }
        // With nothing open this is the document's root, which fills root_ itself; other elements
        // are appended to the innermost open one.
        Element* element = &self.root_;
        if (!self.open_.empty()) {
            // Only the last child of an open element grows, so the open elements stay in place.
            self.open_.back()->Children.emplace_back();
            element = &self.open_.back()->Children.back();
        }
        element->Name = name;
        // Expat passes names and values by turns, ended by a null pointer, hence the step of two.
        // The strings belong to expat and last only for the callback, so they are copied.
        for (const XML_Char** a = attributes; *a != nullptr; a += 2)
            element->Attributes.emplace_back(a[0], a[1]);
        self.open_.push_back(element);
    }

    static void End(void* data, const XML_Char*) {
        auto& self = *static_cast<TreeBuilder*>(data);
        // A Start that stopped the parse pushed nothing, so popping for its end would take its
        // parent off the stack.
        if (!self.Stopped()) self.open_.pop_back();
    }

    // Expat may deliver one stretch of text in several calls, for instance around line breaks and
    // character references, so the pieces are appended rather than assigned.
    static void Characters(void* data, const XML_Char* text, int length) {
        auto& self = *static_cast<TreeBuilder*>(data);
        if (!self.Stopped() && !self.open_.empty())
            self.open_.back()->Text.append(text, static_cast<std::size_t>(length));
    }

    static void EntityDeclared(void* data, const XML_Char* name, int, const XML_Char*, int,
                               const XML_Char*, const XML_Char*, const XML_Char*, const XML_Char*) {
        // Character references and the five entities built into XML need no declaration, so text
        // such as `&amp;` never leads here and is still read.
        static_cast<TreeBuilder*>(data)->Stop(std::string("the file declares the entity '") + name +
                                              "'; entities are not read");
    }

    XML_Parser parser_;
    Element root_;
    // The path from the root to the innermost open element, as pointers into the tree under root_.
    std::vector<Element*> open_;
    std::size_t elements_ = 0;
    // Empty while parsing may go on; both the message for the caller and the stop flag of the
    // callbacks.
    std::string fault_;
};

// A count of a line of `length` cells: a whole number that fits the line.
int ParseCount(const Element& count, const std::string& where, const char* kind, int length) {
    const std::string text = Trim(count.Text);
    // The test for empty text is needed, since all_of is true for an empty range.
    if (text.empty() ||
        !std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; }))
        throw NonFormatError(where + ": the count '" + QuotedValue(text) +
                             "' is not a whole number");
    // Nine digits fit an int; leading zeros are no digits of the value.
    const std::string_view digits =
        std::string_view(text).substr(std::min(text.find_first_not_of('0'), text.size()));
    // "0012" leaves the digits "12". For "000" the search finds nothing, min turns npos into the
    // text's size, and the digits are empty: from_chars then leaves the 0 set here, which is the
    // right value.
    int value = 0;
    if (digits.size() <= 9) std::from_chars(digits.data(), digits.data() + digits.size(), value);
    // The number of digits is tested again because a longer number was never converted:
    // "1234567890" leaves value at 0 and would otherwise pass as an empty count.
    if (digits.size() > 9 || value > length)
        throw NonFormatError(where + ": the count " + QuotedValue(text) + " is more than the " +
                             kind + "'s length, " + std::to_string(length));
    return value;
}

// The colours of a black-and-white puzzle: the one its counts fill with and the background, and
// the characters its goal image writes them with.
struct Colours {
    std::string Filled;
    std::string Background;
    // These two characters hold unless a <color> element for the colour gives one of its own.
    char FilledChar = 'X';
    char BackgroundChar = '.';
};

Colours ColoursOf(const Element& puzzle) {
    Colours colours;
    colours.Filled = puzzle.AttributeOr("defaultcolor", "black");
    colours.Background = puzzle.AttributeOr("backgroundcolor", "white");
    if (colours.Filled == colours.Background)
        throw NonFormatError("the default colour '" + QuotedValue(colours.Filled) +
                             "' is the background colour");
    // A set, so that <color> elements describing the two known colours add nothing, while a third
    // name makes it grow past two. A <color> without a name is entered under the empty name.
    std::set<std::string> names = {colours.Filled, colours.Background};
    for (const Element* colour : puzzle.ChildrenNamed("color")) {
        const std::string name = colour->AttributeOr("name", "");
        names.insert(name);
        const std::string character = colour->AttributeOr("char", "");
        // Measured in bytes: a missing or longer `char`, including a single character outside
        // ASCII, leaves the default in force. The name has already been counted by then.
        if (character.size() != 1) continue;
        if (name == colours.Filled) colours.FilledChar = character[0];
        if (name == colours.Background) colours.BackgroundChar = character[0];
    }
    if (names.size() > 2) {
        std::string list;
        std::size_t listed = 0;
        for (const std::string& name : names) {
            // At most eight names are listed, in the set's sorted order: with ten colours the
            // ninth turn writes ", ..." and ends the list, while the message still gives the full
            // number.
            if (listed++ == 8) {
                list += ", ...";
                break;
            }
            list += (list.empty() ? "" : ", ") + QuotedValue(name);
        }
        throw NonFormatError("a colour puzzle (" + std::to_string(names.size()) +
                             " colours: " + list + "); only black-and-white puzzles are read");
    }
    // Has to wait until the loop is done, since a given character can clash with a default: a
    // background with the character "X" and no character for the fill colour leaves "X" for both.
    // ReadImage could then not tell the cells apart.
    if (colours.FilledChar == colours.BackgroundChar)
        throw NonFormatError("both colours have the character '" +
                             std::string(1, colours.FilledChar) + "'");
    return colours;
}

const char* LineKind(bool rows) { return rows ? "row" : "column"; }

// Goes through all the <clues> elements even after a match, so that a second block for the same
// side or a block of unknown type is reported instead of ignored. The reference returned points
// into the puzzle's tree.
const Element& ClueBlock(const Element& puzzle, bool rows) {
    const char* type = rows ? "rows" : "columns";
    const Element* found = nullptr;
    for (const Element* clues : puzzle.ChildrenNamed("clues")) {
        const std::string* given = clues->Attribute("type");
        if (given == nullptr) throw NonFormatError("a <clues> element without its type");
        if (*given != "rows" && *given != "columns")
            throw NonFormatError("clues of the type '" + QuotedValue(*given) +
                                 "'; only rows and columns are read");
        if (*given != type) continue;
        if (found != nullptr)
            throw NonFormatError(std::string("two blocks of ") + LineKind(rows) + " clues");
        found = clues;
    }
    if (found == nullptr)
        throw NonFormatError(std::string("the puzzle has no ") + LineKind(rows) + " clues");
    return *found;
}

// The lines of a clue block, each count checked against `length`, the other side's line count.
std::vector<LineClue> ReadLines(const Element& block, bool rows, int length,
                                const Colours& colours) {
    std::vector<LineClue> lines;
    for (const Element* line : block.ChildrenNamed("line")) {
        // The line is not in the list yet, so adding one gives its number counted from 1, as the
        // messages show it.
        const std::string where = LineKind(rows) + (" " + std::to_string(lines.size() + 1));
        // Added before its counts are read, so a line without counts still keeps its place as an
        // empty clue. The reference holds because the vector grows again only at the next line.
        LineClue& runs = lines.emplace_back();
        for (const Element* count : line->ChildrenNamed("count")) {
            const std::string colour = count->AttributeOr("color", colours.Filled);
            if (colour != colours.Filled)
                throw NonFormatError(where + ": a count of the colour '" + QuotedValue(colour) +
                                     "', a colour puzzle; only black-and-white puzzles are read");
            // Zeros are checked like other counts but not stored: counts 3, 0, 2 become the runs
            // 3, 2, and a lone 0 becomes an empty clue.
            if (const int run = ParseCount(*count, where, LineKind(rows), length); run > 0)
                runs.push_back(run);
        }
    }
    return lines;
}

// Counts the same elements that ReadLines turns into clues, so the width and height taken from it
// agree with the clue lists read later.
std::size_t LineCount(const Element& block) { return block.ChildrenNamed("line").size(); }

// The rows of an image: the characters between the "|" that open and close each line.
Grid ReadImage(const Element& image, const Colours& colours, int width, int height) {
    std::vector<std::string> rows;
    std::string_view text = image.Text;
    while (!text.empty()) {
        const auto end = text.find('\n');
        // On a last line without a line end, `end` is npos and substr takes all that remains. Trim
        // removes only the indentation outside the bars: blanks between them are cells and stay,
        // as a colour's character may be a space.
        const std::string line = Trim(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        if (line.empty()) continue;
        // The length test catches a lone "|", which is both first and last character, and keeps
        // the subtraction of 2 below from wrapping round.
        if (line.size() < 2 || line.front() != '|' || line.back() != '|')
            throw NonFormatError("goal: the image line '" + QuotedValue(line) +
                                 "' is not framed by '|'");
        rows.push_back(line.substr(1, line.size() - 2));
    }
    // Checked before the grid is filled, since the loop below indexes `rows` by the height taken
    // from the clues.
    if (rows.size() != static_cast<std::size_t>(height))
        throw NonFormatError("goal: the image has " + std::to_string(rows.size()) +
                             " rows, the clues " + std::to_string(height));
    Grid goal(width, height);
    for (int r = 0; r < height; ++r) {
        const std::string& row = rows[static_cast<std::size_t>(r)];
        if (row.size() != static_cast<std::size_t>(width))
            throw NonFormatError("goal: image row " + std::to_string(r + 1) + " has " +
                                 std::to_string(row.size()) + " cells, the clues " +
                                 std::to_string(width));
        for (int c = 0; c < width; ++c) {
            const char cell = row[static_cast<std::size_t>(c)];
            if (cell != colours.FilledChar && cell != colours.BackgroundChar)
                throw NonFormatError("goal: image row " + std::to_string(r + 1) +
                                     " has the character '" + QuotedValue(std::string(1, cell)) +
                                     "' of neither colour");
            // ColoursOf made sure that the two characters differ, so each cell read is definitely
            // filled or empty and no cell of the goal stays unknown.
            goal.At(c, r) = cell == colours.FilledChar ? LineCell::Filled : LineCell::Empty;
        }
    }
    return goal;
}

std::optional<Grid> ReadGoal(const Element& puzzle, const Colours& colours, int width, int height) {
    for (const Element* solution : puzzle.ChildrenNamed("solution")) {
        // A solution without a type counts as a goal. The first goal found decides: other types
        // are passed over and later goals are not looked at.
        if (solution->AttributeOr("type", "goal") != "goal") continue;
        const auto images = solution->ChildrenNamed("image");
        if (images.size() != 1) throw NonFormatError("goal: a solution needs one <image>");
        return ReadImage(*images[0], colours, width, height);
    }
    return std::nullopt;
}

// The text of the first child of that name in the puzzle, else in the set.
std::string TextOf(const Element& puzzle, const Element& set, std::string_view name) {
    for (const Element* owner : {&puzzle, &set}) {
        const auto found = owner->ChildrenNamed(name);
        // The element's presence decides, not its content: an empty <title> in the puzzle gives ""
        // and hides the title of the set.
        if (!found.empty()) return Trim(found[0]->Text);
    }
    return "";
}

// The length of the UTF-8 character at text[i] when it is one that XML may hold, else 0.
std::size_t XmlCharacterLength(std::string_view text, std::size_t i) {
    // Past the end this gives 0, which is no continuation byte, so a character cut off by the end
    // of the text fails in `follows` without a length check of its own. The cast keeps bytes from
    // 0x80 up from turning negative where char is signed.
    const auto at = [&](std::size_t k) {
        return i + k < text.size() ? static_cast<unsigned char>(text[i + k]) : 0u;
    };
    const auto follows = [&](std::size_t k, unsigned low = 0x80, unsigned high = 0xbf) {
        return at(k) >= low && at(k) <= high;
    };
    const unsigned lead = at(0);
    if (lead < 0x80) return lead >= 0x20 || lead == '\t' || lead == '\n' || lead == '\r' ? 1 : 0;
    // Lead bytes 0xc0 and 0xc1 are left out because they could only begin overlong forms of ASCII
    // characters.
    if (lead >= 0xc2 && lead <= 0xdf) return follows(1) ? 2 : 0;
    if (lead >= 0xe0 && lead <= 0xef) {
        // The second byte's range depends on the lead: after 0xe0 it starts at 0xa0 to exclude
        // overlong forms, after 0xed it ends at 0x9f to exclude surrogates. ED A0 80, which would
        // be U+D800, fails because a0 is above 9f.
        const bool ok = follows(1, lead == 0xe0 ? 0xa0 : 0x80, lead == 0xed ? 0x9f : 0xbf) &&
                        follows(2) && !(lead == 0xef && at(1) == 0xbf && at(2) >= 0xbe);
        return ok ? 3 : 0;  // no surrogates, no U+FFFE or U+FFFF
    }
    if (lead >= 0xf0 && lead <= 0xf4) {
        // After 0xf0 the second byte starts at 0x90, again against overlong forms; after 0xf4 it
        // ends at 0x8f, so that nothing passes U+10FFFF.
        const bool ok = follows(1, lead == 0xf0 ? 0x90 : 0x80, lead == 0xf4 ? 0x8f : 0xbf) &&
                        follows(2) && follows(3);
        return ok ? 4 : 0;
    }
    return 0;
}

// The text as XML character data: markup characters escaped, and a byte that starts no
// character XML may hold (a control character, a byte of another encoding) written as "?".
void AppendEscaped(std::string& out, std::string_view text) {
    // The step is made in the body: a valid character advances i by its whole length and skips the
    // increment at the end, while an escaped or replaced byte advances it by one.
    for (std::size_t i = 0; i < text.size();) {
        switch (text[i]) {
            case '&':
                out += "&amp;";
                break;
            case '<':
                out += "&lt;";
                break;
            case '>':
                out += "&gt;";
                break;
            case '"':
                out += "&quot;";
                break;
            case '\r':  // a reader would take a bare CR for a line end
                out += "&#13;";
                break;
            default:
                if (const std::size_t length = XmlCharacterLength(text, i); length > 0) {
                    out.append(text.substr(i, length));
                    i += length;
                    continue;
                }
                out += '?';
                break;
        }
        ++i;
    }
}

void AppendElement(std::string& out, const char* name, const std::string& text) {
    // Leaving the element out loses nothing, as TextOf gives "" for a missing element too.
    if (text.empty()) return;
    out += std::string("<") + name + ">";
    AppendEscaped(out, text);
    out += std::string("</") + name + ">\n";
}

void AppendClues(std::string& out, const char* type, const std::vector<LineClue>& lines) {
    out += std::string("<clues type=\"") + type + "\">\n";
    for (const LineClue& line : lines) {
        // A clue without runs is still written, as an empty <line>, because the reader takes the
        // puzzle's width and height from the number of lines.
        out += "<line>";
        for (int run : line) out += "<count>" + std::to_string(run) + "</count>";
        out += "</line>\n";
    }
    out += "</clues>\n";
}

}  // namespace

NonPuzzle ParsePuzzleXml(std::string_view text) {
    if (text.size() > kMaxPuzzleXmlBytes)
        throw NonFormatError("the file is larger than " + std::to_string(kMaxPuzzleXmlBytes >> 20) +
                             " MiB");
    // The builder and its parser are gone after this statement, but the tree was moved out. `set`
    // has to live to the end of the function, since the puzzle, its clue blocks and the lists of
    // children all point into it.
    const Element set = TreeBuilder().Build(text);
    if (set.Name != "puzzleset")
        throw NonFormatError("the document is a <" + QuotedValue(set.Name) +
                             ">, not a <puzzleset>");
    const auto puzzles = set.ChildrenNamed("puzzle");
    if (puzzles.size() != 1)
        throw NonFormatError("the puzzle set holds " + std::to_string(puzzles.size()) +
                             " puzzles; one is read from a file");
    const Element& puzzle = *puzzles[0];
    const std::string type = puzzle.AttributeOr("type", "grid");
    if (type != "grid")
        throw NonFormatError("the puzzle is of the type '" + QuotedValue(type) +
                             "'; only grids are read");
    const Colours colours = ColoursOf(puzzle);

    const Element& columns = ClueBlock(puzzle, false);
    const Element& rows = ClueBlock(puzzle, true);
    // Fewer lines than elements, so the counts fit an int.
    const int width = static_cast<int>(LineCount(columns));
    const int height = static_cast<int>(LineCount(rows));
    if (width == 0) throw NonFormatError("the column clues have no lines");
    if (height == 0) throw NonFormatError("the row clues have no lines");
    // Stands before the clue lines are read and before ReadImage makes a grid of this width and
    // height.
    CheckPuzzleSize(width, height);

    NonPuzzle result;
    result.Title = TextOf(puzzle, set, "title");
    result.By = TextOf(puzzle, set, "author");
    result.Copyright = TextOf(puzzle, set, "copyright");
    result.Clues.Width = width;
    result.Clues.Height = height;
    // A column is as long as there are rows, so its counts are limited by the height and a row's
    // by the width: in a puzzle 5 wide and 10 high a column may have a count of 10, a row at most
    // 5.
    result.Clues.Columns = ReadLines(columns, false, height, colours);
    result.Clues.Rows = ReadLines(rows, true, width, colours);
    result.Goal = ReadGoal(puzzle, colours, width, height);
    return result;
}

std::string FormatPuzzleXml(const NonPuzzle& puzzle) {
    std::string out =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
        "<puzzleset>\n"
        "<puzzle type=\"grid\" defaultcolor=\"black\" backgroundcolor=\"white\">\n";
    AppendElement(out, "title", puzzle.Title);
    AppendElement(out, "author", puzzle.By);
    AppendElement(out, "copyright", puzzle.Copyright);
    // The names must be those of the puzzle element above and the characters those used for the
    // image below, or ParsePuzzleXml would refuse or misread the result.
    out +=
        "<color name=\"white\" char=\".\">fff</color>\n"
        "<color name=\"black\" char=\"X\">000</color>\n";
    AppendClues(out, "columns", puzzle.Clues.Columns);
    AppendClues(out, "rows", puzzle.Clues.Rows);
    if (puzzle.Goal) {
        out += "<solution type=\"goal\">\n<image>\n";
        for (int r = 0; r < puzzle.Goal->Height; ++r) {
            out += '|';
            // Whatever is not filled is written as background, so a cell still unknown would be
            // read back as empty.
            for (int c = 0; c < puzzle.Goal->Width; ++c)
                out += puzzle.Goal->At(c, r) == LineCell::Filled ? 'X' : '.';
            out += "|\n";
        }
        out += "</image>\n</solution>\n";
    }
    out += "</puzzle>\n</puzzleset>\n";
    return out;
}

}  // namespace nonogram
