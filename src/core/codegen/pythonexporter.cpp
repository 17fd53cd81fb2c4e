// Python emitter over the chart analysis.
#include "codegen/pythonexporter.h"

#include "codegen/pythonruntime.h"
#include "engine/builtins.h"
#include "model/cblock.h"
#include "project/safefile.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace brenvo {

namespace {

// Python's keywords and the names of its built-ins: a variable must not hide them (the
// runtime uses some of them).
const char *const kPythonNames[] = {
    "False", "None", "True", "and", "as", "assert", "async", "await", "break", "class", "continue", "def", "del",
    "elif", "else", "except", "finally", "for", "from", "global", "if", "import", "in", "is", "lambda", "nonlocal",
    "not", "or", "pass", "raise", "return", "try", "while", "with", "yield", "match", "case", "type",
    "ArithmeticError", "AssertionError", "AttributeError", "BaseException", "BaseExceptionGroup",
    "BlockingIOError", "BrokenPipeError", "BufferError", "BytesWarning", "ChildProcessError",
    "ConnectionAbortedError", "ConnectionError", "ConnectionRefusedError", "ConnectionResetError",
    "DeprecationWarning", "EOFError", "Ellipsis", "EncodingWarning", "EnvironmentError", "Exception",
    "ExceptionGroup", "FileExistsError", "FileNotFoundError", "FloatingPointError", "FutureWarning",
    "GeneratorExit", "IOError", "ImportError", "ImportWarning", "IndentationError", "IndexError",
    "InterruptedError", "IsADirectoryError", "KeyError", "KeyboardInterrupt", "LookupError", "MemoryError",
    "ModuleNotFoundError", "NameError", "NotADirectoryError", "NotImplemented", "NotImplementedError", "OSError",
    "OverflowError", "PendingDeprecationWarning", "PermissionError", "ProcessLookupError", "RecursionError",
    "ReferenceError", "ResourceWarning", "RuntimeError", "RuntimeWarning", "StopAsyncIteration", "StopIteration",
    "SyntaxError", "SyntaxWarning", "SystemError", "SystemExit", "TabError", "TimeoutError", "TypeError",
    "UnboundLocalError", "UnicodeDecodeError", "UnicodeEncodeError", "UnicodeError", "UnicodeTranslateError",
    "UnicodeWarning", "UserWarning", "ValueError", "Warning", "ZeroDivisionError", "abs", "aiter", "all", "anext",
    "any", "ascii", "bin", "bool", "breakpoint", "bytearray", "bytes", "callable", "chr", "classmethod", "compile",
    "complex", "copyright", "credits", "delattr", "dict", "dir", "divmod", "enumerate", "eval", "exec", "exit",
    "filter", "float", "format", "frozenset", "getattr", "globals", "hasattr", "hash", "help", "hex", "id", "input",
    "int", "isinstance", "issubclass", "iter", "len", "license", "list", "locals", "map", "max", "memoryview", "min",
    "next", "object", "oct", "open", "ord", "pow", "print", "property", "quit", "range", "repr", "reversed", "round",
    "set", "setattr", "slice", "sorted", "staticmethod", "str", "sum", "super", "tuple", "vars", "zip",
    // names of the exported program itself
    "V", "locale"};

// One indent level of the generated Python. line() repeats it m_depth times, and the entries of
// the _CHARTS list add it by hand because they are written at depth 0.
const QString kIndent = QStringLiteral("    ");

// Decides whether c may stand in a generated name. With first set, a leading digit or underscore
// is refused, so "x1" passes while "1x" and "_x" do not. Chart function names pass false for each
// character because they already begin with "chart_".
bool isNameChar(QChar c, bool first)
{
    const char16_t u = c.unicode();
    if ((u >= u'a' && u <= u'z') || (u >= u'A' && u <= u'Z'))
        return true;
    if (u == u'_')
        return !first;
    if (u >= u'0' && u <= u'9')
        return !first;
    // Latin-1 and Latin Extended-A letters, Greek letters: names students write.
    const bool latin = (u >= 0x00C0 && u <= 0x017F && u != 0x00D7 && u != 0x00F7);
    // The code point left out, U+0387, is the Greek raised dot, a punctuation mark inside the
    // range of letters, just as U+00D7 and U+00F7 are the multiplication and division signs among
    // the Latin ones.
    const bool greek = (u >= 0x0386 && u <= 0x03CE && u != 0x0387);
    // The ranges also span positions that hold no letter, such as the unassigned U+038B, and
    // isLetter() drops those.
    return (latin || greek) && c.isLetter();
}

// Writes one program: names for variables and chart functions, then the text.
class Emitter
{
public:
    // Names are handed out in a fixed order: Python's own, then the runtime's, then the
    // variables', then the chart functions'. Each step adds to m_taken, so a later name yields to
    // an earlier one. p is kept by reference and must outlive the emitter.
    explicit Emitter(const ChartProgram &p)
        : m_p(p)
    {
        for (const char *n : kPythonNames)
            m_taken.insert(QString::fromLatin1(n));
        for (const QString &n : PythonRuntime::definedNames())
            m_taken.insert(n);
        for (const ProgramVariable &v : p.variables()) {
            // isPythonName() already refuses Python's and the runtime's names. The lookup in
            // m_taken adds the case of two variables with one spelling: the second is kept in V.
            if (PythonExporter::isPythonName(v.spelling) && !m_taken.contains(v.spelling)) {
                m_ident.push_back(v.spelling);
                m_taken.insert(v.spelling);
            } else {
                // The empty entry keeps m_ident parallel to variables(), since slot() and
                // writeVariables() use one index for both.
                m_ident.push_back(QString());
            }
        }
        for (const ProgramChart &c : p.charts()) {
            QString stem = PathUtil_stem(c.key);
            QString base = QStringLiteral("chart_");
            // Characters that cannot stand in a name become underscores, so a chart "my sum.brv"
            // gets the function chart_my_sum.
            for (const QChar ch : stem)
                base += isNameChar(ch, false) ? ch : QLatin1Char('_');
            // Python compares identifiers in their NFKC form, while m_taken compares them as
            // written. A stem that this form would change is replaced by the chart's position, for
            // example chart_3 for the third chart, so two functions cannot merge into one.
            if (base.normalized(QString::NormalizationForm_KC) != base)
                base = QStringLiteral("chart_") + QString::number(int(m_function.size()) + 1);
            QString name = base;
            // Different files can give one base, such as "a b.brv" and "a-b.brv", which both give
            // chart_a_b. The second becomes chart_a_b_2, the next chart_a_b_3.
            for (int k = 2; m_taken.contains(name); ++k)
                name = base + QLatin1Char('_') + QString::number(k);
            m_taken.insert(name);
            m_function.push_back(name);
        }
    }

