// ΓΛΩΣΣΑ and pseudo-code writers over the structured program.
#include "codegen/codewriter.h"

#include "codegen/pythonexporter.h"

#include <QFileInfo>
#include <QHash>

namespace brenvo {

namespace {

// The words of one language.
struct Words {
    const char *assign;
    const char *read;
    const char *write;
    const char *ifStart;
    const char *ifThen;
    const char *elseIf;
    const char *elseWord;
    const char *ifEnd;
    const char *whileStart;
    const char *whileDo;
    const char *loopEnd;
    const char *repeatStart;
    const char *repeatUntil;
    const char *forStart;
    const char *forFrom;
    const char *forTo;
    const char *forStep;
    const char *call;
};

// The words are matched to the fields of Words by position alone, in both tables. A field added in
// the middle needs its word at the same place in each of them, or every later keyword shifts by
// one without a compile error.
const Words kGlossa{"<-",    "ΔΙΑΒΑΣΕ", "ΓΡΑΨΕ",   "ΑΝ",   "ΤΟΤΕ",  "ΑΛΛΙΩΣ_ΑΝ",        "ΑΛΛΙΩΣ",
                    "ΤΕΛΟΣ_ΑΝ", "ΟΣΟ", "ΕΠΑΝΑΛΑΒΕ", "ΤΕΛΟΣ_ΕΠΑΝΑΛΗΨΗΣ", "ΑΡΧΗ_ΕΠΑΝΑΛΗΨΗΣ", "ΜΕΧΡΙΣ_ΟΤΟΥ", "ΓΙΑ",
                    "ΑΠΟ",   "ΜΕΧΡΙ",   "ΜΕ_ΒΗΜΑ", "ΚΑΛΕΣΕ"};
const Words kPseudo{"←",     "Διάβασε", "Εμφάνισε",  "Αν",   "τότε",  "αλλιώς_αν",        "αλλιώς",
                    "Τέλος_αν", "Όσο", "επανάλαβε", "Τέλος_επανάληψης", "Αρχή_επανάληψης", "Μέχρις_ότου", "Για",
                    "από",   "μέχρι",   "με_βήμα",  "Κάλεσε"};

// A higher number binds tighter, and expr() compares these numbers to decide on brackets. The gaps
// are used there too: 3 is the level of ΟΧΙ, between ΚΑΙ and the comparisons, and 7 that of a
// sign, between multiplication and power. An operator not named here counts as a multiplication.
int precedence(const QString &op)
{
    if (op == QStringLiteral("Η"))
        return 1;
    if (op == QStringLiteral("ΚΑΙ"))
        return 2;
    if (op == QLatin1String("=") || op == QLatin1String("<>") || op == QLatin1String("<") || op == QLatin1String("<=")
        || op == QLatin1String(">") || op == QLatin1String(">="))
        return 4;
    if (op == QLatin1String("+") || op == QLatin1String("-"))
        return 5;
    if (op == QLatin1String("^"))
        return 8;
    return 6; // * / DIV MOD
}

class Writer
{
public:
    // The program is held by reference, so it has to outlive the writer. m_w is chosen from
    // m_glossa, which works because m_glossa is declared before m_w. Python is handed the
    // pseudo-code words too, but its statements are written without them.
    Writer(const CodeProgram &p, CodeWriter::Language language)
        : m_p(p)
        , m_glossa(language == CodeWriter::Language::Glossa)
        , m_python(language == CodeWriter::Language::Python)
        , m_w(m_glossa ? kGlossa : kPseudo)
    {
    }

