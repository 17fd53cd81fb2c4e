// ΓΛΩΣΣΑ import: a table of programs, each with its input and the output brenvo-run prints for
// the charts made of it (and, where the tests' interpreter reads the program, the same output as
// it gives, a prompt and its echoed answer as the prompt alone); faults with the line they name
// and nothing written; the round trip of the lesson charts (exported, imported, run) and of
// programs (imported, exported).
#include "../common/editorwindow.h"
#include "../common/testchart.h"
#include "codegen/codewriter.h"
#include "editor/codeimportcommand.h"
#include "editor/filecommands.h"
#include "project/document.h"

#include <QDir>
#include <QMessageBox>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

using namespace brenvo;

namespace {

using testchart::Run;

Run run(const QString &program, const QStringList &args, const QByteArray &input = QByteArray(),
        const QString &folder = QString())
{
    return testchart::runWith(program, args, input, QStringLiteral("C.UTF-8"), folder);
}

bool writeFile(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// brenvo-run's output with each prompt line "PROMPT >ANSWER" as the prompt alone (the line
// dropped when there was no prompt): what a ΓΛΩΣΣΑ interpreter prints for the same input.
QString withoutAnswers(const QString &out, const QByteArray &input)
{
    QStringList answers = QString::fromUtf8(input).split(QLatin1Char('\n'));
    QStringList kept;
    for (const QString &l : out.split(QLatin1Char('\n'))) {
        if (!answers.isEmpty() && l.endsWith(QStringLiteral(" >") + answers.first())) {
            if (l.size() > answers.first().size() + 2)
                kept << l.chopped(answers.first().size() + 2);
            answers.removeFirst();
        } else {
            kept << l;
        }
    }
    return kept.join(QLatin1Char('\n'));
}

struct Program {
    const char *name;
    const char *text;
    const char *input;
    const char *output;     // what brenvo-run prints for the main chart
    bool interpreter;       // glossa.py reads the program too
    const char *charts = ""; // the charts written beside main.brv, comma-separated
};

const std::vector<Program> &programs()
{
    static const std::vector<Program> all = {
        {"loops of every form",
         "ΠΡΟΓΡΑΜΜΑ Βρόχοι\nΜΕΤΑΒΛΗΤΕΣ\n  ΑΚΕΡΑΙΕΣ: i, κ\nΑΡΧΗ\n"
         "  ΓΙΑ i ΑΠΟ 10 ΜΕΧΡΙ 1 ΜΕ_ΒΗΜΑ -3\n    ΓΡΑΨΕ i\n  ΤΕΛΟΣ_ΕΠΑΝΑΛΗΨΗΣ\n"
         "  κ <- 1\n  ΟΣΟ κ < 50 ΕΠΑΝΑΛΑΒΕ\n    κ <- κ * 3\n  ΤΕΛΟΣ_ΕΠΑΝΑΛΗΨΗΣ\n  ΓΡΑΨΕ 'κ =', κ\n"
         "  ΑΡΧΗ_ΕΠΑΝΑΛΗΨΗΣ\n    κ <- κ - 20\n    ΓΡΑΨΕ κ\n  ΜΕΧΡΙΣ_ΟΤΟΥ κ < 0\nΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n",
         "", "10\n7\n4\n1\nκ = 81\n61\n41\n21\n1\n-19\n", true},
        {"expressions split over blocks",
         "ΠΡΟΓΡΑΜΜΑ Πράξεις\nΣΤΑΘΕΡΕΣ\n  μισό = 0.5\nΜΕΤΑΒΛΗΤΕΣ\n  ΑΚΕΡΑΙΕΣ: α, β, γ\n  ΠΡΑΓΜΑΤΙΚΕΣ: χ\nΑΡΧΗ\n"
         "  ΔΙΑΒΑΣΕ α, β\n  γ <- (α + β) * (α - β) DIV 3\n  ΓΡΑΨΕ γ, -α MOD 4, α MOD β\n"
         "  χ <- Α_Τ(β - α * 2) + Α_Μ(α / 4) * μισό\n  ΓΡΑΨΕ 'χ:', χ\n  ΓΡΑΨΕ -(α + 1), 'και', 7 DIV 2\n"
         "  ΓΡΑΨΕ Τ_Ρ(α * 12 - 12), Τ_Ρ(0), Τ_Ρ(β - 3)\n"
         "ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n",
         "13\n5\n", " >13\n >5\n48 -1 3\nχ: 22.5\n-14 και 3\n12 0 1.41421356237309\n", false},
        {"conditions, texts and prompts",
         "ΠΡΟΓΡΑΜΜΑ Συνθήκες\nΜΕΤΑΒΛΗΤΕΣ\n  ΑΚΕΡΑΙΕΣ: ν\n  ΧΑΡΑΚΤΗΡΕΣ: λέξη\nΑΡΧΗ\n"
         "  ΓΡΑΨΕ 'Αριθμός;'\n  ΔΙΑΒΑΣΕ ν\n  ΓΡΑΨΕ 'Λέξη;'\n  ΔΙΑΒΑΣΕ λέξη\n"
         "  ΑΝ ν > 0 ΚΑΙ ν < 10 ΤΟΤΕ\n    ΓΡΑΨΕ 'μονοψήφιος'\n"
         "  ΑΛΛΙΩΣ_ΑΝ ν = 0 Η ν = -1 ΤΟΤΕ\n    ΓΡΑΨΕ 'μηδέν ή μείον ένα'\n"
         "  ΑΛΛΙΩΣ_ΑΝ ΟΧΙ (ν >= 100) ΤΟΤΕ\n    ΓΡΑΨΕ 'διψήφιος ή αρνητικός'\n"
         "  ΑΛΛΙΩΣ\n    ΓΡΑΨΕ 'μεγάλος'\n  ΤΕΛΟΣ_ΑΝ\n"
         "  ΑΝ λέξη = 'βήτα' ΤΟΤΕ\n    ΓΡΑΨΕ 'ίδια λέξη'\n  ΤΕΛΟΣ_ΑΝ\n"
         "  ΑΝ λέξη < 'μ' ΤΟΤΕ\n    ΓΡΑΨΕ λέξη, 'πριν από το μ'\n  ΤΕΛΟΣ_ΑΝ\nΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n",
         "-1\nάλφα\n", "Αριθμός; >-1\nΛέξη; >άλφα\nμηδέν ή μείον ένα\nάλφα πριν από το μ\n", false},
        // Keywords and names in any case, with or without accents; a recursive function and a
        // procedure whose second argument is set before the call.
        {"subprograms, any case",
         "πρόγραμμα Κλήσεις\nμεταβλητές\n  ακέραιες: Ν, αποτ\nαρχή\n  διάβασε ν\n  αποτ <- Παραγοντικό(Ν)\n"
         "  γράψε 'ν! =', ΑΠΟΤ\n  καλεσε Πλαίσιο(ν, αποτ - 1)\nτέλος_προγράμματος\n\n"
         "ΣΥΝΑΡΤΗΣΗ Παραγοντικό(κ): ΑΚΕΡΑΙΑ\nΜΕΤΑΒΛΗΤΕΣ\n  ΑΚΕΡΑΙΕΣ: κ\nΑΡΧΗ\n  ΑΝ κ <= 1 ΤΟΤΕ\n"
         "    Παραγοντικό <- 1\n  ΑΛΛΙΩΣ\n    Παραγοντικό <- κ * Παραγοντικό(κ - 1)\n  ΤΕΛΟΣ_ΑΝ\nΤΕΛΟΣ_ΣΥΝΑΡΤΗΣΗΣ\n\n"
         "ΔΙΑΔΙΚΑΣΙΑ Πλαίσιο(α, β)\nΜΕΤΑΒΛΗΤΕΣ\n  ΑΚΕΡΑΙΕΣ: α, β, ι\nΑΡΧΗ\n  ΓΙΑ ι ΑΠΟ 1 ΜΕΧΡΙ α\n"
         "    ΓΡΑΨΕ '*', ι, β\n  ΤΕΛΟΣ_ΕΠΑΝΑΛΗΨΗΣ\nΤΕΛΟΣ_ΔΙΑΔΙΚΑΣΙΑΣ\n",
         "4\n", " >4\nν! = 24\n* 1 23\n* 2 23\n* 3 23\n* 4 23\n", true, "Παραγοντικό.brv,Πλαίσιο.brv"},
    };
    return all;
}

struct Fault {
    const char *name;
    const char *text;
    int line;            // the line the message names
    const char *words;   // words of the message
};

const std::vector<Fault> &faults()
{
    static const std::vector<Fault> all = {
        {"array declared", "ΠΡΟΓΡΑΜΜΑ π\nΜΕΤΑΒΛΗΤΕΣ\n  ΑΚΕΡΑΙΕΣ: α[10]\nΑΡΧΗ\nΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n", 3, "πίνακες"},
        {"array used", "ΠΡΟΓΡΑΜΜΑ π\nΑΡΧΗ\n  x <- 1\n  α[2] <- 3\nΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n", 4, "πίνακες"},
        {"ΕΠΙΛΕΞΕ", "ΠΡΟΓΡΑΜΜΑ π\nΑΡΧΗ\n  ΕΠΙΛΕΞΕ x\n  ΤΕΛΟΣ_ΕΠΙΛΟΓΩΝ\nΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n", 3, "ΕΠΙΛΕΞΕ"},
        {"procedure assigning its parameter",
         "ΠΡΟΓΡΑΜΜΑ π\nΑΡΧΗ\n  ΚΑΛΕΣΕ Δ(1)\nΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\nΔΙΑΔΙΚΑΣΙΑ Δ(α)\nΑΡΧΗ\n  ΓΡΑΨΕ α\n  α <- α + 1\nΤΕΛΟΣ_ΔΙΑΔΙΚΑΣΙΑΣ\n",
         8, "παράμετρό"},
        {"procedure reading into its parameter",
         "ΠΡΟΓΡΑΜΜΑ π\nΑΡΧΗ\n  ΚΑΛΕΣΕ Δ(1)\nΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\nΔΙΑΔΙΚΑΣΙΑ Δ(α)\nΑΡΧΗ\n  ΔΙΑΒΑΣΕ α\nΤΕΛΟΣ_ΔΙΑΔΙΚΑΣΙΑΣ\n",
         7, "παράμετρό"},
        {"text not closed", "ΠΡΟΓΡΑΜΜΑ π\nΑΡΧΗ\n  ΓΡΑΨΕ 'μισό\nΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n", 3, "κείμενο"},
        {"ΑΝ not ended", "ΠΡΟΓΡΑΜΜΑ π\nΑΡΧΗ\n  ΑΝ 1 < 2 ΤΟΤΕ\n    ΓΡΑΨΕ 1\nΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n", 5, "ΤΕΛΟΣ_ΑΝ"},
        {"unknown function", "ΠΡΟΓΡΑΜΜΑ π\nΑΡΧΗ\n  x <- ΗΜ(30)\nΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n", 3, "ΗΜ"},
        {"power", "ΠΡΟΓΡΑΜΜΑ π\nΑΡΧΗ\n\n  x <- 2 ^ 3\nΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n", 4, "^"},
        {"logical variable", "ΠΡΟΓΡΑΜΜΑ π\nΜΕΤΑΒΛΗΤΕΣ\n  ΛΟΓΙΚΕΣ: β\nΑΡΧΗ\nΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n", 3, "λογικές"},
        {"wrong argument count",
         "ΠΡΟΓΡΑΜΜΑ π\nΑΡΧΗ\n  x <- Φ(1, 2)\nΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\nΣΥΝΑΡΤΗΣΗ Φ(α): ΑΚΕΡΑΙΑ\nΑΡΧΗ\n  Φ <- α\nΤΕΛΟΣ_ΣΥΝΑΡΤΗΣΗΣ\n",
         3, "ορίσματα"},
        {"unknown statement", "ΠΡΟΓΡΑΜΜΑ π\nΑΡΧΗ\n  ΤΥΠΩΣΕ 3\nΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n", 3, "ΤΥΠΩΣΕ"},
    };
    return all;
}

// A program whose ΑΝ are nested far deeper than any lesson's: refused, not a stack overflow.
QByteArray deepProgram()
{
    QByteArray text = "ΠΡΟΓΡΑΜΜΑ π\nΑΡΧΗ\n";
    for (int i = 0; i < 5000; ++i)
        text += "ΑΝ 1 < 2 ΤΟΤΕ\n";
    for (int i = 0; i < 5000; ++i)
        text += "ΤΕΛΟΣ_ΑΝ\n";
    return text + "ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n";
}

// A program as the round trip compares it: "the same program up to the layout of its text".
// Per line: letter case and accents do not count (ΓΛΩΣΣΑ reads «Αριθμός» as «ΑΡΙΘΜΟΣ», keywords
// too), nor does white space (indentation, runs of blanks, blanks around commas), nor empty
// lines; the names of a declaration line («ΑΚΕΡΑΙΕΣ: ...») may come in any order. Everything else
// counts: the statements, their order, the words, operators, parentheses and ΟΧΙ.
QStringList comparable(const QString &program)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    static const QRegularExpression comma(QStringLiteral(" ?, ?"));
    QStringList out;
    for (QString l : program.split(QLatin1Char('\n'))) {
        QString folded;
        for (const QChar c : l.normalized(QString::NormalizationForm_D))
            if (c.category() != QChar::Mark_NonSpacing)
                folded += c;
        l = folded.toUpper().replace(blanks, QStringLiteral(" ")).trimmed().replace(comma, QStringLiteral(", "));
        if (l.isEmpty())
            continue;
        for (const char *type : {"ΑΚΕΡΑΙΕΣ: ", "ΠΡΑΓΜΑΤΙΚΕΣ: ", "ΧΑΡΑΚΤΗΡΕΣ: ", "ΛΟΓΙΚΕΣ: "}) {
            const QString word = QString::fromUtf8(type);
            if (l.startsWith(word)) {
                QStringList names = l.mid(word.size()).split(QStringLiteral(", "));
                names.sort();
                l = word + names.join(QStringLiteral(", "));
            }
        }
        out << l;
    }
    return out;
}

// A program for the round trip: imported and exported again it is the same program (or, where
// the chart cannot tell two ways of writing apart, the one given); the original, the program
// written back and the charts print the same for each input.
struct RoundTrip {
    const char *name;
    const char *text;
    QStringList inputs;
    const char *back = nullptr; // the program written back when it is not the same text
};

const std::vector<RoundTrip> &roundTrips()
{
    static const std::vector<RoundTrip> all = {
        {"loops", programs()[0].text, {""}},
        {"sum",
         "ΠΡΟΓΡΑΜΜΑ Άθροισμα\nΜΕΤΑΒΛΗΤΕΣ\n  ΑΚΕΡΑΙΕΣ: s, i, ν\nΑΡΧΗ\n  ΓΡΑΨΕ 'Πόσοι;'\n"
         "  ΔΙΑΒΑΣΕ ν\n  s <- 0\n  ΓΙΑ i ΑΠΟ 1 ΜΕΧΡΙ ν\n    s <- s + i\n  ΤΕΛΟΣ_ΕΠΑΝΑΛΗΨΗΣ\n"
         "  ΑΝ s > 10 ΤΟΤΕ\n    ΓΡΑΨΕ 'Μεγάλο', s\n  ΑΛΛΙΩΣ\n    ΓΡΑΨΕ 'Μικρό', s\n  ΤΕΛΟΣ_ΑΝ\n"
         "ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n",
         {"3\n", "6\n"}},
        {"ΚΑΙ, Η, ΟΧΙ in ΑΝ",
         "ΠΡΟΓΡΑΜΜΑ Συνθήκες\nΜΕΤΑΒΛΗΤΕΣ\n  ΑΚΕΡΑΙΕΣ: ν, μ\nΑΡΧΗ\n  ΔΙΑΒΑΣΕ ν, μ\n"
         "  ΑΝ ν > 0 ΚΑΙ ν < 10 ΤΟΤΕ\n    ΓΡΑΨΕ 'μονοψήφιος'\n  ΑΛΛΙΩΣ_ΑΝ ν = 0 Η μ = 0 ΤΟΤΕ\n    ΓΡΑΨΕ 'μηδέν'\n"
         "  ΑΛΛΙΩΣ\n    ΓΡΑΨΕ 'άλλος'\n  ΤΕΛΟΣ_ΑΝ\n"
         "  ΑΝ ν > μ ΚΑΙ ΟΧΙ (μ = 3) ΤΟΤΕ\n    ΓΡΑΨΕ 'ν πιο μεγάλος'\n  ΤΕΛΟΣ_ΑΝ\n"
         "  ΑΝ ΟΧΙ (ν > 5) Η μ < 0 ΚΑΙ ν <> 2 ΤΟΤΕ\n    ΓΡΑΨΕ 'μικρός'\n  ΑΛΛΙΩΣ\n    ΓΡΑΨΕ 'όχι μικρός'\n  ΤΕΛΟΣ_ΑΝ\n"
         "  ΑΝ ΟΧΙ (ν = 1) ΚΑΙ μ = 1 ΤΟΤΕ\n    ΓΡΑΨΕ 'μόνο το μ'\n  ΤΕΛΟΣ_ΑΝ\n"
         "  ΑΝ (ν > 1 Η μ > 1) ΚΑΙ (ν < 8 Η μ < 8) ΤΟΤΕ\n    ΓΡΑΨΕ 'ανάμεσα'\n  ΤΕΛΟΣ_ΑΝ\n"
         "  ΑΝ ν = 1 ΚΑΙ μ = 1 Η ν = 2 ΚΑΙ μ = 2 ΤΟΤΕ\n    ΓΡΑΨΕ 'ίσοι'\n  ΤΕΛΟΣ_ΑΝ\n"
         "ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n",
         {"3\n5\n", "7\n2\n", "0\n4\n", "2\n2\n", "9\n-1\n", "1\n1\n", "4\n1\n", "12\n0\n"}},
        {"ΚΑΙ, Η, ΟΧΙ in ΟΣΟ and ΜΕΧΡΙΣ_ΟΤΟΥ",
         "ΠΡΟΓΡΑΜΜΑ Βρόχοι\nΜΕΤΑΒΛΗΤΕΣ\n  ΑΚΕΡΑΙΕΣ: κ, σ, ν\nΑΡΧΗ\n  ΔΙΑΒΑΣΕ ν\n  κ <- 0\n  σ <- 0\n"
         "  ΟΣΟ κ < 10 ΚΑΙ σ <= ν ΕΠΑΝΑΛΑΒΕ\n    κ <- κ + 1\n    σ <- σ + κ\n  ΤΕΛΟΣ_ΕΠΑΝΑΛΗΨΗΣ\n  ΓΡΑΨΕ 'σ =', σ\n"
         "  ΟΣΟ κ > 7 Η ΟΧΙ (σ > 30) ΕΠΑΝΑΛΑΒΕ\n    κ <- κ - 2\n    σ <- σ + 3\n  ΤΕΛΟΣ_ΕΠΑΝΑΛΗΨΗΣ\n  ΓΡΑΨΕ 'σ =', σ\n"
         "  ΑΡΧΗ_ΕΠΑΝΑΛΗΨΗΣ\n    κ <- κ - 1\n    ΓΡΑΨΕ κ\n  ΜΕΧΡΙΣ_ΟΤΟΥ κ < 0 Η κ = ν\n"
         "  ΑΡΧΗ_ΕΠΑΝΑΛΗΨΗΣ\n    κ <- κ + 3\n  ΜΕΧΡΙΣ_ΟΤΟΥ κ > 5 ΚΑΙ ΟΧΙ (κ = 8)\n  ΓΡΑΨΕ κ\n"
         "ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n",
         {"40\n", "3\n", "100\n"}},
        // A function of one parameter, a recursive one of two, one that changes its parameter,
        // and a procedure called with ΚΑΛΕΣΕ; names in other letter case and accents.
        {"subprograms",
         "ΠΡΟΓΡΑΜΜΑ Υπολογισμοί\nΜΕΤΑΒΛΗΤΕΣ\n  ΑΚΕΡΑΙΕΣ: α, β, γ\nΑΡΧΗ\n  ΔΙΑΒΑΣΕ α, β\n"
         "  γ <- Διπλό(α)\n  ΓΡΑΨΕ 'διπλό:', γ\n  γ <- ΜΚΔ(α, β + 4)\n  ΓΡΑΨΕ 'ΜΚΔ:', γ\n"
         "  γ <- δεκαδες(Α)\n  ΓΡΑΨΕ 'δεκάδες:', γ\n  ΚΑΛΕΣΕ Γραμμή(γ, β)\nΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n\n"
         "ΣΥΝΑΡΤΗΣΗ Διπλό(χ): ΑΚΕΡΑΙΑ\nΜΕΤΑΒΛΗΤΕΣ\n  ΑΚΕΡΑΙΕΣ: χ\nΑΡΧΗ\n  Διπλό <- χ * 2\nΤΕΛΟΣ_ΣΥΝΑΡΤΗΣΗΣ\n\n"
         "ΣΥΝΑΡΤΗΣΗ ΜΚΔ(κ, λ): ΑΚΕΡΑΙΑ\nΜΕΤΑΒΛΗΤΕΣ\n  ΑΚΕΡΑΙΕΣ: κ, λ\nΑΡΧΗ\n  ΑΝ κ = λ ΤΟΤΕ\n    ΜΚΔ <- κ\n"
         "  ΑΛΛΙΩΣ_ΑΝ κ > λ ΤΟΤΕ\n    ΜΚΔ <- ΜΚΔ(λ, κ - λ)\n  ΑΛΛΙΩΣ\n    ΜΚΔ <- ΜΚΔ(κ, λ - κ)\n  ΤΕΛΟΣ_ΑΝ\n"
         "ΤΕΛΟΣ_ΣΥΝΑΡΤΗΣΗΣ\n\n"
         "ΣΥΝΑΡΤΗΣΗ Δεκάδες(ν): ΑΚΕΡΑΙΑ\nΜΕΤΑΒΛΗΤΕΣ\n  ΑΚΕΡΑΙΕΣ: ν, π\nΑΡΧΗ\n  π <- 0\n"
         "  ΟΣΟ ν >= 10 ΕΠΑΝΑΛΑΒΕ\n    ν <- ν - 10\n    π <- π + 1\n  ΤΕΛΟΣ_ΕΠΑΝΑΛΗΨΗΣ\n  Δεκάδες <- π\n"
         "ΤΕΛΟΣ_ΣΥΝΑΡΤΗΣΗΣ\n\n"
         "ΔΙΑΔΙΚΑΣΙΑ Γραμμή(πλήθος, σύμβολο)\nΜΕΤΑΒΛΗΤΕΣ\n  ΑΚΕΡΑΙΕΣ: πλήθος, σύμβολο, ι\nΑΡΧΗ\n"
         "  ΓΙΑ ι ΑΠΟ 1 ΜΕΧΡΙ πλήθος\n    ΓΡΑΨΕ σύμβολο\n  ΤΕΛΟΣ_ΕΠΑΝΑΛΗΨΗΣ\nΤΕΛΟΣ_ΔΙΑΔΙΚΑΣΙΑΣ\n",
         {"12\n8\n", "35\n14\n"}},
        // What the import splits over temporaries comes back as one expression: a call with an
        // expression for its argument, nested arithmetic with DIV, MOD and minus, ΓΡΑΨΕ of several
        // items, ΔΙΑΒΑΣΕ of several names.
        {"expressions over temporaries",
         "ΠΡΟΓΡΑΜΜΑ Πράξεις\nΜΕΤΑΒΛΗΤΕΣ\n  ΑΚΕΡΑΙΕΣ: α, β, γ, δ\nΑΡΧΗ\n  ΔΙΑΒΑΣΕ α, β\n"
         "  γ <- Διαφορά(α - β, β) * 2\n  δ <- (α + β) * (α - β) DIV 3 - -α MOD 4\n"
         "  ΓΡΑΨΕ γ, δ, 'και', α MOD β, 7\n  ΓΡΑΨΕ -(α + 1), Διαφορά(β, 1 - α) + 1\n"
         "  δ <- α - (β - 2 * (α + γ))\n  ΓΡΑΨΕ 'δ:', δ\nΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n\n"
         "ΣΥΝΑΡΤΗΣΗ Διαφορά(κ, λ): ΑΚΕΡΑΙΑ\nΜΕΤΑΒΛΗΤΕΣ\n  ΑΚΕΡΑΙΕΣ: κ, λ\nΑΡΧΗ\n"
         "  ΑΝ κ > λ ΤΟΤΕ\n    Διαφορά <- κ - λ\n  ΑΛΛΙΩΣ\n    Διαφορά <- Διαφορά(λ, κ)\n  ΤΕΛΟΣ_ΑΝ\n"
         "ΤΕΛΟΣ_ΣΥΝΑΡΤΗΣΗΣ\n",
         {"13\n5\n", "-7\n3\n", "4\n4\n"}},
        // Worked out between decisions and before loops: a ΓΙΑ limit, a condition joined to a text
        // comparison or to arithmetic, an ΑΛΛΙΩΣ_ΑΝ and a ΟΣΟ over arithmetic, Α_Τ, a decimal.
        {"conditions and loops over worked-out values",
         "ΠΡΟΓΡΑΜΜΑ Δοκιμή\nΜΕΤΑΒΛΗΤΕΣ\n  ΑΚΕΡΑΙΕΣ: ν, i, σ\n  ΠΡΑΓΜΑΤΙΚΕΣ: χ\n  ΧΑΡΑΚΤΗΡΕΣ: λέξη\nΑΡΧΗ\n"
         "  ΔΙΑΒΑΣΕ ν, λέξη\n  σ <- 0\n  ΓΙΑ i ΑΠΟ ν - 1 ΜΕΧΡΙ ν * 2\n    σ <- σ + i\n  ΤΕΛΟΣ_ΕΠΑΝΑΛΗΨΗΣ\n"
         "  χ <- (σ + 0.5) / 2\n  ΓΡΑΨΕ 2.5, χ, λέξη\n"
         "  ΑΝ ν > 0 ΚΑΙ λέξη = 'α' ΤΟΤΕ\n    ΓΡΑΨΕ 'ένα'\n  ΤΕΛΟΣ_ΑΝ\n"
         "  ΑΝ ν > 0 ΚΑΙ ν + 1 < 5 ΤΟΤΕ\n    ΓΡΑΨΕ 'δύο'\n  ΤΕΛΟΣ_ΑΝ\n"
         "  ΑΝ ν * 2 > 5 ΤΟΤΕ\n    ΓΡΑΨΕ 'τρία'\n  ΑΛΛΙΩΣ_ΑΝ ν - 1 > 0 ΤΟΤΕ\n    ΓΡΑΨΕ 'τέσσερα'\n  ΤΕΛΟΣ_ΑΝ\n"
         "  ΟΣΟ ν * 2 < 20 ΕΠΑΝΑΛΑΒΕ\n    ν <- ν + 3\n  ΤΕΛΟΣ_ΕΠΑΝΑΛΗΨΗΣ\n  ΓΡΑΨΕ ν, Α_Τ(ν - 30)\n"
         "ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n",
         {"3\nα\n", "-2\nβ\n", "2\nγ\n", "1\nα\n"}},
        {"ΔΙΑΒΑΣΕ of several names, with a prompt",
         "ΠΡΟΓΡΑΜΜΑ Είσοδος\nΜΕΤΑΒΛΗΤΕΣ\n  ΑΚΕΡΑΙΕΣ: α, β, γ\n  ΧΑΡΑΚΤΗΡΕΣ: ο\nΑΡΧΗ\n  ΓΡΑΨΕ 'Τρεις αριθμοί;'\n"
         "  ΔΙΑΒΑΣΕ α, β, γ\n  ΔΙΑΒΑΣΕ ο\n  ΓΡΑΨΕ ο, α + β + γ, ο\nΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n",
         {"1\n2\n3\nάθροισμα\n"},
         "ΠΡΟΓΡΑΜΜΑ Είσοδος\nΜΕΤΑΒΛΗΤΕΣ\n  ΑΚΕΡΑΙΕΣ: α, β, γ\n  ΧΑΡΑΚΤΗΡΕΣ: ο\nΑΡΧΗ\n  ΓΡΑΨΕ 'Τρεις αριθμοί;'\n"
         "  ΔΙΑΒΑΣΕ α, β, γ, ο\n  ΓΡΑΨΕ ο, α + β + γ, ο\nΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n"},
        // The chart cannot tell these apart from another way of writing them: that way comes back.
        {"ΟΧΙ of one comparison, of a joined part; ΑΝ inside ΑΝ",
         "ΠΡΟΓΡΑΜΜΑ Άρνηση\nΜΕΤΑΒΛΗΤΕΣ\n  ΑΚΕΡΑΙΕΣ: ν, μ\nΑΡΧΗ\n  ΔΙΑΒΑΣΕ ν, μ\n"
         "  ΑΝ ΟΧΙ (ν > 3) ΤΟΤΕ\n    ΓΡΑΨΕ 'ένα'\n  ΤΕΛΟΣ_ΑΝ\n"
         "  ΑΝ ν = 1 ΚΑΙ ΟΧΙ (μ = 1 Η μ = 2) ΤΟΤΕ\n    ΓΡΑΨΕ 'δύο'\n  ΤΕΛΟΣ_ΑΝ\n"
         "  ΑΝ ν > 0 ΤΟΤΕ\n    ΑΝ μ > 0 ΤΟΤΕ\n      ΓΡΑΨΕ 'τρία'\n    ΤΕΛΟΣ_ΑΝ\n  ΤΕΛΟΣ_ΑΝ\n"
         "ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n",
         {"1\n5\n", "1\n2\n", "7\n0\n", "0\n0\n"},
         "ΠΡΟΓΡΑΜΜΑ Άρνηση\nΜΕΤΑΒΛΗΤΕΣ\n  ΑΚΕΡΑΙΕΣ: ν, μ\nΑΡΧΗ\n  ΔΙΑΒΑΣΕ ν, μ\n"
         "  ΑΝ ν <= 3 ΤΟΤΕ\n    ΓΡΑΨΕ 'ένα'\n  ΤΕΛΟΣ_ΑΝ\n"
         "  ΑΝ ν = 1 ΚΑΙ ΟΧΙ (μ = 1) ΚΑΙ ΟΧΙ (μ = 2) ΤΟΤΕ\n    ΓΡΑΨΕ 'δύο'\n  ΤΕΛΟΣ_ΑΝ\n"
         "  ΑΝ ν > 0 ΚΑΙ μ > 0 ΤΟΤΕ\n    ΓΡΑΨΕ 'τρία'\n  ΤΕΛΟΣ_ΑΝ\n"
         "ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n"},
    };
    return all;
}

} // namespace

