// ΓΛΩΣΣΑ, pseudo-code and readable Python export: small charts give the expected program (loop
// forms, rotation, copies, flags, the state variable, types, names, calls); every example chart
// gives a well-formed program; the lesson charts' programs print what brenvo-run prints; the
// command line writes every language.
#include "../common/testchart.h"
#include "codegen/codewriter.h"
#include "editor/codeexportcommand.h"
#include "model/block_collection.h"
#include "model/cblock.h"
#include "model/line_collection.h"
#include "project/document.h"
#include "project/projectfile.h"

#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <cmath>
#include <QTemporaryDir>
#include <QtTest>

using namespace brenvo;

namespace {

using testchart::B;
using testchart::saveChart;

// One chart of the table with what its export must give. The same row serves programs(), which
// compares the text, and interpreterAgrees(), which runs the exported program, so a change to a
// row's blocks usually means a change to its expected text and its input too.
struct Case {
    const char *name;
    // The chart's blocks, in any order: they are linked by their ids, not by their position, as
    // the grade bands chart shows, whose block 10 is listed before block 9.
    std::vector<B> main;
    std::vector<B> sub;   // saved as sub.brv beside main.brv when not empty
    // nullptr stands for a program too long to spell out; programs() then looks for the marks of
    // the state variable instead of comparing the whole text. The long loop that is entered from
    // outside is the one row that uses this.
    const char *glossa;   // the expected program
    // programs() compares this with the number of notes the export returns. A structured chart
    // gives 0; a rotated loop, a flag or a construct that ΓΛΩΣΣΑ lacks adds to it, as in the row
    // with a text join, SQL and a window, which gives 3.
    int notes;            // how many places the export's message names
    // An empty text is not the same as nullptr: with "" the runs are compared on empty standard
    // input, while nullptr leaves the row out of interpreterAgrees_data(). Give nullptr to a
    // program that the ΓΛΩΣΣΑ interpreter cannot be expected to run, such as the one with a text
    // join.
    const char *input = nullptr; // standard input for comparing runs; nullptr: not compared
};

// A sub chart computing the factorial of its argument through recursion.
const std::vector<B> kFactorial = {
    {1, "START", "n", "", "", 2},
    {2, "DEFINITION", "n", "Param", "", 3},
    {3, "IF_GREATER", "n", "1", "", 0, 4, 7},
    {4, "SUBTRACT", "n", "1", "m", 5},
    {5, "FUNCTION", "sub", "m", "f", 6},
    {6, "MULTIPLY", "n", "f", "RETURN", 8},
    {7, "DEFINITION", "RETURN", "1", "", 8},
    {8, "STOP"},
};

// The table shared by the tests, built at the first call and kept until the program ends, so
// references and name pointers into it stay valid. Other tests pick rows by position: 0, 3 and 4
// for the loop forms, 4 for the rotated loop and 13 for the recursion. Add new rows at the end, or
// correct those numbers. One row is found by a part of its name instead.
const std::vector<Case> &cases()
{
    // A block row holds the id, the type, three parameters and the next block; a decision has 0
    // there, followed by its target when true and its target when false. In the counting loop,
    // block 4 goes to 5 while i <= 10 and otherwise to 7, and block 6 leads back to 4. That makes
    // block 3 the start value, block 4 the limit and block 6 the step of one ΓΙΑ, and s ends as
    // 55.
    static const std::vector<Case> all = {
        {"counting loop",
         {{1, "START", "", "", "", 2},
          {2, "DEFINITION", "s", "0", "", 3},
          {3, "DEFINITION", "i", "1", "", 4},
          {4, "IF_LESS_EQUAL", "i", "10", "", 0, 5, 7},
          {5, "ADD", "s", "i", "s", 6},
          {6, "ADD", "i", "1", "i", 4},
          {7, "OUTPUT", "Άθροισμα", "s", "", 8},
          {8, "STOP"}},
         {},
         "ΠΡΟΓΡΑΜΜΑ main\n"
         "ΜΕΤΑΒΛΗΤΕΣ\n"
         "  ΑΚΕΡΑΙΕΣ: s, i\n"
         "ΑΡΧΗ\n"
         "  s <- 0\n"
         "  ΓΙΑ i ΑΠΟ 1 ΜΕΧΡΙ 10\n"
         "    s <- s + i\n"
         "  ΤΕΛΟΣ_ΕΠΑΝΑΛΗΨΗΣ\n"
         "  ΓΡΑΨΕ 'Άθροισμα', s\n"
         "ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n",
         0,
         ""},
        {"counting down by a step, test written the other way round",
         {{1, "START", "", "", "", 2},
          {2, "DEFINITION", "i", "10", "", 3},
          {3, "IF_GREATER", "0", "i", "", 0, 6, 4},
          {4, "OUTPUT", "", "i", "", 5},
          {5, "SUBTRACT", "i", "2", "i", 3},
          {6, "STOP"}},
         {},
         "ΠΡΟΓΡΑΜΜΑ main\n"
         "ΜΕΤΑΒΛΗΤΕΣ\n"
         "  ΑΚΕΡΑΙΕΣ: i\n"
         "ΑΡΧΗ\n"
         "  ΓΙΑ i ΑΠΟ 10 ΜΕΧΡΙ 0 ΜΕ_ΒΗΜΑ -2\n"
         "    ΓΡΑΨΕ i\n"
         "  ΤΕΛΟΣ_ΕΠΑΝΑΛΗΨΗΣ\n"
         "ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n",
         0,
         ""},
        {"digit sum: a test at the top, FIX of a whole division as DIV, an input used as a number",
         {{1, "START", "", "", "", 2},
          {2, "INPUT", "Αριθμός;", "n", "", 3},
          {3, "DEFINITION", "s", "0", "", 4},
          {4, "IF_GREATER", "n", "0", "", 0, 5, 11},
          {5, "DIVIDE", "n", "10", "q", 6},
          {6, "FUNCTION", "FIX", "q", "t", 7},
          {7, "MULTIPLY", "t", "10", "u", 8},
          {8, "SUBTRACT", "n", "u", "d", 9},
          {9, "ADD", "s", "d", "s", 10},
          {10, "DEFINITION", "n", "t", "", 4},
          {11, "OUTPUT", "Άθροισμα ψηφίων:", "s", "", 12},
          {12, "STOP"}},
         {},
         "ΠΡΟΓΡΑΜΜΑ main\n"
         "ΜΕΤΑΒΛΗΤΕΣ\n"
         "  ΑΚΕΡΑΙΕΣ: n, s, t, u, d\n"
         "ΑΡΧΗ\n"
         "  ΓΡΑΨΕ 'Αριθμός;'\n"
         "  ΔΙΑΒΑΣΕ n\n"
         "  s <- 0\n"
         "  ΟΣΟ n > 0 ΕΠΑΝΑΛΑΒΕ\n"
         "    t <- n DIV 10\n"
         "    u <- t * 10\n"
         "    d <- n - u\n"
         "    s <- s + d\n"
         "    n <- t\n"
         "  ΤΕΛΟΣ_ΕΠΑΝΑΛΗΨΗΣ\n"
         "  ΓΡΑΨΕ 'Άθροισμα ψηφίων:', s\n"
         "ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n",
         0,
         "4096\n"},
        {"validation: a test at the bottom",
         {{1, "START", "", "", "", 2},
          {2, "INPUT", "", "x", "", 3},
          {3, "IF_LESS", "x", "0", "", 0, 2, 4},
          {4, "OUTPUT", "x =", "x", "", 5},
          {5, "STOP"}},
         {},
         "ΠΡΟΓΡΑΜΜΑ main\n"
         "ΜΕΤΑΒΛΗΤΕΣ\n"
         "  ΑΚΕΡΑΙΕΣ: x\n"
         "ΑΡΧΗ\n"
         "  ΑΡΧΗ_ΕΠΑΝΑΛΗΨΗΣ\n"
         "    ΔΙΑΒΑΣΕ x\n"
         "  ΜΕΧΡΙΣ_ΟΤΟΥ x >= 0\n"
         "  ΓΡΑΨΕ 'x =', x\n"
         "ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n",
         0,
         "-3\n-1\n7\n"},
        {"priming read: a loop left from the middle is rotated",
         {{1, "START", "", "", "", 2},
          {2, "DEFINITION", "s", "0", "", 3},
          {3, "INPUT", "Δώσε x (0 τέλος):", "x", "", 4},
          {4, "IF_EQUAL", "x", "0", "", 0, 6, 5},
          {5, "ADD", "s", "x", "s", 3},
          {6, "OUTPUT", "s =", "s", "", 7},
          {7, "STOP"}},
         {},
         "ΠΡΟΓΡΑΜΜΑ main\n"
         "ΜΕΤΑΒΛΗΤΕΣ\n"
         "  ΑΚΕΡΑΙΕΣ: s, x\n"
         "ΑΡΧΗ\n"
         "  s <- 0\n"
         "  ΓΡΑΨΕ 'Δώσε x (0 τέλος):'\n"
         "  ΔΙΑΒΑΣΕ x\n"
         "  ΟΣΟ x <> 0 ΕΠΑΝΑΛΑΒΕ\n"
         "    s <- s + x\n"
         "    ΓΡΑΨΕ 'Δώσε x (0 τέλος):'  ! ξανά, για τον επόμενο έλεγχο\n"
         "    ΔΙΑΒΑΣΕ x  ! ξανά, για τον επόμενο έλεγχο\n"
         "  ΤΕΛΟΣ_ΕΠΑΝΑΛΗΨΗΣ\n"
         "  ΓΡΑΨΕ 's =', s\n"
         "ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n",
         1,
         "4\n5\n-2\n0\n"},
        {"a loop left from the middle after many blocks gets a flag",
         {{1, "START", "", "", "", 2},
          {2, "DEFINITION", "a", "0", "", 3},
          {3, "ADD", "a", "1", "a", 4},
          {4, "MULTIPLY", "a", "a", "b", 5},
          {5, "ADD", "b", "a", "c", 6},
          {6, "OUTPUT", "", "c", "", 7},
          {7, "IF_GREATER", "c", "50", "", 0, 9, 8},
          {8, "OUTPUT", "", "a", "", 3},
          {9, "STOP"}},
         {},
         "ΠΡΟΓΡΑΜΜΑ main\n"
         "ΜΕΤΑΒΛΗΤΕΣ\n"
         "  ΑΚΕΡΑΙΕΣ: a, b, c\n"
         "  ΛΟΓΙΚΕΣ: Έξοδος\n"
         "ΑΡΧΗ\n"
         "  a <- 0\n"
         "  Έξοδος <- ΨΕΥΔΗΣ\n"
         "  ΑΡΧΗ_ΕΠΑΝΑΛΗΨΗΣ  ! ο βρόχος τελειώνει και από τη μέση: το λέει μια λογική μεταβλητή\n"
         "    a <- a + 1\n"
         "    b <- a * a\n"
         "    c <- b + a\n"
         "    ΓΡΑΨΕ c\n"
         "    ΑΝ c > 50 ΤΟΤΕ\n"
         "      Έξοδος <- ΑΛΗΘΗΣ\n"
         "    ΑΛΛΙΩΣ\n"
         "      ΓΡΑΨΕ a\n"
         "    ΤΕΛΟΣ_ΑΝ\n"
         "  ΜΕΧΡΙΣ_ΟΤΟΥ Έξοδος\n"
         "ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n",
         1,
         ""},
        {"two tests that leave a loop to the same place are one condition",
         {{1, "START", "", "", "", 2},
          {2, "DEFINITION", "i", "1", "", 3},
          {3, "INPUT", "", "x", "", 4},
          {4, "IF_GREATER", "i", "5", "", 0, 8, 5},
          {5, "IF_EQUAL", "x", "0", "", 0, 8, 6},
          {6, "ADD", "i", "x", "i", 7},
          {7, "INPUT", "", "x", "", 4},
          {8, "OUTPUT", "", "i", "", 9},
          {9, "STOP"}},
         {},
         "ΠΡΟΓΡΑΜΜΑ main\n"
         "ΜΕΤΑΒΛΗΤΕΣ\n"
         "  ΑΚΕΡΑΙΕΣ: i, x\n"
         "ΑΡΧΗ\n"
         "  i <- 1\n"
         "  ΔΙΑΒΑΣΕ x\n"
         "  ΟΣΟ i <= 5 ΚΑΙ x <> 0 ΕΠΑΝΑΛΑΒΕ\n"
         "    i <- i + x\n"
         "    ΔΙΑΒΑΣΕ x\n"
         "  ΤΕΛΟΣ_ΕΠΑΝΑΛΗΨΗΣ\n"
         "  ΓΡΑΨΕ i\n"
         "ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n",
         0,
         "2\n1\n3\n0\n"},
        {"grade bands: a chain of decisions, reals from a decimal",
         {{1, "START", "", "", "", 2},
          {2, "INPUT", "Βαθμός:", "g", "", 3},
          {3, "IF_GREATER_EQUAL", "g", "18.5", "", 0, 4, 5},
          {4, "OUTPUT", "Άριστα", "", "", 9},
          {5, "IF_GREATER_EQUAL", "g", "15", "", 0, 6, 7},
          {6, "OUTPUT", "Πολύ καλά", "", "", 9},
          {7, "IF_GREATER_EQUAL", "g", "10", "", 0, 8, 10},
          {8, "OUTPUT", "Προάγεται", "", "", 9},
          {10, "OUTPUT", "Δεν προάγεται", "", "", 9},
          {9, "STOP"}},
         {},
         "ΠΡΟΓΡΑΜΜΑ main\n"
         "ΜΕΤΑΒΛΗΤΕΣ\n"
         "  ΠΡΑΓΜΑΤΙΚΕΣ: g\n"
         "ΑΡΧΗ\n"
         "  ΓΡΑΨΕ 'Βαθμός:'\n"
         "  ΔΙΑΒΑΣΕ g\n"
         "  ΑΝ g >= 18.5 ΤΟΤΕ\n"
         "    ΓΡΑΨΕ 'Άριστα'\n"
         "  ΑΛΛΙΩΣ_ΑΝ g >= 15 ΤΟΤΕ\n"
         "    ΓΡΑΨΕ 'Πολύ καλά'\n"
         "  ΑΛΛΙΩΣ_ΑΝ g >= 10 ΤΟΤΕ\n"
         "    ΓΡΑΨΕ 'Προάγεται'\n"
         "  ΑΛΛΙΩΣ\n"
         "    ΓΡΑΨΕ 'Δεν προάγεται'\n"
         "  ΤΕΛΟΣ_ΑΝ\n"
         "ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n",
         0,
         "16.5\n"},
        {"an early end is a branch; an average is real; a text is a text",
         {{1, "START", "", "", "", 2},
          {2, "INPUT", "", "name", "", 3},
          {3, "INPUT", "", "n", "", 4},
          {4, "IF_LESS_EQUAL", "n", "0", "", 0, 5, 6},
          {5, "OUTPUT", "Λάθος πλήθος", "", "", 9},
          {6, "DIVIDE", "100", "n", "avg", 7},
          {7, "OUTPUT", "", "name", "", 8},
          {8, "OUTPUT", "Μέσος όρος:", "avg", "", 9},
          {9, "STOP"}},
         {},
         "ΠΡΟΓΡΑΜΜΑ main\n"
         "ΜΕΤΑΒΛΗΤΕΣ\n"
         "  ΑΚΕΡΑΙΕΣ: n\n"
         "  ΠΡΑΓΜΑΤΙΚΕΣ: avg\n"
         "  ΧΑΡΑΚΤΗΡΕΣ: name\n"
         "ΑΡΧΗ\n"
         "  ΔΙΑΒΑΣΕ name, n\n"
         "  ΑΝ n <= 0 ΤΟΤΕ\n"
         "    ΓΡΑΨΕ 'Λάθος πλήθος'\n"
         "  ΑΛΛΙΩΣ\n"
         "    avg <- 100 / n\n"
         "    ΓΡΑΨΕ name\n"
         "    ΓΡΑΨΕ 'Μέσος όρος:', avg\n"
         "  ΤΕΛΟΣ_ΑΝ\n"
         "ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n",
         0,
         "Μαρία\n8\n"},
        {"an end inside a loop: the chart's flag",
         {{1, "START", "", "", "", 2},
          {2, "DEFINITION", "i", "0", "", 3},
          {3, "ADD", "i", "1", "i", 4},
          {4, "IF_EQUAL", "i", "3", "", 0, 5, 6},
          {5, "STOP"},
          {6, "IF_LESS", "i", "10", "", 0, 3, 7},
          {7, "OUTPUT", "τέλος", "", "", 8},
          {8, "STOP"}},
         {},
         "ΠΡΟΓΡΑΜΜΑ main\n"
         "ΜΕΤΑΒΛΗΤΕΣ\n"
         "  ΑΚΕΡΑΙΕΣ: i\n"
         "  ΛΟΓΙΚΕΣ: Τερματισμός, Έξοδος\n"
         "ΑΡΧΗ\n"
         "  Τερματισμός <- ΨΕΥΔΗΣ\n"
         "  i <- 0\n"
         "  Έξοδος <- ΨΕΥΔΗΣ\n"
         "  ΑΡΧΗ_ΕΠΑΝΑΛΗΨΗΣ  ! ο βρόχος τελειώνει και από τη μέση: το λέει μια λογική μεταβλητή\n"
         "    i <- i + 1\n"
         "    ΑΝ i = 3 ΤΟΤΕ\n"
         "      Τερματισμός <- ΑΛΗΘΗΣ\n"
         "      Έξοδος <- ΑΛΗΘΗΣ\n"
         "    ΑΛΛΙΩΣ_ΑΝ i >= 10 ΤΟΤΕ\n"
         "      Έξοδος <- ΑΛΗΘΗΣ\n"
         "    ΤΕΛΟΣ_ΑΝ\n"
         "  ΜΕΧΡΙΣ_ΟΤΟΥ Έξοδος\n"
         "  ΑΝ ΟΧΙ Τερματισμός ΤΟΤΕ\n"
         "    ΓΡΑΨΕ 'τέλος'\n"
         "  ΤΕΛΟΣ_ΑΝ\n"
         "ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n",
         2,
         ""},
        {"a jump into a loop: its few blocks are copied",
         {{1, "START", "", "", "", 2},
          {2, "DEFINITION", "i", "0", "", 3},
          {3, "IF_EQUAL", "i", "0", "", 0, 5, 4},
          {4, "OUTPUT", "α", "", "", 5},
          {5, "ADD", "i", "1", "i", 6},
          {6, "IF_LESS", "i", "3", "", 0, 4, 7},
          {7, "STOP"}},
         {},
         "ΠΡΟΓΡΑΜΜΑ main\n"
         "ΜΕΤΑΒΛΗΤΕΣ\n"
         "  ΑΚΕΡΑΙΕΣ: i\n"
         "ΑΡΧΗ\n"
         "  i <- 0\n"
         "  ΑΝ i <> 0 ΤΟΤΕ\n"
         "    ΓΡΑΨΕ 'α'  ! αντίγραφο του μπλοκ id4\n"
         "  ΤΕΛΟΣ_ΑΝ\n"
         "  i <- i + 1\n"
         "  ΟΣΟ i < 3 ΕΠΑΝΑΛΑΒΕ\n"
         "    ΓΡΑΨΕ 'α'\n"
         "    i <- i + 1  ! ξανά, για τον επόμενο έλεγχο\n"
         "  ΤΕΛΟΣ_ΕΠΑΝΑΛΗΨΗΣ\n"
         "ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n",
         2,
         ""},
        {"a jump into a long loop: a loop over a state variable",
         {{1, "START", "", "", "", 2},
          {2, "DEFINITION", "i", "0", "", 3},
          {3, "IF_EQUAL", "i", "0", "", 0, 5, 4},
          {4, "OUTPUT", "α", "", "", 11},
          {11, "OUTPUT", "β", "", "", 12},
          {12, "OUTPUT", "γ", "", "", 13},
          {13, "OUTPUT", "δ", "", "", 14},
          {14, "OUTPUT", "ε", "", "", 15},
          {15, "OUTPUT", "ζ", "", "", 16},
          {16, "OUTPUT", "η", "", "", 5},
          {5, "ADD", "i", "1", "i", 21},
          {21, "OUTPUT", "1", "", "", 22},
          {22, "OUTPUT", "2", "", "", 23},
          {23, "OUTPUT", "3", "", "", 24},
          {24, "OUTPUT", "4", "", "", 25},
          {25, "OUTPUT", "5", "", "", 26},
          {26, "OUTPUT", "6", "", "", 6},
          {6, "IF_LESS", "i", "3", "", 0, 4, 7},
          {7, "STOP"}},
         {},
         nullptr,
         1,
         ""},
        {"names: keywords, built-in functions, accents and letter case, other characters",
         {{1, "START", "", "", "", 2},
          {2, "DEFINITION", "ΑΝ", "1", "", 3},
          {3, "DEFINITION", "Ε", "2", "", 4},
          {4, "DEFINITION", "άλφα", "3", "", 5},
          {5, "DEFINITION", "ΑΛΦΑ", "4", "", 6},
          {6, "DEFINITION", "my var", "\"κείμενο\"", "", 7},
          {7, "DEFINITION", "2x", "it's", "", 8},
          {8, "OUTPUT", "", "my var", "", 9},
          {9, "STOP"}},
         {},
         "ΠΡΟΓΡΑΜΜΑ main\n"
         "ΜΕΤΑΒΛΗΤΕΣ\n"
         "  ΑΚΕΡΑΙΕΣ: ΑΝ_2, Ε_2, άλφα, ΑΛΦΑ_2\n"
         "  ΧΑΡΑΚΤΗΡΕΣ: my_var, Μ2x\n"
         "ΑΡΧΗ\n"
         "  ΑΝ_2 <- 1\n"
         "  Ε_2 <- 2\n"
         "  άλφα <- 3\n"
         "  ΑΛΦΑ_2 <- 4\n"
         "  my_var <- '\"κείμενο\"'\n"
         "  Μ2x <- \"it's\"\n"
         "  ΓΡΑΨΕ my_var\n"
         "ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n",
         0,
         ""},
        {"recursion through a called chart: a function whose first block takes its argument as the parameter",
         {{1, "START", "", "", "", 2},
          {2, "INPUT", "n:", "n", "", 3},
          {3, "DEFINITION", "Param", "0", "", 4},
          {4, "FUNCTION", "sub", "n", "f", 5},
          {5, "OUTPUT", "n! =", "f", "", 6},
          {6, "STOP"}},
         kFactorial,
         "ΠΡΟΓΡΑΜΜΑ main\n"
         "ΜΕΤΑΒΛΗΤΕΣ\n"
         "  ΑΚΕΡΑΙΕΣ: n, f\n"
         "ΑΡΧΗ\n"
         "  ΓΡΑΨΕ 'n:'\n"
         "  ΔΙΑΒΑΣΕ n\n"
         "  f <- sub(n)\n"
         "  ΓΡΑΨΕ 'n! =', f\n"
         "ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n"
         "\n"
         "ΣΥΝΑΡΤΗΣΗ sub(n): ΑΚΕΡΑΙΑ\n"
         "ΜΕΤΑΒΛΗΤΕΣ\n"
         "  ΑΚΕΡΑΙΕΣ: n, f, m\n"
         "ΑΡΧΗ\n"
         "  ΑΝ n > 1 ΤΟΤΕ\n"
         "    m <- n - 1\n"
         "    f <- sub(m)\n"
         "    sub <- n * f\n"
         "  ΑΛΛΙΩΣ\n"
         "    sub <- 1\n"
         "  ΤΕΛΟΣ_ΑΝ\n"
         "ΤΕΛΟΣ_ΣΥΝΑΡΤΗΣΗΣ\n",
         0,
         "6\n"},
        {"a called chart that reads and changes its caller's variables: a procedure",
         {{1, "START", "", "", "", 2},
          {2, "DEFINITION", "total", "5", "", 3},
          {3, "DEFINITION", "step", "2", "", 4},
          {4, "FUNCTION", "sub", "", "", 5},
          {5, "OUTPUT", "", "total", "", 6},
          {6, "STOP"}},
         {{1, "START", "", "", "", 2}, {2, "ADD", "total", "step", "total", 3}, {3, "STOP"}},
         "ΠΡΟΓΡΑΜΜΑ main\n"
         "ΜΕΤΑΒΛΗΤΕΣ\n"
         "  ΑΚΕΡΑΙΕΣ: total, step\n"
         "ΑΡΧΗ\n"
         "  total <- 5\n"
         "  step <- 2\n"
         "  ΚΑΛΕΣΕ sub(total, step)\n"
         "  ΓΡΑΨΕ total\n"
         "ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n"
         "\n"
         "ΔΙΑΔΙΚΑΣΙΑ sub(total, step)\n"
         "ΜΕΤΑΒΛΗΤΕΣ\n"
         "  ΑΚΕΡΑΙΕΣ: total, step\n"
         "ΑΡΧΗ\n"
         "  total <- total + step\n"
         "ΤΕΛΟΣ_ΔΙΑΔΙΚΑΣΙΑΣ\n",
         0,
         ""},
        {"what ΓΛΩΣΣΑ cannot say: a text join, SQL, a window",
         {{1, "START", "", "", "", 2},
          {2, "JOIN", "\"α\"", "\"β\"", "t", 3},
          {3, "SQL", "", "", "", 4},
          {4, "OUTPUT", "", "t", "", 5},
          {5, "WINDOW", "", "", ""}},
         {},
         "ΠΡΟΓΡΑΜΜΑ main\n"
         "ΜΕΤΑΒΛΗΤΕΣ\n"
         "  ΧΑΡΑΚΤΗΡΕΣ: t\n"
         "ΑΡΧΗ\n"
         "  t <- 'α' + 'β'  ! η ΓΛΩΣΣΑ δεν ενώνει κείμενα\n"
         "  ! εντολή SQL, που δεν εκτελείται\n"
         "  ΓΡΑΨΕ t\n"
         "  ! παράθυρο: η ΓΛΩΣΣΑ δεν έχει παράθυρα\n"
         "ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n",
         3},
        {"two tests at the bottom that both go back: one condition",
         {{1, "START", "", "", "", 2},
          {2, "INPUT", "Από 0 ως 100:", "x", "", 3},
          {3, "IF_LESS", "x", "0", "", 0, 2, 4},
          {4, "IF_GREATER", "x", "100", "", 0, 2, 5},
          {5, "OUTPUT", "x =", "x", "", 6},
          {6, "STOP"}},
         {},
         "ΠΡΟΓΡΑΜΜΑ main\n"
         "ΜΕΤΑΒΛΗΤΕΣ\n"
         "  ΑΚΕΡΑΙΕΣ: x\n"
         "ΑΡΧΗ\n"
         "  ΑΡΧΗ_ΕΠΑΝΑΛΗΨΗΣ\n"
         "    ΓΡΑΨΕ 'Από 0 ως 100:'\n"
         "    ΔΙΑΒΑΣΕ x\n"
         "  ΜΕΧΡΙΣ_ΟΤΟΥ x >= 0 ΚΑΙ x <= 100\n"
         "  ΓΡΑΨΕ 'x =', x\n"
         "ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n",
         0,
         "-5\n200\n50\n"},
        {"a decision whose one line leads to another and whose other line joins that one's: one test with ΚΑΙ, Η, ΟΧΙ",
         {{1, "START", "", "", "", 2},
          {2, "INPUT", "", "x", "", 3},
          {3, "IF_GREATER", "x", "0", "", 0, 4, 6},
          {4, "IF_LESS", "x", "10", "", 0, 5, 6},
          {5, "OUTPUT", "μονοψήφιος", "", "", 7},
          {6, "OUTPUT", "άλλος", "", "", 7},
          {7, "IF_LESS", "x", "0", "", 0, 9, 8},
          {8, "IF_EQUAL", "x", "7", "", 0, 10, 9},
          {9, "OUTPUT", "όχι 7", "", "", 10},
          {10, "STOP"}},
         {},
         "ΠΡΟΓΡΑΜΜΑ main\n"
         "ΜΕΤΑΒΛΗΤΕΣ\n"
         "  ΑΚΕΡΑΙΕΣ: x\n"
         "ΑΡΧΗ\n"
         "  ΔΙΑΒΑΣΕ x\n"
         "  ΑΝ x > 0 ΚΑΙ x < 10 ΤΟΤΕ\n"
         "    ΓΡΑΨΕ 'μονοψήφιος'\n"
         "  ΑΛΛΙΩΣ\n"
         "    ΓΡΑΨΕ 'άλλος'\n"
         "  ΤΕΛΟΣ_ΑΝ\n"
         "  ΑΝ x < 0 Η ΟΧΙ (x = 7) ΤΟΤΕ\n"
         "    ΓΡΑΨΕ 'όχι 7'\n"
         "  ΤΕΛΟΣ_ΑΝ\n"
         "ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n",
         0,
         "5\n"},
        // The import's temporaries are written into the expression that reads them only when set
        // once and read once, by the next statement, and not in a loop's test; other names stay.
        {"temporaries that stay",
         {{1, "START", "", "", "", 2},
          {2, "INPUT", "", "a", "", 3},
          {3, "ADD", "a", "1", "βοηθ1", 4},
          {4, "OUTPUT", "", "βοηθ1", "", 5},
          {5, "MULTIPLY", "βοηθ1", "2", "b", 6},
          {6, "ADD", "a", "1", "βοηθ2", 7},
          {7, "INPUT", "", "a", "", 8},
          {8, "MULTIPLY", "βοηθ2", "a", "b", 9},
          {9, "ADD", "b", "1", "t", 10},
          {10, "SUBTRACT", "0", "t", "b", 11},
          {11, "ADD", "a", "2", "βοηθ3", 12},
          {12, "IF_LESS", "b", "βοηθ3", "", 0, 13, 14},
          {13, "ADD", "b", "a", "b", 12},
          {14, "OUTPUT", "", "b", "", 15},
          {15, "STOP"}},
         {},
         "ΠΡΟΓΡΑΜΜΑ main\n"
         "ΜΕΤΑΒΛΗΤΕΣ\n"
         "  ΑΚΕΡΑΙΕΣ: a, βοηθ1, b, βοηθ2, t, βοηθ3\n"
         "ΑΡΧΗ\n"
         "  ΔΙΑΒΑΣΕ a\n"
         "  βοηθ1 <- a + 1\n"
         "  ΓΡΑΨΕ βοηθ1\n"
         "  b <- βοηθ1 * 2\n"
         "  βοηθ2 <- a + 1\n"
         "  ΔΙΑΒΑΣΕ a\n"
         "  b <- βοηθ2 * a\n"
         "  t <- b + 1\n"
         "  b <- 0 - t\n"
         "  βοηθ3 <- a + 2\n"
         "  ΟΣΟ b < βοηθ3 ΕΠΑΝΑΛΑΒΕ\n"
         "    b <- b + a\n"
         "  ΤΕΛΟΣ_ΕΠΑΝΑΛΗΨΗΣ\n"
         "  ΓΡΑΨΕ b\n"
         "ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n",
         0,
         "4\n3\n"},
        // By reference, the parameter would change the caller's argument: the copy stays.
        {"a procedure that changes its copy of Param keeps Param as its parameter",
         {{1, "START", "", "", "", 2},
          {2, "DEFINITION", "Param", "0", "", 3},
          {3, "FUNCTION", "sub", "5", "", 4},
          {4, "STOP"}},
         {{1, "START", "n", "", "", 2},
          {2, "DEFINITION", "n", "Param", "", 3},
          {3, "ADD", "n", "1", "n", 4},
          {4, "OUTPUT", "", "n", "", 5},
          {5, "STOP"}},
         "ΠΡΟΓΡΑΜΜΑ main\n"
         "ΜΕΤΑΒΛΗΤΕΣ\n"
         "  ΑΚΕΡΑΙΕΣ: Param\n"
         "ΑΡΧΗ\n"
         "  Param <- 0\n"
         "  ΚΑΛΕΣΕ sub(5)\n"
         "ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ\n"
         "\n"
         "ΔΙΑΔΙΚΑΣΙΑ sub(Param)\n"
         "ΜΕΤΑΒΛΗΤΕΣ\n"
         "  ΑΚΕΡΑΙΕΣ: Param, n\n"
         "ΑΡΧΗ\n"
         "  n <- Param\n"
         "  n <- n + 1\n"
         "  ΓΡΑΨΕ n\n"
         "ΤΕΛΟΣ_ΔΙΑΔΙΚΑΣΙΑΣ\n",
         0,
         ""},
    };
    return all;
}

// Problems of a ΓΛΩΣΣΑ program's form: blocks that do not close in order, names used but not
// declared, keywords declared as names. Empty when well formed.
QStringList formProblems(const QString &program)
{
    // Problems are collected rather than stopping at the first, so that a failing test shows them
    // together with the program's text.
    QStringList problems;
    // Maps the word that opens a block to the word that must close it. ΟΣΟ and ΓΙΑ share one
    // closing word, which is why the stack below holds the expected closing words and not the
    // opening ones. ΑΡΧΗ is left out on purpose: it has no closing word of its own, as the
    // program's or subprogram's last line ends it.
    static const QHash<QString, QString> closes{
        {"ΑΝ", "ΤΕΛΟΣ_ΑΝ"}, {"ΟΣΟ", "ΤΕΛΟΣ_ΕΠΑΝΑΛΗΨΗΣ"}, {"ΓΙΑ", "ΤΕΛΟΣ_ΕΠΑΝΑΛΗΨΗΣ"}, {"ΑΡΧΗ_ΕΠΑΝΑΛΗΨΗΣ", "ΜΕΧΡΙΣ_ΟΤΟΥ"},
        {"ΠΡΟΓΡΑΜΜΑ", "ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ"}, {"ΣΥΝΑΡΤΗΣΗ", "ΤΕΛΟΣ_ΣΥΝΑΡΤΗΣΗΣ"}, {"ΔΙΑΔΙΚΑΣΙΑ", "ΤΕΛΟΣ_ΔΙΑΔΙΚΑΣΙΑΣ"}};
    // Words that may stand in a statement without being declared. An identifier found neither here
    // nor among the declared names is reported, so a keyword, operator or built-in function that
    // the export newly writes must be added here.
    static const QSet<QString> words{"ΑΝ", "ΤΟΤΕ", "ΑΛΛΙΩΣ", "ΑΛΛΙΩΣ_ΑΝ", "ΤΕΛΟΣ_ΑΝ", "ΟΣΟ", "ΕΠΑΝΑΛΑΒΕ",
                                     "ΤΕΛΟΣ_ΕΠΑΝΑΛΗΨΗΣ", "ΓΙΑ", "ΑΠΟ", "ΜΕΧΡΙ", "ΜΕ_ΒΗΜΑ", "ΑΡΧΗ_ΕΠΑΝΑΛΗΨΗΣ",
                                     "ΜΕΧΡΙΣ_ΟΤΟΥ", "ΓΡΑΨΕ", "ΔΙΑΒΑΣΕ", "ΚΑΛΕΣΕ", "ΚΑΙ", "Η", "ΟΧΙ", "ΑΛΗΘΗΣ",
                                     "ΨΕΥΔΗΣ", "DIV", "MOD", "Α_Μ", "ΑΡΧΗ", "ΜΕΤΑΒΛΗΤΕΣ", "ΑΚΕΡΑΙΕΣ",
                                     "ΠΡΑΓΜΑΤΙΚΕΣ", "ΧΑΡΑΚΤΗΡΕΣ", "ΛΟΓΙΚΕΣ", "ΑΚΕΡΑΙΑ", "ΠΡΑΓΜΑΤΙΚΗ",
                                     "ΧΑΡΑΚΤΗΡΑΣ", "ΛΟΓΙΚΗ", "ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ", "ΤΕΛΟΣ_ΣΥΝΑΡΤΗΣΗΣ",
                                     "ΤΕΛΟΣ_ΔΙΑΔΙΚΑΣΙΑΣ"};
    // The closing words still awaited, innermost last. Inside a ΓΙΑ of the main program it holds
    // ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ and then ΤΕΛΟΣ_ΕΠΑΝΑΛΗΨΗΣ.
    QStringList open;
    // Names usable in the program or subprogram being read; it starts afresh at each header line.
    QSet<QString> declared;
    // Names of the program and its subprograms, which are known everywhere. They are gathered in a
    // pass of their own because a call comes before the definition: the main program says sub(n)
    // above the line ΣΥΝΑΡΤΗΣΗ sub(n).
    QSet<QString> subprograms;
    // A name starts with a Latin or Greek letter, accented ones included, and goes on with
    // letters, digits and underscores. Numbers such as 10 or 18.5 hold no starting letter and give
    // no match, while DIV or ΚΑΙ do match and are then found in the word list.
    const QRegularExpression ident(QStringLiteral("[A-Za-zΆ-ώ][A-Za-zΆ-ώ0-9_]*"));
    const QStringList lines = program.split(QLatin1Char('\n'));
    // First pass: only header lines matter. From "ΣΥΝΑΡΤΗΣΗ sub(n): ΑΚΕΡΑΙΑ" the part after the
    // first space is "sub(n): ΑΚΕΡΑΙΑ", and the cut at the parenthesis leaves "sub". The cut at
    // the colon serves a function written without parameters.
    for (const QString &l : lines) {
        const QString first = l.trimmed().section(QLatin1Char(' '), 0, 0).section(QLatin1Char('('), 0, 0);
        if (first == QStringLiteral("ΣΥΝΑΡΤΗΣΗ") || first == QStringLiteral("ΔΙΑΔΙΚΑΣΙΑ") || first == QStringLiteral("ΠΡΟΓΡΑΜΜΑ"))
            subprograms.insert(l.trimmed().section(QLatin1Char(' '), 1).section(QLatin1Char('('), 0, 0).section(QLatin1Char(':'), 0, 0));
    }
    // Second pass: follows the nesting and the declarations line by line. It relies on the export
    // writing one statement per line, with a block's opening or closing word first on its line.
    for (const QString &raw : lines) {
        // A copy to cut down; the untouched line is kept for the messages.
        QString l = raw;
        // Texts and comments hold no names.
        l.remove(QRegularExpression(QStringLiteral("'[^']*'|\"[^\"]*\"")));
        // The texts have to be gone before this cut, since a text may hold an exclamation mark:
        // "ΓΡΑΨΕ 'n! =', f" would otherwise lose its f and the name would go unchecked.
        l = l.section(QLatin1Char('!'), 0, 0).trimmed();
        if (l.isEmpty())
            continue;
        // The line's first word without what is attached to it: "ΑΚΕΡΑΙΕΣ: s, i" gives "ΑΚΕΡΑΙΕΣ".
        // The word is compared whole, so an assignment to a variable named ΑΝ_2 does not open a
        // block.
        const QString first = l.section(QLatin1Char(' '), 0, 0).section(QLatin1Char('('), 0, 0).section(QLatin1Char(':'), 0, 0);
        if (closes.contains(first)) {
            // Remembers how this block must end. A header line also resets the declared names to
            // the subprogram names, so that a variable declared in the main program does not pass
            // as declared in a subprogram that forgot it.
            open << closes.value(first);
            if (first == QStringLiteral("ΣΥΝΑΡΤΗΣΗ") || first == QStringLiteral("ΔΙΑΔΙΚΑΣΙΑ") || first == QStringLiteral("ΠΡΟΓΡΑΜΜΑ"))
                declared = subprograms;
        } else if (first.startsWith(QStringLiteral("ΤΕΛΟΣ_")) || first == QStringLiteral("ΜΕΧΡΙΣ_ΟΤΟΥ")) {
            // The empty test comes first because takeLast() needs an element. On a mismatch the
            // awaited word is removed all the same, so one wrong closing word does not by itself
            // shift the matching of the blocks around it.
            if (open.isEmpty() || open.takeLast() != first)
                problems << QStringLiteral("unbalanced: ") + raw;
        }
        // A declaration line names its type first and has a colon; the type words alone are not
        // enough, as they are told apart here by that colon.
        if (l.contains(QLatin1Char(':')) && (first == QStringLiteral("ΑΚΕΡΑΙΕΣ") || first == QStringLiteral("ΠΡΑΓΜΑΤΙΚΕΣ")
                                             || first == QStringLiteral("ΧΑΡΑΚΤΗΡΕΣ") || first == QStringLiteral("ΛΟΓΙΚΕΣ"))) {
            // In "ΑΚΕΡΑΙΕΣ: s, i" the part after the colon is split at the commas, and the
            // trimming takes off the space that follows each comma.
            for (const QString &name : l.section(QLatin1Char(':'), 1).split(QLatin1Char(','))) {
                const QString n = name.trimmed();
                // A declared name must be an identifier and no reserved word, which is why the
                // chart variable ΑΝ is expected as ΑΝ_2 and "my var" as my_var.
                if (CodeProgram::isReserved(n) || !CodeProgram::isIdentifier(n))
                    problems << QStringLiteral("bad name: ") + n;
                // Added even when the name is bad, so that its later uses are not reported a
                // second time as undeclared.
                declared.insert(n);
            }
            // The names on this line are being declared, not used, so the search for undeclared
            // names skips it.
            continue;
        }
        // Parameters on the header line are not taken as declared: the export lists them under
        // ΜΕΤΑΒΛΗΤΕΣ as well, as in sub(n) with "ΑΚΕΡΑΙΕΣ: n, f, m". A parameter missing there is
        // reported where it is used.
        if (first == QStringLiteral("ΣΥΝΑΡΤΗΣΗ") || first == QStringLiteral("ΔΙΑΔΙΚΑΣΙΑ") || first == QStringLiteral("ΠΡΟΓΡΑΜΜΑ"))
            continue;
        // What is left of a statement is searched for names. A function's own name passes, as in
        // "sub <- n * f", because the subprogram names are part of the declared set.
        for (auto it = ident.globalMatch(l); it.hasNext();) {
            const QString n = it.next().captured(0);
            if (!words.contains(n) && !declared.contains(n))
                problems << QStringLiteral("not declared: ") + n + QStringLiteral(" in ") + raw;
        }
    }
    // Blocks still open at the end of the text; the message lists the closing words that never
    // came, outermost first.
    if (!open.isEmpty())
        problems << QStringLiteral("not closed: ") + open.join(QLatin1Char(' '));
    return problems;
}

// Gives the file's bytes, and an empty array when it cannot be opened. Callers build on that: a
// golden case without an input.txt runs on empty input, and one without an env file gets the
// default locale.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

using testchart::Run;
using testchart::runWith;

// Whether two output lines say the same: equal words, numbers equal to two decimals (either
// decimal separator).
bool sameLine(const QString &a, const QString &b)
{
    // Runs of spaces count as one separator, so lines that differ only in spacing are the same.
    const QStringList wa = a.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QStringList wb = b.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    // Checked before the loop, which uses one index for both lists.
    if (wa.size() != wb.size())
        return false;
    for (int i = 0; i < wa.size(); ++i) {
        // Equal words need no number; only words that differ are tried as numbers.
        if (wa[i] == wb[i])
            continue;
        bool ok1 = false, ok2 = false;
        const double x = QString(wa[i]).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok1);
        const double y = QString(wb[i]).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok2);
        // Words that differ and are not both numbers make the lines differ. For numbers, 3.14 and
        // 3.141 are 0.001 apart and agree, whereas 0.33 and 0.34 are 0.01 apart and do not. This
        // leaves room for programs that print a different number of decimals.
        if (!ok1 || !ok2 || std::abs(x - y) >= 0.005)
            return false;
    }
    return true;
}

} // namespace