    // Meant for one call per Writer: the finished text is moved out at the end. The program must
    // have at least one subprogram, because the Python branch takes number 0 as the main one.
    CodeText run()
    {
        if (m_python) {
            line(QStringLiteral("# -*- coding: utf-8 -*-"));
            line(QStringLiteral("# Πρόγραμμα Python από διάγραμμα ροής του Brenvo."));
        }
        // Python leaves subprogram 0 for last, after the ones it may call; the other languages
        // write them in their stored order. A separating blank line is written before m_sub
        // changes, so it is recorded under the subprogram above it.
        for (size_t i = m_python ? 1 : 0; i < m_p.subprograms().size(); ++i) {
            if (i > 0 || m_python) {
                line(QString());
                if (m_python)
                    line(QString());
            }
            subprogram(int(i));
        }
        if (m_python) {
            line(QString());
            line(QString());
            subprogram(0);
            line(QString());
            line(QString());
            // The start lines belong to no subprogram, and -1 makes line() record them with chart
            // -1.
            m_sub = -1;
            line(QStringLiteral("if __name__ == \"__main__\":"));
            // The indent is typed out here because m_depth is back at 0.
            line(QStringLiteral("    ") + m_p.subprograms()[0].name + QStringLiteral("()"));
        }
        return std::move(m_out);
    }

private:
    static QString w(const char *text) { return QString::fromUtf8(text); }

    // Each call adds one line to the text and one entry to m_out.lines, so entry i describes text
    // line i. onlyComments() relies on that match, which holds only while neither text nor note
    // contains a line break.
    void line(const QString &text, int block = -1, CodeStatement::Mark mark = CodeStatement::Mark::None,
              const QString &note = QString())
    {
        QString l;
        const QString indent(m_depth * (m_python ? 4 : 2), QLatin1Char(' '));
        // An empty text gets no indent, so blank lines carry no trailing spaces.
        if (!text.isEmpty())
            l = indent + text;
        const QString bang = m_python ? QStringLiteral("# ") : QStringLiteral("! ");
        // A note after code is set off by two spaces, as in "x = 1  # note"; with no code the
        // indented note is the whole line. A Python text that is itself a comment does not get a
        // second one.
        if (!note.isEmpty() && !(m_python && text.startsWith(QLatin1Char('#'))))
            l += (text.isEmpty() ? indent + bang : QStringLiteral("  ") + bang) + note;
        m_out.text += l + QLatin1Char('\n');
        CodeLine info;
        info.subprogram = m_sub;
        info.chart = m_sub >= 0 ? m_p.subprograms()[size_t(m_sub)].chart : -1;
        info.block = block;
        info.mark = mark;
        info.why = note;
        m_out.lines.push_back(std::move(info));
    }

    // kResult stands for the value a function gives back and is no index into variables(), so it
    // is tested first. ΓΛΩΣΣΑ and pseudo-code assign it to the function's own name. In Python that
    // would make the name a local variable and break a recursive call, so function F collects its
    // result in F_. The answer depends on m_sub, which must be the subprogram being written.
    QString name(int v) const
    {
        if (v == CodeProgram::kResult)
            return m_python ? subName(m_sub) + QStringLiteral("_") : m_p.subprograms()[size_t(m_sub)].name;
        const QString &n = m_p.variables()[size_t(v)].name;
        return m_python && isPythonWord(n) ? n + QStringLiteral("_") : n; // Python's words stay free
    }

    // Besides the reserved words the list holds built-in functions the written code itself calls,
    // such as input, print, int, range and abs: a chart variable of that name would hide them. A
    // new target in pythonFunction() belongs here as well. The comparison is case-sensitive.
    static bool isPythonWord(const QString &n)
    {
        static const QStringList words = {
            "False", "None", "True", "and", "as", "assert", "async", "await", "break", "class", "continue", "def", "del",
            "elif", "else", "except", "finally", "for", "from", "global", "if", "import", "in", "is", "lambda",
            "nonlocal", "not", "or", "pass", "raise", "return", "try", "while", "with", "yield", "print", "input",
            "int", "float", "str", "range", "abs", "math", "bool", "len", "max", "min", "sum", "round", "list", "pow",
            "type", "id", "map", "open", "exit", "match", "case"};
        return words.contains(n);
    }

    // The def line and the calls both take the name from here, so a renamed subprogram is still
    // found by its callers.
    QString subName(int index) const
    {
        const QString n = m_p.subprograms()[size_t(index)].name;
        return m_python && isPythonWord(n) ? n + QStringLiteral("_") : n;
    }

