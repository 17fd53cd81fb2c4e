// A chart and every chart it calls, as code export sees them: each chart file found by name in
// its caller's folder as a run finds it (each once, also in a cycle of calls), its flow graph and
// statement structure, and the variables of the whole program (names compared ignoring letter
// case, as the variable store compares them). What an emitter needs and nothing of any language.
#pragma once

#include "codegen/codestructure.h"
#include "codegen/flowgraph.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <vector>

namespace brenvo {

class Document;

// One chart file of the program.
struct ProgramChart {
    QString path;              // absolute path, as the run opens it
    QString fileName;          // the name part: what a call pushes as its chart entry
    QString key;               // path relative to the main chart's folder ("sq.brv", "sub/x.brv")
    bool loaded = false;       // the whole file was read
    QStringList loadMessages;  // what the loader reported (a run shows it when it opens the file)
    FlowGraph graph;           // its flow (empty when not loaded or without a start block)
    CodeBody body;             // its statements
    std::vector<int> callee;   // per node: index of the chart a chart call opens, -1 elsewhere
    // Per node: the variables surely created before the block runs (bit i = variable i).
    std::vector<std::vector<std::uint64_t>> created;
};

// One variable: every spelling of a name that differs only in letter case.
struct ProgramVariable {
    QString key;       // the name folded, as the store compares it
    QString spelling;  // the spelling of its first creating write
};

class ChartProgram
{
public:
    // Reads the chart at path and every chart it calls. False, with the reader's messages in
    // *error, when the chart itself cannot be read.
    bool load(const QString &path, QString *error);
    // The same for the chart held in doc as it stands in memory, unsaved edits included, taken
    // to live at path (its file, or where an untitled one would be saved); the charts it calls
    // are read from their files.
    void load(const Document &doc, const QString &path);

    // charts()[0] is the chart the program runs.
    const std::vector<ProgramChart> &charts() const { return m_charts; }
    const std::vector<ProgramVariable> &variables() const { return m_variables; }
    // The variable a name means (ignoring letter case); -1 when no block ever creates it, so that
    // reading the name always gives the name itself (or "0" where a run reads with getVar).
    int variableOf(const QString &name) const;
    // Folded names that blocks read but never create (a run reads them as plain texts).
    const QStringList &plainTexts() const { return m_plainTexts; }
    // Whether variable v surely exists before node `node` of chart `chart` runs.
    bool surelyCreated(int chart, int node, int v) const;
    // The folder of the main chart (ends in a separator).
    const QString &folder() const { return m_folder; }

    // Names the store never creates when written exactly so.
    static bool isReservedName(const QString &name);
    // The names a block writes (creating them unless reserved), in the order it writes them.
    static QStringList writtenNames(const FlowGraph &g, int node);
    // The names a block reads with ifVarGetValue / getVar.
    static QStringList readNames(const FlowGraph &g, int node);

private:
    // Adds the chart at path (once), and the charts it calls; with a refusal the file is not
    // read and opening it shows the refusal.
    int addChart(const QString &path, const QString &refusal = QString(), const Document *inMemory = nullptr);
    // Variables and what is created where, once every chart is in.
    void analyse();
    void collectVariables();
    void computeCreated(ProgramChart &c);

    std::vector<ProgramChart> m_charts;
    QHash<QString, int> m_chartByPath;     // absolute path -> chart index
    std::vector<ProgramVariable> m_variables;
    QHash<QString, int> m_variableByKey;   // folded name -> variable index
    QStringList m_plainTexts;
    QString m_folder;
};

} // namespace brenvo
