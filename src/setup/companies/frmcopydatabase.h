#pragma once
// "Copy / Create  Company": a new company database, either a full copy of
// a company's database or a new database with the structure of the
// company database and the base data of the installation, recorded in the
// company file once it is made.

#include "platform/ui/screenform.h"

#include <QMap>
#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace setup {

// The save dialog of "New Database Filename": the chosen file, empty when
// cancelled.
using NewDatabasePrompt = std::function<QString(QWidget *parent)>;
NewDatabasePrompt &newDatabasePrompt();

// What stops "OK" before any work, in the order the user is told; empty
// when it may go on. The checks that need the program folder come after.
QString CopyDatabaseInputRefusal(const QString &CompanyID, const QString &DatabaseFile);

// The lines between the line holding "<BODY>" and the one holding
// "</BODY>" (tags in any letter case), each followed by a line break.
QString TemplatePageBody(const QString &Html);

// The public key of the data templates' signer: the installation setting
// "TemplatePublicKey" (base64).
QByteArray TemplatePublicKey();
// The template page at PagePath, when its signature (base64, at
// PagePath + ".sig") verifies with the public key; empty otherwise.
QString FetchVerifiedTemplate(const QString &PagePath);

class TfrmCopyDatabase : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmCopyDatabase(QWidget *parent = nullptr);

    void browseDatabaseFile();
    // Ticking "Apply an online Data Template": the list of the site.
    void listTemplates();
    void btnOKClick();

    QRadioButton *rbCopy = nullptr;
    QRadioButton *rbCreateNew = nullptr;
    QComboBox *cbxCompany = nullptr;
    QLineEdit *edtCompanyID = nullptr;
    QLabel *lblComputerName = nullptr;
    QLineEdit *edtComputerName = nullptr;
    QLineEdit *edtDatabaseFile = nullptr;
    QPushButton *btnBrowse = nullptr;
    QCheckBox *chbxTemplate = nullptr;
    QComboBox *cbxTemplate = nullptr;
    QLabel *lblNote = nullptr;
    QPushButton *btnOK = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void runOK();
    void modeChanged();
    QMap<QString, QString> m_templates;
    bool m_single = true;
};

void ShowCopyDatabase();

} // namespace setup