    // Writes an expression with only the brackets its place calls for. parent is the precedence of
    // the operator around it, 0 for none, and right says it is that operator's right operand. For
    // a - (b - c) the inner part has p = 5, parent = 5 and right = true, so it keeps its brackets;
    // (a - b) - c comes out as a - b - c.
    QString expr(const CodeExpr &e, int parent = 0, bool right = false) const
    {
        switch (e.kind) {
        case CodeExpr::Kind::Number:
            // A negative number next to an arithmetic operator would put two signs side by side,
            // so it becomes a + (-3). A comparison passes 4, and a > -3 stays bare.
            if (e.text.startsWith(QLatin1Char('-')) && parent >= 5)
                return QLatin1Char('(') + e.text + QLatin1Char(')');
            return e.text;
        case CodeExpr::Kind::Text:
            return m_python ? PythonExporter::literal(e.text) : CodeWriter::literal(e.text);
        case CodeExpr::Kind::Boolean:
            if (m_python)
                return e.text == QLatin1String("1") ? QStringLiteral("True") : QStringLiteral("False");
            return e.text == QLatin1String("1") ? QStringLiteral("ΑΛΗΘΗΣ") : QStringLiteral("ΨΕΥΔΗΣ");
        case CodeExpr::Kind::Variable:
            return name(e.index);
        case CodeExpr::Kind::Unary: {
            const bool negation = e.text == QStringLiteral("ΟΧΙ");
            // A binary operand is bracketed whatever its operator, giving ΟΧΙ (a = b). Other
            // operands get level 7, which brackets a second ΟΧΙ but not a variable or a call.
            const QString arg = e.args[0].kind == CodeExpr::Kind::Binary
                ? QLatin1Char('(') + expr(e.args[0]) + QLatin1Char(')')
                : expr(e.args[0], 7);
            const QString s = negation ? (m_python ? QStringLiteral("not ") : QStringLiteral("ΟΧΙ ")) + arg : e.text + arg;
            // ΟΧΙ sits at level 3: bare beside ΚΑΙ and Η, bracketed inside a comparison or
            // arithmetic. A sign sits at level 7, so only a power brackets it, as in (-x) ^ 2.
            return (negation ? parent > 3 : parent > 7) ? QLatin1Char('(') + s + QLatin1Char(')') : s;
        }
        case CodeExpr::Kind::Binary: {
            const int p = precedence(e.text);
            // Python's // rounds down, so -7 // 2 is -4, while int(-7 / 2) gives -3. The operands
            // are bracketed as those of a division, and the call's own parentheses spare the
            // result any outer ones.
            if (m_python && e.text == QLatin1String("DIV")) // rounds toward zero, as the chart's FIX does
                return QStringLiteral("int(") + expr(e.args[0], 6) + QStringLiteral(" / ") + expr(e.args[1], 6, true) + QLatin1Char(')');
            const QString s = expr(e.args[0], p, false) + QLatin1Char(' ') + (m_python ? pythonOperator(e.text) : e.text)
                + QLatin1Char(' ') + expr(e.args[1], p, true);
            // Of two equal levels only the right operand needs brackets, except for comparisons,
            // which get them on both sides. Python chains comparisons: a < b == c means a < b and
            // b == c, so (a < b) = c must keep its brackets.
            const bool paren = p < parent || (p == parent && (right || p == 4));
            return paren ? QLatin1Char('(') + s + QLatin1Char(')') : s;
        }
        case CodeExpr::Kind::Builtin:
        case CodeExpr::Kind::Call: {
            QStringList args;
            // Commas separate the arguments, so each starts afresh at level 0 without outer
            // brackets.
            for (const CodeExpr &a : e.args)
                args << expr(a);
            QString f = e.kind == CodeExpr::Kind::Call ? subName(e.index) : e.text;
            if (m_python && e.kind == CodeExpr::Kind::Builtin)
                f = pythonFunction(f);
            return f + QLatin1Char('(') + args.join(QStringLiteral(", ")) + QLatin1Char(')');
        }
        }
        return QString();
    }

    // Operators missing from the table are spelled the same in Python. DIV does not reach it,
    // since expr() turns it into a call first.
    static QString pythonOperator(const QString &op)
    {
        static const QHash<QString, QString> ops{{"=", "=="}, {"<>", "!="}, {"ΚΑΙ", "and"}, {"Η", "or"},
                                                  {"MOD", "%"}, {"^", "**"}};
        return ops.value(op, op);
    }