class tst_GlossaImport : public QObject
{
    Q_OBJECT
private slots:
    void programs_data();
    void programs();
    void faults_data();
    void faults();
    void chartRoundTrip_data();
    void chartRoundTrip();
    void programRoundTrip_data();
    void programRoundTrip();
    void editorCommand();
};

void tst_GlossaImport::programs_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(::programs().size()); ++i)
        QTest::newRow(::programs()[size_t(i)].name) << i;
}

void tst_GlossaImport::programs()
{
    QFETCH(int, index);
    const Program &p = ::programs()[size_t(index)];
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString source = tmp.filePath(QStringLiteral("program.glo"));
    QVERIFY(writeFile(source, p.text));
    const Run import = run(QStringLiteral(BRENVO), {QStringLiteral("--import-code"), source, tmp.filePath(QStringLiteral("main.brv"))});
    QVERIFY2(import.status == 0, qPrintable(import.err));
    QStringList expected{QStringLiteral("main.brv"), QStringLiteral("program.glo")};
    if (*p.charts)
        expected << QString::fromUtf8(p.charts).split(QLatin1Char(','));
    expected.sort();
    QStringList files = QDir(tmp.path()).entryList(QDir::Files);
    files.sort();
    QCOMPARE(files, expected);

    const Run chart = run(QStringLiteral(BRENVO_RUN), {QStringLiteral("main.brv")}, p.input, tmp.path());
    QVERIFY2(chart.status == 0, qPrintable(chart.err));
    QCOMPARE(chart.out, QString::fromUtf8(p.output));
    if (p.interpreter) {
        const Run glossa = run(QStringLiteral("python3"), {QStringLiteral(GLOSSA_PY), source}, p.input);
        QVERIFY2(glossa.status == 0, qPrintable(glossa.err));
        QCOMPARE(withoutAnswers(chart.out, p.input), glossa.out);
    }
}

