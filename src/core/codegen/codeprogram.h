// A chart program as structured code with typed variables: the one tree the ΓΛΩΣΣΑ and the
// pseudo-code writers print. Built from the statement structure of each chart; loops left from
// the middle, jumps into loops and early ends are turned into the forms a language without
// break, continue, goto or return can say (rotation, a flag, a state variable), and every
// statement remembers the block it stands for.
#pragma once

#include "codegen/chartprogram.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace brenvo {

enum class CodeType { Unknown, Integer, Real, Text, Boolean };

struct CodeExpr {
    enum class Kind {
        Number,   // `text`: a number as the program writes it ("3", "-2.5")
        Text,     // `text`: a text literal
        Boolean,  // `text`: "1" for true, "0" for false
        Variable, // `index`: a variable of the program (CodeProgram::kResult: the function's result)
        Unary,    // `text` ("ΟΧΙ", "-") applied to args[0]
        Binary,   // args[0] `text` args[1]; `text` is one of + - * / DIV MOD = <> < <= > >= ΚΑΙ Η
        Builtin,  // built-in function `text` ("Α_Μ") of args
        Call      // function subprogram `index` called with args
    };
    Kind kind = Kind::Number;
    QString text;
    int index = -1;
    std::vector<CodeExpr> args;

    static CodeExpr number(const QString &text);
    static CodeExpr textLiteral(const QString &text);
    static CodeExpr boolean(bool value);
    static CodeExpr variable(int index);
    static CodeExpr unary(const QString &op, CodeExpr a);
    static CodeExpr binary(const QString &op, CodeExpr a, CodeExpr b);
};

struct CodeStatement;
using CodeStatements = std::vector<CodeStatement>;

struct CodeStatement {
    enum class Kind {
        Assign,   // variable `target` <- exprs[0]
        Read,     // read variable `target`, then the Variable exprs (one line each)
        Write,    // write exprs (one line)
        If,       // exprs[k] selects bodies[k]; a last body without condition is the else part
        While,    // while exprs[0] repeat bodies[0]
        Repeat,   // repeat bodies[0] until exprs[0]
        For,      // for `target` from exprs[0] to exprs[1] [step exprs[2]] repeat bodies[0]
        Call,     // procedure `callee` with exprs as arguments
        Comment,  // only the note
        Break,    // (while building only) leaves the innermost loop
        Continue, // (while building only) next round of the innermost loop
        Exit      // (while building only) ends the chart
    };
    // Why a statement is not a plain picture of its block.
    enum class Mark {
        None,
        Copied,   // the blocks are written a second time (a rotated loop, a copied part)
        Flag,     // sets or tests a flag that stands for leaving a loop or the chart early
        State,    // part of a loop over a state variable (lines that do not nest)
        Fallback  // what the language cannot say, written as near as it can be
    };
    Kind kind = Kind::Comment;
    int block = -1;               // node of the chart's flow graph it stands for (-1: none)
    std::vector<int> alsoBlocks;  // further nodes it stands for (a counting loop's start and step)
    std::vector<int> branchBlocks; // If: the decision of each condition
    Mark mark = Mark::None;
    QString note;                 // comment written at the line
    int target = -1;              // Assign, Read, For
    int callee = -1;              // Call
    std::vector<CodeExpr> exprs;
    std::vector<CodeStatements> bodies;
};

struct CodeVariable {
    QString name;                  // valid identifier, unique ignoring case and accents
    CodeType type = CodeType::Unknown;
    int source = -1;               // the ChartProgram variable, -1 for flags and state variables
};

struct CodeSubprogram {
    enum class Kind { Program, Function, Procedure };
    Kind kind = Kind::Program;
    QString name;                  // valid identifier
    int chart = 0;                 // ChartProgram chart it is written from
    std::vector<int> params;       // variables, in call order
    std::vector<int> declared;     // every variable it declares (parameters included)
    CodeType resultType = CodeType::Unknown; // Function
    CodeStatements body;
};

class CodeProgram
{
public:
    static constexpr int kResult = -2; // CodeExpr::Variable / target: the function's own name

    // The structured program of an analysed chart program.
    static CodeProgram build(const ChartProgram &program);

    const std::vector<CodeVariable> &variables() const { return m_variables; }
    // subprograms()[0] is the main program.
    const std::vector<CodeSubprogram> &subprograms() const { return m_subprograms; }
    // One line per place where blocks were copied, a flag or a state variable was added, or
    // something was written only as near as the language allows.
    const QStringList &notes() const { return m_notes; }

    // Whether a name is a keyword or built-in function of ΓΛΩΣΣΑ or the pseudo-code (ignoring
    // case and accents).
    static bool isReserved(const QString &name);
    // A name folded as ΓΛΩΣΣΑ compares names: capitals, no accents.
    static QString foldName(const QString &name);
    // Whether a text is a valid identifier: a letter, then letters, digits and '_'.
    static bool isIdentifier(const QString &name);

private:
    friend class CodeProgramBuilder;
    std::vector<CodeVariable> m_variables;
    std::vector<CodeSubprogram> m_subprograms;
    QStringList m_notes;
};

} // namespace brenvo