    static QString pythonFunction(const QString &f)
    {
        static const QHash<QString, QString> fs{{"Α_Μ", "int"}, {"Α_Τ", "abs"}};
        return fs.value(f, f);
    }

    QString names(const std::vector<int> &vars) const
    {
        QStringList out;
        for (int v : vars)
            out << name(v);
        return out.join(QStringLiteral(", "));
    }

    // The singular is for a function's result type and the plural for a declaration line. Integer
    // and Unknown share the default branch, in line with declarations(), which also lists an
    // unknown type as integer.
    static QString typeWord(CodeType t, bool plural)
    {
        switch (t) {
        case CodeType::Real:
            return plural ? QStringLiteral("ΠΡΑΓΜΑΤΙΚΕΣ") : QStringLiteral("ΠΡΑΓΜΑΤΙΚΗ");
        case CodeType::Text:
            return plural ? QStringLiteral("ΧΑΡΑΚΤΗΡΕΣ") : QStringLiteral("ΧΑΡΑΚΤΗΡΑΣ");
        case CodeType::Boolean:
            return plural ? QStringLiteral("ΛΟΓΙΚΕΣ") : QStringLiteral("ΛΟΓΙΚΗ");
        default:
            return plural ? QStringLiteral("ΑΚΕΡΑΙΕΣ") : QStringLiteral("ΑΚΕΡΑΙΑ");
        }
    }

    // Python cannot change a caller's variable through a parameter, so a procedure returns all its
    // parameters in order and the Call case of pythonStatement() assigns them back. Both sides
    // must keep the same order and number. Without parameters there is no return, and the call
    // stands alone.
    void pythonSubprogram(const CodeSubprogram &s)
    {
        line(QStringLiteral("def ") + subName(m_sub) + QLatin1Char('(') + names(s.params) + QStringLiteral("):"));
        ++m_depth;
        const size_t before = m_out.lines.size();
        body(s.body);
        // A def needs at least one statement, and a comment is not one to Python.
        if (m_out.lines.size() == before || onlyComments(before))
            line(QStringLiteral("pass"));
        if (s.kind == CodeSubprogram::Kind::Function)
            line(QStringLiteral("return ") + name(CodeProgram::kResult));
        else if (s.kind == CodeSubprogram::Kind::Procedure && !s.params.empty())
            line(QStringLiteral("return ") + names(s.params)); // what changed goes back to the caller
        --m_depth;
    }

    // m_sub has to be set before anything is written: name() resolves the result through it, and
    // line() stamps each line with it.
    void subprogram(int index)
    {
        m_sub = index;
        const CodeSubprogram &s = m_p.subprograms()[size_t(index)];
        if (m_python) {
            pythonSubprogram(s);
            return;
        }
        const QString params = s.params.empty() ? QString() : QLatin1Char('(') + names(s.params) + QLatin1Char(')');
        if (m_glossa) {
            switch (s.kind) {
            case CodeSubprogram::Kind::Program:
                line(QStringLiteral("ΠΡΟΓΡΑΜΜΑ ") + s.name);
                break;
            case CodeSubprogram::Kind::Function:
                // A function without parameters still shows its empty parentheses, while a program
                // or procedure leaves them out.
                line(QStringLiteral("ΣΥΝΑΡΤΗΣΗ ") + s.name + (s.params.empty() ? QStringLiteral("()") : params)
                     + QStringLiteral(": ") + typeWord(s.resultType, false));
                break;
            case CodeSubprogram::Kind::Procedure:
                line(QStringLiteral("ΔΙΑΔΙΚΑΣΙΑ ") + s.name + params);
                break;
            }
            declarations(s);
            line(QStringLiteral("ΑΡΧΗ"));
        } else {
            line(QStringLiteral("Αλγόριθμος ") + s.name);
            if (!s.params.empty())
                line(QStringLiteral("Δεδομένα // ") + names(s.params) + QStringLiteral(" //"));
        }
        ++m_depth;
        body(s.body);
        --m_depth;
        if (m_glossa) {
            // Indexed by the number of the subprogram's kind, so the order here must stay that of
            // the enum: Program, Function, Procedure.
            static const char *const ends[] = {"ΤΕΛΟΣ_ΠΡΟΓΡΑΜΜΑΤΟΣ", "ΤΕΛΟΣ_ΣΥΝΑΡΤΗΣΗΣ", "ΤΕΛΟΣ_ΔΙΑΔΙΚΑΣΙΑΣ"};
            line(w(ends[int(s.kind)]));
        } else {
            if (s.kind == CodeSubprogram::Kind::Function)
                line(QStringLiteral("Αποτελέσματα // ") + s.name + QStringLiteral(" //"));
            else if (s.kind == CodeSubprogram::Kind::Procedure && !s.params.empty())
                line(QStringLiteral("Αποτελέσματα // ") + names(s.params) + QStringLiteral(" //"));
            line(QStringLiteral("Τέλος ") + s.name);
        }
    }

