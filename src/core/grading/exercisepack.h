// An exercise pack read and checked: its description from pack.toml, statement, starting chart,
// tests with their expected outputs and structural checks, and the pack's identity (id, SHA-256).
#pragma once

#include "grading/compareoptions.h"
#include "grading/packcheck.h"
#include "grading/packerror.h"
#include "grading/packfiles.h"
#include "grading/packlimits.h"
#include "grading/packtest.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace brenvo {

class ExercisePack
{
public:
    // Reads the folder or .bpack at path. With allowMissingExpected a test may lack its .out file
    // (the solution is about to write it). False, with *error, when the pack is refused.
    bool load(const QString &path, PackError *error, bool allowMissingExpected = false);

    QString path() const { return m_path; }      // as given to load
    QString id() const { return m_id; }
    QString title() const { return m_title; }
    QString version() const { return m_version; }
    QString sha256() const { return m_sha256; }
    const PackLimits &limits() const { return m_limits; }
    const CompareOptions &compare() const { return m_compare; }
    // Whether students see expected outputs of sample tests ("sample") or only hints ("none").
    bool showExpected() const { return m_showExpected; }
    // File name of the main chart in a folder submission (empty: main.brv, else the only .brv).
    QString mainChart() const { return m_main; }
    // File names of the pack's charts that every submission may call (the pack's own copy is
    // the one run), in the order pack.toml names them.
    const QStringList &givenCharts() const { return m_given; }
    const std::vector<PackCheck> &checks() const { return m_checks; }
    // Sample tests first, then secret ones, each group by name.
    const std::vector<PackTest> &tests() const { return m_tests; }
    // Tests of kind "trace" among them.
    int traceTestCount() const;
    // The charts the trace tests show, each once: every student gets them.
    QStringList traceCharts() const;
    QString statement() const { return m_statement; }
    bool hasStartChart() const { return m_files.contains(QStringLiteral("start.brv")); }
    const PackFiles &files() const { return m_files; }

    // Writes every file of the pack under folder (which exists): for running its charts.
    bool extractTo(const QString &folder) const;

    // Whether a text is valid UTF-8; its decoding (a leading byte-order mark dropped) in *text.
    static bool decodeUtf8(const QByteArray &bytes, QString *text);

private:
    bool parseDescription(PackError *error);
    bool readTests(PackError *error, bool allowMissingExpected);

    QString m_path;
    PackFiles m_files;
    QString m_id, m_title, m_version;
    QString m_sha256;
    PackLimits m_limits;
    CompareOptions m_compare;
    bool m_showExpected = true;
    QString m_main;
    QStringList m_given;
    std::vector<PackCheck> m_checks;
    std::vector<PackTest> m_tests;
    QString m_statement;
};

} // namespace brenvo
