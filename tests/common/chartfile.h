// A chart built block by block for tests (tags id1, id2, ... one under the other) and written as
// a project file dated a minute back, so that the chart cache trusts the file at once. With
// geometry the file keeps the blocks' places and sizes (80 x 30, `spacing` pixels apart);
// without, it holds none, as a chart made with Load GUI off.
#pragma once

#include "model/block_collection.h"
#include "model/cblock.h"
#include "model/line_collection.h"
#include "project/document.h"
#include "project/projectfile.h"

#include <QDateTime>
#include <QFile>
#include <QtTest>

namespace brenvo {

struct ChartFile {
    Document doc;
    float spacing;

    explicit ChartFile(bool geometry = false, float spacingPixels = 60)
        : spacing(spacingPixels)
    {
        doc.setLoadGUI(geometry);
    }
    ChartFile &block(int n, const char *action, const QString &p1 = QString(), const QString &p2 = QString(),
                     const QString &p3 = QString())
    {
        cBlock *b = doc.theBlockCollection.AddShape(0, QStringLiteral("id%1").arg(n), 100, spacing * n);
        if (doc.bLoadGUI()) {
            b->setShapeWidth(80);
            b->setShapeHeight(30);
        }
        b->zAction = QString::fromLatin1(action);
        b->zParam1 = p1;
        b->zParam2 = p2;
        b->zParam3 = p3;
        return *this;
    }
    ChartFile &line(int from, int to, const QString &caption = QString())
    {
        doc.theLineCollection.AddLine(QStringLiteral("id%1").arg(from), QStringLiteral("id%1").arg(to), caption);
        return *this;
    }
    void save(const QString &path)
    {
        QVERIFY(ProjectFile::save_FILE(doc, path));
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QVERIFY(f.setFileTime(QDateTime::currentDateTime().addSecs(-60), QFileDevice::FileModificationTime));
    }
};

} // namespace brenvo