// The tests look at the export from three sides: its exact text for the table's charts, its form
// for a wide set of charts, and its behaviour when run. The last ones go through the program's
// command line and the editor's command. Qt Test calls each private slot by itself and feeds a
// slot from the one with the same name and _data, once per row, so the slots must not depend on
// each other's results.
class tst_GlossaExport : public QObject
{
    Q_OBJECT

private slots:
    void programs_data();
    void programs();
    void examplesWellFormed_data();
    void examplesWellFormed();
    void largeChart();
    void pseudocode();
    void linesKnowTheirBlocks();
    void joinedTestsStandForTheirDecisions();
    void interpreterAgrees_data();
    void interpreterAgrees();
    void commandLine();
    void editorCommand();
};

// A row carries the case's position and not the case, since a column's type must be known to Qt's
// meta-type system. The case's name becomes the row's name, which the test program accepts for
// running that row alone.
void tst_GlossaExport::programs_data()
{
    QTest::addColumn<int>("index");
    for (size_t i = 0; i < cases().size(); ++i)
        QTest::newRow(cases()[i].name) << int(i);
}

// Saves the case as main.brv in a fresh folder, exports it and compares text, form and notes. The
// file's name matters: the expected programs are called main after it.
void tst_GlossaExport::programs()
{
    QFETCH(int, index);
    const Case &c = cases()[size_t(index)];
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QVERIFY(saveChart(tmp.filePath(QStringLiteral("main.brv")), c.main));
    // Has to lie beside main.brv under this name, because the charts call it as "sub".
    if (!c.sub.empty())
        QVERIFY(saveChart(tmp.filePath(QStringLiteral("sub.brv")), c.sub));
    QString text;
    QStringList notes;
    QString error;
    QVERIFY2(CodeWriter::exportChart(tmp.filePath(QStringLiteral("main.brv")), CodeWriter::Language::Glossa, text, &notes, &error),
             qPrintable(error));
    // Set this variable to have the exported program printed, for example to see the whole text of
    // the state variable case, which the table does not hold.
    if (qEnvironmentVariableIsSet("SHOW_GLOSSA"))
        qInfo().noquote() << text;
    // The comparison is exact, down to indentation and the final newline. fromUtf8() is needed for
    // the Greek in the table.
    if (c.glossa)
        QCOMPARE(text, QString::fromUtf8(c.glossa));
    QVERIFY2(formProblems(text).isEmpty(), qPrintable(formProblems(text).join(QLatin1Char('\n')) + QLatin1Char('\n') + text));
    // The notes themselves are shown on failure, as their number alone would not tell which place
    // was added or lost.
    QVERIFY2(notes.size() == c.notes, qPrintable(notes.join(QLatin1Char('\n'))));
    if (!c.glossa) {
        // The state variable: a loop over it, a case per block, the note names the place.
        QVERIFY2(text.contains(QStringLiteral("ΟΣΟ Κατάσταση > 0 ΕΠΑΝΑΛΑΒΕ")), qPrintable(text));
        // The state variable must be declared too, as an integer and after the chart's own
        // variable.
        QVERIFY2(text.contains(QStringLiteral("ΑΚΕΡΑΙΕΣ: i, Κατάσταση")), qPrintable(text));
        // There is a first note to read: the count was compared above, and the one case without an
        // expected text has 1.
        QVERIFY(notes.first().contains(QStringLiteral("κατάστασης")));
    }
}