    // Builds the text from top to bottom in the order Python runs it: the runtime, the folder and
    // variables, the chart functions, the _CHARTS table that refers to those functions, and last
    // the call of run(). It appends to m_out, so it is meant for one call per emitter, and it
    // needs at least one chart because the first is taken as the main one.
    QString program()
    {
        const ProgramChart &main = m_p.charts().front();
        QStringList keys;
        for (const ProgramChart &c : m_p.charts())
            keys << c.key;
        line(QStringLiteral("#!/usr/bin/env python3"));
        line(QStringLiteral("# -*- coding: utf-8 -*-"));
        line(QStringLiteral("# Πρόγραμμα Python από το διάγραμμα ροής ") + PythonExporter::commentText(main.key)
             + QStringLiteral(" του Brenvo."));
        line(QStringLiteral("# Κάνει ό,τι και η εκτέλεση του διαγράμματος (brenvo-run): ίδια έξοδος, ίδια μηνύματα,"));
        line(QStringLiteral("# ίδια κατάσταση εξόδου. Διαγράμματα: ") + PythonExporter::commentText(keys.join(QStringLiteral(", ")))
             + QLatin1Char('.'));
        line(QStringLiteral("# Κάθε μπλοκ γίνεται μία εντολή, με το κείμενο του μπλοκ ως σχόλιο."));
        line(QString());
        line(QStringLiteral("# ======== Χρόνος εκτέλεσης του Brenvo: οι κανόνες των μπλοκ (μην τον αλλάζετε) ========"));
        // Appended directly, since line() would treat the whole multi-line source as one
        // statement.
        m_out += PythonRuntime::source();
        line(QStringLiteral("# ======== Τέλος του χρόνου εκτέλεσης ========"));
        line(QString());
        line(QStringLiteral("_FOLDER = ") + PythonExporter::literal(m_p.folder()));
        writeVariables();
        // The functions come before _CHARTS because Python evaluates the names in that list as
        // soon as it reaches it.
        for (int i = 0; i < int(m_p.charts().size()); ++i)
            writeChart(i);
        line(QString());
        line(QStringLiteral("_CHARTS = {c.key: c for c in ["));
        for (int i = 0; i < int(m_p.charts().size()); ++i) {
            const ProgramChart &c = m_p.charts()[size_t(i)];
            QStringList messages;
            for (const QString &m : c.loadMessages)
                messages << PythonExporter::literal(m);
            QStringList tags;
            for (const QString &t : c.graph.allTags())
                tags << PythonExporter::literal(t);
            // The same test as in writeChart(), which writes no function for a chart that failed
            // to load or has no start block. The two must agree: a function name here without its
            // def would stop the exported program with a NameError when it starts.
            const bool runnable = c.loaded && c.graph.hasStart();
            // The entry holds, in order, the key, the function or None, whether the chart loaded,
            // its load messages and the tags of its blocks. A chart that cannot run still gets an
            // entry, with None as its function.
            line(kIndent + QStringLiteral("_Chart(") + PythonExporter::literal(c.key) + QStringLiteral(", ")
                 + (runnable ? m_function[size_t(i)] : QStringLiteral("None")) + QStringLiteral(", ")
                 + (c.loaded ? QStringLiteral("True") : QStringLiteral("False")) + QStringLiteral(", [")
                 + messages.join(QStringLiteral(", ")) + QStringLiteral("], [") + tags.join(QStringLiteral(", "))
                 + QStringLiteral("]),"));
        }
        line(QStringLiteral("]}"));
        line(QString());
        line(QStringLiteral("if __name__ == \"__main__\":"));
        // The main chart is passed by its key, the same text under which _CHARTS holds it.
        line(kIndent + QStringLiteral("run(") + PythonExporter::literal(main.key) + QLatin1Char(')'));
        return m_out;
    }

private:
    // The file name without folder and extension: "lesson/Max.BRV" gives "Max". A key without a
    // slash is used whole, since lastIndexOf() then returns -1 and mid() starts at 0.
    static QString PathUtil_stem(const QString &key)
    {
        QString name = key.mid(key.lastIndexOf(QLatin1Char('/')) + 1);
        if (name.endsWith(QLatin1String(".brv"), Qt::CaseInsensitive))
            name.chop(4);
        return name;
    }

