#pragma once
// Multi-level trees of parent-child rows (bills of material, sales bills,
// where-used, assets): one statement per node, prepared once for the whole
// tree. A node's caption is "[" + level + "]  " + the first column + three
// blanks, then "( " + value + " )   " for each further column that is not
// hidden. A code already on the path from the root is shown but never
// expanded again, so rows that refer back to an ancestor cannot hang the
// tree.

#include <QColor>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantMap>

#include <functional>

class QTabWidget;
class QTreeWidget;
class QTreeWidgetItem;

namespace common {

struct HierarchyTreeDecl {
    // "Select LINECODE,CODETYPE,LINEDESCRIPTION,PERBATCHQTY,LINEUNIT from BOMLINES"
    QString selectSql;
    QString childKeyField;   // "LINECODE"
    QString parentKeyField;  // "ITEMCODE"
    QString furtherLine = QStringLiteral("where");
    QString orderBy;         // "STEPSEQUENCE,LINENUMBER"
    QStringList hiddenFields;
    // Whether a row's node is expanded further (unset: every row).
    std::function<bool(const QStringList &Names, const QVariantList &Values)> descends;
    // Further parameters of the statement by the level of the rows read
    // (1 for the root's children); unset: none.
    std::function<QVariantMap(int Level)> levelParams;
};

// The caption of a node at Level from its row (hidden columns left out).
QString HierarchyNodeCaption(int Level, const QStringList &Names, const QVariantList &Values,
                             const QStringList &Hidden);
// A value as the tree writes it: a number that would be in exponent form
// with "##############0.######".
QString HierarchyValueText(const QVariant &Value);

// Clears the tree, adds the root (RootCaption, or RootCode when blank),
// fills it from RootCode and expands the root one level. Answers the
// number of nodes below the root.
int FillHierarchyTree(QTreeWidget *Tree, const QString &RootCaption, const QString &RootCode,
                      const HierarchyTreeDecl &Decl);
// The text colour of a tree node at Level: ten colours, repeating.
QColor BomTreeLevelColour(int Level);
// Every node of a filled tree but the selected one in the colour of its
// level; the selected one in the default colour.
void ColourTreeLevels(QTreeWidget *Tree);
// A read-only "Hierarchy Tree" page ("tsHierarchyTree", into Page) added to
// Pages, holding the tree "tvHierarchy", which is coloured by level again
// whenever its selection moves. The tree.
QTreeWidget *AddHierarchyTreePage(QTabWidget *Pages, QWidget *&Page);

} // namespace common
