#pragma once
// The layout designer: pages as tabs, bands as labelled strips, objects
// drawn where they print; bands and objects added, removed, moved and sized
// with the mouse or the arrow keys on a millimetre grid, aligned and
// undone; a property editor for every attribute of the format, an
// expression editor, the data tree of the host's datasets, variables,
// functions and the system values, the layout's script, a preview over
// the host's data, and the "File" menu with the host's hooks.

#include "viewer.h"

#include <QDialog>
#include <QPointF>

class QAction;
class QMenu;
class QMenuBar;
class QPlainTextEdit;
class QTabWidget;
class QTableWidget;
class QTreeWidget;

namespace report {

class DesignCanvas;

// Where a band sits in its page, for the designer's strips.
struct DesignBand {
    Band *band = nullptr;
    QString kind;       // "Page header", "Master data" …
    QString dataSet;    // data bands
    DataBand *data = nullptr;   // the data band a data strip shows
    GroupBand *group = nullptr; // the group a group strip belongs to
    double top = 0;     // mm from the canvas's top, of the band's area
};

class ReportDesigner : public QDialog, public DesignerControl {
    Q_OBJECT
public:
    // The "File" entries by index, as the host counts them.
    enum FileEntry { FileNew = 0, FileNewReport = 1, FileOpen = 2, FileSave = 3, FileSaveAs = 4 };
    static constexpr int kRecentTag = 100;

    ReportDesigner(DesignerSession &session, QWidget *parent = nullptr);
    ~ReportDesigner() override;

    // DesignerControl
    void clickFileEntry(int index) override;
    void setFileEntryEnabled(int index, bool enabled) override;
    void removeFileEntriesTagged(int tag) override;
    void setNewReportAllowed(bool allowed) override;
    void setModified(bool modified) override;
    void reload(const Layout &layout, const QString &fileName) override;

    bool isModified() const { return m_modified; }
    Layout &editedLayout() { return *m_session.layout; }
    QString fileName() const { return m_session.fileName; }
    QList<QAction *> fileEntries() const;
    QMenu *fileMenu() const { return m_fileMenu; }
    QTreeWidget *dataTree() const { return m_dataTree; }
    QTableWidget *properties() const { return m_properties; }
    QTabWidget *pageTabs() const { return m_tabs; }
    QWidget *canvas() const;
    QAction *action(const QString &objectName) const;

    // The strips of the page shown, top to bottom.
    QVector<DesignBand> bands();
    int currentPage() const;
    // Selection: a band (by strip) and objects of it.
    void selectBand(int strip);
    void selectObject(int strip, int object, bool add = false);
    int selectedBand() const { return m_band; }
    QVector<int> selectedObjects() const { return m_objects; }
    ReportObject *selectedObject();

    // The commands, as the menus and keys run them.
    void newFromTemplate();
    void newReport();
    void openLayout();
    bool save(bool saveAs);
    void insertObject(ObjectKind kind);
    void addBand(const QString &kind);
    void removeBand();
    void moveBand(int step);
    void removeSelection();
    void moveSelection(double dx, double dy);
    void resizeSelection(double dw, double dh);
    void align(Qt::Alignment edge);
    void undo();
    void editExpression();
    void previewLayout();
    // A field dropped onto the page at Mm (canvas coordinates): a text
    // "[DATASET.FIELD]" in the band under it. False when no band is there.
    bool dropField(const QString &expression, const QPointF &mm);
    double gridSize() const { return m_grid; }
    void setGridSize(double mm);
    // The point of the canvas where a point in mm (canvas coordinates) is.
    QPoint pointOf(const QPointF &mm) const;
    QPointF mmOf(const QPoint &point) const;

protected:
    void showEvent(QShowEvent *event) override;
    void done(int result) override;

private:
    friend class DesignCanvas;
    ReportPage *currentPagePtr();
    void placeCanvas();
    void moveBy(double dx, double dy);
    void resizeBy(double dw, double dh);
    QString uniqueBandName(const QString &base) const;
    void buildMenus();
    void buildDataTree();
    void rebuild();
    void refreshProperties();
    void changed();
    void remember();
    void applyProperty(int row, const QString &value);
    void addRecent(const QString &path);
    void startLayout(Layout layout, const QString &fileName);
    ReportObject defaultObject(ObjectKind kind) const;
    QString uniqueName(const QString &base) const;
    double snap(double mm) const;
    void tell(const QString &text) const;

    DesignerSession &m_session;
    QVector<Layout> m_undo;
    bool m_modified = false;
    bool m_newAllowed = true;
    bool m_shown = false;
    bool m_filling = false;
    double m_grid = 1;
    int m_band = -1;
    QVector<int> m_objects;

    QMenuBar *m_menuBar = nullptr;
    QMenu *m_fileMenu = nullptr;
    QList<QAction *> m_fileEntries;
    QTabWidget *m_tabs = nullptr;
    DesignCanvas *m_canvas = nullptr;
    QPlainTextEdit *m_script = nullptr;
    QTreeWidget *m_dataTree = nullptr;
    QTableWidget *m_properties = nullptr;
};

} // namespace report