void tst_GlossaImport::faults_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("line");
    QTest::addColumn<QString>("words");
    for (const Fault &f : ::faults())
        QTest::newRow(f.name) << QByteArray(f.text) << f.line << QString::fromUtf8(f.words);
    QTest::newRow("nested too deep") << deepProgram() << 68 << QStringLiteral("βαθιά");
    QTest::newRow("parentheses too deep") << "ΠΡΟΓΡΑΜΜΑ π\nΑΡΧΗ\n  x <- " + QByteArray(5000, '(') + "1" + QByteArray(5000, ')')
                                            + "\nΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n"
                                          << 3 << QStringLiteral("βαθιά");
    QTest::newRow("subprogram named as a built-in")
        << QByteArray("ΠΡΟΓΡΑΜΜΑ π\nΑΡΧΗ\n  x <- fix(1)\nΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\nΣΥΝΑΡΤΗΣΗ fix(α): ΑΚΕΡΑΙΑ\nΑΡΧΗ\n  fix <- α\nΤΕΛΟΣ_ΣΥΝΑΡΤΗΣΗΣ\n")
        << 5 << QStringLiteral("ενσωματωμένη");
    QTest::newRow("subprogram named as the chart")
        << QByteArray("ΠΡΟΓΡΑΜΜΑ π\nΑΡΧΗ\n  ΚΑΛΕΣΕ main()\nΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\nΔΙΑΔΙΚΑΣΙΑ main()\nΑΡΧΗ\n  ΓΡΑΨΕ 1\nΤΕΛΟΣ_ΔΙΑΔΙΚΑΣΙΑΣ\n")
        << 0 << QStringLiteral("main.brv");
    QTest::newRow("not UTF-8") << QByteArray("ΠΡΟΓΡΑΜΜΑ \xff\n") << 0 << QStringLiteral("UTF-8");
}

