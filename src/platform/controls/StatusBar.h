#pragma once

#include <QStatusBar>

#include <vector>

class QLabel;

namespace controls {

// The status bar by its panels, numbered from 1, each with a text and a key.
class StatusBar : public QStatusBar {
    Q_OBJECT

public:
    explicit StatusBar(QWidget* parent = nullptr);

    // Appends a panel and returns its number. A key that is already used
    // raises error 35602.
    int AddPanel(const QString& key = {}, const QString& text = {});
    int PanelCount() const;
    // The panel's number for a key (letter case ignored); 0 when none.
    int PanelIndex(const QString& key) const;
    // Panel `index` from 1; error 35600 outside 1 .. PanelCount.
    QString PanelText(int index) const;
    void setPanelText(int index, const QString& text);
    QString PanelKey(int index) const;

private:
    struct Panel {
        QString key;
        QLabel* label;
    };
    const Panel& panel(int index) const;

    std::vector<Panel> m_panels;
};

} // namespace controls
