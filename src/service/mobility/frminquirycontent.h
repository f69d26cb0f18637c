#pragma once
// "Content Creation": a new inquiry of an inquiry pack, from scratch or as a
// copy of an inquiry of any pack (the database makes the copy).

#include <QDialog>

class QLineEdit;
class QPushButton;
class QRadioButton;
class QToolButton;

namespace service {

// The database copies the inquiry (its pack, type and name) with its
// statistics under the target pack, at the end of that pack's inquiries.
void CopyInquiryContent(const QString &PackName, const QString &InquiryType, const QString &InquiryName,
                        const QString &NewPackName);

class TfrmInquiryContent : public QDialog {
    Q_OBJECT
public:
    explicit TfrmInquiryContent(const QString &TargetPack, QWidget *parent = nullptr);

    // The answer of the inquiry lookup ("pack;type;name") taken into the box.
    void takeInquiry(const QString &Answer);
    bool fromScratch() const { return m_fromScratch; }

    QRadioButton *rbScratch = nullptr;
    QRadioButton *rbCopy = nullptr;
    QLineEdit *edtInquiryName = nullptr;
    QToolButton *btnSelectInquiry = nullptr;
    QPushButton *btnCreate = nullptr;
    QPushButton *btnCancel = nullptr;

private:
    void optionChanged();
    void btnCreateClick();
    QString m_target;
    QString m_sourcePack;
    QString m_sourceType;
    bool m_fromScratch = true;
};

// Whether "Create" was pressed, and whether "Create from scratch" was the
// option chosen.
struct NewInquiryAnswer {
    bool created = false;
    bool fromScratch = false;
};
NewInquiryAnswer ShowNewInquiryContent(const QString &TargetPack);

} // namespace service
