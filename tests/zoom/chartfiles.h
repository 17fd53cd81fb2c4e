// Charts for the zoom, print and high-resolution tests, written as project files: blocks given
// as (kind, x, y) with the captions their actions give them, joined in order by lines.
#pragma once

#include "editor/fonttextmeasurer.h"
#include "model/blockkindtable.h"
#include "project/document.h"
#include "project/projectfile.h"

#include <QString>
#include <vector>

namespace brenvo {

struct ChartBlock {
    const char *kind; // a block kind of the toolbar
    float x, y;       // canvas position
    QString name;     // for blocks filled by a dialog: the variable set (its caption is
                      // "name<-5"); empty: x
};

// Writes the blocks, each joined to the next when `joined`, to path; false when not written.
inline bool writeChartFile(const QString &path, const std::vector<ChartBlock> &blocks, bool joined = true)
{
    FontTextMeasurer measurer;
    Document doc;
    doc.setMeasurer(&measurer);
    int n = 0;
    for (const ChartBlock &b : blocks) {
        const BlockKind *kind = BlockKindTable::find(QString::fromLatin1(b.kind));
        if (!kind)
            return false;
        cBlock *block = doc.theBlockCollection.AddShape(kind->shape, QStringLiteral("id%1").arg(++n), b.x, b.y);
        block->setShapeWidth(kind->width);
        block->setShapeHeight(kind->height);
        block->zAction = kind->atOnce.isEmpty() ? QStringLiteral("DEFINITION") : kind->atOnce;
        block->zParam1 = b.name.isEmpty() ? QStringLiteral("x") : b.name;
        block->zParam2 = QStringLiteral("5");
        block->setCaptionToAction();
    }
    for (int i = 1; joined && i < n; ++i)
        doc.theLineCollection.AddLine(QStringLiteral("id%1").arg(i), QStringLiteral("id%1").arg(i + 1), QString());
    const bool saved = ProjectFile::save_FILE(doc, path);
    doc.setMeasurer(nullptr);
    return saved;
}

} // namespace brenvo
