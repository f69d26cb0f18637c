#pragma once
// The 'Code' editor of a line typed by hand on a receipt without order and
// on a direct supplier invoice line: its pick list and second button by
// the line's code type, the supplier's catalogue for a catalogue line, the
// typed code checked against its master (which may offer to create it),
// and the wait for the item or descriptor master screen that check opened
// for a code not yet on file.
//
// The page that owns the editor keeps its own field handling; it tells
// this editor the line's code type and hands it the code change of an
// item or descriptor code, and gets the code back when the master saved it.

#include <QObject>
#include <QPointer>
#include <QTimer>

#include <functional>
#include <memory>

class QWidget;

namespace db {
class DataSet;
}

namespace ui {
class TButtonEdit;
struct ButtonEditorItem;
}

namespace purchasing {

// The shown master screen of that form name ("frmItemMaster"), or null;
// whether its record is being edited.
QWidget *OpenMasterScreen(const QString &FormName);
bool MasterBeingEdited(QWidget *Screen);

// A typed code of the line's lookup checked as the code editors check it
// (DuplicateError, which may offer to create it): true refuses it with
// Message; an accepted Value becomes the code as stored. A lookup of 0 or
// a blank value is not checked.
bool CheckTypedLineCode(int Lookup, QString &Value, QString &Message);

struct TypedLineCodeHooks {
    // The line the editor edits, and the supplier of its receipt or batch.
    std::function<db::DataSet &()> Line;
    std::function<QString()> Supplier;
    // Runs Write with the page's own handling of field changes held off.
    std::function<void(const std::function<void()> &Write)> Quietly;
    // The code on the line is to be taken again (the master saved it).
    std::function<void()> CodeChange;
    // A code was picked (a catalogue line: with its fill already written).
    std::function<void(bool Catalogue)> Picked;
};

class TTypedLineCode : public QObject {
    Q_OBJECT
public:
    TTypedLineCode(ui::TButtonEdit *Edit, QWidget *Screen, TypedLineCodeHooks Hooks);
    ~TTypedLineCode() override;

    // The editor's lookup, buttons and check for the code type.
    void applyType(const QString &CodeType);
    // A changed item code not in ITEMMASTER (a descriptor code not in
    // DESCRIPTORMASTER): the code is marked and the 500 ms timer started;
    // true while the line waits for the master screen.
    bool watchMissing(const QString &CodeType, const QString &Code);
    // The supplier's catalogue line of Code (blank: the user's pick) written
    // into the line: the code (held off), LINKEDCATALOGUENAME, TAXCODE,
    // LINEUNIT and LINEDESCRIPTION; false when none was taken.
    bool pickCatalogue(const QString &Code);
    // The editor's buttons: 0 the pick, 1 the master screen at the code.
    void buttonClick(int Button);

    bool ItemCodeMissing = false;
    bool DescriptorCodeMissing = false;
    QTimer ItemTimer;
    QTimer DescriptorTimer;

private:
    void missingCodeTimer(bool Item);
    void writeCode(const QString &Code);
    QString codeType() const;
    QPointer<ui::TButtonEdit> m_edit;
    QPointer<QWidget> m_screen;
    TypedLineCodeHooks m_hooks;
    std::unique_ptr<ui::ButtonEditorItem> m_codeItem;
    std::unique_ptr<ui::ButtonEditorItem> m_catalogueItem;
    bool m_masterRaised = false;
};

} // namespace purchasing
