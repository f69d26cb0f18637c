#pragma once
// The report preview: our own page view over prepared pages. It draws only
// the page shown, with the pages' own drawing routine, and maps a click
// back to the object under it. Zoom, navigator, find, outline, print,
// open and save of ".fp3" files, exports and page setup, with the buttons
// and hooks of a PreviewSession. The widget embeds in any screen; the
// dialog around it is the modal preview of a report run.

#include "viewer.h"

#include <QDialog>
#include <QPointer>
#include <QWidget>
#include <optional>

class QAction;
class QIODevice;
class QLabel;
class QLineEdit;
class QMenu;
class QScrollArea;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;

namespace report {

class PageCanvas;

class ReportPreview : public QWidget {
    Q_OBJECT
public:
    enum class ZoomMode { WholePage, PageWidth, Factor };
    struct Match {
        int page = -1, item = -1;
    };

    explicit ReportPreview(QWidget *parent = nullptr);
    ~ReportPreview() override;

    // The host's session: its pages (not owned), buttons, added buttons and
    // handlers. The preview sets the session's pagesChanged to show the
    // pages again; the session outlives the preview or is cleared first.
    void setSession(PreviewSession *session);
    // Pages of the host, not owned, without a session.
    void setPages(const PreparedReport *pages);
    // Prepared pages read from a stream (an embedded preview); the
    // preview keeps its own copy. False with Error set when the bytes are
    // no prepared report; the pages shown stay.
    bool loadFromStream(QIODevice &device, QString *error);
    bool loadFromBytes(const QByteArray &bytes, QString *error);
    // Reads the pages again after the host prepared them again; the page
    // shown stays where the report still has it.
    void pagesChanged();

    const PreparedReport *pages() const;
    int pageCount() const;
    int currentPage() const { return m_page; } // 0-based
    // False, and the page stays, for a page outside the report.
    bool showPage(int index);

    ZoomMode zoomMode() const { return m_zoomMode; }
    double zoom() const { return m_zoom; }
    void setZoomMode(ZoomMode mode);
    void setZoom(double factor);

    // The next match after the current one, over every page, wrapping
    // once; the page shown and the match marked. False when none.
    bool find(const QString &text);
    Match currentMatch() const { return m_match; }

    QToolBar *toolBar() const { return m_toolBar; }
    QAction *action(const QString &objectName) const;
    // The button of an action on either bar; nullptr when not on one.
    QWidget *buttonOf(QAction *action) const;
    QTreeWidget *outlineTree() const { return m_outline; }
    QWidget *pageWidget() const;
    // The point of the page widget where a point of page Page, in mm, is
    // drawn (the tests click there).
    QPoint pointOf(const QPointF &mm) const;
    // The text of the page counter ("1 of 4").
    QString pageCounterText() const;

    // The commands, as the buttons run them.
    void printReport();
    void openFile();
    void saveFile();
    void exportAs(const QString &kind);
    void quickExport();
    void pageSetup();
    void editPage();

private:
    friend class PageCanvas;
    void buildToolBar();
    void applyButtons();
    void showPagesFresh();
    void rebuildOutline();
    void updateCounter();
    void layoutCanvas();
    double pixelsPerMm() const;
    void clickedAt(const QPointF &mm, Qt::MouseButton button);
    void tell(const QString &text) const;
    QString askSavePath(const QString &title, const QString &filter, const QString &suffix);

    PreviewSession *m_session = nullptr;
    const PreparedReport *m_hostPages = nullptr;
    std::optional<PreparedReport> m_ownPages;
    int m_page = 0;
    ZoomMode m_zoomMode = ZoomMode::WholePage;
    double m_zoom = 1;
    Match m_match;
    QString m_lastFind;

    QToolBar *m_toolBar = nullptr;
    QToolBar *m_navBar = nullptr;
    QScrollArea *m_scroll = nullptr;
    PageCanvas *m_canvas = nullptr;
    QTreeWidget *m_outline = nullptr;
    QLineEdit *m_pageEdit = nullptr;
    QLabel *m_counter = nullptr;
    QLineEdit *m_findEdit = nullptr;
    QMenu *m_exportMenu = nullptr;
    QList<QAction *> m_hostActions;
    QList<QAction *> m_navigator;

protected:
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The modal preview of a report run.
class ReportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    explicit ReportPreviewDialog(QWidget *parent = nullptr);
    ~ReportPreviewDialog() override;
    ReportPreview *preview() const { return m_preview; }

protected:
    void done(int result) override;

private:
    ReportPreview *m_preview;
};

// The export kinds of the preview's menu, by the names the exports use.
QStringList previewExportKinds();
// Writes the pages as Kind ("PDF", "CSV" …) to Path.
bool exportByKind(const PreparedReport &report, const QString &kind, const QString &path, QString *error);

// The settings key of the preview's and designer's own settings.
QString viewerSettingsKey(const QString &value);

} // namespace report
