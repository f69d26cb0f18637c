#pragma once
// "Multiple Companies": the companies of the installation as the company
// file "multico.dat" in the program folder lists them (the default company,
// the database found at start, is not a row of it). Every post and every
// delete writes the whole file again, so that the other screens and the
// change of company read what this screen shows.

#include "platform/ui/screenform.h"

#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class QPushButton;

namespace db {
class MemTable;
}

namespace ui {
struct ButtonEditorItem;
}

namespace setup {

// The layout of the company file, on an unopened table.
void DefineCompanyFileFields(db::MemTable &table);
// Loads the company file into the table (defined and open, empty when the
// file is missing).
void OpenCompanyFile(db::MemTable &table);

// Why a company-file row may not be posted, in the order the user is told;
// empty when it may. KnownIDs are the IDs of the file as loaded.
QString CompanyFileRowRefusal(const QString &CompanyID, const QString &DatabasePath, bool NewRow,
                              const QStringList &KnownIDs);

// The browse dialog of "Database Filename": the chosen file, empty when
// cancelled. StartFolder is where it opens.
using CompanyDatabasePrompt = std::function<QString(QWidget *parent, const QString &StartFolder)>;
CompanyDatabasePrompt &companyDatabasePrompt();

// The address of the demonstration database: the maker's download location
// (an installation setting), the product name in capitals, the version
// text and "-DEMO.zip".
QString DemonstrationDatabaseAddress();

class TfrmMultiComp : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmMultiComp(QWidget *parent = nullptr);
    ~TfrmMultiComp() override;

    // The browse button of Database Filename (F3 too).
    void browseDatabaseFile();
    // Whether the file holds at least one company.
    bool hasEntries() const;

    db::MemTable *tblCompany_ = nullptr;
    QLabel *lblNote = nullptr;
    QPushButton *btnDemo = nullptr;
    QPushButton *btnClose = nullptr;

protected:
    void acAddExecute() override;
    void acSaveExecute() override;
    void acCancelExecute() override;
    void acDeleteExecute() override;
    void closeEvent(QCloseEvent *event) override;

private:
    void applyActionStates();
    void writeCompanyFile();
    QStringList m_knownIDs;
    std::unique_ptr<ui::ButtonEditorItem> m_fileEditor;
    bool m_closed = false;
};

// The note of a shared installation, shown above the list and on the copy
// screen.
extern const QString kSharedAccessNote;

void ShowMultiCompanies();
// Whether the company file holds a company (the screen is made, not shown).
bool CompanyFileHasEntries();

} // namespace setup
