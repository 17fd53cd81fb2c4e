// Chart.
#include "model/chart.h"

namespace brenvo {

Chart::Chart(QObject *parent)
    : QObject(parent)
    , theBlockCollection(*this)
    , theLineCollection(*this)
{
    // Both collections report through the chart's one signal, so listeners need connect only once.
    connect(&theBlockCollection, &Block_Collection::linkError, this, &Chart::linkError);
    connect(&theLineCollection, &Line_Collection::linkError, this, &Chart::linkError);
}

Chart::~Chart() = default;

void Chart::clear()
{
    // Sent while the old blocks still exist, so that holders of block pointers can drop them
    // before the collections change.
    emit aboutToClear();
    theBlockCollection.clear();
    theLineCollection.clear();
}

void Chart::swapContents(Contents &c)
{
    emit aboutToClear();
    theBlockCollection.swapContents(c.blocks);
    theLineCollection.swapContents(c.lines);
    emit contentsReplaced(false);
}

void Chart::announceReload()
{
    emit aboutToClear();
    emit contentsReplaced(true);
}

} // namespace brenvo
