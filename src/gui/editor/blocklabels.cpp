// Block labels for the run log.
#include "editor/blocklabels.h"

#include "commands/connectblocks.h"

#include <QHash>

namespace brenvo {

QString BlockLabels::kindLabel(const QString &zAction)
{
    // Only these texts have a label of their own; the rest (STOP, ADD, IF_LESS, ...) are
    // logged as they stand.
    static const QHash<QString, QString> labels = {
        {QStringLiteral("START"), QStringLiteral("Αρχή")},
        {QStringLiteral("DEFINITION"), QStringLiteral("Ορισμός")},
        {QStringLiteral("ACTION"), QStringLiteral("Ενέργεια")},
        {QStringLiteral("INPUT"), QStringLiteral("Είσοδος")},
        {QStringLiteral("OUTPUT"), QStringLiteral("Έξοδος")},
        {QStringLiteral("JUNCTION"), QStringLiteral("Δομή Επιλογής")},
        {QStringLiteral("IF_EQUAL"), QStringLiteral("Δομή Επιλογής")},
        {QStringLiteral("INTERSECTION"), QStringLiteral("Ένωση")},
        {QStringLiteral("FUNCTION"), QStringLiteral("Συνάρτηση")},
        {QStringLiteral("WINDOW"), QStringLiteral("Παράθυρο")},
        {QStringLiteral("END"), QStringLiteral("Τέλος")},
    };
    return labels.value(zAction, zAction);
}

bool BlockLabels::isDecisionSource(const QString &zAction)
{
    return ConnectBlocks::isDecisionSource(zAction);
}

} // namespace brenvo
