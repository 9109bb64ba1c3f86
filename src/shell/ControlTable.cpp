/*
 * Reads and checks a control table. Text::str joins a text's parts, and accessibleName falls back
 * from accessible name to caption to help tag. find looks a row up by name. problems walks the
 * rows once, in order, keeping the names passed so far, so that a row's parent must stand above
 * it.
 */
#include "shell/ControlTable.h"

#include <set>

namespace ControlTable {

namespace {

// Whether a control stays within its group box's left, right and bottom
// edges. Its top may stand above the box's, on the box's title line.
bool inside(const Bounds& inner, const Bounds& box)
{
    // With a box at {35, 33, 351, 412}, a child must lie between left 35 and right 386 and end by
    // 445; its top is not compared.
    return inner.left >= box.left && inner.left + inner.width <= box.left + box.width &&
           inner.top + inner.height <= box.top + box.height;
}

} // namespace

std::string Text::str() const
{
    // Either accessor may be null: a literal alone has neither, and a text of one accessor and a
    // literal has no second.
    std::string s = first_ ? first_({}) : std::string();
    s += literal_;
    if (second_)
        s += second_({});
    return s;
}

std::string Row::accessibleName() const
{
    if (!accessible.empty())
        return accessible.str();
    if (!caption.empty())
        return caption.str();
    return help.str();
}

const Row* find(Rows rows, std::string_view name)
{
    for (const Row& r : rows)
        if (r.name == name)
            return &r;
    return nullptr;
}

std::vector<std::string> problems(Rows rows)
{
    std::vector<std::string> found;
    // Names of the rows already passed: a name met again here is a duplicate, and an `in` not yet
    // here names a row below or none.
    std::set<std::string_view> above;
    for (const Row& r : rows) {
        const std::string name(r.name);
        if (r.name.empty())
            found.push_back("a row has no name");
        else if (above.count(r.name))
            found.push_back(name + " is named twice");
        if (!r.in.empty() && !above.count(r.in))
            found.push_back(name + " sits in " + std::string(r.in) + ", which is not above it");
        // find returns the first row of that name, so with a duplicate the checks below use the
        // earlier row.
        const Row* parent = r.in.empty() ? nullptr : find(rows, r.in);
        if (r.kind == Kind::page && (!parent || parent->kind != Kind::custom))
            found.push_back(name + " is a page outside a tab panel");
        if (parent && parent->kind == Kind::group && !inside(r.bounds, parent->bounds))
            found.push_back(name + " reaches past the edges of its group box " + std::string(r.in));
        if (r.accessibleName().empty())
            found.push_back(name + " has no accessible name");
        if (r.kind == Kind::popup && r.items.empty())
            found.push_back(name + " is a pop-up menu without rows");
        // Added only after the checks, so a row that names itself in `in` is reported as not above
        // it.
        above.insert(r.name);
    }
    return found;
}

} // namespace ControlTable