    // Writes one line at the current depth: code, code with a trailing comment, a comment alone,
    // or a blank line when both are empty. The comment goes through commentText(), so a line break
    // in a block's text cannot spill into the code. The code is written as given, so chart text
    // inside it must already have gone through literal().
    void line(const QString &code, const QString &comment = QString())
    {
        if (code.isEmpty() && comment.isEmpty()) {
            m_out += QLatin1Char('\n');
            return;
        }
        for (int i = 0; i < m_depth; ++i)
            m_out += kIndent;
        m_out += code;
        // Comment lines are not counted, because body() uses this counter to tell whether Python
        // has a statement to hold the block open.
        if (!code.isEmpty())
            ++m_statements;
        if (!comment.isEmpty())
            m_out += (code.isEmpty() ? QStringLiteral("# ") : QStringLiteral("  # ")) + PythonExporter::commentText(comment);
        m_out += QLatin1Char('\n');
    }

    // Writes where the variables live. One with a Python name becomes a module global and gets
    // ("g", name) in _SLOTS; the others become entries of the dictionary V and get ("d",
    // spelling). Both kinds start as None, the mark of a variable not created yet.
    void writeVariables()
    {
        QStringList places;
        QStringList dictEntries;
        for (size_t v = 0; v < m_p.variables().size(); ++v) {
            const ProgramVariable &var = m_p.variables()[v];
            if (m_ident[v].isEmpty()) {
                places << PythonExporter::literal(var.key) + QStringLiteral(": (\"d\", ") + PythonExporter::literal(var.spelling)
                        + QLatin1Char(')');
                dictEntries << PythonExporter::literal(var.spelling) + QStringLiteral(": None");
            } else {
                places << PythonExporter::literal(var.key) + QStringLiteral(": (\"g\", ") + PythonExporter::literal(m_ident[v])
                        + QLatin1Char(')');
            }
        }
        QStringList plain;
        for (const QString &t : m_p.plainTexts())
            plain << PythonExporter::literal(t);
        // For the runtime: where each variable lives, by its name folded; names read as plain texts.
        line(QStringLiteral("_SLOTS = {") + places.join(QStringLiteral(", ")) + QLatin1Char('}'));
        // Braces with nothing between them are an empty dict in Python, so an empty set has to be
        // written as set().
        line(plain.isEmpty() ? QStringLiteral("_PLAIN = set()") : QStringLiteral("_PLAIN = {") + plain.join(QStringLiteral(", ")) + QLatin1Char('}'));
        line(QString());
        line(QStringLiteral("# ---- Μεταβλητές του προγράμματος (None: δεν έχει δημιουργηθεί ακόμα) ----"));
        for (size_t v = 0; v < m_p.variables().size(); ++v)
            if (!m_ident[v].isEmpty())
                line(m_ident[v] + QStringLiteral(" = None"));
        line(QStringLiteral("V = {") + dictEntries.join(QStringLiteral(", "))
             + QStringLiteral("}  # ονόματα που δεν γράφονται ως ονόματα της Python"));
    }

