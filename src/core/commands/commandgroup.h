// Several commands taken as one step: a placed block together with what its dialog filled in.
#pragma once

#include "commands/chartcommand.h"

#include <memory>
#include <vector>

namespace brenvo {

class CommandGroup : public ChartCommand
{
public:
    CommandGroup();
    ~CommandGroup() override;

    // Adds a command that has already been applied; one that continues the gesture of the last
    // one (ChartCommand::mergeWith) merges into it.
    void add(std::unique_ptr<ChartCommand> command);
    bool isEmpty() const { return m_commands.empty(); }

    QString text() const override;
    // A group is built from applied commands; applying it as a whole does nothing.
    bool apply(Chart &chart) override;
    void undo(Chart &chart) override;
    void redo(Chart &chart) override;
    QString selectsTag() const override;
    void settle(Chart &chart) override;

private:
    std::vector<std::unique_ptr<ChartCommand>> m_commands; // in the order they were applied
};

} // namespace brenvo
