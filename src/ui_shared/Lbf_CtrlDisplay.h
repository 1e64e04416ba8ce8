#pragma once

#include <QPixmap>
#include <QVector>
#include <QWidget>

#include <array>

class QLabel;
class QPushButton;
class QTimer;

namespace ui_shared {

// The progress sign's window: a borderless, slightly translucent box in the
// middle of the screen with a title, three centred lines, an animation and a
// cancel button whose caption is also the cancel state.
class Lbf_CtrlDisplay : public QWidget {
    Q_OBJECT
public:
    static constexpr int AnimationFrames = 12;
    static constexpr int Opacity = 200; // of 255

    Lbf_CtrlDisplay();

    std::array<QLabel*, 3> LblCtrol{};
    QLabel* Image1 = nullptr;
    QVector<QPixmap> ImageList1; // the frames, image n at index n - 1
    QPushButton* CmdDisplayCancelar = nullptr;
    QTimer* Timer1 = nullptr;

    // Event handlers, callable without the event.
    void Form_Load();
    void Timer1_Timer();
    void CmdDisplayCancelar_Click();

    // Number of the image `Image1` shows now.
    int imagenActual() const { return m_imagen; }

private:
    void buildControls();
    void Centra();
    void MuestraImagen(int numero);

    short m_contador = 0; // the animation counter
    int m_imagen = 0;
};

} // namespace ui_shared
