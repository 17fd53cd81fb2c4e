// Structured, typed program over the charts' statement structure.
//
// Each chart's CodeBody (the walk of CodeStructure) is lowered to statements that still hold
// break, continue and early ends; each loop is then shaped into the form its chart draws (a test
// at the top, a test at the bottom, a counting loop), rotated when the blocks before a middle
// test are few, or given a flag; a loop over block numbers becomes a loop over a state variable.
// What is left of early ends is guarded by a flag of the chart.
#include "codegen/codeprogram.h"

#include "engine/builtins.h"

#include <QHash>
#include <QRegularExpression>
#include <QSet>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>

namespace brenvo {

namespace {

// Keywords and built-in functions of ΓΛΩΣΣΑ and of the pseudo-code, folded.
const char *const kReserved[] = {
    "ΠΡΟΓΡΑΜΜΑ", "ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ", "ΜΕΤΑΒΛΗΤΕΣ", "ΣΤΑΘΕΡΕΣ", "ΑΚΕΡΑΙΕΣ", "ΠΡΑΓΜΑΤΙΚΕΣ", "ΧΑΡΑΚΤΗΡΕΣ",
    "ΛΟΓΙΚΕΣ", "ΑΚΕΡΑΙΑ", "ΠΡΑΓΜΑΤΙΚΗ", "ΧΑΡΑΚΤΗΡΑΣ", "ΛΟΓΙΚΗ", "ΑΡΧΗ", "ΤΕΛΟΣ", "ΓΡΑΨΕ", "ΔΙΑΒΑΣΕ", "ΑΝ",
    "ΤΟΤΕ", "ΑΛΛΙΩΣ", "ΑΛΛΙΩΣ_ΑΝ", "ΤΕΛΟΣ_ΑΝ", "ΕΠΙΛΕΞΕ", "ΠΕΡΙΠΤΩΣΗ", "ΤΕΛΟΣ_ΕΠΙΛΟΓΩΝ", "ΟΣΟ", "ΕΠΑΝΑΛΑΒΕ",
    "ΤΕΛΟΣ_ΕΠΑΝΑΛΗΨΗΣ", "ΑΡΧΗ_ΕΠΑΝΑΛΗΨΗΣ", "ΜΕΧΡΙΣ_ΟΤΟΥ", "ΓΙΑ", "ΑΠΟ", "ΜΕΧΡΙ", "ΜΕ_ΒΗΜΑ", "ΜΕ", "ΒΗΜΑ",
    "ΚΑΙ", "Η", "ΟΧΙ", "ΑΛΗΘΗΣ", "ΨΕΥΔΗΣ", "DIV", "MOD", "ΣΥΝΑΡΤΗΣΗ", "ΤΕΛΟΣ_ΣΥΝΑΡΤΗΣΗΣ", "ΔΙΑΔΙΚΑΣΙΑ",
    "ΤΕΛΟΣ_ΔΙΑΔΙΚΑΣΙΑΣ", "ΚΑΛΕΣΕ", "ΠΙΝΑΚΑΣ", "ΑΚΕΡΑΙΟΣ", "ΠΡΑΓΜΑΤΙΚΟΣ", "ΛΟΓΙΚΟΣ", "ΕΚΤΥΠΩΣΕ", "ΕΜΦΑΝΙΣΕ",
    "ΑΛΓΟΡΙΘΜΟΣ", "ΔΕΔΟΜΕΝΑ", "ΑΠΟΤΕΛΕΣΜΑΤΑ",
    "Α_Μ", "Α_Τ", "Τ_Ρ", "ΗΜ", "ΣΥΝ", "ΕΦ", "ΛΟΓ", "Ε", "AND", "OR", "NOT", "TRUE", "FALSE"};

// Accepts the unaccented Latin letters and the Greek letters from Ά (0386) to ώ (03CE), accented
// ones included. Other scripts and accented Latin letters fail, so uniqueName turns them into an
// underscore and isIdentifier refuses a name that holds one.
bool isLetter(QChar c)
{
    const char16_t u = c.unicode();
    if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z'))
        return true;
    // The Greek range has gaps: isLetter() refuses the unassigned code points inside it, and 0387
    // is a raised dot standing among the accented capitals, not a letter.
    return u >= 0x0386 && u <= 0x03CE && u != 0x0387 && c.isLetter();
}

// The characters a name may have after its first one. Digits and the underscore pass here, so the
// first character needs its own isLetter test, as isIdentifier and uniqueName make it.
bool isNameChar(QChar c)
{
    return isLetter(c) || c == u'_' || (c >= u'0' && c <= u'9');
}

// A chart value written as a number: sign, digits, one decimal point or comma, exponent.
bool isNumber(const QString &raw, bool *whole = nullptr)
{
    // One pass over the trimmed text, with at most one point or comma, and that only before an
    // exponent. "-12,5" passes and is not whole; "+7" passes and is whole; "1.2.3" and "12a" stop
    // at the offending character; an empty text fails later because it has no digits.
    const QString t = raw.trimmed();
    int i = 0;
    if (i < t.size() && (t[i] == u'+' || t[i] == u'-'))
        ++i;
    int digits = 0;
    bool point = false;
    bool exponent = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        // QChar::isDigit also accepts the decimal digits of other scripts, so the bound of 128
        // keeps the ASCII ones.
        if (c.isDigit() && c.unicode() < 128)
            ++digits;
        else if ((c == u'.' || c == u',') && !point && !exponent)
            point = true;
        else if ((c == u'E' || c == u'e') && digits > 0 && !exponent) {
            // An exponent needs a digit before it, so a bare "e5" stays a text. A sign directly
            // after the E is stepped over here, because a sign anywhere later than the front would
            // otherwise fail the loop.
            exponent = true;
            if (i + 1 < t.size() && (t[i + 1] == u'+' || t[i + 1] == u'-'))
                ++i;
        } else
            return false;
    }
    // Whole is a matter of spelling: "3.0" and "1e2" count as not whole although their values are
    // integers. It may be set even when the result is false, and an early return leaves it
    // untouched, so callers read it after a true result, as literalType and forPass do.
    if (whole)
        *whole = !point && !exponent;
    if (digits == 0 || t.endsWith(QLatin1Char('e')) || t.endsWith(QLatin1Char('E')))
        return false;
    QString c = t;
    return std::isfinite(c.replace(QLatin1Char(','), QLatin1Char('.')).toDouble());
}

// The number as the program writes it: full stop as decimal point, no exponent.
QString numberText(const QString &raw)
{
    // Expects a text that isNumber accepted. The comma is replaced first because the later steps
    // look for a full stop: "+,5" becomes "+.5", then ".5", then "0.5", and "-,5" ends as "-0.5".
    // exprType later tells a real from an integer by looking for that full stop.
    QString t = raw.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    if (t.startsWith(QLatin1Char('+')))
        t.remove(0, 1);
    // The exponent is written out with fifteen decimals and the zeros at the end are cut: "1.5E3"
    // gives "1500.000000000000000" and then "1500". The zeros of 1500 itself survive because the
    // pattern must reach the end of the text and the point stands in between.
    if (t.contains(QLatin1Char('e'), Qt::CaseInsensitive))
        t = QString::number(t.toDouble(), 'f', 15).remove(QRegularExpression(QStringLiteral("\\.?0+$")));
    if (t.startsWith(QLatin1Char('.')))
        t.prepend(QLatin1Char('0'));
    if (t.startsWith(QLatin1String("-.")))
        t.insert(1, QLatin1Char('0'));
    return t;
}

// The smallest type that holds both. Unknown gives way to the other type, Integer and Real meet in
// Real, and Text absorbs the rest. A join never goes back down this order, which is what lets the
// repeated passes of inferTypes come to an end.
CodeType joinType(CodeType a, CodeType b)
{
    if (a == CodeType::Unknown)
        return b;
    if (b == CodeType::Unknown || a == b)
        return a;
    if (a == CodeType::Text || b == CodeType::Text)
        return CodeType::Text;
    // A truth value and a number have no common type but Text, so Boolean with Integer gives Text
    // and not Real. Two equal types have already returned above.
    if (a == CodeType::Boolean || b == CodeType::Boolean)
        return CodeType::Text;
    return CodeType::Real;
}

bool isNumeric(CodeType t)
{
    return t == CodeType::Integer || t == CodeType::Real;
}

// The relation that holds exactly when rel does not: "<" gives ">=". For a text that is no
// relation, such as "+" or "ΚΑΙ", the result is empty; negate and foldComparison use that to tell
// comparisons from other operators.
QString invert(const QString &rel)
{
    static const QHash<QString, QString> inv{{"=", "<>"}, {"<>", "="}, {"<", ">="}, {">=", "<"}, {">", "<="}, {"<=", ">"}};
    return inv.value(rel);
}

// The relation seen from the other operand, not its opposite: 10 > i is i < 10, so ">" gives "<",
// where invert would give "<=". forPass uses it to bring the counter to the left-hand side.
QString flip(const QString &rel)
{
    static const QHash<QString, QString> f{{"=", "="}, {"<>", "<>"}, {"<", ">"}, {">=", "<="}, {">", "<"}, {"<=", ">="}};
    return f.value(rel);
}

// A block of -1 marks a statement that stands for no block of the chart, such as a guard around
// the rest of a body. firstBlock passes over such statements and mapCopies leaves their number
// alone.
CodeStatement stmt(CodeStatement::Kind kind, int block = -1)
{
    CodeStatement s;
    s.kind = kind;
    s.block = block;
    return s;
}

bool isLoop(const CodeStatement &s)
{
    return s.kind == CodeStatement::Kind::While || s.kind == CodeStatement::Kind::Repeat
        || s.kind == CodeStatement::Kind::For;
}

// Whether the statements hold a jump of the kind outside any loop of their own.
bool holds(const CodeStatements &b, CodeStatement::Kind kind)
{
    // The search goes into the branches of an If but not into a loop's body, since a Break or
    // Continue in there belongs to that inner loop. An Exit is not missed this way: shapeLoop and
    // dispatch have replaced the ends inside their loop and left a test with an Exit behind it.
    for (const CodeStatement &s : b) {
        if (s.kind == kind)
            return true;
        if (s.kind == CodeStatement::Kind::If)
            for (const CodeStatements &body : s.bodies)
                if (holds(body, kind))
                    return true;
    }
    return false;
}

bool holdsLoopJump(const CodeStatements &b)
{
    return holds(b, CodeStatement::Kind::Break) || holds(b, CodeStatement::Kind::Continue);
}

// Whether every way through the statements ends in a jump.
bool alwaysJumps(const CodeStatements &b)
{
    // Looking at the last statement is enough, since a body can jump at its end only if that
    // statement does. Loops count as going on, even one without an end.
    if (b.empty())
        return false;
    const CodeStatement &s = b.back();
    if (s.kind == CodeStatement::Kind::Break || s.kind == CodeStatement::Kind::Continue || s.kind == CodeStatement::Kind::Exit)
        return true;
    // More bodies than conditions means there is an else. Without one, the case where no condition
    // holds runs on past the If, so "ΑΝ a ΤΟΤΕ Break" alone does not always jump.
    if (s.kind == CodeStatement::Kind::If && s.bodies.size() > s.exprs.size()) {
        for (const CodeStatements &body : s.bodies)
            if (!alwaysJumps(body))
                return false;
        return true;
    }
    return false;
}

bool isOnly(const CodeStatements &b, CodeStatement::Kind kind)
{
    return b.size() == 1 && b[0].kind == kind;
}

// Adds to out and does not clear it, so several expressions can be gathered into one set. Negative
// indexes are passed over: they stand for the function's own result, which is not an entry of the
// variable list.
void collectVars(const CodeExpr &e, std::set<int> &out)
{
    if (e.kind == CodeExpr::Kind::Variable && e.index >= 0)
        out.insert(e.index);
    for (const CodeExpr &a : e.args)
        collectVars(a, out);
}

// Variables the statements may change (procedure arguments counted), or with reads: every
// variable they name.
void collectVariables(const CodeStatements &b, bool reads, std::set<int> &out)
{
    // The target covers assignments, the first variable of a Read and the counter of a For.
    // Expressions matter for writes in two cases: the arguments of a procedure call, which it may
    // change, and the further variables that readPass puts into a Read. Every plain variable
    // argument is counted, whether or not the procedure changes it, so the set errs on the large
    // side.
    for (const CodeStatement &s : b) {
        if (s.target >= 0)
            out.insert(s.target);
        for (const CodeExpr &e : s.exprs)
            if (reads)
                collectVars(e, out);
            else if ((s.kind == CodeStatement::Kind::Call || s.kind == CodeStatement::Kind::Read)
                     && e.kind == CodeExpr::Kind::Variable && e.index >= 0)
                out.insert(e.index);
        for (const CodeStatements &body : s.bodies)
            collectVariables(body, reads, out);
    }
}

// The opposite of a condition: a comparison the other way round, and through ΚΑΙ and Η (De
// Morgan) down to the comparisons, as the opposite of a single decision is written.
CodeExpr negate(const CodeExpr &c)
{
    // Worked through: the opposite of "a < 5 ΚΑΙ b = 0" is "a >= 5 Η b <> 0". Both sides are
    // negated as the operator is swapped; doing one without the other would change the meaning.
    if (c.kind == CodeExpr::Kind::Binary) {
        // invert gives an empty text for ΚΑΙ, Η and the arithmetic operators, so a non-empty
        // result means that c is a comparison with two operands.
        const QString inv = invert(c.text);
        if (!inv.isEmpty())
            return CodeExpr::binary(inv, c.args[0], c.args[1]);
        if (c.text == QStringLiteral("ΚΑΙ") || c.text == QStringLiteral("Η"))
            return CodeExpr::binary(c.text == QStringLiteral("ΚΑΙ") ? QStringLiteral("Η") : QStringLiteral("ΚΑΙ"),
                                    negate(c.args[0]), negate(c.args[1]));
    }
    // Taking the ΟΧΙ away keeps repeated negation from piling up: negating "ΟΧΙ x" gives x again.
    // The text is compared because a unary minus has the same kind.
    if (c.kind == CodeExpr::Kind::Unary && c.text == QStringLiteral("ΟΧΙ"))
        return c.args[0];
    return CodeExpr::unary(QStringLiteral("ΟΧΙ"), c);
}

// A called chart's first blocks that copy what its caller handed over into its own variables:
// "x <- Param" for the argument of the call block, "y <- f_y" for a further argument its callers
// set before the call. The variable it copies into is the subprogram's parameter.
struct Binding {
    int param = -1;   // the chart's own variable (in its start block's local list)
    int source = -1;  // Param, or the variable a caller sets before the call
    int block = -1;   // the copying block
    bool changed = false; // the chart writes the parameter again elsewhere
};

// Per chart: what it shares with its callers.
struct ChartFacts {
    // findInterfaces first sets this to 0, meaning only that the chart is going to be written, and
    // numbers the charts at its end. Until then it is good for the test against 0 and not as an
    // index.
    int sub = -1;                  // its subprogram, -1 when it is not written
    std::set<int> in;              // variables it may read before writing them
    std::set<int> out;             // variables it may write that its callers would see
    std::set<int> changes;         // of out, those a caller reads afterwards
    std::set<int> locals;          // its start block's local list
    bool io = false;               // reads or writes the console (or a chart it calls does)
    // Param is kept out of the in set, so this flag alone says that the chart needs its call
    // argument; nameEverything turns it into the first parameter.
    bool readsParam = false;
    bool readsReturn = false;      // reads RETURN other than at its end
    // Set by the chart's own blocks, not by those of charts it calls. A chart without it has no
    // value to give back and is written as a procedure.
    bool writesReturn = false;
    bool emptyResultCall = false;  // some call of it keeps no result
    bool called = false;
    std::vector<Binding> bindings; // its parameters taken over from Param and from further arguments
};

} // namespace

// The text is expected in the form numberText produces, with a full stop as decimal point. The
// type is not stored: exprType reads "2.5" as Real and "2" as Integer from the spelling.
CodeExpr CodeExpr::number(const QString &text)
{
    CodeExpr e;
    e.kind = Kind::Number;
    e.text = text;
    return e;
}

CodeExpr CodeExpr::textLiteral(const QString &text)
{
    CodeExpr e;
    e.kind = Kind::Text;
    e.text = text;
    return e;
}

// The value is kept as "1" or "0" in text, so sameExpr can compare it like the other kinds.
CodeExpr CodeExpr::boolean(bool value)
{
    CodeExpr e;
    e.kind = Kind::Boolean;
    e.text = value ? QStringLiteral("1") : QStringLiteral("0");
    return e;
}

// The index points into the program's variable list. kResult may stand here too and means the
// value the function gives back, as varFor hands it out.
CodeExpr CodeExpr::variable(int index)
{
    CodeExpr e;
    e.kind = Kind::Variable;
    e.index = index;
    return e;
}

// op is the operator as it will be written: ΟΧΙ for a condition, "-" for a negative value. The
// operand is args[0].
CodeExpr CodeExpr::unary(const QString &op, CodeExpr a)
{
    CodeExpr e;
    e.kind = Kind::Unary;
    e.text = op;
    e.args.push_back(std::move(a));
    return e;
}

// Comparisons, arithmetic, ΚΑΙ and Η share this one kind and differ only in op, so code that
// handles one of them must look at the text. The order of the operands is kept: args[0] is the
// left one.
CodeExpr CodeExpr::binary(const QString &op, CodeExpr a, CodeExpr b)
{
    CodeExpr e;
    e.kind = Kind::Binary;
    e.text = op;
    e.args.push_back(std::move(a));
    e.args.push_back(std::move(b));
    return e;
}

// The form in which names are compared: decomposition splits an accented letter into letter and
// mark, the marks are left out, and the rest is put in capitals. "Μέχρι" becomes "ΜΕΧΡΙ", and a
// final ς becomes Σ. Without the decomposition the accent would be part of the letter and could
// not be dropped.
QString CodeProgram::foldName(const QString &name)
{
    const QString d = name.normalized(QString::NormalizationForm_D);
    QString out;
    for (const QChar c : d)
        if (c.category() != QChar::Mark_NonSpacing)
            out += c;
    return out.toUpper();
}

bool CodeProgram::isReserved(const QString &name)
{
    // The set is built on the first call and kept. Its entries are already folded, so only the
    // asked name needs folding: "Αρχή" becomes "ΑΡΧΗ" and is reserved. A new entry in the table
    // must be written in capitals without accents, or no name would match it.
    static const QSet<QString> reserved = [] {
        QSet<QString> s;
        for (const char *k : kReserved)
            s.insert(QString::fromUtf8(k));
        return s;
    }();
    return reserved.contains(foldName(name));
}

// Checks the spelling alone: "Τιμή_2" passes, "2α" and an empty name fail. A keyword passes as
// well, so isReserved has to be asked separately.
bool CodeProgram::isIdentifier(const QString &name)
{
    if (name.isEmpty() || !isLetter(name[0]))
        return false;
    for (const QChar c : name)
        if (!isNameChar(c))
            return false;
    return true;
}

// Builds one CodeProgram in phases, each resting on the one before: types, what the charts share,
// names and parameters, then the bodies. The finding phases work on the whole program, while
// m_chart, m_sub, m_flow, m_origin and m_endFlag describe the chart being written and are set anew
// by writeChart. The result gathers in m_out and is moved out at the end, so a builder serves a
// single run.
class CodeProgramBuilder
{
public:
    explicit CodeProgramBuilder(const ChartProgram &p)
        : m_p(p)
    {
    }