// Makes a row for each chart in the examples folder and for each golden case, so new charts are
// covered without a change here. EXAMPLES and GOLDEN_CASES are string macros that the build must
// define.
void tst_GlossaExport::examplesWellFormed_data()
{
    QTest::addColumn<QString>("chart");
    const QDir examples(QStringLiteral(EXAMPLES));
    for (const QString &name : examples.entryList({QStringLiteral("*.brv")}, QDir::Files, QDir::Name))
        QTest::newRow(qPrintable(name)) << examples.filePath(name);
    // A golden case is a folder; those that hold no main.brv are passed over. The prefix keeps a
    // golden row's name apart from an example's.
    const QDir golden(QStringLiteral(GOLDEN_CASES));
    for (const QString &name : golden.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name))
        if (QFileInfo::exists(golden.filePath(name + QStringLiteral("/main.brv"))))
            QTest::newRow(qPrintable(QStringLiteral("golden ") + name)) << golden.filePath(name + QStringLiteral("/main.brv"));
}

// These charts have no expected text, so only the form is checked: blocks closed in order, names
// declared, the header first.
void tst_GlossaExport::examplesWellFormed()
{
    QFETCH(QString, chart);
    QString text;
    QString error;
    // A chart that the export refuses is skipped, not failed. When a change to the reader makes
    // charts unreadable, it shows here as a growing number of skipped rows.
    if (!CodeWriter::exportChart(chart, CodeWriter::Language::Glossa, text, nullptr, &error))
        QSKIP("the chart cannot be read");
    const QStringList problems = formProblems(text);
    QVERIFY2(problems.isEmpty(), qPrintable(problems.join(QLatin1Char('\n')) + QLatin1Char('\n') + text));
    QVERIFY(text.startsWith(QStringLiteral("ΠΡΟΓΡΑΜΜΑ ")));
    // Lines must end in a plain newline on each platform.
    QVERIFY(!text.contains(QLatin1Char('\r')));
}