    // Groups the variables by type, one line a type, and keeps their order within each group. With
    // a integer, b real and c unknown the lines are ΑΚΕΡΑΙΕΣ: a, c and ΠΡΑΓΜΑΤΙΚΕΣ: b. Each entry
    // of declared is used as an index into variables(), so kResult must not be among them.
    void declarations(const CodeSubprogram &s)
    {
        const CodeType order[] = {CodeType::Integer, CodeType::Real, CodeType::Text, CodeType::Boolean};
        std::vector<std::vector<int>> lists(4);
        for (int v : s.declared) {
            CodeType t = m_p.variables()[size_t(v)].type;
            if (t == CodeType::Unknown)
                t = CodeType::Integer;
            for (int k = 0; k < 4; ++k)
                if (order[k] == t)
                    lists[size_t(k)].push_back(v);
        }
        bool any = false;
        for (const auto &l : lists)
            any = any || !l.empty();
        // With no variables the heading is left out too.
        if (!any)
            return;
        line(QStringLiteral("ΜΕΤΑΒΛΗΤΕΣ"));
        ++m_depth;
        for (int k = 0; k < 4; ++k)
            if (!lists[size_t(k)].empty())
                line(typeWord(order[k], true) + QStringLiteral(": ") + names(lists[size_t(k)]));
        --m_depth;
    }

    void body(const CodeStatements &b)
    {
        for (const CodeStatement &s : b)
            statement(s);
    }

    void nested(const CodeStatements &b)
    {
        ++m_depth;
        body(b);
        --m_depth;
    }

    // An empty answer means no conversion: the Read case then writes a plain input(), which yields
    // text.
    static QString pythonType(CodeType t)
    {
        return t == CodeType::Real ? QStringLiteral("float") : t == CodeType::Integer ? QStringLiteral("int") : QString();
    }

    // The Python counterpart of nested(). It adds pass when the block would otherwise hold no
    // statement, for example when its only content is an unsupported step written as a comment.
    void pythonBody(const CodeStatements &b)
    {
        ++m_depth;
        const size_t before = m_out.lines.size();
        body(b);
        if (m_out.lines.size() == before || onlyComments(before))
            line(QStringLiteral("pass"));
        --m_depth;
    }

    // Looks at the lines written since entry from, splitting the whole text anew on each call. A
    // blank line counts as not a comment, and an empty range gives true.
    bool onlyComments(size_t from) const
    {
        const QStringList lines = m_out.text.split(QLatin1Char('\n'));
        for (size_t i = from; i < m_out.lines.size(); ++i)
            if (!lines[int(i)].trimmed().startsWith(QLatin1Char('#')))
                return false;
        return true;
    }

