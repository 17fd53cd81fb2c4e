// Toolbar block kinds.
#include "model/blockkindtable.h"

namespace brenvo {

namespace {

// Holds one fixed table of block kinds and hands out pointers into it. find scans for an exact
// kind text and gives nullptr when no row matches, while all gives the first row together with the
// number of rows. The rows are static and constant, so callers can keep the pointers but must not
// delete them.
const BlockKind kKinds[] = {
    {QStringLiteral("START"), ShapeEllipse, 70, 30, QStringLiteral("START"), QStringLiteral("Αρχή")},
    {QStringLiteral("ACTION"), ShapeRectangle, 70, 30, QString(), QStringLiteral("Ενέργεια")},
    {QStringLiteral("INPUT"), ShapeParallelogram, 90, 40, QString(), QStringLiteral("Διάβασε")},
    {QStringLiteral("OUTPUT"), ShapeParallelogram, 90, 40, QString(), QStringLiteral("Γράψε")},
    {QStringLiteral("JUNCTION"), ShapeDiamond, 112, 50, QString(), QStringLiteral("Δομή επιλογής")},
    {QStringLiteral("INTERSECTION"), ShapeCircle, 10, 10, QStringLiteral("INTERSECTION"), QStringLiteral("Ένωση")},
    {QStringLiteral("FUNCTION"), ShapeHexagon, 90, 40, QString(), QStringLiteral("Συνάρτηση")},
    {QStringLiteral("WINDOW"), ShapeRectangle, 90, 40, QString(), QStringLiteral("Παράθυρο")},
    {QStringLiteral("END"), ShapeEllipse, 70, 30, QStringLiteral("STOP"), QStringLiteral("Τέλος")},
};

} // namespace

const BlockKind *BlockKindTable::find(const QString &kind)
{
    for (const BlockKind &k : kKinds)
        if (k.kind == kind)
            return &k;
    return nullptr;
}

// count is written to, so it must not be null. It is worked out from the table's size, 9 for the
// rows above, and follows when a row is added.
const BlockKind *BlockKindTable::all(int *count)
{
    *count = int(sizeof(kKinds) / sizeof(kKinds[0]));
    return kKinds;
}

} // namespace brenvo
