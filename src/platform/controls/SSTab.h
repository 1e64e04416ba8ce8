#pragma once

#include <QWidget>

#include <vector>

class QFrame;
class QTabBar;

namespace controls {

// The tabbed dialog control: a tab strip across the top and one page per
// tab. A page covers the whole control, so the controls on it are placed in
// the control's own coordinates, below the strip, as the classic control
// placed them. Tabs are numbered from 0. Click is raised whenever the shown
// tab changes (by the user or by code), with the tab shown before.
class SSTab : public QWidget {
    Q_OBJECT

public:
    explicit SSTab(QWidget* parent = nullptr);

    // Adds a tab and returns its page, on which the tab's controls go.
    QWidget* addTab(const QString& caption);
    QWidget* page(int tab) const;
    int Tabs() const;

    int Tab() const;
    void setTab(int tab);

    QString TabCaption(int tab) const;
    void setTabCaption(int tab, const QString& caption);
    bool TabVisible(int tab) const;
    // Hiding the shown tab shows the next visible one.
    void setTabVisible(int tab, bool visible);
    bool TabEnabled(int tab) const;
    void setTabEnabled(int tab, bool enabled);

signals:
    void Click(int PreviousTab);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void showPage(int tab);
    void checkTab(int tab) const;

    QTabBar* m_bar;
    QFrame* m_panel;
    std::vector<QWidget*> m_pages;
    int m_shown = -1;
};

} // namespace controls
