// The graph of a submission's charts as a run finds them: the main chart and every chart called
// from a reachable call block (through the submission's guard), with their blocks and lines, and
// the structural rules of exercise checks evaluated on it.
#pragma once

#include "codegen/flowgraph.h"
#include "grading/structurerule.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace brenvo {

class Document;
class SubmissionGuard;

class ChartStructure
{
public:
    // Reads the main chart and the charts it calls. guard may be null. False when the main
    // chart cannot be read (every rule then fails). doc (optional): the document whose chart
    // cache reads the charts, so that a submission's runs and checks read each file once; it is
    // left showing one of the charts.
    bool load(const QString &mainPath, const SubmissionGuard *guard, Document *doc = nullptr);

    // Whether the rule holds (Not: taken into account); the Greek default message of a failure
    // in *message.
    bool evaluate(const StructureRule &rule, QString *message) const;

    // The absolute paths of the charts read, the main chart first.
    QStringList chartPaths() const;

private:
    struct Block {
        QString tag;
        QString caption;  // as the canvas writes it
    };
    struct Chart {
        QString name;                 // file name without .brv
        QString path;                 // absolute path
        FlowGraph graph;              // reachable blocks from its start
        std::vector<Block> blocks;    // every block, in collection order
        std::vector<int> callee;      // per graph node: chart index a call opens, -1 elsewhere
    };

    // Reads one chart; its index, or -1 when it cannot be read.
    int addChart(const QString &path, const QString &name, Document *shared);
    bool hasLoop() const;
    bool hasRecursion() const;
    bool hasKind(bool (*test)(const FlowNode &)) const;
    bool callsName(const QString &name) const;
    // The first block of any chart not reachable from its start, or of any reachable block from
    // which no end block can be reached; empty when none.
    QString firstUnreachable() const;
    QString firstDeadEnd() const;
    QString describe(const Chart &c, const QString &caption) const;

    std::vector<Chart> m_charts;  // [0] = main
    bool m_loaded = false;
};

} // namespace brenvo