    // The place of variable v as Python text, either its global name or V["spelling"]. Both forms
    // can be read and assigned to, so callers use the result on either side of an equals sign. v
    // must be a valid index: it is not checked here.
    QString slot(int v) const
    {
        const QString &ident = m_ident[size_t(v)];
        if (!ident.isEmpty())
            return ident;
        return QStringLiteral("V[") + PythonExporter::literal(m_p.variables()[size_t(v)].spelling) + QLatin1Char(']');
    }

    // ifVarGetValue(text) before node n.
    QString read(const QString &text) const
    {
        // The answer depends on m_chart and m_node, so writeChart() and then step() or condition()
        // must have set them for the block being written.
        const int v = m_p.variableOf(text);
        // A text that names no variable stands for itself, so 10 is written as the literal "10".
        if (v < 0)
            return PythonExporter::literal(text);
        // Where the analysis proves the variable exists at this block, its slot is read directly.
        // Elsewhere the slot may still be None, so val() is given both the slot and the text, as
        // in val(x, "x").
        if (m_p.surelyCreated(m_chart, m_node, v))
            return slot(v);
        return QStringLiteral("val(") + slot(v) + QStringLiteral(", ") + PythonExporter::literal(text) + QLatin1Char(')');
    }

    // getVar(text) before node n.
    QString getVar(const QString &text) const
    {
        const int v = m_p.variableOf(text);
        // Unlike read(), a name without a variable gives the text "0" here and not the name
        // itself.
        if (v < 0)
            return QStringLiteral("\"0\"");
        if (m_p.surelyCreated(m_chart, m_node, v))
            return slot(v);
        return QStringLiteral("get(") + slot(v) + QLatin1Char(')');
    }

    // setVar(name, expr) as a statement.
    QString write(const QString &name, const QString &expr) const
    {
        const int v = m_p.variableOf(name);
        // A reserved name is not simply assigned. With a variable behind it, upd() receives the
        // old value and the new one and its result is stored. Without one, only the expression is
        // written, so its effects, such as reading a line of input, still take place.
        if (ChartProgram::isReservedName(name)) {
            if (v < 0)
                return expr;
            return slot(v) + QStringLiteral(" = upd(") + slot(v) + QStringLiteral(", ") + expr + QLatin1Char(')');
        }
        // The name must belong to a variable here, because slot() uses v as an index without a
        // test for -1.
        return slot(v) + QStringLiteral(" = ") + expr;
    }

    // The text written as a comment beside the block's code. Input and output blocks get a verb in
    // front; a junction has a fixed caption, and an unknown block shows its action as stored.
    QString caption(const FlowNode &n) const
    {
        if (n.kind == ActionKind::Intersection)
            return QStringLiteral("σύνδεση γραμμών");
        if (n.kind == ActionKind::Unknown)
            return n.action;
        QString text = cBlock::captionOf(n.action, n.p1, n.p2, n.p3);
        if (n.kind == ActionKind::Input)
            text = QStringLiteral("Διάβασε ") + text;
        else if (n.kind == ActionKind::Output)
            text = QStringLiteral("Εμφάνισε ") + text;
        return text;
    }

    // Returns the comparison as a call of a runtime function, without writing a line. For an
    // IfLess block with p1 a and p2 10, where a surely exists and 10 names no variable, the result
    // is lt(a, "10").
    QString condition(int node)
    {
        // Set before the operands are read, because read() decides by the current node.
        m_node = node;
        const FlowNode &n = graph().node(node);
        QString f;
        switch (n.kind) {
        case ActionKind::IfEqual:
            f = QStringLiteral("eq");
            break;
        case ActionKind::IfLess:
            f = QStringLiteral("lt");
            break;
        case ActionKind::IfGreater:
            f = QStringLiteral("gt");
            break;
        case ActionKind::IfGreaterEqual:
            f = QStringLiteral("ge");
            break;
        case ActionKind::IfLessEqual:
            f = QStringLiteral("le");
            break;
        // Takes IfDifferent, the one comparison kind not listed above.
        default:
            f = QStringLiteral("ne");
            break;
        }
        return f + QLatin1Char('(') + read(n.p1) + QStringLiteral(", ") + read(n.p2) + QLatin1Char(')');
    }

    // Follows m_chart, so node numbers given to it must belong to the chart being written.
    const FlowGraph &graph() const { return m_p.charts()[size_t(m_chart)].graph; }