    void pythonStatement(const CodeStatement &s)
    {
        switch (s.kind) {
        case CodeStatement::Kind::Assign:
            line(name(s.target) + QStringLiteral(" = ") + expr(s.exprs[0]), s.block, s.mark, s.note);
            return;
        case CodeStatement::Kind::Read: {
            // One input() a variable: each reads a line of its own.
            std::vector<int> targets{s.target};
            for (const CodeExpr &e : s.exprs)
                targets.push_back(e.index);
            for (int v : targets) {
                // The target can be the function's result, which has no entry in variables(); it
                // is read as an integer.
                const QString type = pythonType(v >= 0 ? m_p.variables()[size_t(v)].type : CodeType::Integer);
                line(name(v) + QStringLiteral(" = ") + (type.isEmpty() ? QStringLiteral("input()") : type + QStringLiteral("(input())")),
                     s.block, s.mark, s.note);
            }
            return;
        }
        case CodeStatement::Kind::Write: {
            QStringList items;
            for (const CodeExpr &e : s.exprs)
                items << expr(e);
            line(QStringLiteral("print(") + items.join(QStringLiteral(", ")) + QLatin1Char(')'), s.block, s.mark, s.note);
            return;
        }
        case CodeStatement::Kind::If:
            // Body k belongs to test k, and a body beyond the last test is the else: two tests
            // with three bodies give if, elif, else. A branch may name its own block in
            // branchBlocks; a missing or negative entry falls back to the statement's block. The
            // note goes on the first line only.
            for (size_t k = 0; k < s.bodies.size(); ++k) {
                const int block = k < s.branchBlocks.size() && s.branchBlocks[k] >= 0 ? s.branchBlocks[k] : s.block;
                if (k < s.exprs.size())
                    line((k == 0 ? QStringLiteral("if ") : QStringLiteral("elif ")) + expr(s.exprs[k]) + QLatin1Char(':'), block, s.mark,
                         k == 0 ? s.note : QString());
                else
                    line(QStringLiteral("else:"), s.block, s.mark);
                pythonBody(s.bodies[k]);
            }
            return;
        case CodeStatement::Kind::While:
            line(QStringLiteral("while ") + expr(s.exprs[0]) + QLatin1Char(':'), s.block, s.mark, s.note);
            pythonBody(s.bodies[0]);
            return;
        case CodeStatement::Kind::Repeat: {
            // Python has no loop with its test at the bottom: the test ends the body.
            line(QStringLiteral("while True:"), s.block, s.mark, s.note);
            CodeStatements inner = s.bodies[0];
            // The depth is raised by hand instead of through pythonBody(), because the closing
            // test must still be written inside the loop. That test also makes pass unnecessary,
            // even for an empty body. It is the condition for leaving, so it is not negated.
            ++m_depth;
            body(inner);
            line(QStringLiteral("if ") + expr(s.exprs[0]) + QLatin1Char(':'), s.block, s.mark);
            line(QStringLiteral("    break"), s.block, s.mark);
            --m_depth;
            return;
        }
        // The loop includes its end value but Python's range() stops before it, so the end moves
        // one further in the direction of the step. From 1 to 10 becomes range(1, 11), and from 10
        // to 1 with step -1 becomes range(10, 0, -1).
        case CodeStatement::Kind::For: {
            const bool down = s.exprs.size() > 2 && s.exprs[2].text.startsWith(QLatin1Char('-'));
            CodeExpr end = CodeExpr::binary(down ? QStringLiteral("-") : QStringLiteral("+"), s.exprs[1], CodeExpr::number(QStringLiteral("1")));
            // A whole number is worked out here, so the line reads 11 and not 10 + 1. Any other
            // end, such as n, stays an expression: n + 1.
            if (s.exprs[1].kind == CodeExpr::Kind::Number && !s.exprs[1].text.contains(QLatin1Char('.')))
                end = CodeExpr::number(QString::number(s.exprs[1].text.toLongLong() + (down ? -1 : 1)));
            QString range = expr(s.exprs[0]) + QStringLiteral(", ") + expr(end);
            if (s.exprs.size() > 2)
                range += QStringLiteral(", ") + expr(s.exprs[2]);
            line(QStringLiteral("for ") + name(s.target) + QStringLiteral(" in range(") + range + QStringLiteral("):"), s.block, s.mark, s.note);
            pythonBody(s.bodies[0]);
            return;
        }
        case CodeStatement::Kind::Call: {
            QStringList args;
            // An argument that is not a variable has nowhere to take its value back, but must
            // still fill its place in the unpacking. Calling P with a and 3 gives a, _ = P(a, 3).
            QStringList back; // the variables the procedure changes, given back in order
            for (const CodeExpr &e : s.exprs) {
                args << expr(e);
                back << (e.kind == CodeExpr::Kind::Variable ? expr(e) : QStringLiteral("_"));
            }
            const QString call = subName(s.callee) + QLatin1Char('(') + args.join(QStringLiteral(", ")) + QLatin1Char(')');
            // Without arguments the procedure returns nothing, so there is no assignment.
            line(args.isEmpty() ? call : back.join(QStringLiteral(", ")) + QStringLiteral(" = ") + call, s.block, s.mark, s.note);
            return;
        }
        // Comments, breaks, continues and exits arrive here and are written as a comment line,
        // with "..." when there is no note. They do not count as statements for pythonBody().
        default:
            line(QStringLiteral("# ") + (s.note.isEmpty() ? QStringLiteral("...") : s.note), s.block, s.mark);
            return;
        }
    }

