#pragma once
// The window shown while a report prepares: the page reached and a Cancel
// button. Made on the stack around ReportEngine::prepare on the desktop;
// the queue and the web service prepare without it.

#include <QElapsedTimer>
#include <QWidget>

class QLabel;
class QPushButton;

namespace report {

class ReportEngine;

class PrepareProgress : public QWidget {
    Q_OBJECT
public:
    // Shows the window and becomes the engine's progress handler until it
    // is destroyed.
    explicit PrepareProgress(ReportEngine &engine, const QString &title, QWidget *parent = nullptr);
    ~PrepareProgress() override;
    PrepareProgress(const PrepareProgress &) = delete;
    PrepareProgress &operator=(const PrepareProgress &) = delete;

    // Cancel (the button, Escape or closing the window) stops preparing
    // at the next band, as the layout's Terminate does; the caller then
    // shows, prints, mails and archives nothing.
    bool cancelled() const { return m_cancelled; }
    void cancel();
    QPushButton *cancelButton() const { return m_cancel; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    void pageBegun(int page);

    ReportEngine &m_engine;
    QLabel *m_label = nullptr;
    QPushButton *m_cancel = nullptr;
    QElapsedTimer m_sinceUpdate;
    bool m_cancelled = false;
};

} // namespace report