    // Writes one chart as a Python function without parameters. Values pass between charts through
    // the globals, V and the runtime, not through Python arguments.
    void writeChart(int index)
    {
        const ProgramChart &c = m_p.charts()[size_t(index)];
        if (!c.loaded || !c.graph.hasStart())
            return;
        m_chart = index;
        line(QString());
        line(QString());
        line(QString(), QStringLiteral("Διάγραμμα ") + c.key);
        line(QStringLiteral("def ") + m_function[size_t(index)] + QStringLiteral("():"));
        ++m_depth;
        QStringList globals;
        // Python makes a name local to a function that assigns it, so all the named variables are
        // declared global first. V needs no declaration, since its entries are changed but V
        // itself is not assigned again. _block is left out and so stays local to the function.
        for (const QString &id : m_ident)
            if (!id.isEmpty())
                globals << id;
        if (!globals.isEmpty())
            line(QStringLiteral("global ") + globals.join(QStringLiteral(", ")));
        body(c.body);
        --m_depth;
    }

    // Writes a nested block. Python requires at least one statement in it and a comment does not
    // count, so a body that is empty or holds just a junction gets a pass.
    void body(const CodeBody &b)
    {
        const int before = m_statements;
        for (const CodeNode &n : b)
            statement(n);
        if (m_statements == before)
            line(QStringLiteral("pass"));
    }

    // Writes one node of the structured form of the chart, calling itself through body() for
    // nested parts. Lines go out in the order of the calls, so the place of each line() call fixes
    // the order in the exported program.
    void statement(const CodeNode &s)
    {
        switch (s.kind) {
        case CodeNode::Kind::Step:
            step(s.block);
            return;
        case CodeNode::Kind::If: {
            // Built before the bodies are written, while m_node is still this decision's block;
            // the steps inside the bodies move it on.
            const QString cond = condition(s.block);
            const QString cap = caption(graph().node(s.block));
            const bool yes = !s.bodies[0].empty();
            const bool no = !s.bodies[1].empty();
            // With nothing on either side there is no if to write, but the comparison is kept as a
            // statement of its own so that reading its operands still happens.
            if (!yes && !no) {
                line(cond, cap);
                return;
            }
            // bodies[0] is the Yes side and bodies[1] the No side. When just the No side has
            // content, the test is turned round with "if not", which avoids a Yes branch holding
            // nothing but pass.
            line((yes ? QStringLiteral("if ") : QStringLiteral("if not ")) + cond + QLatin1Char(':'), cap);
            ++m_depth;
            body(yes ? s.bodies[0] : s.bodies[1]);
            --m_depth;
            if (yes && no) {
                line(QStringLiteral("else:"));
                ++m_depth;
                body(s.bodies[1]);
                --m_depth;
            }
            return;
        }
        case CodeNode::Kind::Loop:
            // The loop has no condition of its own: it ends through a break or a return written
            // inside its body.
            line(QStringLiteral("while True:"));
            ++m_depth;
            body(s.bodies[0]);
            --m_depth;
            return;
        case CodeNode::Kind::While: {
            // For a While node, bodies[1] is not a No side: it holds nodes written once, ahead of
            // the loop's header.
            for (const CodeNode &junction : s.bodies[1])
                statement(junction);
            const QString cond = condition(s.block);
            // whileYes tells which answer stays in the loop. When it is the No answer, the test is
            // negated.
            line((s.whileYes ? QStringLiteral("while ") : QStringLiteral("while not ")) + cond + QLatin1Char(':'),
                 caption(graph().node(s.block)));
            ++m_depth;
            body(s.bodies[0]);
            --m_depth;
            return;
        }
        case CodeNode::Kind::Break:
            line(QStringLiteral("break"));
            return;
        case CodeNode::Kind::Continue:
            line(QStringLiteral("continue"));
            return;
        // A route that leads to no block. A line to a missing block becomes nowhere(). A loose end
        // becomes not_connected() with the block's tag, and for a decision also the answer whose
        // line is loose.
        case CodeNode::Kind::Dead: {
            const FlowNode &n = graph().node(s.block);
            if (n.route[s.route].kind == FlowEdge::Kind::MissingTarget) {
                line(QStringLiteral("nowhere()"), QStringLiteral("η γραμμή οδηγεί σε μπλοκ που δεν υπάρχει"));
            } else if (s.route == FlowGraph::Any) {
                line(QStringLiteral("not_connected(") + PythonExporter::literal(n.tag) + QLatin1Char(')'));
            } else {
                line(QStringLiteral("not_connected(") + PythonExporter::literal(n.tag) + QStringLiteral(", ")
                     + PythonExporter::literal(s.route == FlowGraph::Yes ? QStringLiteral("Ναι") : QStringLiteral("Όχι"))
                     + QLatin1Char(')'));
            }
            return;
        }
        case CodeNode::Kind::Dispatch:
            dispatch(s);
            return;
        case CodeNode::Kind::Goto:
            // Only names the next block. Control must then reach the end of its case, so that the
            // loop written by dispatch() goes round and picks that block.
            line(QStringLiteral("_block = ") + PythonExporter::literal(graph().node(s.block).tag));
            return;
        case CodeNode::Kind::Leave:
            // _block is set before the break because the tests that dispatch() writes after its
            // loop read it to learn where to go on.
            line(QStringLiteral("_block = ") + PythonExporter::literal(graph().node(s.block).tag));
            line(QStringLiteral("break"));
            return;
        }
    }