    void statement(const CodeStatement &s)
    {
        if (m_python) {
            pythonStatement(s);
            return;
        }
        switch (s.kind) {
        case CodeStatement::Kind::Assign:
            line(name(s.target) + QLatin1Char(' ') + w(m_w.assign) + QLatin1Char(' ') + expr(s.exprs[0]), s.block, s.mark, s.note);
            return;
        case CodeStatement::Kind::Read: {
            // Inside this case the list hides the member function names().
            QStringList names{name(s.target)};
            for (const CodeExpr &e : s.exprs)
                names << expr(e);
            line(w(m_w.read) + QLatin1Char(' ') + names.join(QStringLiteral(", ")), s.block, s.mark, s.note);
            return;
        }
        case CodeStatement::Kind::Write: {
            QStringList items;
            for (const CodeExpr &e : s.exprs)
                items << expr(e);
            line(w(m_w.write) + QLatin1Char(' ') + items.join(QStringLiteral(", ")), s.block, s.mark, s.note);
            return;
        }
        case CodeStatement::Kind::If:
            for (size_t k = 0; k < s.bodies.size(); ++k) {
                const int block = k < s.branchBlocks.size() && s.branchBlocks[k] >= 0 ? s.branchBlocks[k] : s.block;
                if (k < s.exprs.size())
                    line(w(k == 0 ? m_w.ifStart : m_w.elseIf) + QLatin1Char(' ') + expr(s.exprs[k]) + QLatin1Char(' ') + w(m_w.ifThen),
                         block, s.mark, k == 0 ? s.note : QString());
                else
                    line(w(m_w.elseWord), s.block, s.mark);
                nested(s.bodies[k]);
            }
            // The whole chain of branches is closed by a single end word, since each further test
            // is an else-if at the same depth and not a nested decision.
            line(w(m_w.ifEnd), s.block, s.mark);
            return;
        case CodeStatement::Kind::While:
            line(w(m_w.whileStart) + QLatin1Char(' ') + expr(s.exprs[0]) + QLatin1Char(' ') + w(m_w.whileDo), s.block, s.mark, s.note);
            nested(s.bodies[0]);
            line(w(m_w.loopEnd), s.block, s.mark);
            return;
        case CodeStatement::Kind::Repeat:
            line(w(m_w.repeatStart), s.block, s.mark, s.note);
            nested(s.bodies[0]);
            // The test comes after the body, back at the depth of the opening word, and leaves the
            // loop when it is true.
            line(w(m_w.repeatUntil) + QLatin1Char(' ') + expr(s.exprs[0]), s.block, s.mark);
            return;
        case CodeStatement::Kind::For: {
            QString head = w(m_w.forStart) + QLatin1Char(' ') + name(s.target) + QLatin1Char(' ') + w(m_w.forFrom) + QLatin1Char(' ')
                + expr(s.exprs[0]) + QLatin1Char(' ') + w(m_w.forTo) + QLatin1Char(' ') + expr(s.exprs[1]);
            // The step is the optional third expression; when it is absent the words for it are
            // left out.
            if (s.exprs.size() > 2)
                head += QLatin1Char(' ') + w(m_w.forStep) + QLatin1Char(' ') + expr(s.exprs[2]);
            line(head, s.block, s.mark, s.note);
            nested(s.bodies[0]);
            line(w(m_w.loopEnd), s.block, s.mark);
            return;
        }
        case CodeStatement::Kind::Call: {
            QStringList args;
            for (const CodeExpr &e : s.exprs)
                args << expr(e);
            line(w(m_w.call) + QLatin1Char(' ') + m_p.subprograms()[size_t(s.callee)].name + QLatin1Char('(')
                     + args.join(QStringLiteral(", ")) + QLatin1Char(')'),
                 s.block, s.mark, s.note);
            return;
        }
        case CodeStatement::Kind::Comment:
        case CodeStatement::Kind::Break:
        case CodeStatement::Kind::Continue:
        case CodeStatement::Kind::Exit:
            // The text is empty, so line() writes the note as a comment of its own; "..." keeps
            // the place visible when there is none.
            line(QString(), s.block, s.mark, s.note.isEmpty() ? QStringLiteral("...") : s.note);
            return;
        }
    }

