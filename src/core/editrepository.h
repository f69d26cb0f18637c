#pragma once
// The edit repository: named editor definitions that screens bind to by
// name. It holds the drop-down editors whose items are the allowed values
// of a database domain (tag 4000, named after the domain), and names the
// six button editors of the lookup fields. Those editors and their shared
// handlers are the common routines' (common/lookupeditors.h), which
// implement the lookups: the program installs them at start, and an editor
// finds its item by name with the editors of the user interface.
//
// A lookup field of a screen is declared by binding its column, row or
// edit to one of the button editors and putting its lookup number into the
// tag; everything else (F3 and the button opening the pick list, the
// choice written into the field, the check of a typed code, dependent
// lookups, the type-ahead list) is the editors' work:
//
//     ColumnDecl{.field = "SUPPLIER", .caption = "Supplier", .tag = 1001,
//                .properties = core::RepositoryEditor(core::kGridOneButtonLookup)}
//     FieldDecl{.field = "LOCATIONCODE", .caption = "Location", .tag = 1003,
//               .properties = core::RepositoryEditor(core::kGridOneButtonLookup)}
//     auto *edit = new ui::TButtonEdit(form);
//     edit->setRepositoryItem(core::kEditTwoButtonLookup);
//     edit->setTag(1015);
//     edit->setDataBinding(qryMasterEntry_, "CUSTOMER");
//
// A parameterised lookup (3000 and up) names its parameter source in the
// first button's caption: "DS;dataset;FIELD" (a field of a dataset of the
// form) or "ST;editor" (the value of an editor of the form), with a fourth
// item "NOVAL" to switch the check of typed values off.

#include "platform/ui/grideditors.h"

#include <QList>
#include <memory>
#include <vector>
#include <QString>
#include <QStringList>

namespace core {

struct RepositoryComboEditor {
    QString name;
    int tag = 0;
    QStringList items;
};

// The button editors of the lookup fields (common/lookupeditors.h).
inline const QString kGridOneButtonLookup = QStringLiteral("GridOneButtonLookup");
inline const QString kGridOneButtonLookupReadOnly = QStringLiteral("GridOneButtonLookupReadOnly");
inline const QString kParamGridOneButtonLookup = QStringLiteral("ParamGridOneButtonLookup");
inline const QString kEditTwoButtonLookup = QStringLiteral("EditTwoButtonLookup");
inline const QString kEditOneButtonLookup = QStringLiteral("EditOneButtonLookup");
inline const QString kEditLookupAndScan = QStringLiteral("EditLookupAndScan");
// The check combos: values separated by commas, shown as their captions.
inline const QString kGridCheckCombo = QStringLiteral("GridCheckCombo");
inline const QString kStdCheckComboProperties = QStringLiteral("StdCheckComboProperties");
// A text editor in which a typed "'" becomes "`" (common/lookupeditors.h).
inline const QString kDeQuoteText = QStringLiteral("DeQuoteText");
// A hyperlink cell whose click opens a new message to its address
// (common/hyperlinks.h).
inline const QString kEmailHyperLink = QStringLiteral("EmailHyperLink");
// A computer's name chosen through its ellipsis button (common/lookupeditors.h).
inline const QString kComputerBrowser = QStringLiteral("ComputerBrowser");

class EditRepository {
public:
    // The editors of the system, in their order.
    EditRepository();
    ~EditRepository();
    EditRepository(const EditRepository &) = delete;
    EditRepository &operator=(const EditRepository &) = delete;

    QList<RepositoryComboEditor> &comboEditors() { return m_combos; }
    const QList<RepositoryComboEditor> &comboEditors() const { return m_combos; }
    RepositoryComboEditor *findCombo(const QString &name);
    void addCombo(const RepositoryComboEditor &editor) { m_combos << editor; }

    // Sets the tags of EditOneButtonLookup and EditTwoButtonLookup (those
    // installed) back to 0, so their next entry fills them again for the
    // company now open; the table names are read again too.
    void ResetLookupEditorTags();

    // What ComboTableNames and ComboFieldNames offer as they open: the
    // company's tables (system tables and views left out), and the
    // columns of a table but its blobs, in their order.
    static QStringList CompanyTableNames();
    static QStringList TableFieldNames(const QString &Table);

    // Tag of the editors whose items come from the domain they are named after.
    static constexpr int DomainTag = 4000;

    // The shared currency editor: its display mask is the company's currency
    // symbol with the display decimals, set by each load of the company
    // settings.
    ui::EditorProperties CurrencyEditor;

private:
    QList<RepositoryComboEditor> m_combos;
    std::vector<std::unique_ptr<ui::CheckComboItem>> m_checkCombos;
    std::vector<std::unique_ptr<ui::ComboEditorItem>> m_openedCombos;
    std::unique_ptr<ui::ButtonEditorItem> m_additionalButton;
    bool m_printersRead = false;
};

// The properties of a grid column or vertical-grid row edited through a
// button editor or check combo of the repository; FirstButtonCaption gives a
// parameterised lookup its parameter source.
ui::EditorProperties RepositoryEditor(const QString &Name, const QString &FirstButtonCaption = QString());

} // namespace core