    // Writes a part of the chart that does not nest as a loop over its blocks. With an entry
    // tagged "5" and cases "5" and "7" it sets _block = "5", then writes while True with if _block
    // == "5" and elif _block == "7". A body moves on by assigning _block (Goto) or quits the loop
    // (Leave). bodies must have an entry for each case.
    void dispatch(const CodeNode &d)
    {
        line(QString(), QStringLiteral("Οι γραμμές από εδώ δεν σχηματίζουν εμφωλευμένες δομές: βρόχος πάνω στα μπλοκ."));
        line(QStringLiteral("_block = ") + PythonExporter::literal(graph().node(d.block).tag));
        line(QStringLiteral("while True:"));
        ++m_depth;
        for (size_t i = 0; i < d.cases.size(); ++i) {
            line((i == 0 ? QStringLiteral("if _block == ") : QStringLiteral("elif _block == "))
                 + PythonExporter::literal(graph().node(d.cases[i]).tag) + QLatin1Char(':'));
            ++m_depth;
            body(d.bodies[i]);
            --m_depth;
        }
        --m_depth;
        // With a single exit the destination is already known, so its jump needs no test of
        // _block.
        bool single = d.exits.size() == 1;
        for (const auto &exit : d.exits) {
            // This exit goes on with the code written right after the loop, so no jump is needed.
            if (exit.second == CodeNode::Exit::FallThrough)
                continue;
            const QString jump = exit.second == CodeNode::Exit::Break ? QStringLiteral("break") : QStringLiteral("continue");
            if (single) {
                line(jump);
            } else {
                // Separate ifs are enough here without elif, because the line under each one jumps
                // away.
                line(QStringLiteral("if _block == ") + PythonExporter::literal(graph().node(exit.first).tag)
                     + QLatin1Char(':'));
                ++m_depth;
                line(jump);
                --m_depth;
            }
        }
    }

    // Writes the statement for one block, with its caption as the comment. m_node is set first
    // because read(), getVar() and, through read(), chartCall() and builtin() depend on it.
    void step(int node)
    {
        m_node = node;
        const ProgramChart &c = m_p.charts()[size_t(m_chart)];
        const FlowNode &n = graph().node(node);
        const QString cap = caption(n);
        auto lit = [](const QString &t) { return PythonExporter::literal(t); };
        switch (n.kind) {
        case ActionKind::Start: {
            line(QStringLiteral("argument()"), cap);
            QStringList values;
            // The list of local variables is walked by position until an empty item ends it. Their
            // values are saved before the body runs, to be taken back at a stop block.
            for (int k = 0;; ++k) {
                const QString name = Builtins::getListItem(k, n.p1);
                if (name.isEmpty())
                    break;
                values << read(name);
            }
            if (!values.isEmpty())
                line(QStringLiteral("push(") + values.join(QStringLiteral(", ")) + QLatin1Char(')'),
                     QStringLiteral("τοπικές μεταβλητές: ") + n.p1);
            return;
        }
        case ActionKind::Stop: {
            QStringList names;
            for (int k = 0;; ++k) {
                // The names come from the start block, as the stop block does not carry them.
                const QString name = Builtins::getListItem(k, c.graph.startLocals());
                if (name.isEmpty())
                    break;
                names << name;
            }
            bool first = true;
            // Goes backwards because a stack gives back the last value first: locals a and b are
            // saved by push(a, b) and restored by b = pop() followed by a = pop().
            for (int k = int(names.size()) - 1; k >= 0; --k) {
                line(write(names[k], QStringLiteral("pop()")), first ? cap + QStringLiteral(": τοπικές μεταβλητές πίσω") : QString());
                first = false;
            }
            // The return ends the chart's function wherever the stop block is nested, even inside
            // loops. The caption goes here when there were no locals to carry it.
            line(QStringLiteral("return finish()"), first ? cap : QString());
            return;
        }
        case ActionKind::Input:
            // p1 is the prompt and is passed as plain text, even if it spells a variable's name;
            // p2 receives the line.
            line(write(n.p2, QStringLiteral("read_line(") + lit(n.p1) + QLatin1Char(')')), cap);
            return;
        case ActionKind::Output: {
            QString text;
            // p1 is fixed text and p2 a variable. With both, a space is put between them: "Sum:"
            // and s give show("Sum: " + s) when s surely exists.
            if (n.p2.isEmpty())
                text = lit(n.p1);
            else if (n.p1.isEmpty())
                text = getVar(n.p2);
            else
                text = lit(n.p1 + QLatin1Char(' ')) + QStringLiteral(" + ") + getVar(n.p2);
            line(QStringLiteral("show(") + text + QLatin1Char(')'), cap);
            return;
        }
        case ActionKind::Definition:
            if (n.objectCommand)
                line(QStringLiteral("needs_window()"), cap);
            else
                line(write(n.p1, read(n.p2)), cap);
            return;
        case ActionKind::Add:
        case ActionKind::Subtract:
        case ActionKind::Multiply:
        case ActionKind::Divide:
        case ActionKind::Join:
        case ActionKind::Comp: {
            static const QHash<ActionKind, QString> names{
                {ActionKind::Add, QStringLiteral("add")},   {ActionKind::Subtract, QStringLiteral("sub")},
                {ActionKind::Multiply, QStringLiteral("mul")}, {ActionKind::Divide, QStringLiteral("div")},
                {ActionKind::Join, QStringLiteral("join")}, {ActionKind::Comp, QStringLiteral("comp")}};
            line(write(n.p3, names.value(n.kind) + QLatin1Char('(') + read(n.p1) + QStringLiteral(", ") + read(n.p2)
                                 + QLatin1Char(')')),
                 cap);
            return;
        }
        case ActionKind::Sql:
            line(QStringLiteral("sql_notice()"), cap);
            return;
        case ActionKind::Intersection:
            // A junction does nothing at run time, so it leaves just a comment, which body() does
            // not count as a statement.
            line(QString(), cap);
            return;
        case ActionKind::Function:
            if (n.builtin)
                builtin(n, cap);
            else
                chartCall(c, node, cap);
            return;
        case ActionKind::Window:
            line(QStringLiteral("window(") + lit(n.tag) + QLatin1Char(')'), cap);
            return;
        case ActionKind::IfEqual:
        case ActionKind::IfLess:
        case ActionKind::IfGreater:
        case ActionKind::IfGreaterEqual:
        case ActionKind::IfLessEqual:
        case ActionKind::IfDifferent:
            // A comparison met as a plain step, outside an If or While node: it is evaluated and
            // its result is not used.
            line(condition(node), cap);
            return;
        case ActionKind::Unknown:
            line(QStringLiteral("unexpected(") + lit(n.action) + QLatin1Char(')'), cap);
            return;
        }
    }