    // m_glossa must stay ahead of m_w here, because members are initialised in this order and m_w
    // is picked by it.
    const CodeProgram &m_p;
    bool m_glossa;
    bool m_python;
    const Words &m_w;
    CodeText m_out;
    int m_depth = 0;
    // The subprogram being written, or -1 outside any of them.
    int m_sub = -1;
};

} // namespace

// Puts a text in quotation marks for ΓΛΩΣΣΑ and pseudo-code; Python texts go through
// PythonExporter::literal instead. Single marks are preferred, and a text such as it's gets double
// ones. Line breaks become spaces, so a literal stays on one line.
QString CodeWriter::literal(const QString &text)
{
    QString t = text;
    // The pair goes first, so that a Windows line end becomes one space and not two.
    t.replace(QLatin1String("\r\n"), QLatin1String(" "));
    t.replace(QLatin1Char('\r'), QLatin1Char(' '));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    if (!t.contains(QLatin1Char('\'')))
        return QLatin1Char('\'') + t + QLatin1Char('\'');
    if (!t.contains(QLatin1Char('"')))
        return QLatin1Char('"') + t + QLatin1Char('"');
    // Both quotation marks: no escape exists, so the single ones become apostrophes.
    t.replace(QLatin1Char('\''), QChar(0x2019));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

CodeText CodeWriter::write(const CodeProgram &program, Language language)
{
    return Writer(program, language).run();
}

// Goes by the last suffix, whatever its case. For an unknown suffix it returns false and leaves
// *language as it was, which exportToFile() uses for its default. language must not be null.
bool CodeWriter::languageOf(const QString &path, Language *language)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("glo") || suffix == QLatin1String("gls")) {
        *language = Language::Glossa;
        return true;
    }
    if (suffix == QLatin1String("alg")) {
        *language = Language::Pseudocode;
        return true;
    }
    if (suffix == QLatin1String("py")) {
        *language = Language::Python;
        return true;
    }
    return false;
}

// Loads the chart, builds the program and writes it. If loading fails, text and notes keep their
// old contents and error is passed on to load() for the reason. notes may be null; otherwise it is
// replaced, not added to.
bool CodeWriter::exportChart(const QString &chartPath, Language language, QString &text, QStringList *notes, QString *error)
{
    ChartProgram p;
    if (!p.load(chartPath, error))
        return false;
    const CodeProgram program = CodeProgram::build(p);
    // Only the text is kept here; a caller that needs the block of each line has to use write()
    // itself.
    text = write(program, language).text;
    if (notes)
        *notes = program.notes();
    return true;
}

bool CodeWriter::exportToFile(const QString &chartPath, const QString &outPath, QStringList *notes, QString *error)
{
    Language language = Language::Glossa;
    // The result is ignored on purpose: an unknown suffix leaves the ΓΛΩΣΣΑ default in place.
    languageOf(outPath, &language);
    QString text;
    // Saving is reached only after a successful export, so a chart that cannot be loaded does not
    // touch the output file.
    return exportChart(chartPath, language, text, notes, error) && PythonExporter::saveProgram(outPath, text, error);
}

} // namespace brenvo
