#pragma once
// "Graphical Plant View": a drawing of the plant whose text objects stand
// for labour codes or departments (the user-data lines RESOURCELEVEL= and
// RESOURCECODE=). Each bound object shows, and is filled with the colour
// of, its loading in the chosen day or week of the firm or planned
// schedule; a click lists the scheduled work behind it. With "Edit Mode"
// an object can be bound to another code, which saves the drawing file.

#include "platform/ui/screenform.h"

#include <QDate>
#include <QPointer>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QMenu;
class QPushButton;

namespace ui {
class TFlexCanvas;
struct FlexObject;
}

namespace inventory {

// The period (1 up) that date D falls in from the first period's start S:
// whole days from S plus 1 for "Date", whole weeks for "Week Start".
int PlantPeriodOf(const QString &DateMode, const QDate &S, const QDate &D);
// What a bound object reads: "CODE - 100% (8 hrs / 8 hrs)", the figures as
// given (empty ones stay empty).
QString PlantObjectText(const QString &Code, const QString &Percent, const QString &Loading,
                        const QString &Capacity);
// The program that edits plant drawings, in the program folder.
QString PlantDesignerProgram();

class TfrmGraphicalPlantView : public ui::TScreenForm {
    Q_OBJECT
public:
    explicit TfrmGraphicalPlantView(const QString &PlantFile, QWidget *parent = nullptr);
    ~TfrmGraphicalPlantView() override;

    // Reads the drawing file; false with Reason when it cannot be.
    bool loadPlant(QString &Reason);
    // The 30 dates of the schedule and date mode, the first one chosen.
    void fillDateList();
    // Every bound object's text and fill from the chosen period.
    void colourPlant();
    // The menu actions.
    void assignCode(bool Department);
    void editPlantView();
    void refreshPlant();

    const QString &plantFile() const { return m_plantFile; }
    // The object a right click in edit mode remembered (-1: none).
    int rememberedObject() const { return m_remembered; }

    QComboBox *cbxSchedule = nullptr;
    QComboBox *cbxDateMode = nullptr;
    QComboBox *cbxDate = nullptr;
    QCheckBox *chkEditMode = nullptr;
    QLabel *lblLastUpdated = nullptr;
    QPushButton *btnClose = nullptr;
    ui::TFlexCanvas *Flex = nullptr;
    // "Edit Plant View", "Refresh"; on an object "Assign Labour Code",
    // "Assign Department Code".
    QMenu *pmnuPlant = nullptr;
    QMenu *pmnuObject = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void objectClicked(ui::FlexObject *Object, Qt::MouseButton Button, const QPoint &GlobalPos);
    void canvasContext(const QPoint &GlobalPos);
    void drillDown(const ui::FlexObject &Object);
    QString table() const;
    QDate chosenDate() const;

    QString m_plantFile;
    QDate m_start;
    int m_remembered = -1;
    bool m_shownOnce = false;
};

// Opens the view on the replenishment rules' plant file, or brings the
// open one to the front; "Please set a filename in the Replenishment
// Rules" when that file does not exist.
void ShowGraphicalPlantView();
TfrmGraphicalPlantView *GraphicalPlantView();

} // namespace inventory
