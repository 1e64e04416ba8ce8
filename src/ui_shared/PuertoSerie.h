#pragma once

#include <QObject>

namespace ui_shared {

// The serial-port control of the suite's sales windows: a port driver sets
// the event code and raises OnComm. No window of this program opens a port.
class PuertoSerie : public QObject {
    Q_OBJECT
public:
    explicit PuertoSerie(QObject* parent = nullptr);

    int CommEvent() const { return m_commEvent; }
    // Records what happened on the port and raises OnComm.
    void Notifica(int evento);

signals:
    void OnComm();

private:
    int m_commEvent = 0;
};

} // namespace ui_shared