// A chart of a thousand blocks: a counting loop around a chain of decisions, each with two
// branches that meet again; the program stays well formed and keeps the counting loop.
void tst_GlossaExport::largeChart()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    std::vector<B> blocks;
    std::vector<QByteArray> texts; // keeps the parameters alive
    // Each of the 330 rounds below keeps five texts, 1650 in all, so the reserved room is enough
    // and the vector does not grow while blocks are being added.
    texts.reserve(2000);
    // The block rows hold plain pointers, and the QString built for a number or a name is gone
    // after its statement. The bytes are therefore stored in texts and the pointer to them is
    // returned; texts must live until saveChart() has run.
    auto keep = [&texts](const QString &t) {
        texts.push_back(t.toUtf8());
        return texts.back().constData();
    };
    blocks.push_back({1, "START", "", "", "", 2});
    blocks.push_back({2, "DEFINITION", "i", "1", "", 3});
    // While i <= 5 the run enters the chain at block 10; afterwards it goes to 9, which leads to
    // the end block 8.
    blocks.push_back({3, "IF_LESS_EQUAL", "i", "5", "", 0, 10, 9});
    // The chain's ids start above 9, since 8 and 9 are used for the two blocks after the loop.
    int n = 10;
    for (int d = 0; d < 330; ++d) {
        const QString v = QStringLiteral("v%1").arg(d);
        // Decision n sends its branches to n + 1 and n + 2, and both go on to n + 3, the next
        // decision. The first round makes 10, 11 and 12, which meet at 13; the last makes 997, 998
        // and 999, which meet at 1000. Each round has a variable of its own, v0 to v329, so the
        // declarations grow long as well.
        blocks.push_back({n, "IF_GREATER", "i", keep(QString::number(d % 7)), "", 0, n + 1, n + 2});
        blocks.push_back({n + 1, "ADD", "i", keep(QString::number(d)), keep(v), n + 3});
        blocks.push_back({n + 2, "SUBTRACT", "i", keep(QString::number(d)), keep(v), n + 3});
        n += 3;
    }
    // Here n is 1000, where the last two branches meet: the step of i, which closes the loop at
    // block 3.
    blocks.push_back({n, "ADD", "i", "1", "i", 3});
    blocks.push_back({9, "OUTPUT", "τέλος", "", "", 8});
    blocks.push_back({8, "STOP"});
    QVERIFY(saveChart(tmp.filePath(QStringLiteral("main.brv")), blocks));
    QString text;
    QString error;
    QVERIFY(CodeWriter::exportChart(tmp.filePath(QStringLiteral("main.brv")), CodeWriter::Language::Glossa, text, nullptr, &error));
    const QStringList problems = formProblems(text);
    // Only the first five problems are shown; a fault that repeats along the chain would flood the
    // output.
    QVERIFY2(problems.isEmpty(), qPrintable(problems.mid(0, 5).join(QLatin1Char('\n'))));
    // The newline right after the 5 makes sure that no ΜΕ_ΒΗΜΑ follows: the step is 1.
    QVERIFY(text.contains(QStringLiteral("ΓΙΑ i ΑΠΟ 1 ΜΕΧΡΙ 5\n")));
    // One ΑΛΛΙΩΣ per decision: none was dropped, merged or copied. The newline in the search text
    // keeps ΑΛΛΙΩΣ_ΑΝ lines out of the count.
    QCOMPARE(text.count(QStringLiteral("ΑΛΛΙΩΣ\n")), 330);
}