// Each fault: status 2, a Greek message naming the line, and no chart written.
void tst_GlossaImport::faults()
{
    QFETCH(QByteArray, text);
    QFETCH(int, line);
    QFETCH(QString, words);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString source = tmp.filePath(QStringLiteral("program.glo"));
    QVERIFY(writeFile(source, text));
    const Run import = run(QStringLiteral(BRENVO), {QStringLiteral("--import-code"), source, tmp.filePath(QStringLiteral("main.brv"))});
    QCOMPARE(import.status, 2);
    if (line > 0)
        QVERIFY2(import.err.contains(QStringLiteral("γραμμή %1:").arg(line)), qPrintable(import.err));
    QVERIFY2(import.err.contains(words), qPrintable(import.err));
    QCOMPARE(QDir(tmp.path()).entryList(QDir::Files), QStringList{QStringLiteral("program.glo")});
}

void tst_GlossaImport::chartRoundTrip_data()
{
    QTest::addColumn<QString>("chart");
    QTest::addColumn<QByteArray>("input");
    const QString golden = QStringLiteral(GOLDEN_CASES "/");
    // The example charts that need no window, with the input their golden cases give.
    const char *const examples[][2] = {{"example_factorial", "factorial"}, {"example_factorial_regular", "factorial_regular"},
                                       {"example_power", "power"},         {"example_loop_1", "test07_loop"},
                                       {"example_loop_2", "test08_loop"},  {"example_call", "test10_call"},
                                       {"example_comp", "test04_comp"}};
    for (const auto &e : examples)
        QTest::newRow(e[1]) << QStringLiteral(EXAMPLES "/") + QLatin1String(e[1]) + QStringLiteral(".brv")
                            << readAll(golden + QLatin1String(e[0]) + QStringLiteral("/input.txt"));
    QTest::newRow("test00_hello") << QStringLiteral(EXAMPLES "/test00_hello.brv") << QByteArray("Μαρία\n");
    for (const char *g : {"shape_if_else", "shape_while_loop", "shape_call", "recursion_factorial"})
        QTest::newRow(g) << golden + QLatin1String(g) + QStringLiteral("/main.brv")
                         << readAll(golden + QLatin1String(g) + QStringLiteral("/input.txt"));
}

