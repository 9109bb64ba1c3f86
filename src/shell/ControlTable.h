#pragma once
// A window's controls as a table: one row per control with its name, its
// kind, the page or group box it sits in, its bounds in pixels of the
// window's content area, the edges it keeps its distance to while the window
// changes size, the look of its text, its caption, accessible name, help tag,
// picture, the rows of its pop-up menu and its state when the window is made.
//
// The rows stand in the order the window makes its controls, which is also
// their tab order and, among the controls of one parent, their stacking order
// (a later control lies over an earlier one). A row may name in `in` only a
// row above it: a group box, a page, or any control its children sit in.
// Bounds are always the window's coordinates, also for a control inside a
// group box; the builder translates them into the parent.
//
// The table is plain data that core tests read; one builder makes a window's
// controls from it (shell/qt/WindowBuilder.h).
//
//   namespace LS = LocalizationStrings;
//   using ControlTable::Kind; using ControlTable::Row;
//   constexpr ControlTable::Text kSides[] = {LS::LeftStr, LS::rightstr};
//   constexpr Row kRows[] = {
//       {"details", Kind::group, "", {35, 33, 351, 412}, Lock::left | Lock::top, {13, true}, LS::RequiredInfoStr},
//       {"sidelabel", Kind::label, "details", {43, 152, 105, 20}, Lock::none, {13, true}, LS::sideStr},
//       Row{"sidepop", Kind::popup, "details", {151, 151, 113, 21}, Lock::none, {13}, {}, LS::sideStr}
//           .withItems(kSides),
//       Row{"save", Kind::bevel, "", {9, 56, 182, 48}, Lock::none, {12, true}, LS::savebtnstr}
//           .withPicture("DATAICON60").withState(State::disabled),
//   };

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace ControlTable {

// What the builder makes of a row.
enum class Kind : std::uint8_t {
    label,   // a static text
    button,  // a push button with a caption
    bevel,   // a button with a picture, a caption or both; it never takes the focus
    check,   // a check box
    radio,   // a radio button
    field,   // a one-line text field
    notes,   // a text area of several lines
    popup,   // a pop-up menu of `items`
    group,   // a group box: its children sit in it and its disabled state gates them
    picture, // a picture at its own size from the top-left corner
    custom,  // a widget the window makes (a graph, a lamp, a tab panel)
    page,    // a page of the tab panel `in` names: the window hands it over
};

// The edges a control keeps its distance to while its parent changes size.
// Locked left and right, it stretches; locked right only, it moves.
namespace Lock {
inline constexpr unsigned none = 0, left = 1, top = 2, right = 4, bottom = 8, all = 15;
}

// What a control is when the window has been made.
namespace State {
inline constexpr unsigned none = 0;
inline constexpr unsigned checked = 1;        // a check box, radio or checkable button that is on
inline constexpr unsigned disabled = 2;       // greyed
inline constexpr unsigned hidden = 4;         // not shown with the window
inline constexpr unsigned readOnly = 8;       // a field that shows but does not take typing
inline constexpr unsigned checkable = 16;     // a bevel button that stays down
inline constexpr unsigned defaultButton = 32; // the button Return presses
inline constexpr unsigned iconAbove = 64;     // a bevel button's picture above its caption (else beside)
inline constexpr unsigned fitText = 128;      // a pop-up menu whose text gets smaller until its longest row fits
} // namespace State

// A text as the window shows it: a literal, a translated text (an accessor
// of LocalizationStrings), or two translated texts with a literal between
// them ("Standing / Walking"), or one followed by a literal ("Moment APM").
class Text {
public:
    using Accessor = std::string (*)(std::string_view language);

    constexpr Text() = default;
    constexpr Text(const char* literal) : literal_(literal) {}
    constexpr Text(Accessor text) : first_(text) {}
    constexpr Text(Accessor first, const char* between, Accessor second = nullptr)
        : first_(first), literal_(between), second_(second)
    {
    }

    constexpr bool empty() const { return !first_ && !second_ && literal_.empty(); }
    // The text in the user's language.
    std::string str() const;

private:
    Accessor first_ = nullptr;
    std::string_view literal_;
    Accessor second_ = nullptr;
};

enum class Across : std::uint8_t { left, centre, right };
enum class Down : std::uint8_t { middle, top };

// The look of a control's text. A size of 0 keeps the control's own font
// (the desktop's) and its size; `bold` then still makes it bold.
struct Look {
    constexpr Look(int pixels = 0, bool bold = false, std::optional<std::uint32_t> colour = std::nullopt,
                   Across across = Across::left, Down down = Down::middle, bool wrap = false)
        : pixels(pixels), bold(bold), colour(colour), across(across), down(down), wrap(wrap)
    {
    }

    int pixels;
    bool bold;
    std::optional<std::uint32_t> colour; // 0xRRGGBB; none: the palette's
    Across across;
    Down down;
    bool wrap; // broken into lines at the control's width

    // Whether the control keeps its own font.
    constexpr bool ownFont() const { return pixels <= 0 && !bold; }
};

// In pixels of the window's content area; a negative top lies above it.
struct Bounds {
    int left = 0, top = 0, width = 0, height = 0;
    constexpr bool operator==(const Bounds&) const = default;
};

struct Row {
    constexpr Row(std::string_view name, Kind kind, std::string_view in, Bounds bounds, unsigned locks = Lock::none,
                  Look look = {}, Text caption = {}, Text accessible = {})
        : name(name), kind(kind), in(in), bounds(bounds), locks(locks), look(look), caption(caption),
          accessible(accessible)
    {
    }

    std::string_view name; // the control's object name, by which the window and tests find it
    Kind kind;
    std::string_view in;   // the row it sits in; empty: the window's content area
    Bounds bounds;
    unsigned locks;
    Look look;
    Text caption;          // the text it shows (a group box's title, a tab page's tab)
    Text accessible;       // its accessible name where that is not the caption (a label's description:
                           // a label reads as the text it shows)
    Text help;             // its help tag (tool tip)
    std::string_view picture;     // the picture it shows, by the application's picture name
    std::span<const Text> items;  // a pop-up menu's rows, a tab panel's tabs
    unsigned state = State::none;

    constexpr Row withHelp(Text t) const { Row r = *this; r.help = t; return r; }
    constexpr Row withPicture(std::string_view p) const { Row r = *this; r.picture = p; return r; }
    constexpr Row withItems(std::span<const Text> i) const { Row r = *this; r.items = i; return r; }
    constexpr Row withState(unsigned s) const { Row r = *this; r.state = s; return r; }

    // The name a screen reader reads: the accessible name where the row gives
    // one, else the caption, else the help tag (a control that shows only a picture).
    std::string accessibleName() const;
};

using Rows = std::span<const Row>;

// The row of that name; null when there is none.
const Row* find(Rows rows, std::string_view name);

// What is wrong with a table, one sentence a fault; empty when nothing is: a
// name used twice or empty, a row placed in a row that is not above it, a
// page outside a tab panel, a control that reaches past the left, right or
// bottom edge of its group box (the box would clip it; its top may stand on
// the box's title line), a control without an accessible name, a pop-up menu
// without rows.
std::vector<std::string> problems(Rows rows);

} // namespace ControlTable
