#pragma once
// The shared design of the three allocation link dialogs: a line of
// information, the candidate lines of one order in a read-only list, and
// "OK" (or a double-click on a row) to take the focused one. Each dialog
// says which lines it lists and how they show.

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QVariantMap>

#include <functional>

class QLabel;
class QPushButton;

namespace db {
class MemTable;
enum class FieldType;
}

namespace ui {
class TGrid;
class TGridDBTableView;
}

namespace purchasing {

struct AllocationLinkSpec {
    QString formName;
    QString caption;
    // Followed by the code and ")".
    QString infoPrefix;
    bool closeBox = true;
    // Its columns, in order, fill the fields of the list (values bound).
    QString sql;
    struct Field {
        const char *name;
        db::FieldType type;
        int size;
    };
    QList<Field> fields;
    struct Column {
        const char *field;
        const char *caption;
        int width;
    };
    QList<Column> columns;
};

class TAllocationLinkDialog : public QDialog {
    Q_OBJECT
public:
    TAllocationLinkDialog(const AllocationLinkSpec &Spec, const QString &Code, const QVariantMap &Params,
                          QWidget *parent = nullptr);

    // A field of the focused row as a number; 0 when the list is empty.
    double focusedValue(const QString &Field) const;

    QLabel *lblInfo = nullptr;
    ui::TGrid *cxGrid1 = nullptr;
    ui::TGridDBTableView *DBView = nullptr;
    db::MemTable *tblJobAlloc_ = nullptr;
    QPushButton *btnOk = nullptr;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void FormShow();
    void btnOkClick();
    void DBViewCellDblClick();
    AllocationLinkSpec m_spec;
    QString m_code;
    QVariantMap m_params;
    bool m_shown = false;
};

// The open routine of each dialog: nothing (0) when that dialog is open
// already; otherwise the dialog made, shown modally, read by Result and
// released.
double RunAllocationLinkDialog(QPointer<TAllocationLinkDialog> &Instance,
                               const std::function<TAllocationLinkDialog *()> &Make,
                               const std::function<double(TAllocationLinkDialog &)> &Result);

} // namespace purchasing
