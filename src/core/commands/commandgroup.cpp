// Command group.
#include "commands/commandgroup.h"

namespace brenvo {

CommandGroup::CommandGroup() = default;
CommandGroup::~CommandGroup() = default;

void CommandGroup::add(std::unique_ptr<ChartCommand> command)
{
    // Null is dropped here because the loops below dereference every entry unchecked.
    if (!command)
        return;
    // The moves of a drag gathered into a group merge there as they do in the history.
    if (!m_commands.empty() && m_commands.back()->mergeWith(*command))
        return;
    m_commands.push_back(std::move(command));
}

QString CommandGroup::text() const
{
    // The first command added names the whole group, so the order of add calls decides the text.
    return m_commands.empty() ? QString() : m_commands.front()->text();
}

bool CommandGroup::apply(Chart &)
{
    return !m_commands.empty();
}

void CommandGroup::undo(Chart &chart)
{
    // Last applied is undone first, so each command finds the chart as its own apply left it: A
    // then B is undone as B, then A.
    for (auto it = m_commands.rbegin(); it != m_commands.rend(); ++it)
        (*it)->undo(chart);
}

void CommandGroup::redo(Chart &chart)
{
    for (auto &command : m_commands)
        command->redo(chart);
}

QString CommandGroup::selectsTag() const
{
    // The first command that names a tag wins, and later ones are not asked.
    for (const auto &command : m_commands)
        if (!command->selectsTag().isEmpty())
            return command->selectsTag();
    return QString();
}

void CommandGroup::settle(Chart &chart)
{
    for (auto &command : m_commands)
        command->settle(chart);
}

} // namespace brenvo