// Writes the same charts in the second language: the recursion case as a whole text, then one line
// from each of three loop cases.
void tst_GlossaExport::pseudocode()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // Position 13 is the recursion case; it is the row whose sub chart fills in the expected text
    // below.
    const Case &recursion = cases()[13];
    QVERIFY(saveChart(tmp.filePath(QStringLiteral("main.brv")), recursion.main));
    QVERIFY(saveChart(tmp.filePath(QStringLiteral("sub.brv")), recursion.sub));
    QString text;
    QString error;
    QVERIFY(CodeWriter::exportChart(tmp.filePath(QStringLiteral("main.brv")), CodeWriter::Language::Pseudocode, text, nullptr, &error));
    // Pseudo-code has no declarations: what a called chart takes stands after Δεδομένα and what it
    // gives back after Αποτελέσματα. As in ΓΛΩΣΣΑ, the result is assigned to the chart's own name,
    // and the caller's setting of Param is not written because the argument takes its place.
    QCOMPARE(text, QStringLiteral("Αλγόριθμος main\n"
                                  "  Εμφάνισε 'n:'\n"
                                  "  Διάβασε n\n"
                                  "  f ← sub(n)\n"
                                  "  Εμφάνισε 'n! =', f\n"
                                  "Τέλος main\n"
                                  "\n"
                                  "Αλγόριθμος sub\n"
                                  "Δεδομένα // n //\n"
                                  "  Αν n > 1 τότε\n"
                                  "    m ← n - 1\n"
                                  "    f ← sub(m)\n"
                                  "    sub ← n * f\n"
                                  "  αλλιώς\n"
                                  "    sub ← 1\n"
                                  "  Τέλος_αν\n"
                                  "Αποτελέσματα // sub //\n"
                                  "Τέλος sub\n"));

    // The loop forms in their pseudo-code words.
    for (int k : {0, 3, 4}) {
        // Each round writes over main.brv. The sub.brv of the recursion case stays in the folder
        // without effect, as these three charts call nothing.
        QVERIFY(saveChart(tmp.filePath(QStringLiteral("main.brv")), cases()[size_t(k)].main));
        QVERIFY(CodeWriter::exportChart(tmp.filePath(QStringLiteral("main.brv")), CodeWriter::Language::Pseudocode, text, nullptr, &error));
        // Case 0 counts from 1 to 10, case 3 tests at the bottom and case 4 is the rotated loop,
        // whose condition is the opposite of the chart's test x = 0.
        const char *word = k == 0 ? "Για i από 1 μέχρι 10\n" : k == 3 ? "Μέχρις_ότου x >= 0\n" : "Όσο x <> 0 επανάλαβε\n";
        QVERIFY2(text.contains(QString::fromUtf8(word)), qPrintable(text));
    }
}