// A chart exported to ΓΛΩΣΣΑ and imported back prints what the chart printed.
void tst_GlossaImport::chartRoundTrip()
{
    QFETCH(QString, chart);
    QFETCH(QByteArray, input);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString program = tmp.filePath(QStringLiteral("program.glo"));
    QString error;
    QVERIFY2(CodeWriter::exportToFile(chart, program, nullptr, &error), qPrintable(error));
    const Run import = run(QStringLiteral(BRENVO), {QStringLiteral("--import-code"), program, tmp.filePath(QStringLiteral("main.brv"))});
    QVERIFY2(import.status == 0, qPrintable(import.err + QString::fromUtf8(readAll(program))));
    const Run was = run(QStringLiteral(BRENVO_RUN), {chart}, input);
    const Run is = run(QStringLiteral(BRENVO_RUN), {QStringLiteral("main.brv")}, input, tmp.path());
    QCOMPARE(was.status, 0);
    QCOMPARE(is.out, was.out);
    QCOMPARE(is.status, was.status);
}

void tst_GlossaImport::programRoundTrip_data()
{
    QTest::addColumn<int>("index");
    for (int i = 0; i < int(roundTrips().size()); ++i)
        QTest::newRow(roundTrips()[size_t(i)].name) << i;
}

// A program imported and exported again is the same program up to the layout of its text (see
// comparable), and it, the program written back and the charts print the same.
void tst_GlossaImport::programRoundTrip()
{
    QFETCH(int, index);
    const RoundTrip &r = roundTrips()[size_t(index)];
    const QByteArray text(r.text);
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString source = tmp.filePath(QStringLiteral("program.glo"));
    QVERIFY(writeFile(source, text));
    // The chart is named as the program, which the export names after its chart.
    const QString name = QString::fromUtf8(text).section(QLatin1Char('\n'), 0, 0).section(QLatin1Char(' '), 1);
    const QString chart = tmp.filePath(name + QStringLiteral(".brv"));
    const Run import = run(QStringLiteral(BRENVO), {QStringLiteral("--import-code"), source, chart});
    QVERIFY2(import.status == 0, qPrintable(import.err));
    const QString back = tmp.filePath(QStringLiteral("back.glo"));
    QString error;
    QVERIFY2(CodeWriter::exportToFile(chart, back, nullptr, &error), qPrintable(error));
    QCOMPARE(comparable(QString::fromUtf8(readAll(back))), comparable(QString::fromUtf8(r.back ? r.back : r.text)));
    for (const QString &in : r.inputs) {
        const QByteArray input = in.toUtf8();
        const Run original = run(QStringLiteral("python3"), {QStringLiteral(GLOSSA_PY), source}, input);
        QVERIFY2(original.status == 0, qPrintable(original.err));
        const Run written = run(QStringLiteral("python3"), {QStringLiteral(GLOSSA_PY), back}, input);
        QVERIFY2(written.status == 0, qPrintable(written.err));
        QCOMPARE(written.out, original.out);
        const Run charts = run(QStringLiteral(BRENVO_RUN), {chart}, input);
        QVERIFY2(charts.status == 0, qPrintable(charts.err));
        QCOMPARE(withoutAnswers(charts.out, input), original.out);
    }
}

