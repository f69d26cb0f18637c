/*
 * Finds and closes open forms, trims the main window's bars, fills the scheduler's combos and
 * copies field definitions into a memory table. The form functions differ in the test they hand to
 * firstForm or formsWhere, which share one scan order and both pass over pop-ups and tool tips. In
 * the combos an entry's position is the label's or state's own index, so entries must be added in
 * list order.
 */
#include "common/screenutils.h"

#include "common/screenmenus.h"
#include "core/frmmain.h"
#include "platform/db/dataset.h"
#include "platform/ui/eventlabels.h"

#include <QComboBox>
#include <QMenu>
#include <QMetaObject>
#include <QPixmap>
#include <QTabWidget>
#include <QToolBar>

namespace common {

namespace {

// The forms of the program, not its pop-ups and tips.
template <typename Test>
QWidget *firstForm(Test &&test)
{
    for (QWidget *w : core::FormsInScreenOrder())
        if (w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip && test(w))
            return w;
    return nullptr;
}

template <typename Test>
QList<QWidget *> formsWhere(Test &&test)
{
    // Gathered into a list of its own, so that a caller can close the forms without disturbing the
    // scan.
    QList<QWidget *> forms;
    for (QWidget *w : core::FormsInScreenOrder())
        if (w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip && test(w))
            forms << w;
    return forms;
}

bool isInquiry(const QWidget *w)
{
    return core::FormClassName(w) == QLatin1String("TfrmInquiry");
}

bool isEditView(const QWidget *w)
{
    return core::FormClassName(w) == QLatin1String("TfrmEditForm");
}

// Letter case counts wherever this name is tested, unlike in FindFormByName.
const QString kEditForm = QStringLiteral("frmEditForm");

QIcon swatch(const QColor &colour)
{
    QPixmap picture(16, 16);
    picture.fill(colour);
    return QIcon(picture);
}

} // namespace

QWidget *FindFormByName(const QString &Name)
{
    const QString name = Name.trimmed();
    // An empty name would otherwise match the first form that has no object name.
    if (name.isEmpty())
        return nullptr;
    return firstForm([&](QWidget *w) { return w->objectName().compare(name, Qt::CaseInsensitive) == 0; });
}

QWidget *FindFormByCaption(const QString &Caption)
{
    return firstForm([&](QWidget *w) { return w->windowTitle() == Caption; });
}

int GetActivePageIndex(const QTabWidget *PageControl)
{
    return PageControl ? PageControl->currentIndex() : -1;
}

QWidget *FindInquiryForm(const QString &Caption)
{
    return firstForm([&](QWidget *w) { return isInquiry(w) && w->windowTitle() == Caption; });
}

void CloseAllInquiries()
{
    // A form may refuse to close; the loop goes on to the next one regardless.
    for (QWidget *w : formsWhere(isInquiry))
        w->close();
}

int CountEditViewForms()
{
    // The whole name is compared, so an edit view named frmEditForm_1 is counted while frmEditForm
    // is not.
    return int(formsWhere([](QWidget *w) { return isEditView(w) && w->objectName() != kEditForm; }).size());
}

bool IsEditViewFormOpen()
{
    return firstForm([](QWidget *w) { return w->objectName() == kEditForm; }) != nullptr;
}

bool CloseEditViewForm()
{
    // Part of the name is enough here, so frmEditForm_1 is closed if it comes before frmEditForm
    // in screen order.
    QWidget *form = firstForm([](QWidget *w) { return w->objectName().contains(kEditForm); });
    if (!form)
        return false;
    // An edit view running its script stops it before it goes.
    if (form->metaObject()->indexOfMethod("StopScript()") >= 0)
        QMetaObject::invokeMethod(form, "StopScript", Qt::DirectConnection);
    // The direct call above has returned by now, so StopScript is done before the form gets its
    // close event. The answer is true once a form was found, even if it refuses to close.
    form->close();
    return true;
}

void RemoveEditViewMenuItem(const QString &Caption)
{
    core::TfrmMain *main = core::frmMain();
    if (!main || !main->mnuSMEditViews)
        return;
    // The menu text may carry accelerator ampersands, so they are stripped before the comparison;
    // Caption is expected without them.
    for (QAction *a : main->mnuSMEditViews->actions())
        if (!a->isSeparator() && StripCaptionAmpersands(a->text()) == Caption) {
            main->mnuSMEditViews->removeAction(a);
            // The entry has left the menu already, but its deletion waits for the event loop, so a
            // signal handler of that same entry can finish first.
            a->deleteLater();
            return;
        }
}

void HideQuickLaunchBar()
{
    if (core::TfrmMain *main = core::frmMain(); main && main->QuickLaunchBar)
        main->QuickLaunchBar->setVisible(false);
}

void FillEventLabelCombo(QComboBox *ImageCombo, const ui::SchedulerEvent *Event)
{
    if (!ImageCombo)
        return;
    ImageCombo->clear();
    const QList<ui::EventLabel> &labels = ui::eventLabels();
    for (const ui::EventLabel &label : labels)
        ImageCombo->addItem(swatch(label.colour), label.caption, label.colour);
    if (!Event)
        return;
    // The fallback differs from GetEventLabelIndex, which answers 0. With three labels, an event
    // in the third one's colour selects 2 and an unlisted colour selects 1.
    int chosen = 1;
    for (int i = 0; i < labels.size(); ++i)
        if (labels.at(i).colour == Event->labelColour) {
            chosen = i;
            break;
        }
    ImageCombo->setCurrentIndex(chosen);
}

void FillEventStateCombo(QComboBox *ImageCombo, const ui::SchedulerEvent *Event)
{
    if (!ImageCombo)
        return;
    ImageCombo->clear();
    // Free shows blank, the others in growing strength.
    static const QColor pictures[] = {QColor(Qt::white), QColor(QStringLiteral("#a0c4ff")), QColor(QStringLiteral("#2060c0")),
                                      QColor(QStringLiteral("#8040a0"))};
    // Captions and pictures are matched by position, and pictures holds four colours, so a state
    // added to the captions needs its colour added above.
    const QStringList &states = ui::eventStateCaptions();
    for (int i = 0; i < states.size(); ++i)
        ImageCombo->addItem(swatch(pictures[i]), states.at(i), i);
    // A state outside the list leaves the selection as the refill made it.
    if (Event && Event->state >= 0 && Event->state < states.size())
        ImageCombo->setCurrentIndex(Event->state);
}

QColor GetEventLabelColor(int Index)
{
    const QList<ui::EventLabel> &labels = ui::eventLabels();
    return Index >= 0 && Index < labels.size() ? labels.at(Index).colour : QColor();
}

int GetEventLabelIndex(const QColor &Colour)
{
    const QList<ui::EventLabel> &labels = ui::eventLabels();
    for (int i = 0; i < labels.size(); ++i)
        if (labels.at(i).colour == Colour)
            return i;
    return 0;
}

void LoadMemDataFieldsFromFile(db::MemTable &MemData, const QString &FileName)
{
    db::MemTable file;
    file.loadFromFile(FileName);
    file.open();
    const QVector<db::FieldDef> defs = file.fieldDefs();
    // The file has been loaded and its definitions taken before MemData is touched, so a file that
    // throws leaves MemData as it was. Nothing here opens MemData again; that is left to the
    // caller.
    if (MemData.isActive())
        MemData.close();
    MemData.clearFieldDefs();
    for (const db::FieldDef &f : defs)
        MemData.addField(f.name, f.type, f.size, f.scale);
}

} // namespace common