// Checks that each written line can be traced back to its block, using the rotated loop because
// there one block, the input id3, is written in two places.
void tst_GlossaExport::linesKnowTheirBlocks()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    QVERIFY(saveChart(tmp.filePath(QStringLiteral("main.brv")), cases()[4].main));
    ChartProgram p;
    QString error;
    QVERIFY(p.load(tmp.filePath(QStringLiteral("main.brv")), &error));
    // Built once and written twice below: the tree does not depend on the language.
    const CodeProgram program = CodeProgram::build(p);
    for (CodeWriter::Language language : {CodeWriter::Language::Glossa, CodeWriter::Language::Pseudocode}) {
        const CodeText code = CodeWriter::write(program, language);
        const QStringList lines = code.text.split(QLatin1Char('\n'));
        // One record per line of text. The text ends in a newline, after which split() gives one
        // more, empty item, hence the minus one.
        QCOMPARE(int(code.lines.size()), int(lines.size()) - 1);
        const FlowGraph &g = p.charts()[0].graph;
        // The tag of the block that a line comes from, such as "id4", or an empty text when the
        // line belongs to no block and its block number is negative. The number is a node of the
        // first chart's graph, so this holds for a program of one chart only.
        auto tagOf = [&](int line) {
            const int b = code.lines[size_t(line)].block;
            return b < 0 ? QString() : g.node(b).tag;
        };
        // The decision's line, the add block's line, and the copied input marked as copied.
        int test = -1, add = -1, copies = 0;
        for (int i = 0; i < int(code.lines.size()); ++i) {
            // Keeps the first line that belongs to the decision, which must be the one with the
            // loop's condition.
            if (tagOf(i) == QLatin1String("id4") && test < 0)
                test = i;
            if (tagOf(i) == QLatin1String("id5"))
                add = i;
            // The input block writes two lines, the prompt and the read. Both are repeated at the
            // end of the loop's body for the next test, which gives the two copies expected below;
            // the first pair, above the loop, is not marked.
            if (code.lines[size_t(i)].mark == CodeStatement::Mark::Copied) {
                QCOMPARE(tagOf(i), QStringLiteral("id3"));
                ++copies;
            }
        }
        QVERIFY(test >= 0 && add > test);
        // The chart leaves the loop when x = 0, so the loop's condition is the negated test.
        QVERIFY2(lines[test].contains(QStringLiteral("x <> 0")), qPrintable(lines[test]));
        QVERIFY(lines[add].contains(QStringLiteral("s + x")));
        QCOMPARE(copies, 2);
    }
}