    // The order matters. nameEverything reads the type of RETURN and the interface facts; call()
    // reads the kind and parameters of a callee that may be written later, so every subprogram
    // must have its heading before the first body is made.
    CodeProgram run()
    {
        // Either index is -1 when no block of the program creates that variable. The code below
        // therefore compares with 0 before using them as an index.
        m_pv = m_p.variableOf(QStringLiteral("PARAM"));
        m_rv = m_p.variableOf(QStringLiteral("RETURN"));
        // The loop runs over references, so the address difference is the position of v. The first
        // variables of m_out thus have the same indexes as those of the ChartProgram, and a result
        // of variableOf can index m_out.m_variables directly. Variables added later stand behind
        // them.
        for (const ProgramVariable &v : m_p.variables())
            m_out.m_variables.push_back(CodeVariable{QString(), CodeType::Unknown, int(&v - m_p.variables().data())});
        m_facts.resize(m_p.charts().size());
        countReads();
        inferTypes();
        findInterfaces();
        nameEverything();
        for (size_t c = 0; c < m_p.charts().size(); ++c)
            if (m_facts[c].sub >= 0)
                writeChart(int(c));
        // Has to wait until every body is written, since it asks whether any subprogram still
        // reads Param.
        dropUnreadParam();
        // The main chart's number is still -1 when its file was not read or holds no start block;
        // writeChart has then made no subprogram for it.
        if (m_facts[0].sub < 0) {
            // A chart without a start block runs nothing: an empty program that says so.
            CodeSubprogram s;
            s.name = uniqueName(stem(m_p.charts()[0].key));
            CodeStatement why = stmt(CodeStatement::Kind::Comment);
            why.mark = CodeStatement::Mark::Fallback;
            why.note = QStringLiteral("το διάγραμμα δεν έχει μπλοκ αρχής");
            m_out.m_notes << s.name + QStringLiteral(": ") + why.note;
            s.body.push_back(std::move(why));
            m_out.m_subprograms.insert(m_out.m_subprograms.begin(), std::move(s));
        }
        // Synthetic variables get their names last: after every chart name and variable name.
        for (size_t i = m_p.variables().size(); i < m_out.m_variables.size(); ++i)
            m_out.m_variables[i].name = uniqueName(m_out.m_variables[i].name);
        // The builder is left without its program here; a second run on the same object would not
        // start from a clean state.
        return std::move(m_out);
    }

private:
    const FlowGraph &graph(int c) const { return m_p.charts()[size_t(c)].graph; }
    // The flow of the chart being written: its graph with the blocks copied to make it nest.
    const FlowGraph &flow() const { return m_flow; }

    // ---- types ---------------------------------------------------------------------------------

    void countReads()
    {
        // Reads are counted over all charts, because the variables belong to the whole program.
        // builtin() uses a count of 1 to know that nothing but the FIX block reads a quotient.
        m_reads.assign(m_p.variables().size(), 0);
        for (const ProgramChart &c : m_p.charts())
            for (int i = 0; i < c.graph.size(); ++i)
                for (const QString &name : ChartProgram::readNames(c.graph, i)) {
                    const int v = m_p.variableOf(name);
                    if (v >= 0)
                        ++m_reads[size_t(v)];
                }
    }

    // A text that is not a number, the empty one included, is Text. "12" is Integer, and "12.0" is
    // Real because of its point.
    CodeType literalType(const QString &text) const
    {
        bool whole = false;
        if (isNumber(text, &whole))
            return whole ? CodeType::Integer : CodeType::Real;
        return CodeType::Text;
    }

    // The type of a parameter that may name a variable, as far as it is known.
    CodeType operandType(const QString &text) const
    {
        // The name is looked up before the text is read as a literal, in the same order as
        // operand() does it, so that type and written expression agree. A variable without a type
        // yet gives Unknown, not a guess from its name.
        const int v = m_p.variableOf(text);
        return v >= 0 ? m_out.m_variables[size_t(v)].type : literalType(text);
    }

    // Joins t into the type of v and says whether that changed anything, which is what keeps the
    // loop of inferTypes going. A variable can only climb, for instance Unknown, Integer, Real,
    // Text, so the changes run out. An index of -1 is accepted, which lets callers pass the result
    // of variableOf unchecked.
    bool raise(int v, CodeType t)
    {
        if (v < 0 || t == CodeType::Unknown)
            return false;
        CodeType &cur = m_out.m_variables[size_t(v)].type;
        const CodeType next = joinType(cur, t);
        if (next == cur)
            return false;
        cur = next;
        return true;
    }

    // Whether the block after node i of g is a FIX of i's result into that same variable.
    bool cutAfter(const FlowGraph &g, int i) const
    {
        // A single way out rules out decisions, so the FIX surely follows the division. With "q <-
        // 7 / 2" and then FIX of q into q, the fraction 3.5 is gone before another block can see
        // it, and q can be an Integer.
        const std::vector<int> next = g.successors(i);
        if (next.size() != 1 || next[0] < 0 || next[0] >= g.size())
            return false;
        const FlowNode &f = g.node(next[0]);
        const int v = m_p.variableOf(g.node(i).p3);
        return v >= 0 && f.kind == ActionKind::Function && f.builtin && Builtins::builtinName(f.p1) == Builtins::Name::Fix
            && m_p.variableOf(f.p2) == v && m_p.variableOf(f.p3) == v;
    }

    // Types come from two directions: forward from the values assigned, and backward from how a
    // variable is used. The forward pass runs until nothing changes; then uses travel back along
    // copies and variables still unknown get a type from their use. Copies wait one round so that
    // they can take the type of their source, and the third round only carries the last choices
    // forward.
    void inferTypes()
    {
        const size_t n = m_p.variables().size();
        // One mark per variable for each way it is used. A real use sets the numeric mark too, so
        // numericUse alone answers whether the variable serves as a number at all.
        std::vector<char> numericUse(n, 0), realUse(n, 0), textUse(n, 0);
        // Records that text, if it names a variable, stands where a value like `other` is
        // expected. Unknown, Integer and Boolean all count as a plain numeric use; a literal has
        // no index and is ignored.
        auto use = [&](const QString &text, CodeType other) {
            const int v = m_p.variableOf(text);
            if (v < 0)
                return;
            if (other == CodeType::Text)
                textUse[size_t(v)] = 1;
            else if (other == CodeType::Real)
                realUse[size_t(v)] = numericUse[size_t(v)] = 1;
            else
                numericUse[size_t(v)] = 1;
        };
        // Copies of another variable take its type once it is known, rather than one of their own.
        std::vector<char> copy(n, 0);
        // Results of arithmetic are numbers, also where they are joined to a text later.
        std::vector<char> arithmetic(n, 0);
        for (const ProgramChart &pc : m_p.charts())
            for (int i = 0; i < pc.graph.size(); ++i) {
                const FlowNode &nd = pc.graph.node(i);
                if ((nd.kind == ActionKind::Add || nd.kind == ActionKind::Subtract || nd.kind == ActionKind::Multiply
                     || nd.kind == ActionKind::Divide)
                    && m_p.variableOf(nd.p3) >= 0)
                    arithmetic[size_t(m_p.variableOf(nd.p3))] = 1;
                // Marks "p1 <- p2" between two variables, and below it Param where a call hands
                // over a variable. In the first round such a variable gets no type from its own
                // use, since the type of its source may still arrive.
                if (nd.kind == ActionKind::Definition && !nd.objectCommand && m_p.variableOf(nd.p1) >= 0
                    && m_p.variableOf(nd.p2) >= 0)
                    copy[size_t(m_p.variableOf(nd.p1))] = 1;
                else if (nd.kind == ActionKind::Function && !nd.builtin && m_pv >= 0 && m_p.variableOf(nd.p2) >= 0)
                    copy[size_t(m_pv)] = 1;
            }
        // Marks of use are never cleared between rounds, so what one round learned still counts in
        // the next.
        for (int round = 0; round < 3; ++round) {
            for (bool changed = true; changed;) {
                changed = false;
                for (int c = 0; c < int(m_p.charts().size()); ++c) {
                    const FlowGraph &g = graph(c);
                    for (int i = 0; i < g.size(); ++i) {
                        const FlowNode &nd = g.node(i);
                        const int p3 = m_p.variableOf(nd.p3);
                        switch (nd.kind) {
                        case ActionKind::Definition:
                            if (!nd.objectCommand) {
                                changed |= raise(m_p.variableOf(nd.p1), operandType(nd.p2));
                                const int target = m_p.variableOf(nd.p1);
                                if (target >= 0)
                                    use(nd.p2, m_out.m_variables[size_t(target)].type);
                            }
                            break;
                        case ActionKind::Add:
                        case ActionKind::Subtract:
                        case ActionKind::Multiply: {
                            // One real operand settles the result as Real even while the other is
                            // unknown: 0.5 + x is Real. With x unknown and 1 whole the result
                            // stays Unknown for now, because raising it to Integer too soon could
                            // not be taken back if x turned out to be something else.
                            const CodeType a = operandType(nd.p1);
                            const CodeType b = operandType(nd.p2);
                            CodeType r = (a == CodeType::Real || b == CodeType::Real) ? CodeType::Real : CodeType::Integer;
                            if (a == CodeType::Unknown || b == CodeType::Unknown)
                                r = (a == CodeType::Real || b == CodeType::Real) ? CodeType::Real : CodeType::Unknown;
                            changed |= raise(p3, r);
                            use(nd.p1, b == CodeType::Real ? CodeType::Real : CodeType::Integer);
                            use(nd.p2, a == CodeType::Real ? CodeType::Real : CodeType::Integer);
                            break;
                        }
                        case ActionKind::Divide:
                            // A quotient of whole numbers cut by the next block into itself is a
                            // whole number (written as DIV).
                            changed |= raise(p3, cutAfter(g, i) && operandType(nd.p1) != CodeType::Real
                                                         && operandType(nd.p2) != CodeType::Real
                                                     ? CodeType::Integer
                                                     : CodeType::Real);
                            use(nd.p1, CodeType::Integer);
                            use(nd.p2, CodeType::Integer);
                            break;
                        case ActionKind::Join:
                            changed |= raise(p3, CodeType::Text);
                            use(nd.p1, CodeType::Text);
                            use(nd.p2, CodeType::Text);
                            break;
                        case ActionKind::Comp:
                            changed |= raise(p3, CodeType::Integer);
                            use(nd.p1, CodeType::Text);
                            use(nd.p2, CodeType::Text);
                            break;
                        case ActionKind::IfEqual:
                        case ActionKind::IfLess:
                        case ActionKind::IfGreater:
                        case ActionKind::IfGreaterEqual:
                        case ActionKind::IfLessEqual:
                        // A comparison creates nothing, but each side tells something about the
                        // other: x compared with 2.5 marks x as real, with "abc" as text. When
                        // neither type is known both are taken for numbers.
                        case ActionKind::IfDifferent: {
                            const CodeType a = operandType(nd.p1);
                            const CodeType b = operandType(nd.p2);
                            use(nd.p1, b == CodeType::Unknown ? CodeType::Integer : b);
                            use(nd.p2, a == CodeType::Unknown ? CodeType::Integer : a);
                            break;
                        }
                        case ActionKind::Function:
                            if (nd.builtin) {
                                // FIX gives a whole number whatever it is given and asks for a
                                // number as its input. The results of the other built-in functions
                                // are taken as texts.
                                if (Builtins::builtinName(nd.p1) == Builtins::Name::Fix) {
                                    changed |= raise(p3, CodeType::Integer);
                                    use(nd.p2, CodeType::Integer);
                                } else {
                                    changed |= raise(p3, CodeType::Text);
                                }
                            } else {
                                // The argument of every call flows into the one variable PARAM,
                                // and RETURN and the variable that keeps a result raise each
                                // other. Since RETURN is shared by the whole program, the result
                                // variables of different calls end up with one common type.
                                if (!nd.p2.isEmpty())
                                    changed |= raise(m_pv, operandType(nd.p2));
                                if (m_rv >= 0)
                                    changed |= raise(p3, m_out.m_variables[size_t(m_rv)].type);
                                if (p3 >= 0 && m_rv >= 0)
                                    changed |= raise(m_rv, m_out.m_variables[size_t(p3)].type);
                            }
                            break;
                        default:
                            break;
                        }
                    }
                }
            }
            if (round < 2) {
                // A use of a copy is a use of what it copies: assignments and call arguments.
                for (bool more = true; more;) {
                    more = false;
                    auto pass = [&](int to, const QString &fromText) {
                        const int from = m_p.variableOf(fromText);
                        if (to < 0 || from < 0 || to == from)
                            return;
                        for (std::vector<char> *u : {&numericUse, &realUse, &textUse})
                            if ((*u)[size_t(to)] && !(*u)[size_t(from)])
                                {
                                (*u)[size_t(from)] = 1;
                                more = true;
                            }
                    };
                    for (const ProgramChart &pc : m_p.charts())
                        for (int i = 0; i < pc.graph.size(); ++i) {
                            const FlowNode &nd = pc.graph.node(i);
                            if (nd.kind == ActionKind::Definition && !nd.objectCommand)
                                pass(m_p.variableOf(nd.p1), nd.p2);
                            else if (nd.kind == ActionKind::Function && !nd.builtin)
                                pass(m_pv, nd.p2);
                        }
                }
                // Values read by input blocks (and whatever only they reach) take the type their use
                // needs; copies first the type of what they copy.
                for (size_t v = 0; v < n; ++v) {
                    // What is still unknown mostly came from input. A result of arithmetic is a
                    // number even if it is also joined to a text; otherwise a text use outweighs a
                    // numeric one, and a variable without a known use becomes Text. An input a
                    // used in "a + 2.5" becomes Real, in "a + 1" Integer.
                    CodeType &t = m_out.m_variables[v].type;
                    if (t != CodeType::Unknown || (round == 0 && copy[v]))
                        continue;
                    if (arithmetic[v])
                        t = realUse[v] ? CodeType::Real : CodeType::Integer;
                    else if (textUse[v] || !numericUse[v])
                        t = CodeType::Text;
                    else
                        t = realUse[v] ? CodeType::Real : CodeType::Integer;
                }
            }
        }
    }

    // ---- interfaces of the called charts ------------------------------------------------------

