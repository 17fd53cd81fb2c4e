// Chart command base.
#include "commands/chartcommand.h"

namespace brenvo {

ChartCommand::~ChartCommand() = default;

bool ChartCommand::mergeWith(const ChartCommand &)
{
    // By default nothing merges, so CommandHistory::push and CommandGroup::add keep each command
    // as its own entry.
    return false;
}

QString ChartCommand::selectsTag() const
{
    return QString();
}

void ChartCommand::settle(Chart &)
{
}

} // namespace brenvo
