#pragma once
// "Standalone Solutions": the solutions published through the companion
// web API for devices that never reach this database, each the package of
// one employee's mobile settings and data, and the upload of its next
// version.
//
// The upload asks for the solution provider's password, checks the id and
// the password with the API, posts the package and, once the API took it,
// stores the new version, its date and time and the private code the API
// gave for the client. A refusal shows its message and changes nothing.

#include "common/recordscreen.h"

class QPushButton;

namespace service {

class TfrmStandaloneSolutions : public common::TRecordScreen {
    Q_OBJECT
public:
    explicit TfrmStandaloneSolutions(QWidget *parent = nullptr);
    ~TfrmStandaloneSolutions() override;

    // "Upload Solution Package" and "Copy to clipboard" of the Detail page.
    void btnUploadClick();
    void btnCopyCodeClick();

    QPushButton *btnUpload = nullptr;
    QPushButton *btnCopyCode = nullptr;

protected:
    void updateActions() override;

private:
    static common::RecordScreenSpec solutionsSpec();
    void upload();
};

// Modal.
void ShowStandaloneSolutions();

} // namespace service
