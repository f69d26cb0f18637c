#pragma once
// The syntax tree of a script: plain structs, every node with the position
// of its first token. The tree holds no widget types and no host pointers,
// so that binding, running and serialising can work on this same tree.

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

namespace script {

// Lines and columns count from 1; a column counts UTF-16 code units, a tab
// as one. The unit is empty for the main text.
struct Position {
    QString unit;
    int line = 0;
    int column = 0;

    bool operator==(const Position &) const = default;
};

// A name as written, with where it was written.
struct Name {
    QString text;
    Position pos;
};

enum class ExprKind {
    Name,     // text
    Integer,  // integer
    Real,     // real (text keeps the literal as written)
    String,   // text (quotes removed, '' made one quote, #n joined)
    Nil,
    Set,      // items: the elements
    Member,   // items[0] the object, text the member name
    Call,     // items[0] the callee, items[1..] the arguments
    Index,    // items[0] the indexed, items[1..] the indices
    Unary,    // op, items[0]
    Binary,   // op, items[0] left, items[1] right
};

enum class Op {
    None,
    // unary
    Not, Negate, Plus,
    // multiplying
    Multiply, Divide, IntDivide, Modulo, And,
    // adding
    Add, Subtract, Or,
    // relational
    Equal, NotEqual, Less, Greater, LessEqual, GreaterEqual, In,
};

struct Expr;
using ExprPtr = std::unique_ptr<Expr>;

struct Expr {
    ExprKind kind = ExprKind::Name;
    Position pos;
    Op op = Op::None;
    QString text;
    qint64 integer = 0;
    double real = 0;
    std::vector<ExprPtr> items;

    Expr() = default;
    Expr(ExprKind k, Position p) : kind(k), pos(std::move(p)) {}
    Expr(const Expr &) = delete;
    Expr &operator=(const Expr &) = delete;
    // Long operator chains make deep left-leaning trees; they are taken
    // apart without recursion.
    ~Expr();
};

enum class StmtKind {
    Empty,
    Assign,   // target := value
    Call,     // target (a designator run for its effect)
    Block,    // body
    If,       // condition, body[0] then, body[1] else (when present)
    While,    // condition, body[0]
    Repeat,   // body, condition
    For,      // variable, value (start), limit, downto, body[0]
    TryExcept,   // body, handler
    TryFinally,  // body, handler
    Raise,    // value (may be null: raise again)
};

struct Stmt;
using StmtPtr = std::unique_ptr<Stmt>;

struct Stmt {
    StmtKind kind = StmtKind::Empty;
    Position pos;
    ExprPtr target;
    ExprPtr value;
    ExprPtr condition;
    ExprPtr limit;
    Name variable;
    bool downto = false;
    std::vector<StmtPtr> body;
    std::vector<StmtPtr> handler;

    Stmt() = default;
    Stmt(StmtKind k, Position p) : kind(k), pos(std::move(p)) {}
};

enum class ParamMode { Value, Var, Const };

struct Param {
    Name name;
    ParamMode mode = ParamMode::Value;
    Name type;
    ExprPtr defaultValue;  // only on a group of one name
};

struct ConstDecl {
    Name name;
    ExprPtr value;
};

// One "a, b: Type;" group of a var section.
struct VarDecl {
    Position pos;
    std::vector<Name> names;
    Name type;
};

struct Routine;
using RoutinePtr = std::unique_ptr<Routine>;

enum class DeclKind { Const, Var, Routine };

// One declaration of a declaration part, in the order written.
struct Decl {
    DeclKind kind = DeclKind::Const;
    Position pos;
    ConstDecl constant;
    VarDecl variable;
    RoutinePtr routine;
};

struct Routine {
    Position pos;           // the word procedure or function
    bool isFunction = false;
    Name name;
    std::vector<Param> params;
    Name resultType;        // empty for a procedure
    std::vector<Decl> decls;
    Position bodyPos;       // its begin
    std::vector<StmtPtr> body;
};

// A main text or a unit: uses, declarations, the block before the final
// "end.".
struct Module {
    QString unit;           // empty for the main text
    std::vector<Name> uses;
    std::vector<Decl> decls;
    Position bodyPos;
    std::vector<StmtPtr> body;
};

// What compile gives: the main text and every unit it reaches, each once,
// in load order (a unit's own units before it).
struct Program {
    Module main;
    std::vector<Module> units;
};

// Indented S-expressions, one statement or declaration a line, for tests
// and the corpus. With positions each node carries "@line:column".
QString dump(const Module &module, bool positions = false);
QString dump(const Program &program, bool positions = false);
QString dumpExpr(const Expr &expr, bool positions = false);

} // namespace script