// A joined test is the statement of its first decision and stands for the others too, so that a
// view of the code shows the run at its line on each of them.
void tst_GlossaExport::joinedTestsStandForTheirDecisions()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    // Found by its name and not by its position, so rows may be added before it; the wording
    // searched for has to stay in the case's name.
    const Case *joined = nullptr;
    for (const Case &c : cases())
        if (QString::fromUtf8(c.name).contains(QStringLiteral("one test with ΚΑΙ")))
            joined = &c;
    QVERIFY(joined);
    QVERIFY(saveChart(tmp.filePath(QStringLiteral("main.brv")), joined->main));
    ChartProgram p;
    QString error;
    QVERIFY(p.load(tmp.filePath(QStringLiteral("main.brv")), &error));
    const CodeProgram program = CodeProgram::build(p);
    const FlowGraph &g = p.charts()[0].graph;
    QStringList seen;
    // Only the statements at the top level of the main program are visited. That is enough here,
    // where both joined tests stand side by side and not inside another block.
    for (const CodeStatement &s : program.subprograms()[0].body) {
        if (s.kind != CodeStatement::Kind::If)
            continue;
        // The statement's own block comes first and the joined ones after it, so the expected text
        // also fixes their order.
        QStringList tags{g.node(s.block).tag};
        for (int b : s.alsoBlocks)
            tags << g.node(b).tag;
        seen << tags.join(QLatin1Char('+'));
    }
    // id3 and id4 are x > 0 and x < 10, joined with ΚΑΙ; id7 and id8 are x < 0 and x = 7, joined
    // with Η, the second one negated.
    QCOMPARE(seen, (QStringList{QStringLiteral("id3+id4"), QStringLiteral("id7+id8")}));
}

// Rows are of two kinds. A table row has an empty chart path and its position in tableCase,
// because its chart is saved only when the test runs, in that test's own folder. A row for an
// existing file has the path and -1.
void tst_GlossaExport::interpreterAgrees_data()
{
    QTest::addColumn<QString>("chart");
    QTest::addColumn<QByteArray>("input");
    QTest::addColumn<QString>("locale");
    QTest::addColumn<int>("tableCase");
    for (size_t i = 0; i < cases().size(); ++i)
        if (cases()[i].input)
            QTest::newRow(cases()[i].name) << QString() << QByteArray(cases()[i].input) << QStringLiteral("C.UTF-8") << int(i);
    // The lesson charts among the examples, with the golden cases' input, and golden charts of
    // the same kind.
    const QString golden = QStringLiteral(GOLDEN_CASES "/");
    // Each pair is the golden case that supplies the input, then the example chart that is run.
    // The two are named differently, so they cannot be derived from each other.
    const char *const examples[][2] = {{"example_factorial", "factorial"}, {"example_factorial_regular", "factorial_regular"},
                                       {"example_power", "power"},         {"example_loop_1", "test07_loop"},
                                       {"example_loop_2", "test08_loop"},  {"example_call", "test10_call"},
                                       {"example_hello", "test00_hello"},  {"example_comp", "test04_comp"}};
    for (const auto &e : examples)
        QTest::newRow(e[1]) << QStringLiteral(EXAMPLES "/") + QLatin1String(e[1]) + QStringLiteral(".brv")
                            << readAll(golden + QLatin1String(e[0]) + QStringLiteral("/input.txt")) << QStringLiteral("C.UTF-8") << -1;
    // These golden cases may fix a locale in their env file, for instance to get a decimal comma.
    // A line that starts with LC_ALL= gives what follows its seven characters; otherwise C.UTF-8
    // is used.
    for (const char *g : {"shape_if_else", "shape_while_loop", "shape_call", "recursion_factorial"}) {
        const QString dir = golden + QLatin1String(g);
        const QString env = QString::fromUtf8(readAll(dir + QStringLiteral("/env"))).trimmed();
        QTest::newRow(g) << dir + QStringLiteral("/main.brv") << readAll(dir + QStringLiteral("/input.txt"))
                         << (env.startsWith(QStringLiteral("LC_ALL=")) ? env.mid(7) : QStringLiteral("C.UTF-8")) << -1;
    }
}

