#pragma once

#include <QFrame>
#include <QStyle>

#include <array>

class QToolButton;

namespace controls {

// The suite's toolbar: eight buttons, each raising Comando with its command
// word; the states Boton1..Boton8 enable them, each button following the
// state its table row names; ProcesaTecla turns keys into the same commands; StyleBar chooses the look (0 raised buttons, any other value
// flat). The properties can be set by name (QObject::setProperty), which is
// how the window decoration reaches StyleBar.
class Fenlow : public QFrame {
    Q_OBJECT
    Q_PROPERTY(bool Boton1 READ Boton1 WRITE setBoton1)
    Q_PROPERTY(bool Boton2 READ Boton2 WRITE setBoton2)
    Q_PROPERTY(bool Boton3 READ Boton3 WRITE setBoton3)
    Q_PROPERTY(bool Boton4 READ Boton4 WRITE setBoton4)
    Q_PROPERTY(bool Boton5 READ Boton5 WRITE setBoton5)
    Q_PROPERTY(bool Boton6 READ Boton6 WRITE setBoton6)
    Q_PROPERTY(bool Boton7 READ Boton7 WRITE setBoton7)
    Q_PROPERTY(bool Boton8 READ Boton8 WRITE setBoton8)
    Q_PROPERTY(int StyleBar READ StyleBar WRITE setStyleBar)

public:
    static constexpr int ButtonCount = 8;
    static constexpr int NoKey = 0;

    // One button: its number (1..8), the state (Boton1..Boton8) that enables
    // it, caption, command word, the classic key code that runs it (NoKey for
    // none), picture and tip.
    struct Button {
        int number;
        int enabledBy;
        const char* caption;
        const char* word;
        int keyCode;
        QStyle::StandardPixmap picture;
        const char* toolTip;
    };
    static const std::array<Button, ButtonCount>& Buttons();

    explicit Fenlow(QWidget* parent = nullptr);

    // State `number` (1..8): the buttons that follow it are enabled.
    bool Boton(int number) const;
    void setBoton(int number, bool enabled);

    bool Boton1() const { return Boton(1); }
    bool Boton2() const { return Boton(2); }
    bool Boton3() const { return Boton(3); }
    bool Boton4() const { return Boton(4); }
    bool Boton5() const { return Boton(5); }
    bool Boton6() const { return Boton(6); }
    bool Boton7() const { return Boton(7); }
    bool Boton8() const { return Boton(8); }
    void setBoton1(bool on) { setBoton(1, on); }
    void setBoton2(bool on) { setBoton(2, on); }
    void setBoton3(bool on) { setBoton(3, on); }
    void setBoton4(bool on) { setBoton(4, on); }
    void setBoton5(bool on) { setBoton(5, on); }
    void setBoton6(bool on) { setBoton(6, on); }
    void setBoton7(bool on) { setBoton(7, on); }
    void setBoton8(bool on) { setBoton(8, on); }

    int StyleBar() const { return m_styleBar; }
    void setStyleBar(int style);

    // While a window waits, every button but Cerrar is greyed whatever the
    // states say, and their keys do nothing; the states apply again after.
    void setWaiting(bool waiting);

    // A key whose button is enabled raises that button's command and is
    // consumed (KeyCode becomes 0); any other key is left as it came.
    void ProcesaTecla(int& KeyCode);

    QToolButton* button(int number) const;

signals:
    void Comando(const QString& word);

private:
    std::array<QToolButton*, ButtonCount> m_buttons{};
    std::array<bool, ButtonCount> m_botones{true, true, true, true, true, true, true, true};
    int m_styleBar = 1;
    bool m_waiting = false;

    void applyStates();
};

} // namespace controls
