// Chart.
#include "model/chart.h"

namespace brenvo {

Chart::Chart(QObject *parent)
    : QObject(parent)
    , theBlockCollection(*this)
    , theLineCollection(*this)
{
    connect(&theBlockCollection, &Block_Collection::linkError, this, &Chart::linkError);
    connect(&theLineCollection, &Line_Collection::linkError, this, &Chart::linkError);
}

Chart::~Chart() = default;

void Chart::clear()
{
    emit aboutToClear();
    theBlockCollection.clear();
    theLineCollection.clear();
}

} // namespace brenvo