    // First picks the expression for the built-in, then decides what becomes of its value. A block
    // Fix with p2 x and p3 y gives y = fix(x) when x surely exists.
    void builtin(const FlowNode &n, const QString &cap)
    {
        QString expr;
        switch (Builtins::builtinName(n.p1)) {
        case Builtins::Name::Clear:
            expr = QStringLiteral("clear()");
            break;
        case Builtins::Name::Fix:
            expr = QStringLiteral("fix(") + read(n.p2) + QLatin1Char(')');
            break;
        case Builtins::Name::FileDialog:
            expr = QStringLiteral("file_dialog(") + read(n.p2) + QLatin1Char(')');
            break;
        case Builtins::Name::ExtractFileName:
            expr = QStringLiteral("file_name(") + read(n.p2) + QLatin1Char(')');
            break;
        case Builtins::Name::Empty:
        case Builtins::Name::None:
            expr = QStringLiteral("\"\"");
            break;
        }
        // Without a destination the call is kept for its effect, while the bare empty text becomes
        // pass. With a destination even the empty text is assigned.
        if (n.p3.isEmpty())
            line(expr == QLatin1String("\"\"") ? QStringLiteral("pass") : expr, cap);
        else
            line(write(n.p3, expr), cap);
    }

    // Writes a call of another chart through the runtime's call(): the callee's key, the
    // argument's value, the text of p3 as a literal and the tag of the block that follows, or
    // None. The callee must have been resolved for this node, because its index is used unchecked.
    void chartCall(const ProgramChart &c, int node, const QString &cap)
    {
        const FlowNode &n = graph().node(node);
        const ProgramChart &callee = m_p.charts()[size_t(c.callee[size_t(node)])];
        QString args = PythonExporter::literal(callee.key) + QStringLiteral(", ") + read(n.p2) + QStringLiteral(", ")
            + PythonExporter::literal(n.p3) + QStringLiteral(", ");
        const FlowEdge &e = n.route[FlowGraph::Any];
        if (e.kind == FlowEdge::Kind::Node)
            args += PythonExporter::literal(graph().node(e.target).tag);
        else
            args += QStringLiteral("None");
        // name= is added just when the block's own spelling differs from the callee's file name.
        // For the key "sub/area.brv", p1 "area" adds nothing, while "Area" adds name="Area".
        if (n.p1 + QStringLiteral(".brv") != callee.key.mid(callee.key.lastIndexOf(QLatin1Char('/')) + 1))
            args += QStringLiteral(", name=") + PythonExporter::literal(n.p1);
        // Here the next block was written as None, and the tag tells the runtime which block has
        // the loose end.
        if (e.kind == FlowEdge::Kind::NotConnected)
            args += QStringLiteral(", tag=") + PythonExporter::literal(n.tag);
        line(QStringLiteral("call(") + args + QLatin1Char(')'), cap);
    }

