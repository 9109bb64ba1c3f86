/*
 * Keeps each party's handlers in a vector searched from the front, and merges the application's
 * and the front window's bindings into one enabling and one choice of handler. handlerFor reads
 * the MenuState that resolveEnabling produced, so the state is resolved first.
 */
#include "shell/MenuBindings.h"

namespace KavrenMenu {

// Binding a command again replaces its Run in place, so the command keeps its first position in
// bound().
void Bindings::on(Command command, Run run)
{
    for (Entry& e : commands)
        if (e.command == command) {
            e.run = std::move(run);
            return;
        }
    commands.push_back(Entry{command, std::move(run)});
}

const Run* Bindings::handler(Command command) const
{
    // An entry whose Run is empty counts as unbound, here and in bound().
    for (const Entry& e : commands)
        if (e.command == command && e.run)
            return &e.run;
    return nullptr;
}

std::vector<Command> Bindings::bound() const
{
    std::vector<Command> out;
    for (const Entry& e : commands)
        if (e.run)
            out.push_back(e.command);
    return out;
}

MenuState resolveEnabling(const Bindings& application, const Bindings* front)
{
    MenuState s = autoEnabled();
    if (application.enabling)
        application.enabling(s);
    std::vector<Command> bound = application.bound();
    if (front) {
        // Where the window in front sets an item, its setting holds.
        if (front->enabling)
            front->enabling(s);
        for (Command c : front->bound())
            bound.push_back(c);
    }
    disableUnbound(bound, s);
    return s;
}

const Run* handlerFor(Command command, const MenuState& resolved, const Bindings& application, const Bindings* front)
{
    if (!resolved.enabled(command))
        return nullptr;
    if (front)
        if (const Run* run = front->handler(command))
            return run;
    return application.handler(command);
}

} // namespace KavrenMenu