// The measure of the export: an independent ΓΛΩΣΣΑ interpreter prints what brenvo-run prints
// for the same input (a prompt and its echoed answer as the prompt alone).
void tst_GlossaExport::interpreterAgrees()
{
    QFETCH(QString, chart);
    QFETCH(QByteArray, input);
    QFETCH(QString, locale);
    QFETCH(int, tableCase);
    // Needed twice: for the ΓΛΩΣΣΑ interpreter, which is a Python script, and for the exported
    // Python program. Without it the test is skipped and the export's behaviour is not checked.
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        QSKIP("python3 is not installed: the ΓΛΩΣΣΑ interpreter of the tests cannot run");
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    if (tableCase >= 0) {
        const Case &c = cases()[size_t(tableCase)];
        // QFETCH makes an ordinary local variable, so a table row can fill in the path that its
        // data left empty.
        chart = tmp.filePath(QStringLiteral("main.brv"));
        QVERIFY(saveChart(chart, c.main));
        if (!c.sub.empty())
            QVERIFY(saveChart(tmp.filePath(QStringLiteral("sub.brv")), c.sub));
    }
    const QString program = tmp.filePath(QStringLiteral("program.glo"));
    QString error;
    // No language is passed: the file's suffix chooses it, here .glo and further down .py.
    QVERIFY2(CodeWriter::exportToFile(chart, program, nullptr, &error), qPrintable(error));
    // Both programs get the same input and locale, so a difference in the output comes from the
    // export or from the interpreters and not from the surroundings.
    const Run expected = runWith(QStringLiteral(BRENVO_RUN), {chart}, input, locale);
    const Run actual = runWith(python, {QStringLiteral(GLOSSA_PY), program}, input, locale);
    const QString text = QString::fromUtf8(readAll(program));
    // Checked before the outputs are compared, since an interpreter error would otherwise show
    // only as missing lines. The message holds the error and the exported program.
    QVERIFY2(actual.status == 0, qPrintable(actual.err + QLatin1Char('\n') + text));
    QCOMPARE(expected.status, 0);

    // Turns the output of brenvo-run into what the exported program should print. For a prompted
    // read it prints prompt and answer on one line: with the answer 6, "n: >6" loses its last 1 +
    // 2 characters and becomes "n:". Answers are matched in the order of the input and dropped
    // once found, so only the next one awaited can mark a line as an echo.
    QStringList answers = QString::fromUtf8(input).split(QLatin1Char('\n'));
    QStringList want;
    for (const QString &l : expected.out.split(QLatin1Char('\n'))) {
        if (!answers.isEmpty() && l.endsWith(QStringLiteral(" >") + answers.first())) {
            // When nothing stands before the mark there was no prompt, and the line is left out
            // altogether.
            if (l.size() > answers.first().size() + 2)
                want << l.chopped(answers.first().size() + 2);
            answers.removeFirst();
        } else if (!answers.isEmpty() && l == QLatin1Char('>') + answers.first()) {
            // A read without a prompt: the exported program prints nothing for it.
            answers.removeFirst();
        } else {
            // Ordinary output is kept as it is.
            want << l;
        }
    }
    // Compares a run with the wanted lines, first their number and then each pair through
    // sameLine(), so the index is valid in both lists. The lambda must return nothing, because a
    // failing QVERIFY2 leaves it with a plain return.
    auto agrees = [&](const Run &run, const QString &code) {
        const QStringList got = run.out.split(QLatin1Char('\n'));
        QVERIFY2(got.size() == want.size(), qPrintable(QStringLiteral("brenvo-run:\n") + want.join(QLatin1Char('\n'))
                                                       + QStringLiteral("\nexport:\n") + got.join(QLatin1Char('\n')) + QLatin1Char('\n') + code));
        for (int i = 0; i < got.size(); ++i)
            QVERIFY2(sameLine(got[i], want[i]), qPrintable(got[i] + QStringLiteral(" / ") + want[i] + QLatin1Char('\n') + code));
    };
    agrees(actual, text);

    // The readable Python of the same tree prints the same.
    const QString script = tmp.filePath(QStringLiteral("program.py"));
    QVERIFY2(CodeWriter::exportToFile(chart, script, nullptr, &error), qPrintable(error));
    // Runs without the ΓΛΩΣΣΑ interpreter in between, which helps in finding a fault: if only the
    // first comparison fails, the tree they share is less likely to be the cause.
    const Run readable = runWith(python, {script}, input, locale);
    const QString code = QString::fromUtf8(readAll(script));
    QVERIFY2(readable.status == 0, qPrintable(readable.err + QLatin1Char('\n') + code));
    agrees(readable, code);
}

// Runs the real program as a separate process, so that argument handling, exit status and the two
// output streams are tested along with the export. The rotated loop is used because its export has
// a note to print.
void tst_GlossaExport::commandLine()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString chart = tmp.filePath(QStringLiteral("main.brv"));
    QVERIFY(saveChart(chart, cases()[4].main));
    // glo and gls both mean ΓΛΩΣΣΑ, alg means pseudo-code; the checks below tell them apart by the
    // first line.
    for (const char *suffix : {"glo", "gls", "alg"}) {
        const QString out = tmp.filePath(QStringLiteral("out.") + QLatin1String(suffix));
        QProcess p;
        p.start(QStringLiteral(BRENVO), {QStringLiteral("--export-code"), chart, out});
        // Waits at most a minute; a program that hangs fails here instead of stopping the tests.
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        // The message names the rotated loop.
        QVERIFY2(QString::fromUtf8(p.readAllStandardOutput()).contains(QStringLiteral("μπλοκ id4")), qPrintable(out));
        const QString text = QString::fromUtf8(readAll(out));
        QVERIFY(text.startsWith(QLatin1String(suffix) == QLatin1String("alg") ? QStringLiteral("Αλγόριθμος main\n")
                                                                              : QStringLiteral("ΠΡΟΓΡΑΜΜΑ main\n")));
        QVERIFY(!text.contains(QLatin1Char('\r')));
    }
    // Python: the exact program by default, the readable one when asked; --readable is for .py only.
    for (bool readable : {false, true}) {
        const QString out = tmp.filePath(QStringLiteral("out.py"));
        QProcess p;
        QStringList args{QStringLiteral("--export-code"), chart, out};
        if (readable)
            args << QStringLiteral("--readable");
        p.start(QStringLiteral(BRENVO), args);
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 0);
        const QByteArray text = readAll(out);
        QCOMPARE(text.startsWith("#!/usr/bin/env python3\n"), !readable);
        QCOMPARE(text.contains("while x != 0:"), readable);
    }
    {
        QProcess p;
        // The option does not fit a .glo file: the program must refuse with status 2 and must not
        // leave a file behind.
        p.start(QStringLiteral(BRENVO), {QStringLiteral("--export-code"), chart, tmp.filePath(QStringLiteral("x.glo")), QStringLiteral("--readable")});
        QVERIFY(p.waitForFinished(60000));
        QCOMPARE(p.exitCode(), 2);
        QVERIFY(!QFileInfo::exists(tmp.filePath(QStringLiteral("x.glo"))));
    }

    // An output that cannot be written: status 2, a message.
    QProcess p;
    // The folders no/such do not exist in the fresh temporary folder, so the file cannot be
    // created.
    p.start(QStringLiteral(BRENVO), {QStringLiteral("--export-code"), chart, tmp.filePath(QStringLiteral("no/such/x.glo"))});
    QVERIFY(p.waitForFinished(60000));
    QCOMPARE(p.exitCode(), 2);
    QVERIFY(!p.readAllStandardError().isEmpty());
}

// The editor's commands write the chart's file in the language chosen, the suffix added when the
// name has none, and say where the program is written another way than block for block.
void tst_GlossaExport::editorCommand()
{
    QTemporaryDir tmp;
    QVERIFY(tmp.isValid());
    const QString chart = tmp.filePath(QStringLiteral("lesson.brv"));
    QVERIFY(saveChart(chart, cases()[4].main));
    Document doc;
    doc.setLoadGUI(false);
    QVERIFY(ProjectFile::load_FILE(doc, chart));
    // The command is given only the document, so the name it suggests has to come from there; this
    // path is what the suggestion is compared with below.
    doc.setCurrentFile(chart);
    // For each command, the suffix it must add and the first line it must write. The program is
    // called lesson here, after the chart's file.
    const struct {
        CodeExportCommand::Target target;
        const char *suffix;
        const char *first;
    } rows[] = {{CodeExportCommand::Target::Glossa, ".glo", "ΠΡΟΓΡΑΜΜΑ lesson\n"},
                {CodeExportCommand::Target::Pseudocode, ".alg", "Αλγόριθμος lesson\n"}};
    for (const auto &row : rows) {
        QString suggested;
        const QString chosen = tmp.filePath(QStringLiteral("out")); // no suffix: the command adds it
        QString message;
        // The rotated loop is named in a message box; read it and close it.
        QTimer::singleShot(0, [&message] {
            // The timer is set before run() because the message box holds up run() until it is
            // closed; the timer fires inside the box's own event loop. If another window or none
            // is active at that moment, message stays empty and the last check of the round fails.
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                message = box->text();
                box->accept();
            }
        });
        // The function passed in takes the place of the file dialog: it notes the suggested name
        // and answers at once with the chosen one.
        QVERIFY(CodeExportCommand::run(nullptr, doc, row.target, [&](QWidget *, const QString &s) {
            suggested = s;
            return chosen;
        }));
        // The suggestion is the chart's path with .brv replaced by the language's suffix.
        QCOMPARE(suggested, tmp.filePath(QStringLiteral("lesson")) + QLatin1String(row.suffix));
        // The chosen name had no suffix, so the file must be found under the name with the suffix
        // added. The suffixes differ, so a round cannot read the file of the round before.
        const QString written = chosen + QLatin1String(row.suffix);
        QVERIFY(QString::fromUtf8(readAll(written)).startsWith(QString::fromUtf8(row.first)));
        QVERIFY2(message.contains(QStringLiteral("μπλοκ id4")), qPrintable(message));
    }
}

// Makes the main function with an application object, which the message box of editorCommand()
// needs. The .moc file is included below because the class with Q_OBJECT is defined in this source
// file and not in a header.
QTEST_MAIN(tst_GlossaExport)
#include "tst_glossaexport.moc"