    const ChartProgram &m_p;
    QString m_out;
    // Counts indent levels. Each ++ has its -- after the nested lines, so it is back at 0 when a
    // chart function ends.
    int m_depth = 0;
    int m_statements = 0;            // code lines written (comments not counted)
    int m_chart = 0;                 // chart being written
    int m_node = 0;                  // node being written
    QSet<QString> m_taken;           // module-level names in use
    std::vector<QString> m_ident;    // per variable: its Python name, empty when kept in V
    std::vector<QString> m_function; // per chart: its function's name
};

} // namespace

// Turns any text into a double-quoted Python string on one line, so chart text placed in the
// program stays data and cannot end the string early.
QString PythonExporter::literal(const QString &text)
{
    QString out = QStringLiteral("\"");
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        switch (u) {
        // Doubled so that a backslash followed by n in the chart stays two characters and is not
        // read by Python as a line break.
        case u'\\':
            out += QStringLiteral("\\\\");
            continue;
        case u'"':
            out += QStringLiteral("\\\"");
            continue;
        case u'\n':
            out += QStringLiteral("\\n");
            continue;
        case u'\r':
            out += QStringLiteral("\\r");
            continue;
        case u'\t':
            out += QStringLiteral("\\t");
            continue;
        default:
            break;
        }
        if (u < 0x20 || u == 0x7F || !c.isPrint() || c.isSurrogate())
            out += QStringLiteral("\\u%1").arg(int(u), 4, 16, QLatin1Char('0'));
        else
            out += c;
    }
    out += QLatin1Char('"');
    return out;
}

// Makes text fit in a one-line comment. Unlike literal() it loses detail, which is acceptable
// because Python does not read it.
QString PythonExporter::commentText(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // Skips the first half of a CR LF pair, so "a\r\nb" gives "a / b" with one separator and
        // not two.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            continue;
        if (c == u'\r' || c == u'\n')
            out += QStringLiteral(" / ");
        else if (c.unicode() < 0x20 || c.unicode() == 0x7F || !c.isPrint() || c.isSurrogate())
            out += QLatin1Char('?');
        else
            out += c;
    }
    return out;
}

// Tells whether a variable can keep its spelling as a Python global. A refused name is no error:
// the emitter stores that variable in V. The prefix "chart_" is left to the chart functions.
bool PythonExporter::isPythonName(const QString &name)
{
    if (name.isEmpty() || name.startsWith(QLatin1String("chart_")))
        return false;
    for (int i = 0; i < name.size(); ++i)
        if (!isNameChar(name.at(i), i == 0))
            return false;
    // Python reads names in their compatibility form: keep only names that are in it already.
    if (name.normalized(QString::NormalizationForm_KC) != name)
        return false;
    for (const char *n : kPythonNames)
        if (name == QLatin1String(n))
            return false;
    return !PythonRuntime::definedNames().contains(name);
}

QString PythonExporter::write(const ChartProgram &program)
{
    // A new emitter for each program, since the names taken and the text written belong to one
    // run.
    return Emitter(program).program();
}

// Loads and analyses the chart, then writes it. program is changed only after the load succeeds;
// on failure it keeps its old content and load() is given error for the reason.
bool PythonExporter::exportChart(const QString &chartPath, QString &program, QString *error)
{
    ChartProgram p;
    if (!p.load(chartPath, error))
        return false;
    program = write(p);
    return true;
}

bool PythonExporter::saveProgram(const QString &outPath, const QString &program, QString *error)
{
    // Beside the file and renamed over it; a FIFO or device is written in place, never replaced.
    return SafeFile::writeWhole(outPath, program.toUtf8(), error);
}

bool PythonExporter::exportToFile(const QString &chartPath, const QString &outPath, QString *error)
{
    QString program;
    // Asked before saving, so that it describes the target as it was found and not the file just
    // written.
    const bool regular = SafeFile::kindOf(outPath) == SafeFile::Kind::Replaced;
    // The save runs only when the export succeeded, so a chart that fails to load leaves outPath
    // untouched.
    if (!exportChart(chartPath, program, error) || !saveProgram(outPath, program, error))
        return false;
    // A program: let it be started directly, as its first line allows (a device keeps its mode).
    if (regular)
        QFile::setPermissions(outPath, QFile::permissions(outPath) | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
    return true;
}

} // namespace brenvo