    // Per node: which variables are surely written before it runs in this chart.
    std::vector<std::vector<char>> writtenBefore(int c) const
    {
        // A forward analysis over the flow graph: a variable is surely written before a node if it
        // is so on every line that leads there. A variable set in one branch of a decision only is
        // therefore not surely written after the branches meet. findInterfaces reads the result to
        // tell a value from outside from one the chart makes itself.
        const FlowGraph &g = graph(c);
        const int n = g.size();
        const size_t vars = m_p.variables().size();
        std::vector<std::vector<char>> gen(size_t(n), std::vector<char>(vars, 0));
        for (int i = 0; i < n; ++i) {
            // Names that writtenNames gives for a start or stop block do not count as written
            // here; the analysis is about what the blocks in between set.
            if (g.node(i).kind == ActionKind::Start || g.node(i).kind == ActionKind::Stop)
                continue;
            for (const QString &name : ChartProgram::writtenNames(g, i)) {
                const int v = m_p.variableOf(name);
                if (v >= 0)
                    gen[size_t(i)][size_t(v)] = 1;
            }
        }
        std::vector<std::vector<int>> preds(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            for (int s : g.successors(i))
                preds[size_t(s)].push_back(i);
        // Everything starts as written and is taken back where a way without the write is found.
        // Starting from nothing would fail at loops: the line back from the end of the body would
        // claim x is missing at the loop's head, and so keep x missing for good although it was
        // set before the loop.
        std::vector<std::vector<char>> out(size_t(n), std::vector<char>(vars, 1));
        std::vector<std::vector<char>> in(size_t(n), std::vector<char>(vars, 0));
        for (bool changed = true; changed;) {
            changed = false;
            for (int i = 0; i < n; ++i) {
                // The first node begins with nothing written, whatever lines lead back to it. A
                // node that no line reaches keeps all ones, so its reads do not turn variables
                // into parameters.
                std::vector<char> cur(vars, i == 0 ? 0 : 1);
                if (i != 0)
                    for (int p : preds[size_t(i)])
                        for (size_t v = 0; v < vars; ++v)
                            cur[v] = cur[v] && out[size_t(p)][v];
                std::vector<char> o = cur;
                for (size_t v = 0; v < vars; ++v)
                    o[v] = o[v] || gen[size_t(i)][v];
                in[size_t(i)] = cur;
                // Entries only fall from 1 to 0, so the passes come to an end. The node's result
                // is compared after its own writes are added, as that is what its successors see.
                if (o != out[size_t(i)]) {
                    out[size_t(i)] = std::move(o);
                    changed = true;
                }
            }
        }
        return in;
    }

    // The reads of a block that matter for the interface of its chart. Start and stop blocks give
    // none, so the local list is not mistaken for a use of those variables.
    QStringList bodyReads(const FlowGraph &g, int i) const
    {
        const ActionKind k = g.node(i).kind;
        if (k == ActionKind::Start || k == ActionKind::Stop)
            return {};
        QStringList names = ChartProgram::readNames(g, i);
        if (k == ActionKind::Function && !g.node(i).builtin)
            names.removeAll(QStringLiteral("PARAM")); // the saved argument of the call, not a read
        return names;
    }

    // Works in stages that need each other's results: the facts of each chart by itself, then
    // those inherited through calls until nothing changes, then the parameters taken over by
    // copies, then which writes a caller notices, and last the numbers of the subprograms. Charts
    // that were not read or lack a start block keep the number -1 throughout.
    void findInterfaces()
    {
        const int charts = int(m_p.charts().size());
        std::vector<std::vector<std::vector<char>>> before(static_cast<size_t>(charts));
        for (int c = 0; c < charts; ++c) {
            const ProgramChart &pc = m_p.charts()[size_t(c)];
            ChartFacts &f = m_facts[size_t(c)];
            if (!pc.loaded || !pc.graph.hasStart())
                continue;
            f.sub = 0; // written; numbered below
            before[size_t(c)] = writtenBefore(c);
            const FlowGraph &g = pc.graph;
            // getListItem gives an empty text past the end of the list, which ends the loop. Names
            // that no block creates have no index and are left out.
            for (int k = 0;; ++k) {
                const QString name = Builtins::getListItem(k, g.startLocals());
                if (name.isEmpty())
                    break;
                const int v = m_p.variableOf(name);
                if (v >= 0)
                    f.locals.insert(v);
            }
            for (int i = 0; i < g.size(); ++i) {
                const FlowNode &nd = g.node(i);
                if (nd.kind == ActionKind::Input || nd.kind == ActionKind::Output)
                    f.io = true;
                for (const QString &name : bodyReads(g, i)) {
                    const int v = m_p.variableOf(name);
                    if (v < 0)
                        continue;
                    if (v == m_pv)
                        f.readsParam = true;
                    if (v == m_rv)
                        f.readsReturn = true;
                    // A read that is not surely preceded by a write may see a value from the
                    // caller, so the variable belongs to the chart's input. PARAM is followed by
                    // readsParam instead, because it comes in as the call's argument.
                    if (!before[size_t(c)][size_t(i)][size_t(v)] && v != m_pv)
                        f.in.insert(v);
                }
                if (nd.kind != ActionKind::Start && nd.kind != ActionKind::Stop)
                    for (const QString &name : ChartProgram::writtenNames(g, i)) {
                        const int v = m_p.variableOf(name);
                        if (v < 0)
                            continue;
                        if (v == m_rv)
                            f.writesReturn = true;
                        // A local variable is put aside for the chart's run, so its changes do not
                        // reach a caller. PARAM and RETURN are left out as well: they have their
                        // own flags and their own place in the parameter list.
                        if (v != m_pv && v != m_rv && !f.locals.count(v))
                            f.out.insert(v);
                    }
                if (nd.kind == ActionKind::Function && !nd.builtin) {
                    const int callee = pc.callee[size_t(i)];
                    if (callee >= 0) {
                        m_facts[size_t(callee)].called = true;
                        // Where a call names no variable for the result, the callee cannot be
                        // written as a function, since a function's value has to be assigned
                        // somewhere.
                        if (nd.p3.isEmpty())
                            m_facts[size_t(callee)].emptyResultCall = true;
                    }
                }
            }
        }
        // What a chart's calls read and write counts as its own.
        for (bool changed = true; changed;) {
            // Inheritance through calls is repeated because calls nest and may form a cycle. Say
            // the main chart sets n and calls A, which calls B, and B reads n: n enters the input
            // of B, then of A, but not of the main chart, where n was surely written before the
            // call.
            changed = false;
            for (int c = 0; c < charts; ++c) {
                ChartFacts &f = m_facts[size_t(c)];
                if (f.sub < 0)
                    continue;
                const ProgramChart &pc = m_p.charts()[size_t(c)];
                for (int i = 0; i < pc.graph.size(); ++i) {
                    const int d = pc.callee[size_t(i)];
                    if (d < 0 || m_facts[size_t(d)].sub < 0)
                        continue;
                    const ChartFacts &df = m_facts[size_t(d)];
                    if (df.io && !f.io)
                        changed = f.io = true;
                    // A value the caller has surely written before the call is not needed from
                    // further outside. The out set below follows the other rule: a callee's write
                    // stays inside the caller if the variable is local there.
                    for (int v : std::set<int>(df.in))
                        if (!before[size_t(c)][size_t(i)][size_t(v)] && v != m_pv && f.in.insert(v).second)
                            changed = true;
                    for (int v : std::set<int>(df.out))
                        if (!f.locals.count(v) && f.out.insert(v).second)
                            changed = true;
                }
            }
        }
        // Comes after the loop above, because findBindings asks for the complete input sets of the
        // charts that c calls. The main chart is passed over: it is written as the program, which
        // takes no parameters.
        for (int c = 1; c < charts; ++c)
            if (m_facts[size_t(c)].sub >= 0)
                findBindings(c);
        // Changes a caller sees: written by the chart and read afterwards by a caller.
        for (bool changed = true; changed;) {
            // Repeated because liveAfter looks at the changes of the calling chart when it reaches
            // a stop block. If B writes x, A calls B and the main chart reads x after calling A,
            // then x first becomes a change of A, and in the next look at the call in A it becomes
            // a change of B.
            changed = false;
            for (int c = 0; c < charts; ++c) {
                if (m_facts[size_t(c)].sub < 0)
                    continue;
                const ProgramChart &pc = m_p.charts()[size_t(c)];
                for (int i = 0; i < pc.graph.size(); ++i) {
                    const int d = pc.callee[size_t(i)];
                    if (d < 0 || m_facts[size_t(d)].sub < 0)
                        continue;
                    for (int v : std::set<int>(m_facts[size_t(d)].out)) {
                        if (m_facts[size_t(d)].changes.count(v))
                            continue;
                        // The variable that keeps the call's result is written by the call itself,
                        // so a value the callee left in it is not what the caller reads.
                        if (v == m_p.variableOf(pc.graph.node(i).p3))
                            continue;
                        if (liveAfter(c, i, v)) {
                            m_facts[size_t(d)].changes.insert(v);
                            changed = true;
                        }
                    }
                }
            }
        }
        // Numbers are given in chart order without gaps. nameEverything appends the subprograms in
        // the same order, so the number is the position in m_subprograms.
        int next = 0;
        for (int c = 0; c < charts; ++c)
            if (m_facts[size_t(c)].sub >= 0)
                m_facts[size_t(c)].sub = next++;
    }

    // The chain of copying blocks right after the start block of called chart c (see Binding):
    // each reached only from the one before, copying into a local variable a value from outside
    // that the chart reads nowhere else and no chart it calls reads. (The chart may set it again
    // for a call of its own; a caller that would see that makes it a procedure with changes,
    // which keeps its copies.)
    void findBindings(int c)
    {
        // For a chart that begins "n <- Param" and then "m <- f_m", with n and m in its local
        // list, this finds the pairs (n, Param) and (m, f_m), and the subprogram can take n and m
        // as its parameters. The walk stops at the first block that breaks a condition, so the
        // pairs found form an unbroken start of the chart.
        ChartFacts &f = m_facts[size_t(c)];
        const FlowGraph &g = graph(c);
        const ProgramChart &pc = m_p.charts()[size_t(c)];
        std::vector<int> preds(size_t(g.size()), 0);
        for (int i = 0; i < g.size(); ++i)
            for (int w : g.successors(i))
                ++preds[size_t(w)];
        // Whether a block other than `except` reads, or with reads false writes, variable v. Start
        // and stop blocks are left out in both cases, in the first through bodyReads.
        auto elsewhere = [&](int v, int except, bool reads) {
            for (int i = 0; i < g.size(); ++i) {
                const ActionKind k = g.node(i).kind;
                if (i == except || (!reads && (k == ActionKind::Start || k == ActionKind::Stop)))
                    continue;
                for (const QString &name : reads ? bodyReads(g, i) : ChartProgram::writtenNames(g, i))
                    if (m_p.variableOf(name) == v)
                        return true;
            }
            return false;
        };
        std::set<int> taken;
        // Begins at the block after the start. A block with more than one line into it ends the
        // chain: it might run again in the middle of the chart, and the copy would then be more
        // than a takeover of the argument.
        for (int v = g.node(0).route[FlowGraph::Any].kind == FlowEdge::Kind::Node ? g.node(0).route[FlowGraph::Any].target : -1;
             v > 0 && preds[size_t(v)] == 1;) {
            const FlowNode &n = g.node(v);
            if (n.kind != ActionKind::Definition || n.objectCommand)
                break;
            const int param = m_p.variableOf(n.p1);
            const int source = m_p.variableOf(n.p2);
            // The variable copied into must be local, otherwise a caller would see the copy, and
            // the source must not be, or the value would not come from outside. The taken set
            // refuses a variable that already serves in an earlier pair, on either side.
            if (param < 0 || source < 0 || param == m_pv || param == m_rv || source == m_rv || !f.locals.count(param)
                || f.locals.count(source) || taken.count(param) || taken.count(source))
                break;
            // The source has to be a value that really arrives from a caller: PARAM counts when
            // the chart reads it, another variable when it is in the input set.
            if (source == m_pv ? !f.readsParam : !f.in.count(source))
                break;
            if (elsewhere(source, v, true))
                break;
            // A chart called further down that reads the source would miss it once the value is
            // passed as a parameter instead of through the shared variable.
            bool readBelow = false;
            for (int i = 0; i < g.size(); ++i) {
                const int d = pc.callee[size_t(i)];
                // (its own recursive calls read it only through this block)
                readBelow = readBelow || (d >= 0 && d != c && m_facts[size_t(d)].in.count(source));
            }
            if (readBelow)
                break;
            // The flag notes that another block writes the parameter too. A procedure cannot then
            // take it over, since its parameters are variables of the caller and the caller's
            // value would change; nameEverything cuts such pairs off.
            f.bindings.push_back(Binding{param, source, v, elsewhere(param, v, false)});
            taken.insert(param);
            taken.insert(source);
            const FlowEdge &e = n.route[FlowGraph::Any];
            v = e.kind == FlowEdge::Kind::Node ? e.target : -1;
        }
    }

    // Whether variable v may be read after node `from` of chart c before it is written again.
    bool liveAfter(int c, int from, int v) const
    {
        // Follows the lines from the successors of `from` until each way ends in a read, a write
        // or a stop. The node itself is looked at only if a loop leads back to it. The answer is
        // cautious: a write made by a called chart does not end a way, so a variable may be called
        // live more often than it is.
        const FlowGraph &g = graph(c);
        std::vector<char> seen(size_t(g.size()), 0);
        std::vector<int> work = g.successors(from);
        while (!work.empty()) {
            const int x = work.back();
            work.pop_back();
            if (seen[size_t(x)])
                continue;
            seen[size_t(x)] = 1;
            const FlowNode &nd = g.node(x);
            // At the end of the chart the value can only matter to a caller: not for the main
            // chart, not for a local variable, and otherwise only if the changes found so far say
            // that a caller reads it.
            if (nd.kind == ActionKind::Stop) {
                if (c != 0 && !m_facts[size_t(c)].locals.count(v) && m_facts[size_t(c)].changes.count(v))
                    return true;
                continue;
            }
            // Reads are checked before writes because a block such as "x <- x + 1" uses the old
            // value before it replaces it.
            for (const QString &name : bodyReads(g, x))
                if (m_p.variableOf(name) == v)
                    return true;
            const int d = m_p.charts()[size_t(c)].callee[size_t(x)];
            if (d >= 0 && m_facts[size_t(d)].in.count(v))
                return true;
            bool killed = false;
            for (const QString &name : ChartProgram::writtenNames(g, x))
                killed = killed || m_p.variableOf(name) == v;
            // The old value ends at this block, so nothing beyond it can read it along this way;
            // other ways are still followed.
            if (killed)
                continue;
            for (int s : g.successors(x))
                work.push_back(s);
        }
        return false;
    }

    // ---- names -----------------------------------------------------------------------------

    QString uniqueName(const QString &wanted)
    {
        // Makes a legal, unused name: foreign characters become underscores, runs of them shrink
        // to one, and a name that does not begin with a letter gets Μ in front. "2-sum" becomes
        // "2_sum" and then "Μ2_sum".
        QString base;
        for (const QChar c : wanted)
            base += isNameChar(c) ? c : QLatin1Char('_');
        while (base.contains(QLatin1String("__")))
            base.replace(QLatin1String("__"), QLatin1String("_"));
        if (base.isEmpty() || !isLetter(base[0]))
            base.prepend(QStringLiteral("Μ"));
        QString name = base;
        // Numbers are tried from 2 upwards until the name is neither a keyword nor taken. "Τέλος"
        // folds to a keyword and becomes "Τέλος_2". Comparing folded names keeps two names that
        // differ only in accents or case from standing side by side.
        for (int k = 2; CodeProgram::isReserved(name) || m_taken.contains(CodeProgram::foldName(name)); ++k)
            name = base + QLatin1Char('_') + QString::number(k);
        m_taken.insert(CodeProgram::foldName(name));
        return name;
    }

    static QString stem(const QString &key)
    {
        // The file name without folders and extension: "sub/Sq.BRV" gives "Sq". With no slash
        // lastIndexOf gives -1, so the text is taken from position 0, that is whole.
        QString name = key.mid(key.lastIndexOf(QLatin1Char('/')) + 1);
        if (name.endsWith(QLatin1String(".brv"), Qt::CaseInsensitive))
            name.chop(4);
        return name;
    }

    // Charts are named before variables, so in a clash the chart keeps its name: with a chart
    // sq.brv and a variable sq, the variable becomes sq_2. Kinds and parameter lists are settled
    // here too, and call() relies on them for the order of the arguments.
    void nameEverything()
    {
        for (size_t c = 0; c < m_p.charts().size(); ++c) {
            ChartFacts &f = m_facts[c];
            if (f.sub < 0)
                continue;
            CodeSubprogram s;
            s.chart = int(c);
            s.name = uniqueName(stem(m_p.charts()[c].key));
            if (c == 0) {
                s.kind = CodeSubprogram::Kind::Program;
            } else {
                // A function gives back a single value and does nothing else a caller could
                // notice. A chart that changes a variable its caller reads, uses the console, is
                // somewhere called without keeping a result, or does not write RETURN is therefore
                // a procedure.
                const bool procedure = !f.changes.empty() || f.io || f.emptyResultCall || !f.writesReturn;
                s.kind = procedure ? CodeSubprogram::Kind::Procedure : CodeSubprogram::Kind::Function;
                // A procedure's parameters are its caller's variables: only one that hands nothing
                // back takes over its copies, and only those it never changes.
                std::vector<Binding> &bound = m_facts[c].bindings;
                // bound is a reference into m_facts, so what is cut here is also gone for call(),
                // writeChart and dropUnreadParam. All of them have to agree on which copies are
                // parameters: a pair dropped here keeps its copying block as a statement.
                if (procedure && (!f.changes.empty() || f.writesReturn))
                    bound.clear();
                if (procedure)
                    bound.erase(std::find_if(bound.begin(), bound.end(), [](const Binding &b) { return b.changed; }),
                                bound.end());
                // For a value that comes from outside, the chart's own variable that takes its
                // place, or the same variable if no copy was taken over.
                auto parameterFor = [&bound](int v) {
                    for (const Binding &b : bound)
                        if (b.source == v)
                            return b.param;
                    return v;
                };
                // The order fixed here is that of the heading: the call's argument, the other
                // copied arguments, the remaining input variables by index, then what the
                // procedure changes, and RETURN at the end. call() builds its arguments by walking
                // this very list, so the two cannot fall out of step.
                if (f.readsParam && m_pv >= 0)
                    s.params.push_back(parameterFor(m_pv));
                for (const Binding &b : bound)
                    if (b.source != m_pv)
                        s.params.push_back(b.param);
                // Values read from outside without a copy are passed under their own name. For a
                // procedure RETURN is left out here, because it is added after the changes when
                // the chart writes it.
                for (int v : f.in)
                    if (v != m_pv && !(procedure && v == m_rv) && parameterFor(v) == v)
                        s.params.push_back(v);
                if (procedure) {
                    // A variable that is both read and changed is already in the list and must not
                    // appear twice; the one parameter serves both ways.
                    for (int v : f.changes)
                        if (std::find(s.params.begin(), s.params.end(), v) == s.params.end())
                            s.params.push_back(v);
                    if (m_rv >= 0 && f.writesReturn && std::find(s.params.begin(), s.params.end(), m_rv) == s.params.end())
                        s.params.push_back(m_rv);
                } else {
                    s.resultType = m_rv >= 0 ? m_out.m_variables[size_t(m_rv)].type : CodeType::Integer;
                    if (s.resultType == CodeType::Unknown)
                        s.resultType = CodeType::Integer;
                }
            }
            m_out.m_subprograms.push_back(std::move(s));
        }
        for (size_t v = 0; v < m_p.variables().size(); ++v)
            m_out.m_variables[v].name = uniqueName(m_p.variables()[v].spelling);
    }

    // The name is a wish and may be repeated; run() makes it unique after all charts are written.
    // A source of -1 marks a variable that no chart has, which isTemporary checks. Adding one may
    // move the vector, so a reference into m_variables must not be held across this call.
    int newVariable(const QString &name, CodeType type)
    {
        m_out.m_variables.push_back(CodeVariable{name, type, -1});
        return int(m_out.m_variables.size()) - 1;
    }

    QString blockText(int node) const
    {
        // Names a block for the reader of the notes by its chart and its tag. foldLoopTest and
        // printPass build the same text again to find and remove a note, so a change of this
        // wording has to reach them as well, as it does through this method.
        const FlowNode &n = flow().node(node);
        return QStringLiteral("%1 (μπλοκ %2)").arg(m_out.m_subprograms[size_t(m_sub)].name, n.tag);
    }

    void note(const QString &text)
    {
        // A text is kept once. Conditions may be built twice, as opposite() does for a joined
        // test, and the same note would otherwise appear again.
        if (!m_out.m_notes.contains(text))
            m_out.m_notes << text;
    }

    // Stands in for a block that cannot be written: a comment in the body and a note for the whole
    // program. It does not end the run; where the chart would stop at such a block, the caller
    // adds an Exit after it.
    CodeStatement fallback(int block, const QString &why)
    {
        CodeStatement s = stmt(CodeStatement::Kind::Comment, block);
        s.mark = CodeStatement::Mark::Fallback;
        s.note = why;
        note(blockText(block) + QStringLiteral(": ") + why);
        return s;
    }

    // ---- blocks as statements --------------------------------------------------------------------

    CodeExpr operand(const QString &text) const
    {
        // A block's parameter is a variable if some block creates that name, otherwise a number if
        // it reads as one, otherwise a text. So a misspelt or never created name becomes its own
        // text, which is also what a run reads for it.
        const int v = m_p.variableOf(text);
        if (v >= 0)
            return CodeExpr::variable(varFor(v));
        if (isNumber(text))
            return CodeExpr::number(numberText(text));
        return CodeExpr::textLiteral(text);
    }

    int varFor(int v) const
    {
        // In a function that does not read RETURN, writing RETURN is writing the function's value,
        // so the index becomes kResult. In other subprograms RETURN stays a variable, and
        // writeChart copies it into the result at the end of a function.
        if (v == m_rv && m_returnIsResult)
            return CodeProgram::kResult;
        return v;
    }

    CodeType exprType(const CodeExpr &e) const
    {
        // A negative index is the function's own result and takes the type of the subprogram.
        // Composite expressions give Unknown, so tests that ask for Integer or for a text do not
        // hold for them.
        switch (e.kind) {
        case CodeExpr::Kind::Number:
            return e.text.contains(QLatin1Char('.')) ? CodeType::Real : CodeType::Integer;
        case CodeExpr::Kind::Text:
            return CodeType::Text;
        case CodeExpr::Kind::Boolean:
            return CodeType::Boolean;
        case CodeExpr::Kind::Variable:
            return e.index >= 0 ? m_out.m_variables[size_t(e.index)].type
                                : m_out.m_subprograms[size_t(m_sub)].resultType;
        default:
            return CodeType::Unknown;
        }
    }

    CodeExpr condition(int node, CodeStatement *owner = nullptr)
    {
        const FlowNode &n = flow().node(node);
        static const QHash<ActionKind, QString> rel{{ActionKind::IfEqual, "="},       {ActionKind::IfLess, "<"},
                                                     {ActionKind::IfGreater, ">"},     {ActionKind::IfGreaterEqual, ">="},
                                                     {ActionKind::IfLessEqual, "<="}, {ActionKind::IfDifferent, "<>"}};
        CodeExpr a = operand(n.p1);
        CodeExpr b = operand(n.p2);
        const CodeType ta = exprType(a);
        const CodeType tb = exprType(b);
        // A text against a number: the comparison is still written, with a note, and the If or
        // While that owns it is marked as a fallback. That mark also keeps the later passes from
        // reshaping the statement. Without an owner only the note is made.
        if ((ta == CodeType::Text && isNumeric(tb)) || (tb == CodeType::Text && isNumeric(ta))) {
            const QString why = QStringLiteral("σύγκριση αριθμού με κείμενο: το διάγραμμα διαβάζει το κείμενο ως αριθμό");
            note(blockText(node) + QStringLiteral(": ") + why);
            if (owner) {
                owner->mark = CodeStatement::Mark::Fallback;
                owner->note = why;
            }
        }
        return CodeExpr::binary(rel.value(n.kind), std::move(a), std::move(b));
    }

    // The condition of an If or While of the structure: its decision's, or its joined test's,
    // where a decision taken the other way round is written with ΟΧΙ as the program said it.
    CodeExpr testCondition(const CodeTest &t, int block, CodeStatement *owner)
    {
        // Turns the tree of a joined test into an expression with the same nesting. A decision
        // that carries no block number of its own stands for the block of the statement. The owner
        // is handed down, so a mixed comparison anywhere in the tree marks the whole statement.
        switch (t.kind) {
        case CodeTest::Kind::Decision:
            return condition(t.block >= 0 ? t.block : block, owner);
        case CodeTest::Kind::Not:
            return CodeExpr::unary(QStringLiteral("ΟΧΙ"), testCondition(t.args[0], block, owner));
        case CodeTest::Kind::And:
        case CodeTest::Kind::Or:
            break;
        }
        CodeExpr a = testCondition(t.args[0], block, owner);
        CodeExpr b = testCondition(t.args[1], block, owner);
        return CodeExpr::binary(t.kind == CodeTest::Kind::And ? QStringLiteral("ΚΑΙ") : QStringLiteral("Η"), std::move(a),
                                std::move(b));
    }

    // The opposite of test t (written c): a joined test that says ΟΧΙ moves it to its other
    // decisions, as the program had it; any other test has its comparisons turned round.
    CodeExpr opposite(const CodeTest &t, int block, const CodeExpr &c, CodeStatement *owner)
    {
        // c is the test already written, so in the common case it is simply turned round. With a
        // ΟΧΙ in the tree the expression is built again from the negated test, and then c goes
        // unused.
        if (t.negations() > 0)
            return testCondition(CodeTest::negation(t), block, owner);
        return negate(c);
    }

    // The decisions of a joined test besides its first.
    static std::vector<int> furtherTests(const CodeTest &t, int block)
    {
        std::vector<int> out;
        for (int b : t.blocks())
            if (b >= 0 && b != block)
                out.push_back(b);
        return out;
    }

    void assign(CodeStatements &out, int block, const QString &name, CodeExpr value)
    {
        // May add nothing, when the name belongs to no variable. Callers that want to mark the new
        // statement therefore first check that the last one in out belongs to their block;
        // otherwise they would mark the one before it.
        const int v = m_p.variableOf(name);
        if (v < 0)
            return; // a reserved name that no variable stands for: the run creates nothing
        CodeStatement s = stmt(CodeStatement::Kind::Assign, block);
        s.target = varFor(v);
        s.exprs.push_back(std::move(value));
        out.push_back(std::move(s));
    }

    void step(int node, CodeStatements &out)
    {
        // Lowers one block to the statements it stands for and appends them. A stop becomes an
        // Exit wherever it stands; the passes of writeChart later remove those at the end and
        // guard the others. Blocks at which a run stops, such as a window, give a comment and an
        // Exit, while SQL gives a comment alone and the statements go on.
        const FlowNode &n = flow().node(node);
        switch (n.kind) {
        case ActionKind::Start:
        case ActionKind::Intersection:
            return;
        case ActionKind::Stop:
            out.push_back(stmt(CodeStatement::Kind::Exit, node));
            return;
        case ActionKind::Input: {
            // An input block may hold a prompt, which becomes a Write of its own before the Read.
            // Both carry the same block number, so blockCount counts them as one. If the name
            // belongs to no variable, only the prompt remains.
            if (!n.p1.isEmpty()) {
                CodeStatement w = stmt(CodeStatement::Kind::Write, node);
                w.exprs.push_back(CodeExpr::textLiteral(n.p1));
                out.push_back(std::move(w));
            }
            const int v = m_p.variableOf(n.p2);
            if (v >= 0) {
                CodeStatement r = stmt(CodeStatement::Kind::Read, node);
                r.target = varFor(v);
                out.push_back(std::move(r));
            }
            return;
        }
        case ActionKind::Output: {
            CodeStatement w = stmt(CodeStatement::Kind::Write, node);
            // A block without text and without variable still writes an empty text, so that its
            // line of output is kept. With a variable and no text, the variable stands alone.
            if (!n.p1.isEmpty() || n.p2.isEmpty())
                w.exprs.push_back(CodeExpr::textLiteral(n.p1));
            if (!n.p2.isEmpty()) {
                const int v = m_p.variableOf(n.p2);
                // A name that no block creates is read as "0" here, where operand() would give the
                // name itself as a text.
                w.exprs.push_back(v >= 0 ? CodeExpr::variable(varFor(v)) : CodeExpr::number(QStringLiteral("0")));
            }
            out.push_back(std::move(w));
            return;
        }
        case ActionKind::Definition:
            if (n.objectCommand) {
                out.push_back(fallback(node, QStringLiteral("εντολή σε αντικείμενο παραθύρου: ") + n.p1 + QStringLiteral(" = ") + n.p2));
                out.push_back(stmt(CodeStatement::Kind::Exit, node));
                return;
            }
            assign(out, node, n.p1, operand(n.p2));
            return;
        case ActionKind::Add:
        case ActionKind::Subtract:
        case ActionKind::Multiply:
        case ActionKind::Divide: {
            static const QHash<ActionKind, QString> ops{{ActionKind::Add, "+"}, {ActionKind::Subtract, "-"},
                                                         {ActionKind::Multiply, "*"}, {ActionKind::Divide, "/"}};
            assign(out, node, n.p3, CodeExpr::binary(ops.value(n.kind), operand(n.p1), operand(n.p2)));
            return;
        }
        case ActionKind::Join: {
            // Literals lose their quotes, but the lookup uses the text as the block holds it.
            // Unlike operand(), a literal that looks like a number stays a text; printPass turns
            // it back into a number when it takes the join apart.
            auto unq = [this](const QString &t) {
                const int v = m_p.variableOf(t);
                return v >= 0 ? CodeExpr::variable(varFor(v)) : CodeExpr::textLiteral(Builtins::unquote(t));
            };
            assign(out, node, n.p3, CodeExpr::binary(QStringLiteral("+"), unq(n.p1), unq(n.p2)));
            if (!out.empty() && out.back().block == node) {
                out.back().mark = CodeStatement::Mark::Fallback;
                out.back().note = QStringLiteral("η ΓΛΩΣΣΑ δεν ενώνει κείμενα");
                note(blockText(node) + QStringLiteral(": ένωση κειμένων, που η ΓΛΩΣΣΑ δεν έχει"));
            }
            return;
        }
        case ActionKind::Comp: {
            // COMP gives -1, 0 or 1, written as an If with two conditions and an else: "abc"
            // against "abd" takes the first branch and gives -1. foldComparison recognises this
            // shape by its two conditions and three bodies and takes the texts from the second
            // condition, so the layout must not change alone.
            const int v = m_p.variableOf(n.p3);
            if (v < 0)
                return;
            auto unq = [this](const QString &t) {
                const int x = m_p.variableOf(t);
                return x >= 0 ? CodeExpr::variable(varFor(x)) : CodeExpr::textLiteral(Builtins::unquote(t));
            };
            CodeStatement s = stmt(CodeStatement::Kind::If, node);
            s.exprs.push_back(CodeExpr::binary(QStringLiteral("<"), unq(n.p1), unq(n.p2)));
            s.exprs.push_back(CodeExpr::binary(QStringLiteral("="), unq(n.p1), unq(n.p2)));
            s.branchBlocks = {node, node};
            for (const char *value : {"-1", "0", "1"}) {
                CodeStatement a = stmt(CodeStatement::Kind::Assign, node);
                a.target = varFor(v);
                a.exprs.push_back(CodeExpr::number(QString::fromLatin1(value)));
                s.bodies.push_back({a});
            }
            // Besides telling the reader, a note that is not empty keeps chainPass from merging
            // this If into another one.
            s.note = QStringLiteral("σύγκριση κειμένων (το διάγραμμα δεν ξεχωρίζει πεζά από κεφαλαία)");
            note(blockText(node) + QStringLiteral(": σύγκριση κειμένων χωρίς διάκριση πεζών και κεφαλαίων, που η ΓΛΩΣΣΑ δεν έχει"));
            out.push_back(std::move(s));
            return;
        }
        case ActionKind::Sql:
            out.push_back(fallback(node, QStringLiteral("εντολή SQL, που δεν εκτελείται")));
            return;
        case ActionKind::Function:
            if (n.builtin)
                builtin(node, out);
            else
                call(node, out);
            return;
        case ActionKind::Window:
            out.push_back(fallback(node, QStringLiteral("παράθυρο: η ΓΛΩΣΣΑ δεν έχει παράθυρα")));
            out.push_back(stmt(CodeStatement::Kind::Exit, node));
            return;
        case ActionKind::Unknown:
            out.push_back(fallback(node, QStringLiteral("άγνωστη ενέργεια: ") + n.action));
            out.push_back(stmt(CodeStatement::Kind::Exit, node));
            return;
        default:
            return; // decisions are written by their If
        }
    }

    void builtin(int node, CodeStatements &out)
    {
        // FIX and the emptying function can be written as assignments, and clearing the screen or
        // a file function leaves only a comment. None of these adds an Exit: the statements after
        // them go on.
        const FlowNode &n = flow().node(node);
        if (Builtins::builtinName(n.p1) == Builtins::Name::Fix) {
            if (n.p3.isEmpty())
                return;
            // FIX of a division of whole numbers just before it, read nowhere else (or written
            // over by the FIX itself): DIV.
            const int x = m_p.variableOf(n.p2);
            // Looks at the statement just before: an unmarked assignment of a quotient of two
            // Integers to the variable FIX reads. If nothing else reads it, or the FIX overwrites
            // it, "q <- a / b" and "n <- FIX(q)" become "n <- a DIV b". Should the quotient be
            // read elsewhere, the division has to stay, as its fraction would be lost.
            if (x >= 0 && !out.empty() && out.back().kind == CodeStatement::Kind::Assign && out.back().target == x
                && (m_reads[size_t(x)] == 1 || m_p.variableOf(n.p3) == x)
                && out.back().mark == CodeStatement::Mark::None && out.back().exprs[0].kind == CodeExpr::Kind::Binary
                && out.back().exprs[0].text == QLatin1String("/")
                && exprType(out.back().exprs[0].args[0]) == CodeType::Integer
                && exprType(out.back().exprs[0].args[1]) == CodeType::Integer) {
                // The statement is moved out before pop_back destroys it. Its block number goes
                // into alsoBlocks of the new assignment, so the division block still has a
                // statement that stands for it.
                CodeStatement division = std::move(out.back());
                out.pop_back();
                CodeExpr e = division.exprs[0];
                e.text = QStringLiteral("DIV");
                assign(out, node, n.p3, std::move(e));
                if (!out.empty() && out.back().block == node)
                    out.back().alsoBlocks.push_back(division.block);
                return;
            }
            CodeExpr e;
            e.kind = CodeExpr::Kind::Builtin;
            e.text = QStringLiteral("Α_Μ");
            e.args.push_back(operand(n.p2));
            // The type is asked for before the expression is moved away. A text given to FIX is
            // written as it is, but marked, since the chart reads it as a number.
            const bool text = exprType(e.args[0]) == CodeType::Text;
            assign(out, node, n.p3, std::move(e));
            if (text && !out.empty() && out.back().block == node) {
                out.back().mark = CodeStatement::Mark::Fallback;
                out.back().note = QStringLiteral("το διάγραμμα διαβάζει το κείμενο ως αριθμό");
                note(blockText(node) + QStringLiteral(": ακέραιο μέρος κειμένου, που η ΓΛΩΣΣΑ δεν δέχεται"));
            }
            return;
        }
        if (Builtins::builtinName(n.p1) == Builtins::Name::Empty) {
            if (!n.p3.isEmpty())
                assign(out, node, n.p3, CodeExpr::textLiteral(QString()));
            return;
        }
        if (Builtins::builtinName(n.p1) == Builtins::Name::Clear) {
            out.push_back(fallback(node, QStringLiteral("καθαρισμός της οθόνης, που η ΓΛΩΣΣΑ δεν έχει")));
            return;
        }
        out.push_back(fallback(node, QStringLiteral("η συνάρτηση ") + n.p1 + QStringLiteral(" (αρχεία) δεν υπάρχει στη ΓΛΩΣΣΑ")));
    }

    void call(int node, CodeStatements &out)
    {
        // Writes a call of another chart as a function call in an assignment or as a procedure
        // call. The arguments follow the callee's parameter list; assignments that only prepare a
        // further argument are taken out of the statements already written and put into the call.
        const FlowNode &n = flow().node(node);
        // The callee list is kept per block of the chart, but node may be a copy made by
        // copyToNest, whose number lies beyond that list; m_origin leads back to the copied block.
        const int d = m_p.charts()[size_t(m_chart)].callee[size_t(m_origin[size_t(node)])];
        // A chart that was not found, not read or has no start block has no subprogram to call.
        // The run ends at such a block, hence the Exit.
        if (d < 0 || m_facts[size_t(d)].sub < 0) {
            out.push_back(fallback(node, QStringLiteral("το διάγραμμα ") + n.p1 + QStringLiteral(" δεν ανοίγει")));
            out.push_back(stmt(CodeStatement::Kind::Exit, node));
            return;
        }
        const CodeSubprogram &callee = m_out.m_subprograms[size_t(m_facts[size_t(d)].sub)];
        const std::vector<Binding> &bound = m_facts[size_t(d)].bindings;
        const int result = m_p.variableOf(n.p3);
        // Further arguments set just before the call, each once and only for it: written in the
        // call instead.
        std::set<int> sources;
        for (const Binding &b : bound)
            if (b.source != m_pv)
                sources.insert(b.source);
        // Walks back over the assignments directly before the call as long as each sets another of
        // the further arguments. For a callee f(x, y, z) and "f_y <- 3", "f_z <- a" before the
        // call, both are collected. An unrelated or marked statement ends the walk, as moving a
        // value past it could change what is computed.
        std::map<int, size_t> setBefore; // source -> its statement in out
        for (size_t k = out.size(); k-- > 0;) {
            const CodeStatement &a = out[k];
            if (a.kind != CodeStatement::Kind::Assign || a.mark != CodeStatement::Mark::None || !sources.count(a.target)
                || setBefore.count(a.target))
                break;
            // A value that itself reads one of the further arguments stays where it is: once the
            // assignments are gone, that variable would no longer hold what the value needs.
            std::set<int> reads;
            collectVars(a.exprs[0], reads);
            bool plain = true;
            for (int r : reads)
                plain = plain && !sources.count(r);
            if (!plain)
                break;
            setBefore[a.target] = k;
        }
        // An assignment may only disappear if nobody else needs the variable: not the call's own
        // argument, and no block after the call. The ones that fail this stay as statements, and
        // the variable is passed by name.
        for (auto it = setBefore.begin(); it != setBefore.end();) {
            if (it->first == m_p.variableOf(n.p2) || liveAfter(m_chart, m_origin[size_t(node)], it->first))
                it = setBefore.erase(it);
            else
                ++it;
        }
        std::vector<CodeExpr> args;
        std::vector<int> alsoBlocks;
        // For each parameter of the callee, first the outside variable it stands for is found,
        // then what to pass: the call's argument for Param, the collected value for a further
        // argument, and otherwise the variable itself.
        for (int v : callee.params) {
            int source = v;
            for (const Binding &b : bound)
                if (b.param == v)
                    source = b.source;
            const auto set = setBefore.find(source);
            if (source == m_pv)
                args.push_back(operand(n.p2));
            else if (set != setBefore.end()) {
                args.push_back(out[set->second].exprs[0]);
                alsoBlocks.push_back(out[set->second].block);
                alsoBlocks.insert(alsoBlocks.end(), out[set->second].alsoBlocks.begin(), out[set->second].alsoBlocks.end());
            } else if (v == m_rv && callee.kind == CodeSubprogram::Kind::Procedure)
                args.push_back(CodeExpr::variable(varFor(result >= 0 ? result : m_rv)));
            else
                args.push_back(CodeExpr::variable(varFor(source)));
        }
        std::vector<size_t> drop;
        for (const auto &x : setBefore)
            drop.push_back(x.second);
        // Erasing from the highest position down keeps the remaining positions valid.
        std::sort(drop.rbegin(), drop.rend());
        for (size_t k : drop)
            out.erase(out.begin() + long(k));
        // A function's value is assigned to the variable of the call. If that name belongs to no
        // variable, assign adds nothing, which is why the last statement is checked before the
        // absorbed blocks are noted on it.
        if (callee.kind == CodeSubprogram::Kind::Function) {
            CodeExpr e;
            e.kind = CodeExpr::Kind::Call;
            e.index = m_facts[size_t(d)].sub;
            e.args = std::move(args);
            assign(out, node, n.p3, std::move(e));
            if (!out.empty() && out.back().block == node)
                out.back().alsoBlocks = alsoBlocks;
            return;
        }
        CodeStatement s = stmt(CodeStatement::Kind::Call, node);
        s.callee = m_facts[size_t(d)].sub;
        s.exprs = std::move(args);
        s.alsoBlocks = std::move(alsoBlocks);
        out.push_back(std::move(s));
    }

    // ---- the structure ---------------------------------------------------------------------

    CodeStatements lowerBody(const CodeBody &b)
    {
        // All the nodes are lowered before elseify runs, since it moves the statements behind an
        // If into one of its branches and needs to have them all.
        CodeStatements out;
        for (const CodeNode &n : b)
            lowerNode(n, out);
        elseify(out);
        return out;
    }

    // An If one of whose branches always jumps takes the statements after it into its other
    // branch; statements after a jump, or after an If whose every branch jumps, are never reached.
    void elseify(CodeStatements &list)
    {
        // "ΑΝ a ΤΟΤΕ Break; x; y" becomes "ΑΝ a ΤΟΤΕ Break ΑΛΛΙΩΣ x; y", with the same effect. In
        // this form shapeLoop can see that one side of the If is only a Break and make the test
        // part of the loop's condition, where it would otherwise need a flag.
        for (size_t i = 0; i < list.size(); ++i) {
            const CodeStatement::Kind k = list[i].kind;
            if (k == CodeStatement::Kind::Break || k == CodeStatement::Kind::Continue || k == CodeStatement::Kind::Exit) {
                list.resize(i + 1);
                return;
            }
            if (k != CodeStatement::Kind::If || i + 1 == list.size())
                continue;
            CodeStatement &s = list[i];
            const bool hasElse = s.bodies.size() > s.exprs.size();
            // Counts the ways through the If that run on, with a missing else as one of them. When
            // exactly one is left, open is its body; the value bodies.size() means the else that
            // does not exist yet.
            int open = hasElse ? -1 : int(s.bodies.size());
            int count = hasElse ? 0 : 1;
            for (size_t b = 0; b < s.bodies.size(); ++b)
                if (!alwaysJumps(s.bodies[b])) {
                    open = int(b);
                    ++count;
                }
            // Nothing runs on past this If, so the statements behind it cannot be reached and are
            // dropped.
            if (count == 0) {
                list.resize(i + 1);
                return;
            }
            if (count != 1)
                continue;
            // The missing else is created as an empty body to receive the rest.
            if (open == int(s.bodies.size()))
                s.bodies.emplace_back();
            CodeStatements rest(std::make_move_iterator(list.begin() + long(i) + 1), std::make_move_iterator(list.end()));
            list.resize(i + 1);
            CodeStatements &target = list[i].bodies[size_t(open)];
            for (CodeStatement &r : rest)
                target.push_back(std::move(r));
            // The moved statements were not yet looked at, so they are handled in their new place.
            // Nothing follows the If in this list any more, which is why the method ends here.
            elseify(target);
            return;
        }
    }

    static int firstBlock(const CodeStatements &b)
    {
        // The first block number in reading order, going into the bodies of statements without
        // one. shapeLoop uses it to place a loop that has no test of its own; -1 means there is
        // none.
        for (const CodeStatement &s : b) {
            if (s.block >= 0)
                return s.block;
            for (const CodeStatements &body : s.bodies) {
                const int f = firstBlock(body);
                if (f >= 0)
                    return f;
            }
        }
        return -1;
    }

    int endFlag()
    {
        // Created on first demand, so a chart without early ends gets no such variable. One flag
        // serves the whole chart: writeChart resets the index, and all loops of the chart set and
        // test the same variable.
        if (m_endFlag < 0)
            m_endFlag = newVariable(QStringLiteral("Τερματισμός"), CodeType::Boolean);
        return m_endFlag;
    }

    static CodeStatement setFlag(int flag, bool value, int block)
    {
        // The Flag mark says that no block of the chart makes this assignment, even if a block
        // number is given. It also keeps passes that look for unmarked statements away from it.
        CodeStatement s = stmt(CodeStatement::Kind::Assign, block);
        s.target = flag;
        s.exprs.push_back(CodeExpr::boolean(value));
        s.mark = CodeStatement::Mark::Flag;
        return s;
    }

    static CodeStatement guardIf(CodeExpr cond, CodeStatements body, CodeStatement::Mark mark)
    {
        // Made without a block number. branchBlocks gets a -1 so that it still has one entry per
        // condition, as chainPass and tidy expect; mapCopies skips negative entries.
        CodeStatement g = stmt(CodeStatement::Kind::If);
        g.exprs.push_back(std::move(cond));
        g.bodies.push_back(std::move(body));
        g.branchBlocks.push_back(-1);
        g.mark = mark;
        return g;
    }

    void lowerNode(const CodeNode &n, CodeStatements &out)
    {
        // Turns a node of the structure into statements, with its bodies lowered first. Jumps are
        // written as plain Break, Continue and Exit; shapeLoop removes the first two when it
        // builds the loop around them, and guardExits takes care of the ends that remain outside
        // loops.
        switch (n.kind) {
        case CodeNode::Kind::Step:
            step(n.block, out);
            return;
        case CodeNode::Kind::If: {
            CodeStatement s = stmt(CodeStatement::Kind::If, n.block);
            const CodeExpr c = testCondition(n.test, n.block, &s);
            s.alsoBlocks = furtherTests(n.test, n.block);
            CodeStatements yes = lowerBody(n.bodies[0]);
            CodeStatements no = lowerBody(n.bodies[1]);
            // With nothing to do on either side the decision is left out, as comparing two values
            // changes nothing.
            if (yes.empty() && no.empty())
                return;
            s.branchBlocks.push_back(n.block);
            // An If needs something in its first body, so with an empty yes side the condition is
            // turned round and the no side takes its place.
            if (yes.empty()) {
                s.exprs.push_back(opposite(n.test, n.block, c, &s));
                s.bodies.push_back(std::move(no));
            } else {
                s.exprs.push_back(c);
                s.bodies.push_back(std::move(yes));
                if (!no.empty())
                    s.bodies.push_back(std::move(no));
            }
            out.push_back(std::move(s));
            return;
        }
        case CodeNode::Kind::Loop:
            // A loop whose structure names no test: shapeLoop looks for one in its body.
            shapeLoop(lowerBody(n.bodies[0]), nullptr, -1, out);
            return;
        case CodeNode::Kind::While: {
            CodeStatement owner;
            CodeExpr c = testCondition(n.test, n.block, &owner);
            // whileYes tells on which outcome the loop goes on. If it goes on when the decision
            // says no, the condition has to be the opposite one.
            if (!n.whileYes)
                c = opposite(n.test, n.block, c, &owner);
            shapeLoop(lowerBody(n.bodies[0]), &c, n.block, out, furtherTests(n.test, n.block));
            // The condition was built before the loop existed, so a fallback found in it waited in
            // owner and is now put on the loop. A loop that already carries a note of its own
            // keeps it. With this mark forPass leaves the loop a ΟΣΟ.
            if (owner.mark != CodeStatement::Mark::None) {
                for (CodeStatement &s : out)
                    if (s.block == n.block && isLoop(s) && s.note.isEmpty()) {
                        s.mark = owner.mark;
                        s.note = owner.note;
                    }
            }
            return;
        }
        case CodeNode::Kind::Break:
            out.push_back(stmt(CodeStatement::Kind::Break));
            return;
        case CodeNode::Kind::Continue:
            out.push_back(stmt(CodeStatement::Kind::Continue));
            return;
        case CodeNode::Kind::Dead:
            out.push_back(fallback(n.block, QStringLiteral("η γραμμή δεν οδηγεί σε μπλοκ: εδώ η εκτέλεση σταματά")));
            out.push_back(stmt(CodeStatement::Kind::Exit, n.block));
            return;
        case CodeNode::Kind::Dispatch:
            dispatch(n, out);
            return;
        case CodeNode::Kind::Goto:
        // Inside a loop over block numbers, going to another block means setting the state
        // variable: a positive number for a block of the loop, a negative one for a way out of it.
        // No jump is needed, because the loop tests the state again once the branch is done.
        case CodeNode::Kind::Leave: {
            CodeStatement s = stmt(CodeStatement::Kind::Assign);
            s.target = m_state;
            const int value = n.kind == CodeNode::Kind::Goto ? m_caseNo.value(n.block) : m_exitNo.value(n.block);
            s.exprs.push_back(CodeExpr::number(QString::number(value)));
            s.mark = CodeStatement::Mark::State;
            out.push_back(std::move(s));
            return;
        }
        }
    }

    // Ends of the chart inside a loop: set the chart's flag and leave the loop.
    bool replaceExits(CodeStatements &list, int state = -1)
    {
        // Ends the chart from within a loop in two steps: the flag is set and the loop left, and
        // the test behind the loop then ends the chart. An inner loop has already put such a test
        // behind itself, whose Exit is found here and replaced in turn, so an end in nested loops
        // works its way outwards one loop at a time.
        bool any = false;
        for (size_t i = 0; i < list.size(); ++i) {
            CodeStatement &s = list[i];
            if (s.kind == CodeStatement::Kind::If) {
                for (CodeStatements &b : s.bodies)
                    any = replaceExits(b, state) || any;
                continue;
            }
            if (s.kind != CodeStatement::Kind::Exit)
                continue;
            // Copied first, because the assignment to list[i] below overwrites the statement s
            // refers to. The note is left out for a test behind an inner loop, which has no block
            // number; the inner loop has already given it.
            const int block = s.block;
            if (state < 0 && block >= 0)
                note(blockText(block) + QStringLiteral(": το διάγραμμα τελειώνει μέσα σε βρόχο· προστέθηκε λογική μεταβλητή"));
            list[i] = setFlag(endFlag(), true, block);
            // A loop over a state variable runs while the state is above 0, so setting it to 0
            // ends it without a Break. An ordinary loop gets the Break, and shapeLoop then treats
            // it like the others.
            if (state >= 0) {
                CodeStatement z = stmt(CodeStatement::Kind::Assign, block);
                z.target = state;
                z.exprs.push_back(CodeExpr::number(QStringLiteral("0")));
                z.mark = CodeStatement::Mark::State;
                list.insert(list.begin() + long(i) + 1, std::move(z));
            } else {
                list.insert(list.begin() + long(i) + 1, stmt(CodeStatement::Kind::Break, block));
            }
            // Steps over the statement just inserted, which needs no look.
            ++i;
            any = true;
        }
        return any;
    }

    void exitCheck(CodeStatements &out)
    {
        // "ΑΝ flag ΤΟΤΕ Exit", put behind a loop in which the chart may end. isExitCheck
        // recognises exactly this form: one condition, one body, a single Exit in it.
        CodeStatements body{stmt(CodeStatement::Kind::Exit)};
        out.push_back(guardIf(CodeExpr::variable(endFlag()), std::move(body), CodeStatement::Mark::Flag));
    }

    static void stripTailContinue(CodeStatements &b)
    {
        // At the very end of a loop's body the next round starts anyway, so a Continue there says
        // nothing. The branches of a last If end at the same point and are stripped too. Removing
        // these first spares shapeLoop a flag it would otherwise add.
        if (b.empty())
            return;
        if (b.back().kind == CodeStatement::Kind::Continue) {
            b.pop_back();
            return;
        }
        if (b.back().kind == CodeStatement::Kind::If)
            for (CodeStatements &body : b.back().bodies)
                stripTailContinue(body);
    }

    // Of an If with one condition: the branch that is only a Break (-1 none); *other gets the rest.
    static int breakBranch(const CodeStatement &t, CodeStatements *other)
    {
        // Returns 0 when the yes side is the lone Break and 1 when it is the no side, so callers
        // know which way round to write the condition. The other side must be free of jumps out of
        // this loop, since it becomes part of a body that has no place for them. On -1 nothing is
        // stored.
        if (t.kind != CodeStatement::Kind::If || t.exprs.size() != 1)
            return -1;
        const CodeStatements empty;
        const CodeStatements &yes = t.bodies[0];
        const CodeStatements &no = t.bodies.size() > 1 ? t.bodies[1] : empty;
        if (isOnly(yes, CodeStatement::Kind::Break) && !holdsLoopJump(no)) {
            *other = no;
            return 0;
        }
        if (isOnly(no, CodeStatement::Kind::Break) && !holdsLoopJump(yes)) {
            *other = yes;
            return 1;
        }
        return -1;
    }

    // When an If only decides whether the loop ends (its branches are empty, a Break, or such
    // an If again): the condition under which it ends.
    static bool exitCondition(const CodeStatement &t, CodeExpr *out)
    {
        if (t.kind != CodeStatement::Kind::If)
            return false;
        // Per branch: 0 goes on, 1 leaves, 2 a nested test with its own condition.
        std::vector<CodeExpr> parts;
        // Every branch that leaves gives one part, made of its condition and the opposites of the
        // conditions before it, as the branches are tried in order. "ΑΝ x < 0 Break, ΑΛΛΙΩΣ_ΑΝ y =
        // 1 Break" gives "x < 0 Η (x >= 0 ΚΑΙ y = 1)".
        bool leaves = false;
        CodeExpr notBefore;
        bool haveBefore = false;
        auto conj = [](const CodeExpr *a, const CodeExpr &b) {
            return a ? CodeExpr::binary(QStringLiteral("ΚΑΙ"), *a, b) : b;
        };
        for (size_t k = 0; k < t.bodies.size(); ++k) {
            const CodeStatements &b = t.bodies[k];
            const bool conditioned = k < t.exprs.size();
            CodeExpr guard = conditioned ? conj(haveBefore ? &notBefore : nullptr, t.exprs[k]) : notBefore;
            const bool guarded = conditioned || haveBefore;
            if (isOnly(b, CodeStatement::Kind::Break)) {
                parts.push_back(guarded ? guard : CodeExpr::boolean(true));
                leaves = true;
            } else if (b.size() == 1) {
                // A branch with one statement may be a further test of the same sort; its own
                // leaving condition is added to the way that leads to it. A branch that does
                // anything else makes the If more than a test, and the whole is refused.
                CodeExpr inner;
                if (!exitCondition(b[0], &inner))
                    return false;
                parts.push_back(guarded ? CodeExpr::binary(QStringLiteral("ΚΑΙ"), guard, inner) : inner);
                leaves = true;
            } else if (!b.empty()) {
                return false;
            }
            if (conditioned) {
                // Collected after the branch is dealt with, so that a branch is guarded by the
                // conditions before it and not by its own opposite.
                notBefore = conj(haveBefore ? &notBefore : nullptr, negate(t.exprs[k]));
                haveBefore = true;
            }
        }
        if (!leaves)
            return false;
        // The implicit else goes on: only the branches that leave count.
        CodeExpr all = parts[0];
        for (size_t i = 1; i < parts.size(); ++i)
            all = CodeExpr::binary(QStringLiteral("Η"), all, parts[i]);
        *out = all;
        return true;
    }

    static int blockCount(const CodeStatements &b)
    {
        // Counts blocks, not statements: an input with a prompt is two statements and one block.
        // shapeLoop uses it to limit how much it writes twice.
        std::set<int> blocks;
        for (const CodeStatement &s : b)
            blocks.insert(s.block);
        return int(blocks.size());
    }

    static bool simple(const CodeStatements &b)
    {
        // Statements without bodies and without jumps. Anything with branches or a loop is
        // refused, as these statements are going to be written a second time.
        for (const CodeStatement &s : b)
            if (s.kind != CodeStatement::Kind::Assign && s.kind != CodeStatement::Kind::Read
                && s.kind != CodeStatement::Kind::Write && s.kind != CodeStatement::Kind::Call
                && s.kind != CodeStatement::Kind::Comment)
                return false;
        return true;
    }

    // also: the further decisions of the joined test at the top.
    void shapeLoop(CodeStatements body, const CodeExpr *top, int topBlock, CodeStatements &out,
                   std::vector<int> also = {})
    {
        // Finds the plainest form that does without jumps, in this order: tests at the top joined
        // into a ΟΣΟ, tests at the bottom as a ΜΕΧΡΙΣ_ΟΤΟΥ, a test after a few simple statements
        // by writing those before the loop and at the end of its body, and last a flag. Each form
        // is used only if no Break or Continue of this loop would be left over.
        bool hasCond = top != nullptr;
        CodeExpr cond = top ? *top : CodeExpr();
        int condBlock = topBlock;
        // A test that becomes the loop's condition takes the further decisions it stands for along.
        auto takeTests = [&also](const CodeStatement &test) {
            also.insert(also.end(), test.alsoBlocks.begin(), test.alsoBlocks.end());
        };
        // Comes first because it turns ends of the chart into a flag and a Break; only then do the
        // jump tests below see every way out. The result is kept so that the check for the flag
        // can be placed behind the loop.
        const bool exits = replaceExits(body);
        stripTailContinue(body);
        // Tests at the top that leave the loop are part of its condition.
        for (;;) {
            // elseify has left a test at the top as the only statement, with the rest of the body
            // in one branch. "ΑΝ x > 9 Break ΑΛΛΙΩΣ A; B" thus becomes "ΟΣΟ x <= 9" around A and
            // B. The loop looks again, since the remaining body may once more be a single such
            // test, which is added with ΚΑΙ.
            CodeStatements other;
            if (body.size() != 1)
                break;
            const int brk = breakBranch(body[0], &other);
            if (brk < 0)
                break;
            // The condition for staying: the opposite when the Break is on the yes side, the test
            // as it is when it is on the no side.
            const CodeExpr stay = brk == 0 ? negate(body[0].exprs[0]) : body[0].exprs[0];
            if (hasCond) {
                cond = CodeExpr::binary(QStringLiteral("ΚΑΙ"), cond, stay);
                also.push_back(body[0].block);
            } else {
                cond = stay;
                condBlock = body[0].block;
            }
            takeTests(body[0]);
            hasCond = true;
            body = std::move(other);
            stripTailContinue(body);
        }
        // Common end of all forms: the loop gets the numbers of the further blocks it stands for
        // and is appended, followed by the test of the end flag if the chart may end inside it.
        // Statements that belong before the loop must already be in out.
        auto place = [&](CodeStatement loop) {
            loop.alsoBlocks.insert(loop.alsoBlocks.end(), also.begin(), also.end());
            out.push_back(std::move(loop));
            if (exits)
                exitCheck(out);
        };
        // The block the loop is shown for: its test, or the first block of the body if it has no
        // test.
        const int loopBlock = condBlock >= 0 ? condBlock : firstBlock(body);
        // Without a jump and without a condition nothing ends the loop, and it is written with a
        // condition that is constantly true, as the chart draws it.
        if (!holdsLoopJump(body)) {
            CodeStatement loop = stmt(CodeStatement::Kind::While, loopBlock);
            loop.exprs.push_back(hasCond ? cond : CodeExpr::boolean(true));
            loop.bodies.push_back(std::move(body));
            place(std::move(loop));
            return;
        }
        // A loop with a condition at the top keeps it, so the forms with a test at the bottom are
        // tried only for a loop without one. The statements before the last test must hold no jump
        // either.
        if (!hasCond && !body.empty()) {
            CodeExpr until;
            CodeStatements before(body.begin(), body.end() - 1);
            if (exitCondition(body.back(), &until) && !holdsLoopJump(before)) {
                // Tests at the bottom, one or several that lead to the same two places.
                CodeStatement loop = stmt(CodeStatement::Kind::Repeat, body.back().block);
                loop.exprs.push_back(std::move(until));
                // An If with several conditions has a block for each; those besides the loop's own
                // are noted as well, so that no decision goes without a statement.
                for (int b : body.back().branchBlocks)
                    if (b >= 0 && b != loop.block)
                        also.push_back(b);
                takeTests(body.back());
                loop.bodies.push_back(std::move(before));
                place(std::move(loop));
                return;
            }
            CodeStatements other;
            const int brk = breakBranch(body.back(), &other);
            if (brk >= 0 && !holdsLoopJump(before)) {
                const CodeStatement &t = body.back();
                if (other.empty()) {
                    // The test at the bottom.
                    takeTests(t);
                    CodeStatement loop = stmt(CodeStatement::Kind::Repeat, t.block);
                    loop.exprs.push_back(brk == 0 ? t.exprs[0] : negate(t.exprs[0]));
                    loop.bodies.push_back(std::move(before));
                    place(std::move(loop));
                    return;
                }
                // "read x; ΑΝ x = 0 Break; s <- s + x" becomes "read x; ΟΣΟ x <> 0: s <- s + x;
                // read x". Each test still comes right after a read. The bound of three blocks
                // keeps the repeated part short.
                if (simple(before) && blockCount(before) <= 3) {
                    // The test in the middle after a few blocks: they go before the loop and again
                    // at the end of its body.
                    const int testBlock = t.block;
                    takeTests(t);
                    CodeStatement loop = stmt(CodeStatement::Kind::While, testBlock);
                    loop.exprs.push_back(brk == 0 ? negate(t.exprs[0]) : t.exprs[0]);
                    CodeStatements inner = std::move(other);
                    // The copies are made before the originals are moved into out below; the other
                    // order would copy emptied statements. The Copied mark is what foldLoopTest
                    // looks for at the end of a body.
                    for (CodeStatement copy : before) {
                        copy.mark = CodeStatement::Mark::Copied;
                        copy.note = QStringLiteral("ξανά, για τον επόμενο έλεγχο");
                        inner.push_back(std::move(copy));
                    }
                    loop.bodies.push_back(std::move(inner));
                    for (CodeStatement &s : before)
                        out.push_back(std::move(s));
                    note(blockText(testBlock)
                         + QStringLiteral(": ο βρόχος ελέγχει στη μέση· τα μπλοκ πριν τον έλεγχο γράφτηκαν πριν τον βρόχο "
                                          "και ξανά στο τέλος του"));
                    place(std::move(loop));
                    return;
                }
            }
        }
        // Left from the middle: a flag says when.
        const int flag = newVariable(QStringLiteral("Έξοδος"), CodeType::Boolean);
        const int cflag = holds(body, CodeStatement::Kind::Continue) ? newVariable(QStringLiteral("Επόμενος"), CodeType::Boolean) : -1;
        CodeStatements inner = guardJumps(body, flag, cflag);
        // The flag of a skipped rest has to be cleared at the start of every round, the leaving
        // flag just once before the loop.
        if (cflag >= 0)
            inner.insert(inner.begin(), setFlag(cflag, false, loopBlock));
        out.push_back(setFlag(flag, false, loopBlock));
        CodeExpr notFlag = CodeExpr::unary(QStringLiteral("ΟΧΙ"), CodeExpr::variable(flag));
        CodeStatement loop = stmt(hasCond ? CodeStatement::Kind::While : CodeStatement::Kind::Repeat, loopBlock);
        // With a condition at the top the flag is added to it; without one the loop runs its body
        // first and ends when the flag is set.
        loop.exprs.push_back(hasCond ? CodeExpr::binary(QStringLiteral("ΚΑΙ"), cond, notFlag) : CodeExpr::variable(flag));
        loop.bodies.push_back(std::move(inner));
        loop.mark = CodeStatement::Mark::Flag;
        loop.note = QStringLiteral("ο βρόχος τελειώνει και από τη μέση: το λέει μια λογική μεταβλητή");
        if (loopBlock >= 0)
            note(blockText(loopBlock) + QStringLiteral(": ο βρόχος τελειώνει από τη μέση· προστέθηκε λογική μεταβλητή"));
        place(std::move(loop));
    }

    // The statements with Break and Continue replaced by setting their flags, and whatever follows
    // a statement that may have set one run only while neither is set.
    CodeStatements guardJumps(const CodeStatements &list, int flag, int cflag)
    {
        // For "ΑΝ a Break; x" the result is "ΑΝ a flag <- true; ΑΝ ΟΧΙ flag: x". What stands
        // behind a Break or Continue in the same list is dropped, as it cannot be reached.
        CodeStatements out;
        for (size_t i = 0; i < list.size(); ++i) {
            CodeStatement s = list[i];
            if (s.kind == CodeStatement::Kind::Break) {
                out.push_back(setFlag(flag, true, s.block));
                return out;
            }
            if (s.kind == CodeStatement::Kind::Continue) {
                out.push_back(setFlag(cflag, true, s.block));
                return out;
            }
            bool jumps = false;
            if (s.kind == CodeStatement::Kind::If)
                for (CodeStatements &b : s.bodies) {
                    // Has to be asked before the next line replaces the jumps in the branch, since
                    // afterwards none would be found and the rest would go unguarded.
                    jumps = jumps || holdsLoopJump(b);
                    b = guardJumps(b, flag, cflag);
                }
            out.push_back(std::move(s));
            if (jumps && i + 1 < list.size()) {
                CodeExpr g = CodeExpr::unary(QStringLiteral("ΟΧΙ"), CodeExpr::variable(flag));
                if (cflag >= 0)
                    g = CodeExpr::binary(QStringLiteral("ΚΑΙ"), g,
                                         CodeExpr::unary(QStringLiteral("ΟΧΙ"), CodeExpr::variable(cflag)));
                // The rest goes into a guard as a whole and is treated the same way, so a second
                // If with a jump gets its own guard inside the first.
                const CodeStatements tail(list.begin() + long(i) + 1, list.end());
                out.push_back(guardIf(std::move(g), guardJumps(tail, flag, cflag), CodeStatement::Mark::Flag));
                return out;
            }
        }
        return out;
    }

    static bool isExitCheck(const CodeStatement &s, int flag)
    {
        // The flag must exist: -1 means that the chart has none yet, and without this test it
        // could match a variable whose index is negative.
        return flag >= 0 && s.kind == CodeStatement::Kind::If && s.exprs.size() == 1 && s.bodies.size() == 1
            && s.exprs[0].kind == CodeExpr::Kind::Variable && s.exprs[0].index == flag
            && isOnly(s.bodies[0], CodeStatement::Kind::Exit);
    }

    void stripTailExits(CodeStatements &b)
    {
        // An end at the very end of the chart is no early end and can go, as can the test of the
        // end flag there. The branches of a last If end at the same place and are cleaned too;
        // this spares many charts the flag altogether.
        while (!b.empty()) {
            if (b.back().kind == CodeStatement::Kind::Exit || isExitCheck(b.back(), m_endFlag)) {
                b.pop_back();
                continue;
            }
            if (b.back().kind == CodeStatement::Kind::If)
                for (CodeStatements &body : b.back().bodies)
                    stripTailExits(body);
            return;
        }
    }

    // Early ends of the chart: the chart's flag, and the rest runs only while it is not set.
    CodeStatements guardExits(const CodeStatements &list)
    {
        // Follows the scheme of guardJumps for ends of the chart outside loops: an Exit sets the
        // flag, and whatever comes after a statement that may have ended the chart runs only while
        // the flag is not set.
        CodeStatements out;
        auto rest = [&](size_t from) {
            const CodeStatements tail(list.begin() + long(from), list.end());
            // When nothing is left of the rest no guard is written, which keeps empty Ifs out of
            // the result.
            CodeStatements guarded = guardExits(tail);
            if (!guarded.empty())
                out.push_back(guardIf(CodeExpr::unary(QStringLiteral("ΟΧΙ"), CodeExpr::variable(endFlag())),
                                      std::move(guarded), CodeStatement::Mark::Flag));
        };
        for (size_t i = 0; i < list.size(); ++i) {
            CodeStatement s = list[i];
            // Behind a loop the flag is already set where needed, so the test itself goes and only
            // the guard around the rest remains.
            if (isExitCheck(s, m_endFlag)) {
                rest(i + 1);
                return out;
            }
            if (s.kind == CodeStatement::Kind::Exit) {
                out.push_back(setFlag(endFlag(), true, s.block));
                note(blockText(s.block) + QStringLiteral(": το διάγραμμα τελειώνει πριν το τέλος του· προστέθηκε λογική μεταβλητή"));
                return out;
            }
            bool exits = false;
            if (s.kind == CodeStatement::Kind::If)
                for (CodeStatements &b : s.bodies) {
                    // Asked before guardExits rewrites the branch, for the same reason as in
                    // guardJumps: afterwards its ends are gone.
                    exits = exits || holds(b, CodeStatement::Kind::Exit) || containsExitCheck(b);
                    b = guardExits(b);
                }
            out.push_back(std::move(s));
            if (exits && i + 1 < list.size()) {
                rest(i + 1);
                return out;
            }
        }
        return out;
    }

    bool containsExitCheck(const CodeStatements &b) const
    {
        for (const CodeStatement &s : b) {
            if (isExitCheck(s, m_endFlag))
                return true;
            if (s.kind == CodeStatement::Kind::If)
                for (const CodeStatements &body : s.bodies)
                    if (containsExitCheck(body))
                        return true;
        }
        return false;
    }

    void dispatch(const CodeNode &d, CodeStatements &out)
    {
        // Writes lines that do not nest as "state <- 1; ΟΣΟ state > 0: ΑΝ state = 1 ... ΑΛΛΙΩΣ_ΑΝ
        // state = 2 ...". The blocks of the loop are numbered from 1 upwards, its ways out -1, -2
        // and so on, and 0 means that the chart ends. The Goto and Leave nodes in the bodies set
        // these numbers.
        const int state = newVariable(QStringLiteral("Κατάσταση"), CodeType::Integer);
        // The bodies lowered below may contain another such loop, which uses the same members. The
        // values of the surrounding one are kept here and put back at the end.
        const int savedState = m_state;
        const QHash<int, int> savedCases = m_caseNo;
        const QHash<int, int> savedExits = m_exitNo;
        m_state = state;
        m_caseNo.clear();
        m_exitNo.clear();
        for (size_t i = 0; i < d.cases.size(); ++i)
            m_caseNo.insert(d.cases[i], int(i) + 1);
        for (size_t k = 0; k < d.exits.size(); ++k)
            m_exitNo.insert(d.exits[k].first, -int(k) - 1);

        CodeStatement init = stmt(CodeStatement::Kind::Assign, d.block);
        init.target = state;
        // The first case is where the loop is entered, so its number starts the state.
        init.exprs.push_back(CodeExpr::number(QStringLiteral("1")));
        init.mark = CodeStatement::Mark::State;
        init.note = QStringLiteral("οι γραμμές από εδώ δεν σχηματίζουν εμφωλευμένες δομές: βρόχος πάνω στα μπλοκ");
        out.push_back(std::move(init));
        CodeStatement select = stmt(CodeStatement::Kind::If, d.block);
        select.mark = CodeStatement::Mark::State;
        bool exits = false;
        for (size_t i = 0; i < d.cases.size(); ++i) {
            select.exprs.push_back(CodeExpr::binary(QStringLiteral("="), CodeExpr::variable(state),
                                                    CodeExpr::number(QString::number(int(i) + 1))));
            CodeStatements body = lowerBody(d.bodies[i]);
            // Ends of the chart in a case set the end flag and the state 0; the check behind the
            // loop then ends the chart before the ways out are looked at.
            exits = replaceExits(body, state) || exits;
            select.bodies.push_back(std::move(body));
            select.branchBlocks.push_back(d.cases[i]);
        }
        CodeStatement loop = stmt(CodeStatement::Kind::While, d.block);
        loop.exprs.push_back(CodeExpr::binary(QStringLiteral(">"), CodeExpr::variable(state), CodeExpr::number(QStringLiteral("0"))));
        loop.bodies.push_back({std::move(select)});
        loop.mark = CodeStatement::Mark::State;
        out.push_back(std::move(loop));
        if (exits)
            exitCheck(out);
        // Ways out that simply go on behind the loop need nothing. The others have to become a
        // Break or Continue of the loop around this one.
        int jumps = 0;
        for (const auto &x : d.exits)
            if (x.second != CodeNode::Exit::FallThrough)
                ++jumps;
        for (const auto &x : d.exits) {
            if (x.second == CodeNode::Exit::FallThrough)
                continue;
            CodeStatement jump = stmt(x.second == CodeNode::Exit::Break ? CodeStatement::Kind::Break : CodeStatement::Kind::Continue);
            // With a single way out the jump needs no test, since the loop can only have ended
            // through it. Otherwise the state tells which one was taken. The numbers are still
            // looked up in m_exitNo, so the old values are put back only afterwards.
            if (jumps == 1 && d.exits.size() == 1) {
                out.push_back(std::move(jump));
            } else {
                CodeExpr c = CodeExpr::binary(QStringLiteral("="), CodeExpr::variable(state),
                                              CodeExpr::number(QString::number(m_exitNo.value(x.first))));
                out.push_back(guardIf(std::move(c), {jump}, CodeStatement::Mark::State));
            }
        }
        note(blockText(d.block) + QStringLiteral(": οι γραμμές από εδώ δεν σχηματίζουν εμφωλευμένες δομές· γράφτηκαν ως "
                                                 "βρόχος πάνω σε ακέραια μεταβλητή κατάστασης"));
        m_state = savedState;
        m_caseNo = savedCases;
        m_exitNo = savedExits;
    }

    // ---- finishing touches ---------------------------------------------------------------

    // A loop that sets a whole counter, tests it against a bound, and steps it by a constant at the
    // end of its body, the counter and the bound untouched otherwise: a counting loop.
    void forPass(CodeStatements &list, const CodeStatements &whole)
    {
        // Inner lists first, so that a counting loop inside another is already in its final form
        // when the outer one is examined.
        for (CodeStatement &s : list)
            for (CodeStatements &b : s.bodies)
                forPass(b, whole);
        for (size_t k = 1; k < list.size(); ++k) {
            // The import keeps a limit worked out from an expression in a temporary, set between
            // the counter's start and the loop: ΓΙΑ works its limit out once too.
            const bool kept = k >= 2 && list[k].kind == CodeStatement::Kind::While && keptLimit(list[k - 1], list[k], whole);
            CodeStatement &init = list[kept ? k - 2 : k - 1];
            CodeStatement &loop = list[k];
            if (loop.kind != CodeStatement::Kind::While || loop.mark != CodeStatement::Mark::None
                || init.kind != CodeStatement::Kind::Assign || init.mark != CodeStatement::Mark::None)
                continue;
            const int i = init.target;
            // A counting loop steps through whole numbers, so the counter must have the type
            // Integer. Negative targets, such as the function's result, are no variable that could
            // count.
            if (i < 0 || m_out.m_variables[size_t(i)].type != CodeType::Integer)
                continue;
            const CodeExpr &c = loop.exprs[0];
            if (c.kind != CodeExpr::Kind::Binary || c.args.size() != 2)
                continue;
            QString rel;
            CodeExpr bound;
            auto isI = [i](const CodeExpr &e) { return e.kind == CodeExpr::Kind::Variable && e.index == i; };
            // With a limit worked out between the counter's start and the loop, a limit that reads
            // the counter would see its new value; in a ΓΙΑ it is written next to the start, so
            // the case is passed over.
            if (kept && (countReads(list[k - 1].exprs[0], i) || list[k - 1].target == i))
                continue;
            // The counter may stand on either side: "10 >= i" is read as "i <= 10". For the rest
            // of the checks rel is seen from the counter.
            if (isI(c.args[0])) {
                rel = c.text;
                bound = c.args[1];
            } else if (isI(c.args[1])) {
                rel = flip(c.text);
                bound = c.args[0];
            } else {
                continue;
            }
            CodeStatements &body = loop.bodies[0];
            if (body.empty())
                continue;
            const CodeStatement &last = body.back();
            if (last.kind != CodeStatement::Kind::Assign || last.target != i || last.mark != CodeStatement::Mark::None)
                continue;
            const CodeExpr &e = last.exprs[0];
            if (e.kind != CodeExpr::Kind::Binary || (e.text != QLatin1String("+") && e.text != QLatin1String("-")))
                continue;
            QString stepText;
            bool whole = false;
            // Accepted steps are "i + 2", "2 + i" and "i - 1" with whole literals. "5 - i" fails,
            // as the counter may be on the right only with a plus.
            if (isI(e.args[0]) && e.args[1].kind == CodeExpr::Kind::Number && isNumber(e.args[1].text, &whole) && whole)
                stepText = e.args[1].text;
            else if (e.text == QLatin1String("+") && isI(e.args[1]) && e.args[0].kind == CodeExpr::Kind::Number
                     && isNumber(e.args[0].text, &whole) && whole)
                stepText = e.args[0].text;
            else
                continue;
            qlonglong step = stepText.toLongLong();
            if (e.text == QLatin1String("-"))
                step = -step;
            if (step == 0)
                continue;
            CodeStatements others(body.begin(), body.end() - 1);
            std::set<int> written;
            collectVariables(others, false, written);
            std::set<int> boundVars;
            collectVars(bound, boundVars);
            // In a ΓΙΑ the counter is moved by the loop and the limit is fixed at the start. If
            // the body writes either of them the ΟΣΟ would behave differently, so it stays. A
            // limit that contains the counter itself is refused as well.
            bool touched = written.count(i) > 0;
            for (int v : boundVars)
                touched = touched || written.count(v) || v == i;
            if (touched)
                continue;
            // The temporary was needed for the checks above; from here on its expression takes its
            // place, and the assignment is erased with the rest.
            if (kept)
                bound = list[k - 1].exprs[0];
            CodeExpr to;
            // Moves a strict limit by one so that it can be reached: "i < 10" counts to 9 and "i >
            // 0" downwards to 1. For a limit that is not a literal the step is written out, as in
            // "n - 1".
            auto shifted = [&](int by) {
                bool w = false;
                if (bound.kind == CodeExpr::Kind::Number && isNumber(bound.text, &w) && w)
                    return CodeExpr::number(QString::number(bound.text.toLongLong() + by));
                return CodeExpr::binary(by < 0 ? QStringLiteral("-") : QStringLiteral("+"), bound, CodeExpr::number(QStringLiteral("1")));
            };
            // The direction of the test has to agree with the sign of the step. A loop counting up
            // with a test for greater does not count towards its limit and is left as it is.
            if (step > 0 && rel == QLatin1String("<="))
                to = bound;
            else if (step > 0 && rel == QLatin1String("<"))
                to = shifted(-1);
            else if (step < 0 && rel == QLatin1String(">="))
                to = bound;
            else if (step < 0 && rel == QLatin1String(">"))
                to = shifted(1);
            else
                continue;
            CodeStatement f = stmt(CodeStatement::Kind::For, loop.block);
            f.target = i;
            f.exprs.push_back(init.exprs[0]);
            f.exprs.push_back(std::move(to));
            // A step of 1 is not stored, so a For has two expressions or three. Those are the
            // start, the last value and, where given, the step.
            if (step != 1)
                f.exprs.push_back(CodeExpr::number(QString::number(step)));
            // The loop now stands for the blocks of the start, the step and the test, and below
            // also for the one that worked out the limit.
            f.alsoBlocks = {init.block, last.block};
            f.alsoBlocks.insert(f.alsoBlocks.end(), loop.alsoBlocks.begin(), loop.alsoBlocks.end());
            if (kept) {
                f.alsoBlocks.push_back(list[k - 1].block);
                f.alsoBlocks.insert(f.alsoBlocks.end(), list[k - 1].alsoBlocks.begin(), list[k - 1].alsoBlocks.end());
            }
            f.bodies.push_back(std::move(others));
            const size_t at = kept ? k - 2 : k - 1;
            list[at] = std::move(f);
            // The For has replaced the counter's start; the statements after it, up to and
            // including the old loop, are erased. Setting k to its place lets the outer loop go on
            // with the statement behind it.
            list.erase(list.begin() + long(at) + 1, list.begin() + long(k) + 1);
            k = at;
        }
    }

    // Ifs with empty branches, which stripping jumps leaves: said the other way round, or dropped.
    static void tidy(CodeStatements &list)
    {
        // Bodies are tidied first, because an If that loses its only content in there leaves an
        // empty branch here.
        for (size_t i = 0; i < list.size(); ++i) {
            CodeStatement &s = list[i];
            for (CodeStatements &b : s.bodies)
                tidy(b);
            if (s.kind != CodeStatement::Kind::If)
                continue;
            for (;;) {
                const bool hasElse = s.bodies.size() > s.exprs.size();
                const size_t last = s.exprs.size() - 1;
                // Three cases from the end of the If, repeated until none applies: an empty else
                // is dropped; an empty last branch with an else takes over the else with its
                // condition turned round; an empty last branch without an else is dropped together
                // with its condition.
                if (hasElse && s.bodies.back().empty()) {
                    s.bodies.pop_back();
                    continue;
                }
                if (!s.bodies[last].empty())
                    break;
                if (hasElse) {
                    s.exprs[last] = negate(s.exprs[last]);
                    s.bodies[last] = std::move(s.bodies.back());
                    s.bodies.pop_back();
                    break;
                }
                s.exprs.pop_back();
                s.bodies.pop_back();
                if (s.branchBlocks.size() > s.exprs.size())
                    s.branchBlocks.resize(s.exprs.size());
                if (s.exprs.empty())
                    break;
            }
            // Nothing is left of the If. For the first entry the decrement wraps round and the
            // loop's increment brings it back to 0, which unsigned arithmetic guarantees.
            if (s.exprs.empty()) {
                list.erase(list.begin() + long(i));
                --i;
                continue;
            }
            // An empty first branch with others behind it: "ΑΝ a: nothing, ΑΛΛΙΩΣ_ΑΝ b: B, ΑΛΛΙΩΣ
            // C" becomes "ΑΝ ΟΧΙ a: (ΑΝ b: B, ΑΛΛΙΩΣ C)". The first condition cannot just be
            // dropped, since B and C must still be skipped when it holds.
            if (s.bodies[0].empty() && s.bodies.size() > 1) {
                CodeStatement inner = s;
                inner.exprs.erase(inner.exprs.begin());
                inner.bodies.erase(inner.bodies.begin());
                if (!inner.branchBlocks.empty())
                    inner.branchBlocks.erase(inner.branchBlocks.begin());
                // The outer If keeps the note; leaving it on the inner one would say it twice.
                inner.note.clear();
                if (inner.exprs.empty()) {
                    s.bodies[0] = std::move(inner.bodies[0]);
                } else {
                    inner.block = inner.branchBlocks.empty() ? s.block : inner.branchBlocks[0];
                    s.bodies[0] = {std::move(inner)};
                }
                s.exprs.resize(1);
                s.exprs[0] = negate(s.exprs[0]);
                s.bodies.resize(1);
                s.branchBlocks.resize(1);
            }
        }
    }

    static bool readsVar(const CodeStatements &b, int v)
    {
        // Looks at expressions at any depth, conditions included, but not at targets: a variable
        // that is only assigned counts as not read.
        for (const CodeStatement &s : b) {
            std::set<int> vars;
            for (const CodeExpr &e : s.exprs)
                collectVars(e, vars);
            if (vars.count(v))
                return true;
            for (const CodeStatements &body : s.bodies)
                if (readsVar(body, v))
                    return true;
        }
        return false;
    }

    static void dropWrites(CodeStatements &b, int v)
    {
        // Removes the assignments at any depth, whatever value they have, so the caller must have
        // made sure that nothing reads v. Bodies may be left empty by this.
        for (size_t i = 0; i < b.size(); ++i) {
            if (b[i].kind == CodeStatement::Kind::Assign && b[i].target == v) {
                b.erase(b.begin() + long(i));
                --i;
                continue;
            }
            for (CodeStatements &body : b[i].bodies)
                dropWrites(body, v);
        }
    }

    // ---- copying blocks so that a part nests ----------------------------------------------------

    static bool hasDispatch(const CodeBody &b)
    {
        for (const CodeNode &n : b) {
            if (n.kind == CodeNode::Kind::Dispatch)
                return true;
            for (const CodeBody &inner : n.bodies)
                if (hasDispatch(inner))
                    return true;
        }
        return false;
    }

    // Strongly connected parts of the nodes allowed (Tarjan, without recursion).
    std::vector<std::vector<int>> components(const std::vector<char> &allowed) const
    {
        // Each entry of work is a node with the position of its next successor, which replaces the
        // recursion. A single node without a cycle also comes out as a part, so users check the
        // size. Nodes outside the allowed set are treated as if they did not exist.
        const int n = m_flow.size();
        std::vector<int> index(size_t(n), -1), low(size_t(n), 0);
        std::vector<char> onStack(size_t(n), 0);
        std::vector<int> stack;
        std::vector<std::vector<int>> out;
        int counter = 0;
        for (int root = 0; root < n; ++root) {
            if (!allowed[size_t(root)] || index[size_t(root)] >= 0)
                continue;
            std::vector<std::pair<int, size_t>> work{{root, 0}};
            index[size_t(root)] = low[size_t(root)] = counter++;
            stack.push_back(root);
            onStack[size_t(root)] = 1;
            while (!work.empty()) {
                // v and k refer into the last entry of work and become invalid when another is
                // pushed; after the push nothing uses them, and the next round takes them afresh.
                auto &[v, k] = work.back();
                const std::vector<int> succ = m_flow.successors(v);
                if (k < succ.size()) {
                    const int w = succ[k++];
                    if (!allowed[size_t(w)])
                        continue;
                    if (index[size_t(w)] < 0) {
                        index[size_t(w)] = low[size_t(w)] = counter++;
                        stack.push_back(w);
                        onStack[size_t(w)] = 1;
                        work.push_back({w, 0});
                    } else if (onStack[size_t(w)]) {
                        low[size_t(v)] = std::min(low[size_t(v)], index[size_t(w)]);
                    }
                    continue;
                }
                // v is the first node reached of its part, and everything above it on the stack
                // belongs to the same part.
                if (low[size_t(v)] == index[size_t(v)]) {
                    std::vector<int> part;
                    for (int w = -1; w != v;) {
                        w = stack.back();
                        stack.pop_back();
                        onStack[size_t(w)] = 0;
                        part.push_back(w);
                    }
                    out.push_back(std::move(part));
                }
                // Copied because pop_back removes the entry v refers to, while its low value still
                // has to be passed on to the node it was reached from.
                const int done = v;
                work.pop_back();
                if (!work.empty())
                    low[size_t(work.back().first)] = std::min(low[size_t(work.back().first)], low[size_t(done)]);
            }
        }
        return out;
    }

    // A cycle entered at more than one block gets one entry: the blocks from each other entry to
    // the chosen one are copied for the lines from outside. False when nothing was copied.
    bool splitOnce(const std::vector<char> &allowed, int &budget, std::vector<int> &copied)
    {
        // Predecessors are taken from the whole graph, not from the allowed nodes. When the method
        // calls itself with an entry block removed, that block counts as outside, and its lines
        // into the smaller part are found as entries.
        std::vector<std::vector<int>> preds(static_cast<size_t>(m_flow.size()));
        for (int v = 0; v < m_flow.size(); ++v)
            for (int w : m_flow.successors(v))
                preds[size_t(w)].push_back(v);
        for (const std::vector<int> &part : components(allowed)) {
            if (part.size() < 2)
                continue;
            std::vector<char> in(size_t(m_flow.size()), 0);
            for (int v : part)
                in[size_t(v)] = 1;
            std::vector<int> entries;
            for (int v : part)
                for (int p : preds[size_t(v)])
                    if (!in[size_t(p)] && std::find(entries.begin(), entries.end(), v) == entries.end())
                        entries.push_back(v);
            // With a single entry the cycle already nests. Cycles inside it may still have
            // several, and they become visible as parts of their own once the entry is taken out.
            if (entries.size() <= 1) {
                // One way in: look for parts inside it without that entry.
                std::vector<char> inner = in;
                if (!entries.empty())
                    inner[size_t(entries.front())] = 0;
                if (splitOnce(inner, budget, copied))
                    return true;
                continue;
            }
            // The path inside the part from each entry to a candidate entry h.
            auto path = [&](int from, int h) {
                // A breadth-first search that stays inside the part, so the path is a shortest
                // one. In prev, -2 means not reached and -1 the start. The path returned holds the
                // starting block but not h, since h itself is not copied.
                std::vector<int> prev(size_t(m_flow.size()), -2);
                std::vector<int> queue{from};
                prev[size_t(from)] = -1;
                for (size_t q = 0; q < queue.size(); ++q) {
                    const int v = queue[q];
                    if (v == h)
                        break;
                    for (int w : m_flow.successors(v))
                        if (in[size_t(w)] && prev[size_t(w)] == -2) {
                            prev[size_t(w)] = v;
                            queue.push_back(w);
                        }
                }
                std::vector<int> nodes;
                if (prev[size_t(h)] == -2)
                    return nodes;
                for (int v = prev[size_t(h)]; v >= 0; v = prev[size_t(v)])
                    nodes.insert(nodes.begin(), v);
                return nodes;
            };
            // Each entry is tried as the one that stays. Its cost is the number of blocks copied
            // on the paths from the others, and the cheapest wins. Starting the comparison at
            // budget + 1 rules out a choice that needs more than is left.
            int best = -1;
            int bestCost = budget + 1;
            for (int h : entries) {
                int cost = 0;
                for (int w : entries)
                    if (w != h)
                        cost += int(path(w, h).size());
                if (cost < bestCost) {
                    bestCost = cost;
                    best = h;
                }
            }
            if (best < 0 || bestCost == 0)
                return false;
            budget -= bestCost;
            for (int w : entries) {
                if (w == best)
                    continue;
                const std::vector<int> nodes = path(w, best);
                std::vector<int> copies;
                // m_origin grows together with the graph, so that every node number, old or new,
                // leads to a block of the chart. A copy of a copy gets the original block, because
                // the origin of v is looked up and not v itself.
                for (int v : nodes) {
                    copies.push_back(m_flow.addCopy(v));
                    m_origin.push_back(m_origin[size_t(v)]);
                    copied.push_back(m_origin[size_t(v)]);
                }
                // A copy still points at the original blocks. Only the line to the next block of
                // the path is moved to that block's copy; the last copy keeps its line into the
                // chosen entry, and other lines lead back into the original cycle.
                for (size_t j = 0; j + 1 < nodes.size(); ++j)
                    for (int r = 0; r < 3; ++r) {
                        const FlowEdge &e = m_flow.node(copies[j]).route[r];
                        if (e.kind == FlowEdge::Kind::Node && e.target == nodes[j + 1])
                            m_flow.setTarget(copies[j], r, copies[j + 1]);
                    }
                // Lines from outside now go to the first copy. Lines from inside the cycle keep
                // the original block, which is thus no longer entered from outside.
                for (int p : preds[size_t(w)]) {
                    if (in[size_t(p)])
                        continue;
                    for (int r = 0; r < 3; ++r) {
                        const FlowEdge &e = m_flow.node(p).route[r];
                        if (e.kind == FlowEdge::Kind::Node && e.target == w)
                            m_flow.setTarget(p, r, copies.front());
                    }
                }
            }
            return true;
        }
        return false;
    }

    // Where lines do not nest, a few blocks written twice may make them nest; else the loop over
    // a state variable stays.
    void copyToNest(CodeBody &structure)
    {
        if (!hasDispatch(structure))
            return;
        // The graph and the origins are saved together, as they have to match. If no round
        // succeeds both are restored, and the structure handed in, which was built on this graph,
        // stays valid.
        const FlowGraph original = m_flow;
        const std::vector<int> originOriginal = m_origin;
        int budget = 6; // blocks that may be copied in one chart
        std::vector<int> copied;
        // After each split the structure is built again to see whether it nests. One split may not
        // be enough, so up to six are tried within the same budget of copied blocks.
        for (int round = 0; round < 6; ++round) {
            std::vector<char> allowed(size_t(m_flow.size()), 1);
            if (!splitOnce(allowed, budget, copied) || budget < 0)
                break;
            CodeBody b = CodeStructure::build(m_flow, true);
            if (!hasDispatch(b)) {
                structure = std::move(b);
                QStringList tags;
                for (int v : copied)
                    if (!tags.contains(graph(m_chart).node(v).tag))
                        tags << graph(m_chart).node(v).tag;
                note(m_out.m_subprograms[size_t(m_sub)].name + QStringLiteral(": τα μπλοκ ") + tags.join(QStringLiteral(", "))
                     + QStringLiteral(" γράφτηκαν και δεύτερη φορά, ώστε οι γραμμές να σχηματίζουν εμφωλευμένες δομές"));
                return;
            }
        }
        m_flow = original;
        m_origin = originOriginal;
    }

    // Statements of copied nodes stand for the blocks they copy, and say so.
    void mapCopies(CodeStatements &b) const
    {
        // Nodes numbered from the chart's own size on are copies. Their statements are given the
        // number of the block they copy, and an unmarked one gets the Copied mark. writeChart does
        // this last, because that mark would keep the earlier passes from recognising their
        // patterns.
        const int size = graph(m_chart).size();
        auto map = [&](int &block) {
            if (block >= size) {
                block = m_origin[size_t(block)];
                return true;
            }
            return false;
        };
        for (CodeStatement &s : b) {
            if (map(s.block) && s.mark == CodeStatement::Mark::None) {
                s.mark = CodeStatement::Mark::Copied;
                if (s.note.isEmpty())
                    s.note = QStringLiteral("αντίγραφο του μπλοκ ") + graph(m_chart).node(s.block).tag;
            }
            for (int &x : s.alsoBlocks)
                map(x);
            for (int &x : s.branchBlocks)
                if (x >= 0)
                    map(x);
            for (CodeStatements &body : s.bodies)
                mapCopies(body);
        }
    }

    // ---- the import's temporaries, written back as the expressions they split ------------------

    // Whether variable v is one of the import's temporaries (βοηθ1, βοηθ2, ...).
    bool isTemporary(int v) const
    {
        // Judged by the folded spelling, "βοηθ1" or "Βοηθ12" alike, and only for variables that
        // come from a chart. A parameter of the subprogram is excluded even under such a name,
        // since its value comes from or goes to a caller and must not be folded away.
        if (v < 0 || m_out.m_variables[size_t(v)].source < 0)
            return false;
        static const QRegularExpression pattern(QStringLiteral("^ΒΟΗΘ[0-9]+$"));
        const QString key = CodeProgram::foldName(m_p.variables()[size_t(m_out.m_variables[size_t(v)].source)].spelling);
        return pattern.match(key).hasMatch()
            && std::find(m_out.m_subprograms[size_t(m_sub)].params.begin(), m_out.m_subprograms[size_t(m_sub)].params.end(), v)
                == m_out.m_subprograms[size_t(m_sub)].params.end();
    }

    static int countReads(const CodeExpr &e, int v)
    {
        // Counts occurrences and not whether there is one: "t + t" gives 2. Folding depends on
        // this, as a value may be written into a single place only.
        int n = e.kind == CodeExpr::Kind::Variable && e.index == v ? 1 : 0;
        for (const CodeExpr &a : e.args)
            n += countReads(a, v);
        return n;
    }

    // How often the statements read variable v, and how often they write it.
    static void countUses(const CodeStatements &b, int v, int *reads, int *writes)
    {
        // A Read keeps its first variable in the target and the others in its expressions, so
        // those count as writes; in other statements expressions are reads. Adds to the counters,
        // so callers set them to 0 first.
        for (const CodeStatement &s : b) {
            if (s.target == v)
                ++*writes;
            for (const CodeExpr &e : s.exprs)
                *(s.kind == CodeStatement::Kind::Read ? writes : reads) += countReads(e, v);
            for (const CodeStatements &body : s.bodies)
                countUses(body, v, reads, writes);
        }
    }

    // Whether the body writes v once and reads it once, that read being in the reader.
    static bool usedOnceBetween(const CodeStatements &whole, int v, int readsInReader)
    {
        int reads = 0;
        int writes = 0;
        countUses(whole, v, &reads, &writes);
        return writes == 1 && reads == 1 && readsInReader == 1;
    }

    static bool sameExpr(const CodeExpr &a, const CodeExpr &b)
    {
        // Compares the written form, not the value: "a + b" and "b + a" differ. The passes that
        // look for a fixed pattern rely on the order in which it is written.
        if (a.kind != b.kind || a.text != b.text || a.index != b.index || a.args.size() != b.args.size())
            return false;
        for (size_t i = 0; i < a.args.size(); ++i)
            if (!sameExpr(a.args[i], b.args[i]))
                return false;
        return true;
    }

    static bool substitute(CodeExpr &in, int v, const CodeExpr &by)
    {
        // Replaces the first occurrence found and stops. Callers have checked that there is just
        // one.
        if (in.kind == CodeExpr::Kind::Variable && in.index == v) {
            in = by;
            return true;
        }
        for (CodeExpr &a : in.args)
            if (substitute(a, v, by))
                return true;
        return false;
    }

    // The expressions of s that are worked out once, first thing, when s runs: where a value
    // worked out just before may be written instead.
    std::vector<CodeExpr *> evaluatedFirst(CodeStatement &s) const
    {
        // The pointers lead into s and stay good as long as its expressions are not changed. A ΟΣΟ
        // gives none, since its test is worked out again in every round; of an If only the first
        // condition counts, since a later one may not be reached.
        std::vector<CodeExpr *> out;
        switch (s.kind) {
        case CodeStatement::Kind::Assign:
        case CodeStatement::Kind::If:
        case CodeStatement::Kind::For:
            if (!s.exprs.empty())
                out.push_back(&s.exprs[0]);
            break;
        case CodeStatement::Kind::Write:
            for (CodeExpr &e : s.exprs)
                out.push_back(&e);
            break;
        case CodeStatement::Kind::Call: {
            // A procedure that changes what it is given needs variables.
            const int chart = m_out.m_subprograms[size_t(s.callee)].chart;
            if (m_facts[size_t(chart)].changes.empty() && !m_facts[size_t(chart)].writesReturn)
                for (CodeExpr &e : s.exprs)
                    out.push_back(&e);
            break;
        }
        default:
            break;
        }
        return out;
    }

    // The value of a temporary as the program wrote it: -x for 0 - x, a decimal number for the
    // addition of 0 that makes it in a block.
    static CodeExpr asWritten(const CodeExpr &e)
    {
        if (e.kind == CodeExpr::Kind::Binary && e.text == QLatin1String("-") && e.args[0].kind == CodeExpr::Kind::Number
            && e.args[0].text == QLatin1String("0"))
            return CodeExpr::unary(QStringLiteral("-"), e.args[1]);
        if (e.kind == CodeExpr::Kind::Binary && e.text == QLatin1String("+") && e.args[0].kind == CodeExpr::Kind::Number
            && e.args[0].text.contains(QLatin1Char('.')) && e.args[1].kind == CodeExpr::Kind::Number
            && e.args[1].text == QLatin1String("0"))
            return e.args[0];
        return e;
    }

    // Whether `limit` sets a temporary that `loop`'s test reads as its only read, set nowhere else.
    bool keptLimit(const CodeStatement &limit, const CodeStatement &loop, const CodeStatements &whole) const
    {
        if (limit.kind != CodeStatement::Kind::Assign || limit.mark != CodeStatement::Mark::None || !isTemporary(limit.target)
            || countReads(limit.exprs[0], limit.target) || loop.exprs.empty())
            return false;
        const CodeExpr &c = loop.exprs[0];
        if (c.kind != CodeExpr::Kind::Binary || c.args.size() != 2
            || (!sameExpr(c.args[1], CodeExpr::variable(limit.target)) && !sameExpr(c.args[0], CodeExpr::variable(limit.target))))
            return false;
        return usedOnceBetween(whole, limit.target, 1);
    }

    // "ΑΝ a < 0 ΤΟΤΕ t <- 0 - a ΑΛΛΙΩΣ t <- a + 0", as the import works out t <- Α_Τ(a).
    bool absolute(CodeStatement &s) const
    {
        if (s.kind != CodeStatement::Kind::If || s.mark != CodeStatement::Mark::None || !s.note.isEmpty()
            || s.exprs.size() != 1 || s.bodies.size() != 2 || s.bodies[0].size() != 1 || s.bodies[1].size() != 1)
            return false;
        // The three parts are compared by their written form, and the value must not read the
        // target, as the If writes it. For a = -4 the original gives 0 - (-4) = 4, and for a = 4
        // it gives 4 + 0 = 4, as Α_Τ does.
        const CodeExpr &c = s.exprs[0];
        const CodeStatement &neg = s.bodies[0][0];
        const CodeStatement &pos = s.bodies[1][0];
        if (c.kind != CodeExpr::Kind::Binary || c.text != QLatin1String("<") || !sameExpr(c.args[1], CodeExpr::number(QStringLiteral("0")))
            || neg.kind != CodeStatement::Kind::Assign || pos.kind != CodeStatement::Kind::Assign || neg.target != pos.target
            || neg.mark != CodeStatement::Mark::None || pos.mark != CodeStatement::Mark::None || !isTemporary(neg.target))
            return false;
        const CodeExpr &a = c.args[0];
        if (countReads(a, neg.target)
            || !sameExpr(neg.exprs[0], CodeExpr::binary(QStringLiteral("-"), CodeExpr::number(QStringLiteral("0")), a))
            || !sameExpr(pos.exprs[0], CodeExpr::binary(QStringLiteral("+"), a, CodeExpr::number(QStringLiteral("0")))))
            return false;
        CodeStatement r = stmt(CodeStatement::Kind::Assign, s.block);
        r.target = neg.target;
        CodeExpr e;
        e.kind = CodeExpr::Kind::Builtin;
        e.text = QStringLiteral("Α_Τ");
        e.args.push_back(a);
        r.exprs.push_back(std::move(e));
        // The new assignment takes over the blocks of both branches. It is a plain assignment to a
        // temporary, so foldTemporaries can go on and write it into the statement that reads it.
        r.alsoBlocks = s.alsoBlocks;
        for (const CodeStatement *x : {&neg, &pos}) {
            r.alsoBlocks.push_back(x->block);
            r.alsoBlocks.insert(r.alsoBlocks.end(), x->alsoBlocks.begin(), x->alsoBlocks.end());
        }
        s = std::move(r);
        return true;
    }

    // The import's COMP of two texts into a temporary (an If setting it to -1, 0 or 1) read by
    // "t REL 0" in the next statement: the texts compared there.
    bool foldComparison(CodeStatement &comp, CodeStatement &reader, const CodeStatements &whole)
    {
        if (comp.kind != CodeStatement::Kind::If || comp.block < 0 || flow().node(comp.block).kind != ActionKind::Comp
            || comp.exprs.size() != 2 || comp.bodies.size() != 3 || comp.bodies[0].size() != 1)
            return false;
        // The first branch names the variable; three writes in the whole body mean that the three
        // branches here are the only ones. One read then has to be the one in the reader, or
        // nothing is found and nothing changes.
        const int t = comp.bodies[0][0].target;
        if (!isTemporary(t))
            return false;
        int reads = 0;
        int writes = 0;
        countUses(whole, t, &reads, &writes);
        if (reads != 1 || writes != 3)
            return false;
        for (CodeExpr *e : evaluatedFirst(reader)) {
            std::function<bool(CodeExpr &)> find = [&](CodeExpr &x) {
                // COMP gives -1, 0 or 1, so its sign against 0 says the same as the relation
                // between the texts: "t < 0" is "a < b", and "t <> 0" is "a <> b". The relation
                // can be kept as it is.
                if (x.kind == CodeExpr::Kind::Binary && !invert(x.text).isEmpty() && x.args.size() == 2
                    && sameExpr(x.args[0], CodeExpr::variable(t)) && sameExpr(x.args[1], CodeExpr::number(QStringLiteral("0")))) {
                    x = CodeExpr::binary(x.text, comp.exprs[1].args[0], comp.exprs[1].args[1]);
                    return true;
                }
                for (CodeExpr &a : x.args)
                    if (find(a))
                        return true;
                return false;
            };
            if (find(*e)) {
                reader.alsoBlocks.push_back(comp.block);
                reader.alsoBlocks.insert(reader.alsoBlocks.end(), comp.alsoBlocks.begin(), comp.alsoBlocks.end());
                return true;
            }
        }
        return false;
    }

    // Whether working e out can stop the run (a division, a call) or differ from being skipped.
    static bool mayFail(const CodeExpr &e)
    {
        // Matters for joinInner: behind "ΑΝ b <> 0" a test "a / b > 1" is reached only with b
        // other than 0, whereas joined by ΚΑΙ it might be worked out in any case.
        if (e.kind == CodeExpr::Kind::Call
            || (e.kind == CodeExpr::Kind::Binary && (e.text == QLatin1String("/") || e.text == QLatin1String("DIV") || e.text == QLatin1String("MOD"))))
            return true;
        for (const CodeExpr &a : e.args)
            if (mayFail(a))
                return true;
        return false;
    }

    // "ΑΝ a ΤΟΤΕ ΑΝ b ΤΟΤΕ ..." where b was worked out in blocks of its own between the two
    // decisions: "ΑΝ a ΚΑΙ b", as a chain of two decisions is written.
    static void joinInner(CodeStatement &s)
    {
        // Neither If may have an else, or the joined condition would send some cases to the wrong
        // branch: with an outer else, "a true, b false" would suddenly run it.
        if (s.kind != CodeStatement::Kind::If || s.mark != CodeStatement::Mark::None || !s.note.isEmpty()
            || s.exprs.size() != 1 || s.bodies.size() != 1 || s.bodies[0].size() != 1)
            return;
        CodeStatement &inner = s.bodies[0][0];
        if (inner.kind != CodeStatement::Kind::If || inner.mark != CodeStatement::Mark::None || !inner.note.isEmpty()
            || inner.exprs.size() != 1 || inner.bodies.size() != 1 || mayFail(inner.exprs[0]))
            return;
        s.exprs[0] = CodeExpr::binary(QStringLiteral("ΚΑΙ"), s.exprs[0], inner.exprs[0]);
        s.alsoBlocks.push_back(inner.block);
        s.alsoBlocks.insert(s.alsoBlocks.end(), inner.alsoBlocks.begin(), inner.alsoBlocks.end());
        // Moved out in two steps, since inner lives in the very list that is being replaced and
        // would be destroyed during a direct assignment.
        CodeStatements body = std::move(inner.bodies[0]);
        s.bodies[0] = std::move(body);
    }

    // "q <- a DIV b; q <- b * q; t <- a - q" over a temporary q, as the import works out a MOD b.
    void modPass(CodeStatements &list, const CodeStatements &whole)
    {
        for (CodeStatement &s : list)
            for (CodeStatements &b : s.bodies)
                modPass(b, whole);
        // Checked with 17 and 5: the first statement gives 3, the second 5 * 3 = 15, the third 17
        // - 15 = 2, which is 17 MOD 5. All three must be unmarked and directly follow each other.
        for (size_t i = 0; i + 2 < list.size(); ++i) {
            CodeStatement &d = list[i];
            const CodeStatement &m = list[i + 1];
            CodeStatement &r = list[i + 2];
            auto plainAssign = [](const CodeStatement &x, const char *op) {
                return x.kind == CodeStatement::Kind::Assign && x.mark == CodeStatement::Mark::None
                    && x.exprs[0].kind == CodeExpr::Kind::Binary && x.exprs[0].text == QLatin1String(op);
            };
            if (!plainAssign(d, "DIV") || !plainAssign(m, "*") || !plainAssign(r, "-") || !isTemporary(d.target)
                || m.target != d.target)
                continue;
            const int q = d.target;
            const CodeExpr &a = d.exprs[0].args[0];
            const CodeExpr &b = d.exprs[0].args[1];
            // a and b must not read the temporary, and they have to be written the same way in all
            // three statements. The counts below then make sure that no other statement uses the
            // temporary before its two assignments are erased.
            if (countReads(a, q) || countReads(b, q) || !sameExpr(m.exprs[0].args[0], b)
                || !sameExpr(m.exprs[0].args[1], CodeExpr::variable(q)) || !sameExpr(r.exprs[0].args[0], a)
                || !sameExpr(r.exprs[0].args[1], CodeExpr::variable(q)))
                continue;
            int reads = 0;
            int writes = 0;
            countUses(whole, q, &reads, &writes);
            if (reads != 2 || writes != 2)
                continue;
            CodeExpr mod = CodeExpr::binary(QStringLiteral("MOD"), a, b);
            // The last statement is rewritten before the two in front of it are erased, as the
            // reference would afterwards point to another one.
            r.exprs[0] = std::move(mod);
            r.alsoBlocks.push_back(d.block);
            r.alsoBlocks.insert(r.alsoBlocks.end(), d.alsoBlocks.begin(), d.alsoBlocks.end());
            r.alsoBlocks.push_back(m.block);
            list.erase(list.begin() + long(i), list.begin() + long(i) + 2);
        }
    }

    // A temporary set once and read once, in the statement right after it: its expression is
    // written there (working back, so that a chain of them becomes one expression).
    // A ΟΣΟ whose test reads temporaries worked out just before the loop and again at the end of
    // its body (the blocks before a test in the middle): the test with their expressions in it.
    bool foldLoopTest(CodeStatements &list, size_t k, const CodeStatements &whole)
    {
        CodeStatement &loop = list[k];
        if (loop.kind != CodeStatement::Kind::While || loop.mark != CodeStatement::Mark::None || loop.bodies.empty())
            return false;
        CodeStatements &body = loop.bodies[0];
        size_t n = 0;
        // Counts, backwards from the loop and from the end of its body, the assignments that match
        // in pairs: the original before the loop and the marked copy shapeLoop put at the end. The
        // first pair that differs ends the count.
        while (n < k && n < body.size()) {
            const CodeStatement &pre = list[k - 1 - n];
            const CodeStatement &again = body[body.size() - 1 - n];
            if (pre.kind != CodeStatement::Kind::Assign || pre.mark != CodeStatement::Mark::None || !isTemporary(pre.target)
                || again.kind != CodeStatement::Kind::Assign || again.mark != CodeStatement::Mark::Copied
                || again.target != pre.target || !sameExpr(again.exprs[0], pre.exprs[0]))
                break;
            ++n;
        }
        if (n == 0)
            return false;
        const size_t from = k - n;
        // Works on a copy of the test, so that a refusal further down leaves loop and lists as
        // they were.
        CodeExpr test = loop.exprs[0];
        for (size_t j = k; j-- > from;) {
            const int t = list[j].target;
            int inChain = countReads(test, t);
            for (size_t x = from; x < k; ++x)
                inChain += countReads(list[x].exprs[0], t);
            int reads = 0;
            int writes = 0;
            countUses(whole, t, &reads, &writes);
            int inPre = 0;
            for (size_t x = from; x < k; ++x)
                inPre += countReads(list[x].exprs[0], t);
            if (inChain != 1 || writes != 2 || reads != 2 * inPre + countReads(loop.exprs[0], t))
                return false;
            if (!substitute(test, t, asWritten(list[j].exprs[0]))) {
                // Read by a later temporary of the chain, already written into the test.
                return false;
            }
        }
        // The note said that blocks were written twice, which no longer holds once the temporaries
        // are gone from both places. The text must agree with the one in shapeLoop to the letter,
        // or the note would stay.
        m_out.m_notes.removeAll(blockText(loop.block)
                                + QStringLiteral(": ο βρόχος ελέγχει στη μέση· τα μπλοκ πριν τον έλεγχο γράφτηκαν πριν τον βρόχο "
                                                 "και ξανά στο τέλος του"));
        loop.exprs[0] = std::move(test);
        for (size_t x = from; x < k; ++x) {
            loop.alsoBlocks.push_back(list[x].block);
            loop.alsoBlocks.insert(loop.alsoBlocks.end(), list[x].alsoBlocks.begin(), list[x].alsoBlocks.end());
        }
        // The body goes first: erasing from the list moves the loop, and the references to it and
        // its body are not valid after that.
        body.erase(body.end() - long(n), body.end());
        list.erase(list.begin() + long(from), list.begin() + long(k));
        return true;
    }

    // True when something was written into what is now the list's first statement.
    bool foldTemporaries(CodeStatements &list, const CodeStatements &whole)
    {
        // whole is the body of the chart, which contains list, so the counts taken from it follow
        // the changes as they are made. A body whose first statement received a value may now be a
        // single If, which is when joinInner can combine it with the condition around it.
        for (CodeStatement &s : list) {
            bool first = false;
            for (CodeStatements &b : s.bodies)
                first = foldTemporaries(b, whole) || first;
            if (first)
                joinInner(s);
            absolute(s);
        }
        // After a fold the positions have changed and the search starts over. The increment makes
        // it begin at 1, which is enough: a loop at position 0 has nothing before it to fold.
        for (size_t k = 0; k < list.size(); ++k)
            if (foldLoopTest(list, k, whole))
                k = 0;
        bool first = false;
        // Goes from the back to the front, so a chain collapses: for "t1 <- a * b; t2 <- t1 + c; x
        // <- t2 / 2" first t2 is written into x, then t1 into the result, giving x <- (a * b + c)
        // / 2. After an erase the reader stands at i, right behind the next candidate.
        for (size_t i = list.size() > 0 ? list.size() - 1 : 0; i-- > 0;) {
            if (foldComparison(list[i], list[i + 1], whole)) {
                list.erase(list.begin() + long(i));
                first = first || i == 0;
                continue;
            }
            const CodeStatement &t = list[i];
            if (t.kind != CodeStatement::Kind::Assign || t.mark != CodeStatement::Mark::None || !t.note.isEmpty()
                || !isTemporary(t.target) || countReads(t.exprs[0], t.target))
                continue;
            CodeStatement &reader = list[i + 1];
            std::vector<CodeExpr *> into = evaluatedFirst(reader);
            // The only read of the temporary has to lie in an expression worked out once at the
            // start of the reader. A read in a later condition or in a loop's test fails the
            // check, and the assignment stays.
            int readsThere = 0;
            for (const CodeExpr *e : into)
                readsThere += countReads(*e, t.target);
            if (!usedOnceBetween(whole, t.target, readsThere))
                continue;
            const CodeExpr value = asWritten(t.exprs[0]);
            for (CodeExpr *e : into)
                if (substitute(*e, t.target, value))
                    break;
            reader.alsoBlocks.push_back(t.block);
            reader.alsoBlocks.insert(reader.alsoBlocks.end(), t.alsoBlocks.begin(), t.alsoBlocks.end());
            list.erase(list.begin() + long(i));
            first = first || i == 0;
        }
        return first;
    }

    // The import's ΓΡΑΨΕ of several items: their texts joined into a temporary with a blank
    // between them, the temporary written. ΓΡΑΨΕ prints its items with a blank between them, so
    // the items are written again.
    void printPass(CodeStatements &list, const CodeStatements &whole)
    {
        for (CodeStatement &s : list)
            for (CodeStatements &b : s.bodies)
                printPass(b, whole);
        // For two items the statements are "t <- a, empty", "t <- t, blank", "t <- t, b" and
        // "write t"; they become a Write of a and b. The search goes backwards from the Write, and
        // k is the first statement taken in so far.
        for (size_t i = 0; i < list.size(); ++i) {
            CodeStatement &w = list[i];
            if (w.kind != CodeStatement::Kind::Write || w.exprs.size() != 1 || w.exprs[0].kind != CodeExpr::Kind::Variable
                || !isTemporary(w.exprs[0].index))
                continue;
            const int t = w.exprs[0].index;
            // The expression of statement k if it is a join into t, otherwise null. The kind is
            // read from the block, because a join and an addition are both written with a plus.
            // The pointer is good until the list changes.
            auto join = [&](size_t k) -> const CodeExpr * {
                const CodeStatement &j = list[k];
                if (j.kind != CodeStatement::Kind::Assign || j.target != t || j.block < 0
                    || flow().node(j.block).kind != ActionKind::Join || j.exprs[0].kind != CodeExpr::Kind::Binary)
                    return nullptr;
                return &j.exprs[0];
            };
            // An item of a join as the block holds it: a number stays a number.
            auto item = [&](size_t k, bool first) {
                // Lowering a join made every literal a text. Where the block holds a bare number,
                // without quotes, it becomes a number again, so that it is written as the program
                // had it.
                const CodeExpr &e = list[k].exprs[0].args[first ? 0 : 1];
                const QString raw = first ? flow().node(list[k].block).p1 : flow().node(list[k].block).p2;
                if (e.kind == CodeExpr::Kind::Text && isNumber(raw.trimmed()) && raw.trimmed() == e.text)
                    return CodeExpr::number(numberText(raw.trimmed()));
                return e;
            };
            std::vector<CodeExpr> items;
            size_t k = i;
            bool whole_ = false;
            while (k >= 1) {
                const CodeExpr *e = join(k - 1);
                if (!e)
                    break;
                const bool onT = e->args[0].kind == CodeExpr::Kind::Variable && e->args[0].index == t;
                // A join that does not start from t begins the chain. It counts only if it adds an
                // empty text, which is how the first item is put into the temporary; whole_
                // records that the chain is complete.
                if (!onT) {
                    // The first join: the first item and an empty text.
                    if (e->args[1].kind == CodeExpr::Kind::Text && e->args[1].text.isEmpty() && !countReads(e->args[0], t)) {
                        items.insert(items.begin(), item(k - 1, true));
                        --k;
                        whole_ = true;
                    }
                    break;
                }
                // A further item, after a join of the blank.
                const CodeExpr *blank = k >= 2 ? join(k - 2) : nullptr;
                // Each further item takes two statements, the blank and the item, so k goes back
                // by two. If the one before is not a join of t with a single blank, the text was
                // not made by this pattern.
                if (countReads(e->args[1], t) || !blank || blank->args[0].kind != CodeExpr::Kind::Variable
                    || blank->args[0].index != t || blank->args[1].kind != CodeExpr::Kind::Text
                    || blank->args[1].text != QLatin1String(" "))
                    break;
                items.insert(items.begin(), item(k - 1, false));
                k -= 2;
            }
            if (!whole_ || items.size() < 2)
                continue;
            int reads = 0;
            int writes = 0;
            countUses(whole, t, &reads, &writes);
            // In a complete chain each join writes t once. All but the first also read it, and the
            // Write reads it once more, so reads and writes both equal the number of joins: three
            // of each for two items. Any other count means t is used elsewhere.
            const int joins = int(i - k);
            if (writes != joins || reads != joins)
                continue;
            for (size_t j = k; j < i; ++j) {
                // The notes about joining texts go with the joins. They are removed by their full
                // text, which has to be the one step() gives.
                m_out.m_notes.removeAll(blockText(list[j].block) + QStringLiteral(": ένωση κειμένων, που η ΓΛΩΣΣΑ δεν έχει"));
                w.alsoBlocks.push_back(list[j].block);
                w.alsoBlocks.insert(w.alsoBlocks.end(), list[j].alsoBlocks.begin(), list[j].alsoBlocks.end());
            }
            w.exprs = std::move(items);
            list.erase(list.begin() + long(k), list.begin() + long(i));
            // The Write has moved to position k, and the search goes on behind it.
            i = k;
        }
    }

    // Input blocks one after another, without prompts between them: one ΔΙΑΒΑΣΕ of several
    // variables, which reads one line for each as they did.
    static void readPass(CodeStatements &list)
    {
        for (CodeStatement &s : list)
            for (CodeStatements &b : s.bodies)
                readPass(b);
        auto plain = [](const CodeStatement &s) {
            return s.kind == CodeStatement::Kind::Read && s.mark == CodeStatement::Mark::None && s.note.isEmpty();
        };
        // i stays in place after a merge, so a third input joins the same statement: reading a, b
        // and c leaves a as the target and b and c as expressions, in the order of the blocks. A
        // prompt between them is a Write and keeps them apart.
        for (size_t i = 0; i + 1 < list.size();) {
            if (!plain(list[i]) || !plain(list[i + 1])) {
                ++i;
                continue;
            }
            CodeStatement next = std::move(list[i + 1]);
            list.erase(list.begin() + long(i) + 1);
            list[i].exprs.push_back(CodeExpr::variable(next.target));
            list[i].alsoBlocks.push_back(next.block);
            list[i].alsoBlocks.insert(list[i].alsoBlocks.end(), next.alsoBlocks.begin(), next.alsoBlocks.end());
        }
    }

    // An else part that is one If of its own becomes further conditions of the same If.
    static void chainPass(CodeStatements &list)
    {
        for (CodeStatement &s : list) {
            for (CodeStatements &b : s.bodies)
                chainPass(b);
            if (s.kind != CodeStatement::Kind::If || s.mark != CodeStatement::Mark::None || !s.note.isEmpty())
                continue;
            // Repeated because the If taken in may bring an else of its own that is again a single
            // If. Marked Ifs and those with a note are left alone, since the mark or note would be
            // lost in the merge.
            while (s.bodies.size() > s.exprs.size() && s.bodies.back().size() == 1) {
                // A copy, because pop_back destroys the body it stands in.
                CodeStatement inner = s.bodies.back()[0];
                if (inner.kind != CodeStatement::Kind::If || inner.mark != CodeStatement::Mark::None || !inner.note.isEmpty())
                    break;
                s.bodies.pop_back();
                for (size_t k = 0; k < inner.exprs.size(); ++k) {
                    s.exprs.push_back(inner.exprs[k]);
                    s.branchBlocks.push_back(k < inner.branchBlocks.size() ? inner.branchBlocks[k] : inner.block);
                }
                for (CodeStatements &b : inner.bodies)
                    s.bodies.push_back(std::move(b));
            }
        }
    }

    // Takes one chart from its flow graph to a finished body. First the structure is built and
    // lowered, then early ends are removed, and after that the passes that bring back loops,
    // conditions and expressions run. Several of them recognise exactly what an earlier one
    // leaves, so their order is part of how they work.
    void writeChart(int c)
    {
        const ChartFacts &f = m_facts[size_t(c)];
        m_chart = c;
        m_sub = f.sub;
        m_endFlag = -1;
        const CodeSubprogram::Kind kind = m_out.m_subprograms[size_t(m_sub)].kind;
        // RETURN can stand for the function's own result only if nothing reads it, since a
        // function's name read in an expression would be a call and not the value set so far.
        m_returnIsResult = kind == CodeSubprogram::Kind::Function && !f.readsReturn;
        // A copy, because copyToNest may add nodes and change lines, while the program's own graph
        // is constant. To begin with, each node is its own origin.
        m_flow = graph(c);
        m_origin.resize(size_t(m_flow.size()));
        for (int i = 0; i < m_flow.size(); ++i)
            m_origin[size_t(i)] = i;
        CodeBody structure = CodeStructure::build(m_flow, true);
        copyToNest(structure);
        CodeStatements body = lowerBody(structure);
        // The copies of what the caller handed over are the parameters themselves.
        body.erase(std::remove_if(body.begin(), body.end(),
                                  [&f](const CodeStatement &st) {
                                      return st.kind == CodeStatement::Kind::Assign
                                          && std::any_of(f.bindings.begin(), f.bindings.end(),
                                                         [&st](const Binding &b) { return b.block == st.block; });
                                  }),
                   body.end());
        // The ends at the end go before guardExits looks for early ones; otherwise the last stop
        // block of a chart would already call for a flag.
        stripTailExits(body);
        body = guardExits(body);
        // Checked only now, as both the loops and guardExits may have asked for the flag. It is
        // set to false at the top, before any statement can test it.
        if (m_endFlag >= 0)
            body.insert(body.begin(), setFlag(m_endFlag, false, -1));
        // A function that reads RETURN works with it as a variable and assigns the result at the
        // end. It is added after the guards are in place, so it runs whichever way the chart
        // ended.
        if (kind == CodeSubprogram::Kind::Function && !m_returnIsResult && m_rv >= 0) {
            CodeStatement r = stmt(CodeStatement::Kind::Assign);
            r.target = CodeProgram::kResult;
            r.exprs.push_back(CodeExpr::variable(m_rv));
            body.push_back(std::move(r));
        }
        tidy(body);
        // An end flag that nothing tests any more (the ends were at the end anyway) goes.
        if (m_endFlag >= 0 && !readsVar(body, m_endFlag))
            dropWrites(body, m_endFlag);
        // modPass has to come before foldTemporaries, which could otherwise write the subtraction
        // into the statement that reads it, and the three steps would no longer be found.
        // Afterwards the MOD itself can be folded the same way.
        modPass(body, body);
        foldTemporaries(body, body);
        // Runs on folded expressions, so start and limit are in their final form. A limit kept in
        // a temporary is still there, because evaluatedFirst offers no place in a ΟΣΟ to fold it
        // into.
        forPass(body, body);
        chainPass(body);
        printPass(body, body);
        readPass(body);
        mapCopies(body);
        CodeSubprogram &s = m_out.m_subprograms[size_t(m_sub)];
        s.body = std::move(body);
        declare(s);
    }

    // Its parameters, then every other variable its statements name.
    static void declare(CodeSubprogram &s)
    {
        // Rebuilds the list from the finished body, so it can be called again after statements
        // were removed, as dropUnreadParam does. Variables that the passes folded away no longer
        // appear, and the function's own result, a negative index, is left out.
        std::set<int> used;
        collectVariables(s.body, true, used);
        s.declared = s.params;
        for (int v : used)
            if (v >= 0 && std::find(s.declared.begin(), s.declared.end(), v) == s.declared.end())
                s.declared.push_back(v);
        // Only the part behind the parameters is sorted: their order is the order in which calls
        // pass the arguments.
        std::sort(s.declared.begin() + long(s.params.size()), s.declared.end());
    }

    // Once the called charts take their arguments as parameters, a Param that nothing reads any
    // more is not written either (at the top of a body, where the import puts it): the value a
    // caller gave it only made the variable exist.
    void dropUnreadParam()
    {
        if (m_pv < 0)
            return;
        // If no chart took Param over as a parameter of its own, its writes are left as the charts
        // have them.
        bool bound = false;
        for (const ChartFacts &f : m_facts)
            for (const Binding &b : f.bindings)
                bound = bound || b.source == m_pv;
        if (!bound)
            return;
        // One subprogram that still takes or reads Param is enough to keep all the assignments,
        // since a value set in one may be read in another.
        for (const CodeSubprogram &s : m_out.m_subprograms)
            if (std::find(s.params.begin(), s.params.end(), m_pv) != s.params.end() || readsVar(s.body, m_pv))
                return;
        // Removes only plain numbers and texts assigned at the outermost level of a body; an
        // expression or an assignment inside a branch stays. The list of declared variables is
        // then made anew, as Param may have dropped out of it.
        for (CodeSubprogram &s : m_out.m_subprograms) {
            s.body.erase(std::remove_if(s.body.begin(), s.body.end(),
                                        [this](const CodeStatement &st) {
                                            return st.kind == CodeStatement::Kind::Assign && st.target == m_pv
                                                && st.mark == CodeStatement::Mark::None
                                                && (st.exprs[0].kind == CodeExpr::Kind::Number
                                                    || st.exprs[0].kind == CodeExpr::Kind::Text);
                                        }),
                         s.body.end());
            declare(s);
        }
    }

    // A reference, so the ChartProgram has to outlive the builder; build() keeps the builder just
    // for its one expression.
    const ChartProgram &m_p;
    CodeProgram m_out;
    // One entry per chart, with the same index as charts(). The subprogram of a chart is found
    // through its sub member, as charts that are not written have none.
    std::vector<ChartFacts> m_facts;
    // Per variable of the charts, the number of reads in the whole program; synthetic variables
    // have no entry here.
    std::vector<int> m_reads;
    // Names in use, folded, of charts and variables together, as both share one set of names.
    QSet<QString> m_taken;
    int m_pv = -1;
    int m_rv = -1;
    // The chart being written and, in the next member, the index of its subprogram. The two differ
    // as soon as a chart before it was not written.
    int m_chart = 0;
    int m_sub = 0;
    bool m_returnIsResult = false;  // RETURN is written as the function's own name
    int m_endFlag = -1;             // the chart's flag for an early end, -1 until needed
    FlowGraph m_flow;               // flow of the chart being written (copies appended)
    std::vector<int> m_origin;      // per node of m_flow: the block of the chart it copies
    int m_state = -1;               // the state variable of the loop over block numbers being written
    QHash<int, int> m_caseNo;       // its value per case block
    QHash<int, int> m_exitNo;       // its value per exit block
};

CodeProgram CodeProgram::build(const ChartProgram &program)
{
    return CodeProgramBuilder(program).run();
}

} // namespace brenvo