// "Αρχείο → Εισαγωγή από ΓΛΩΣΣΑ...": the chart made is opened in the editor; a program with a
// fault is reported with its line and leaves the editor's chart and the folder as they were.
void tst_GlossaImport::editorCommand()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString good = tmp.filePath(QStringLiteral("good.glo"));
    const QString bad = tmp.filePath(QStringLiteral("bad.glo"));
    QVERIFY(writeFile(good, ::programs()[3].text));
    QVERIFY(writeFile(bad, ::faults()[0].text));
    EditorWindow w;
    QVERIFY(w.window.findChild<QAction *>(QStringLiteral("mnuImportGlossa")));
    QString program;
    QString suggested;
    auto choose = [&](QWidget *, bool save, const QString &s) {
        if (!save)
            return program;
        suggested = s;
        return tmp.filePath(QStringLiteral("made"));
    };
    program = good;
    QVERIFY(CodeImportCommand::run(&w.window, *w.window.fileCommands(), tmp.path(), choose));
    QCOMPARE(suggested, tmp.filePath(QStringLiteral("good.brv")));
    QCOMPARE(QFileInfo(w.doc().sCurrentFile()).fileName(), QStringLiteral("made.brv"));
    QVERIFY(QFileInfo::exists(tmp.filePath(QStringLiteral("Παραγοντικό.brv"))));
    QVERIFY(w.doc().theBlockCollection.Count() > 5);

    QVERIFY(QFile::remove(tmp.filePath(QStringLiteral("made.brv"))));
    program = bad;
    QString said;
    EditorWindow::onNextModal([&said](QWidget *box) {
        said = static_cast<QMessageBox *>(box)->text();
        static_cast<QMessageBox *>(box)->accept();
    }, "QMessageBox");
    QVERIFY(!CodeImportCommand::run(&w.window, *w.window.fileCommands(), tmp.path(), choose));
    QVERIFY2(said.contains(QStringLiteral("γραμμή 3")), qPrintable(said));
    QVERIFY(!QFileInfo::exists(tmp.filePath(QStringLiteral("made.brv"))));
}

QTEST_MAIN(tst_GlossaImport)
#include "tst_glossaimport.moc"
